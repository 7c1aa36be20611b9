/*
 * Runs a table of byte strings through the UTF-8 decoder and compares the code points, with a
 * replacement character standing in for malformed input.
 */
#include <gtest/gtest.h>

#include "platform/render/backend/Utf8.h"

namespace render {
namespace {

TEST(Utf8Test, DecodesWellFormedAndReplacesMalformedSequences) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each bad sequence here yields one replacement, and the byte that broke it is kept: E2 82 z
    // gives R, z. Literals are split because a hex escape would swallow a following b.
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", U"\u00E9\u20AC\U0001F3AF"},
        {"stray continuation byte",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"truncated at the end", "a\xE2\x82", {U'a', R}},
        {"truncated before ascii", "\xE2\x82z", {R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"invalid lead byte",
         "\xFF"
         "x",
         {R, U'x'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace render
