/*
 * Pins the text forms shared with the leader board, using strings alone, with no engine and no
 * server. Names are filtered, then converted between spaces and underscores; lines split by pipes
 * become PlayerData records; settings supply the base address and codes from which request
 * addresses are built. GetPlayerData rests on the line format that the PlayerData test fixes, so a
 * failure there usually explains one in the body tests. The process state changed here is one
 * environment variable, removed again right after use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "leaderboard/LeaderBoardWire.h"

namespace {

using namespace LeaderBoardWire;

// Filtering drops characters without putting anything in their place, so "a\tb|c/d%e" closes up to
// "abcde". Outer and repeated spaces survive, and underscores go, which leaves the underscore free
// to stand for a space on the wire.
TEST(LeaderBoardWire, FilteredKeepsAsciiLettersDigitsAndSpacesInOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zo\xC3\xAB_99!", "Zo99"},  // "Zoë_99!": the two bytes of ë go too
        {"Ann_Lee!", "AnnLee"},     {"  Big Bob  ", "  Big Bob  "},
        {"a\tb|c/d%e", "abcde"},    {"", ""},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(Filtered(actual), expected) << actual;
}

// The swap is one for one, without trimming or joining: the four spaces of " a  b " give four
// underscores.
TEST(LeaderBoardWire, SpacesAndUnderscoresSwapBetweenShownAndWireForm) {
    EXPECT_EQ(ConvertedURL("Big Bob"), "Big_Bob");
    EXPECT_EQ(ConvertedName("Big_Bob"), "Big Bob");
    EXPECT_EQ(ConvertedURL(" a  b "), "_a__b_");
    EXPECT_EQ(ConvertedName("a-b.c"), "a-b.c");
}

struct LineCase {
    const char* line;
    bool readable;
    PlayerData expected;  // also what a failed parse leaves behind
};

// For "Ann_Lee|12|340||x|4" the double pipe shrinks to one, leaving the fields Ann_Lee, 12, 340, x
// and 4. The fourth is skipped, and the fifth is a rank counted from 0, so 4 is stored as 5.
// Numbers may carry a sign and outer white space, but must fit 32 bits.
TEST(PlayerData, ParsesFieldsByPositionAfterCollapsingDoublePipes) {
    const LineCase cases[] = {
        {"Ann_Lee|12|340||x|4", true, {"Ann Lee", 12, 340, 5}},
        {"Bob|3|7|2024-01-01T00:00:00Z|0|extra|fields", true, {"Bob", 3, 7, 1}},
        {"Cy| 3 |\t-7|x| +9 \r", true, {"Cy", 3, -7, 10}},
        {"Di|1|2|||0", true, {"Di", 1, 2, 1}},  // "|||" becomes "||": field 3 empty
        {"Max|2147483647|-2147483648|x|2147483646", true, {"Max", INT_MAX, INT_MIN, INT_MAX}},
        // Format errors: what was read before the error stays.
        {"Ed|1|2||0", false, {"Ed", 1, 2, 0}},  // the empty field collapses: four fields
        {"Fay|1|2|x", false, {"Fay", 1, 2, 0}},
        {"Gus|1|two|x|0", false, {"Gus", 1, 0, 0}},
        {"Hal|2147483648|0|x|0", false, {"Hal", 0, 0, 0}},
        {"Ida|1 2|0|x|0", false, {"Ida", 0, 0, 0}},
        {"Jo|+|0|x|0", false, {"Jo", 0, 0, 0}},
        {"Kim|1|2|x|2147483647", false, {"Kim", 1, 2, 0}},  // no 32-bit rank after it
        {"", false, {"", 0, 0, 0}},
    };
    for (const LineCase& c : cases) {
        // Each line gets a new record, so a value left from the case before cannot pass for one
        // read now.
        PlayerData record;
        EXPECT_EQ(record.Parse(c.line), c.readable) << c.line;
        EXPECT_EQ(record.name, c.expected.name) << c.line;
        EXPECT_EQ(record.level, c.expected.level) << c.line;
        EXPECT_EQ(record.coins, c.expected.coins) << c.line;
        EXPECT_EQ(record.rank, c.expected.rank) << c.line;
    }
}

TEST(LeaderBoardWire, GetPlayerDataReadsOneRecordPerLineOfTheTrimmedBody) {
    const auto one = GetPlayerData("Ann_Lee|12|340||x|4\n");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].name, "Ann Lee");
    EXPECT_EQ((*one)[0].rank, 5);

    // The trim removes the leading line break and space, so the first name is "a" and not " a". It
    // cannot reach the \r inside the body, so lines ending in \r\n must be readable too.
    const auto two = GetPlayerData("\r\n a|2|1|x|0\r\nb|1|9|x|1\r\n");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].name, "a");
    EXPECT_EQ((*two)[1].coins, 9);
    EXPECT_EQ((*two)[1].rank, 2);

    // White space alone is rejected in the next test, so emptiness has to be judged on the body
    // before it is trimmed.
    const auto empty = GetPlayerData("");
    ASSERT_TRUE(empty) << "an empty body is an empty board, not an error";
    EXPECT_TRUE(empty->empty());
}

// An unreadable line yields no value at all, even after good records, so a caller can tell a
// broken answer from a board without players.
TEST(LeaderBoardWire, GetPlayerDataRejectsTheWholeBodyForOneBadLine) {
    const char* bodies[] = {
        " \t\r\n ",                       // white space alone: one empty line
        "a|2|1|x|0\n\nb|1|9|x|1",         // an empty line inside
        "a|2|1|x|0\n<html>error</html>",  // an error page after a good line
    };
    for (const char* body : bodies) EXPECT_FALSE(GetPlayerData(body)) << body;
}

// Adding goes through the private code, while both reads use the public one. Level comes before
// coins, and a negative number keeps its sign.
TEST(LeaderBoardWire, RequestAddressesFollowTheBaseAddressAndCodes) {
    const LeaderBoardSettings settings{"https://board.example:8443", "Write-Code", "0a1b"};
    EXPECT_EQ(GetAddURL(settings, "Big_Bob", 12, -340),
              "https://board.example:8443/lb/Write-Code/add/Big_Bob/12/-340");
    EXPECT_EQ(GetTopURL(settings, 100), "https://board.example:8443/lb/0a1b/pipe/100");
    EXPECT_EQ(GetRankURL(settings, "Big_Bob"),
              "https://board.example:8443/lb/0a1b/pipe-get/Big_Bob");
}

// Each byte that could shape the path is percent-encoded, dots included. Left raw, "../add" would
// climb out of pipe-get, and ? or # would cut the path short.
TEST(LeaderBoardWire, ANameThatWasNotFilteredCannotChangeThePath) {
    const LeaderBoardSettings settings{"http://h", "w", "r"};
    EXPECT_EQ(GetRankURL(settings, "../add/x/9/9?#"),
              "http://h/lb/r/pipe-get/%2E%2E%2Fadd%2Fx%2F9%2F9%3F%23");
    EXPECT_EQ(GetAddURL(settings, "Zo\xC3\xAB", 1, 2), "http://h/lb/w/add/Zo%C3%AB/1/2");
}

TEST(LeaderBoardSettings, BuildCodesHaveTheFormOfTheBoardsCodes) {
    const LeaderBoardSettings settings = LeaderBoardSettings::FromBuild();
    EXPECT_EQ(settings.Problem(), "");
    // The size is asserted before the hyphens are checked, because indexing a shorter string would
    // read past its end.
    ASSERT_EQ(settings.privateCode.size(), 44u);
    for (size_t hyphen : {14u, 19u, 24u, 32u}) EXPECT_EQ(settings.privateCode[hyphen], '-');
    ASSERT_EQ(settings.public_code.size(), 24u);
    EXPECT_EQ(settings.public_code.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(LeaderBoardSettings, LookupReplacesOnlyTheKeysItKnows) {
    const auto settings = LeaderBoardSettings::Load([](std::string_view key) {
        return key == "LeaderBoardBaseAddress" ? std::optional<std::string>("http://10.0.0.2:8765")
                                               : std::nullopt;
    });
    EXPECT_EQ(settings.baseAddress, "http://10.0.0.2:8765");
    EXPECT_EQ(settings.privateCode, LeaderBoardSettings::FromBuild().privateCode);
}

TEST(LeaderBoardSettings, TheEnvironmentReplacesBuildValues) {
    setenv("ARCHERY_LEADERBOARD_PUBLIC_CODE", "00ff", 1);
    const auto settings = LeaderBoardSettings::FromEnvironment();
    unsetenv("ARCHERY_LEADERBOARD_PUBLIC_CODE");
    EXPECT_EQ(settings.public_code, "00ff");
    EXPECT_EQ(settings.privateCode, LeaderBoardSettings::FromBuild().privateCode);
}

TEST(LeaderBoardSettings, ProblemNamesTheBadSettingWithoutItsValue) {
    const LeaderBoardSettings good{"http://127.0.0.1:8765", "Abc-123", "0a1b"};
    EXPECT_EQ(good.Problem(), "");
    const std::pair<LeaderBoardSettings, const char*> bad[] = {
        {{"ftp://host", "Abc", "0a"}, "LeaderBoardBaseAddress"},
        {{"http://host/", "Abc", "0a"}, "LeaderBoardBaseAddress"},
        {{"http://", "Abc", "0a"}, "LeaderBoardBaseAddress"},
        {{"http://ho st", "Abc", "0a"}, "LeaderBoardBaseAddress"},
        {{"http://host?q", "Abc", "0a"}, "LeaderBoardBaseAddress"},
        {{"http://host", "S3cr3t/x", "0a"}, "LeaderBoardPrivateCode"},
        {{"http://host", "Abc", ""}, "LeaderBoardPublicCode"},
        {{"http://host", "Abc", "S3cr3t?x"}, "LeaderBoardPublicCode"},
    };
    // The message must name the setting's key but never quote its value, since codes would then
    // end up in logs. A trailing slash counts as bad because the request paths begin with their
    // own.
    for (const auto& [settings, key] : bad) {
        const std::string problem = settings.Problem();
        EXPECT_NE(problem.find(key), std::string::npos) << problem;
        EXPECT_EQ(problem.find("S3cr3t"), std::string::npos) << "the value leaked: " << problem;
    }
}

}  // namespace
