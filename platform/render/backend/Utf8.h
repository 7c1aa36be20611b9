#pragma once

#include <string>
#include <string_view>

namespace render {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Malformed sequences (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) each become U+FFFD, so any
// bytes a player types or a file holds can be shown.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, replacing what it held and keeping its memory.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace render
