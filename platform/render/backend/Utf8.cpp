/*
 * Decodes UTF-8 one sequence at a time: the lead byte sets the length and the smallest value
 * allowed, continuation bytes add six bits each, and a bad sequence becomes one replacement
 * character.
 */
#include "platform/render/backend/Utf8.h"

#include <cstdint>

namespace render {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    // Each code point takes at least one byte, so this is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        int consumed = 1;
        // Stops before a byte that doesn't continue the sequence, so that byte is decoded afresh:
        // E2 82 41 gives U+FFFD, then 'A'.
        while (consumed < length && i + consumed < text.size() &&
               (uint8_t(text[i + consumed]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (uint8_t(text[i + consumed]) & 0x3F);
            ++consumed;
        }
        // C0 AF decodes to 0x2F, below the minimum 0x80, and is rejected.
        const bool valid = consumed == length && cp >= minimum && cp <= 0x10FFFF &&
                           !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacementCharacter);
        i += consumed;
    }
}

}  // namespace render
