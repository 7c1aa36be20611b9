// The string table the game reads every text from: each language has every
// text, no text is left without a key, the font draws every character, the
// language comes from the system on a first run and from the preference
// afterwards, and switching it in the settings changes the home screen at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// A headless run on the shipped assets; the tables load at its start.
struct GameRun {
    explicit GameRun(core::EngineOptions options = {})
        : game(headless::GameAssets(), std::move(options)) {
        // An ASSERT cannot be used in a constructor because it returns from the function. A failed
        // start is therefore recorded, and the test still goes on.
        EXPECT_TRUE(game.Start());
    }
    headless::HeadlessGame game;
};

// A set, so that the tables of two languages can be compared whatever order their entries stand
// in.
std::set<std::string> KeysOf(const std::string& language) {
    std::set<std::string> keys;
    for (const auto& entry : core::Strings::EntriesOf(language)) keys.insert(entry.key);
    return keys;
}

// The numbered places of a text, "{0}", "{1}".
std::multiset<std::string> PlacesOf(const std::string& text) {
    // A multiset ignores the order, since a translation may move its numbers around, but it keeps
    // the count: a text that uses "{0}" twice must do so in each language.
    std::multiset<std::string> places;
    static const std::regex place(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
         it != std::sregex_iterator(); ++it)
        places.insert(it->str());
    return places;
}

// The settings' language button names each language in its own words, not from the table's keys.
bool IsLanguageName(const std::string& text) {
    for (const std::string& language : core::Strings::Languages())
        if (core::Strings::NameOf(language) == text) return true;
    return false;
}

// Walks the whole JSON tree, because a Text component can sit at any depth. A Text with a key adds
// it to keys. One without a key is reported in unkeyed only if it contains a letter and is not a
// language's own name, so a label such as "0" passes.
void CollectTextKeys(const core::Json& node, std::set<std::string>& keys,
                     std::vector<std::string>& unkeyed) {
    if (node.is_object()) {
        if (node.value("type", "") == "Text") {
            const std::string text = node.value("text", "");
            if (node.contains("key")) {
                keys.insert(node["key"].get<std::string>());
            } else if (std::regex_search(text, std::regex("[A-Za-z]")) && !IsLanguageName(text)) {
                unkeyed.push_back(text);
            }
        }
        // Goes on below a Text node as well, so nothing nested inside one is missed.
        for (const auto& [name, value] : node.items()) CollectTextKeys(value, keys, unkeyed);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectTextKeys(value, keys, unkeyed);
    }
}

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives an empty
// string and no error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets all four variables, because any one left over from the machine could take precedence over
// the others. The change holds for the whole process and has to be made before a GameRun is built,
// as the language is chosen when the game starts.
void SetSystemLocale(const char* locale) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        setenv(variable, locale, 1);
}

}  // namespace

TEST(Languages, EveryLanguageHasEveryTextWithTheSamePlaces) {
    GameRun run;
    const auto& languages = core::Strings::Languages();
    ASSERT_EQ(languages, (std::vector<std::string>{"en", "es", "de"}));
    const std::set<std::string> english = KeysOf("en");
    // Guards the comparisons below: if no table had loaded, the key sets would all be empty and
    // equal, and the test would pass without checking anything.
    ASSERT_GT(english.size(), 100u);
    std::map<std::string, std::string> englishTexts;
    for (const auto& entry : core::Strings::EntriesOf("en")) englishTexts[entry.key] = entry.text;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        EXPECT_EQ(KeysOf(language), english) << "a key is missing or extra";
        EXPECT_FALSE(core::Strings::NameOf(language).empty());
        for (const auto& entry : core::Strings::EntriesOf(language)) {
            EXPECT_FALSE(entry.text.empty()) << entry.key;
            // For a key that English lacks, the lookup adds an empty text with no places. Such a
            // key has already been reported by the comparison of the key sets.
            EXPECT_EQ(PlacesOf(entry.text), PlacesOf(englishTexts[entry.key]))
                << entry.key << " has other numbered places than in English";
        }
    }
}

// Checks both directions: each key named by a label must be in the table, and each key in the
// table must be named by a label, a designer field or the code.
TEST(Languages, EveryShownTextHasAKeyAndEveryKeyIsUsed) {
    GameRun run;
    std::set<std::string> used;
    std::vector<std::string> unkeyed;
    std::string assetsText;
    const fs::path assets = headless::GameAssets();
    // The string tables are left out because they hold each key in quotes, so searching them would
    // make every key look used.
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json" ||
            entry.path().parent_path().filename() == "Strings")
            continue;
        // The demo scene is the engine's showcase, not a screen of the game.
        if (entry.path().filename() == "Demo.json") continue;
        // Each file is used twice: its raw text is searched for quoted keys further down, and its
        // parsed form gives the labels and their keys.
        const std::string text = ReadAll(entry.path());
        assetsText += text;
        std::string error;
        auto json = core::Assets::ReadJson(entry.path(), error);
        ASSERT_TRUE(json) << error;
        CollectTextKeys(*json, used, unkeyed);
    }
    EXPECT_EQ(unkeyed, std::vector<std::string>{})
        << "labels with words but no key in the string table";
    for (const std::string& key : used)
        EXPECT_TRUE(core::Strings::Has(key)) << "a label names the unknown key " << key;

    // Keys the code shows, or designer fields that hold a key, appear quoted in the sources or
    // assets.
    std::string sources;
    // Only .cpp files in these folders count, so a key that appears just in a header or a test is
    // reported as unused. A new source folder that shows texts has to be added to this list.
    for (const char* folder : {"gameplay", "shooting", "targets", "motion", "economy", "skins",
                               "leaderboard", "ads", "audio", "ui", "platform"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(ARCHERY_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".cpp") sources += ReadAll(entry.path());
    }
    for (const std::string& key : KeysOf("en")) {
        if (used.count(key)) continue;
        // The quotes keep a key from being found inside a longer one. They also mean that code has
        // to write a key whole: one put together from pieces at run time would be reported as
        // unused.
        const std::string quoted = "\"" + key + "\"";
        EXPECT_TRUE(sources.find(quoted) != std::string::npos ||
                    assetsText.find(quoted) != std::string::npos)
            << "no label, field or code uses the key " << key;
    }
}

TEST(Languages, TheFontDrawsEveryCharacterOfEveryText) {
    GameRun run;
    std::string error;
    const auto font = render::FontAtlas::LoadSystemFont(error);
    ASSERT_NE(font, nullptr) << error;
    for (const std::string& language : core::Strings::Languages()) {
        for (const auto& entry : core::Strings::EntriesOf(language)) {
            // Decoded first, because a letter such as "Í" takes two bytes in UTF-8 but is one
            // character to look up in the font.
            const std::u32string decoded = render::DecodeUtf8(entry.text);
            for (char32_t c : decoded) {
                // Line breaks and spaces draw nothing, so no glyph is asked for.
                if (c == U'\n' || c == U' ') continue;
                for (auto style : {render::FontStyle::Regular, render::FontStyle::Bold})
                    EXPECT_TRUE(font->HasGlyph(c, style))
                        << language << " " << entry.key << ": U+" << std::hex << uint32_t(c)
                        << " is not in the font";
            }
        }
    }
    // The letters the Spanish and German tables rely on, capitals too.
    for (char32_t c : std::u32string(U"áéíóúñüÁÉÍÓÚÑÜ¿¡äöÄÖß"))
        EXPECT_TRUE(font->HasGlyph(c, render::FontStyle::Bold)) << "U+" << std::hex << uint32_t(c);
}

TEST(Languages, NumbersAndDayLabelsFollowTheLanguage) {
    // The variable is not used again, but starting the game is what loads the tables.
    GameRun run;
    struct Case {
        const char* language;
        long long value;
        const char* shown;
    };
    // 999 and 1000 lie on either side of the first separator. In -1234 the sign must not count as
    // a digit when the groups of three are formed.
    for (const Case& c : {Case{"en", 0, "0"}, Case{"en", 999, "999"}, Case{"en", 1000, "1,000"},
                          Case{"en", 1234567, "1,234,567"}, Case{"es", 1000, "1.000"},
                          Case{"de", 25000, "25.000"}, Case{"de", -1234, "-1.234"}})
        EXPECT_EQ(core::Strings::NumberIn(c.language, c.value), c.shown)
            << c.language << " " << c.value;
    EXPECT_EQ(core::Strings::FormatIn("en", "daily.day", {"3"}), "DAY 3");
    EXPECT_EQ(core::Strings::FormatIn("es", "daily.day", {"3"}), "DÍA 3");
    EXPECT_EQ(core::Strings::FormatIn("de", "daily.day", {"3"}), "TAG 3");
    // An unknown key shows as itself, and an unused place stays empty.
    EXPECT_EQ(core::Strings::Get("no.such.key"), "no.such.key");
    // The text's own space before the place remains, hence the blank at the end.
    EXPECT_EQ(core::Strings::FormatIn("en", "level.number", {}), "LEVEL ");
}

TEST(Languages, FirstRunTakesTheSystemLanguageThenThePreferenceWins) {
    // Each run starts on a fresh data folder; a stored choice is given as the preference.
    auto runWith = [](const char* locale, std::vector<std::string> prefs) {
        // The locale has to be in place before GameRun is built, since its constructor starts the
        // game and that start picks the language.
        SetSystemLocale(locale);
        core::EngineOptions options;
        options.setPrefs = std::move(prefs);
        return std::make_unique<GameRun>(options);
    };
    {
        // Only the language part of the locale counts, so Austrian German gives "de". Each run
        // lives in a block of its own and is gone before the next one starts, as the language is
        // read through static calls that are not tied to a run.
        auto first = runWith("de_AT.UTF-8", {});
        EXPECT_EQ(core::Strings::Language(), "de");
        EXPECT_EQ(core::PreferencesStore::GetString("Language"), "de")
            << "the first run's choice is stored";
        EXPECT_EQ(core::Strings::Get("home.play"), "SPIELEN");
    }
    {
        auto later = runWith("es_ES.UTF-8", {"Language=de"});
        EXPECT_EQ(core::Strings::Language(), "de")
            << "the stored choice outlives a change of the system's";
        ASSERT_TRUE(core::Strings::SetLanguage("es"));
        EXPECT_EQ(core::PreferencesStore::GetString("Language"), "es") << "a switch is stored";
        // A language that is not shipped is refused with false, and the current one stays.
        EXPECT_FALSE(core::Strings::SetLanguage("fr"));
        EXPECT_EQ(core::Strings::Language(), "es");
    }
    {
        auto french = runWith("fr_FR.UTF-8", {});
        EXPECT_EQ(core::Strings::Language(), "en")
            << "a language the game does not ship gives English";
    }
    {
        auto stale = runWith("es_MX.UTF-8", {"Language=xx"});
        EXPECT_EQ(core::Strings::Language(), "es")
            << "a stored language the game does not ship gives the system's";
        // The unusable "xx" is also replaced in the store, not just passed over for this run.
        EXPECT_EQ(core::PreferencesStore::GetString("Language"), "es");
    }
    // The variables outlive the test, so later tests in the same process would otherwise start in
    // Spanish. They are set to "C", not to what they were before.
    SetSystemLocale("C");
}

TEST(Languages, TheSettingsSwitchChangesTheHomeScreenAtOnce) {
    core::EngineOptions options;
    // With the language given, the test does not depend on the locale of the machine it runs on.
    options.setPrefs = {"Language=en"};
    options.date = "2024-03-15";
    GameRun run(options);
    ASSERT_TRUE(run.game.LoadScene("GamePlay"));
    run.game.Frames(3);
    // A missing label gives a message with its path, so a failed comparison names the path and no
    // null pointer is followed.
    auto textAt = [](const std::string& path) -> std::string {
        core::GameObject* object = core::GameObject::FindByPath(path);
        auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
        return text ? text->text : "(no label at " + path + ")";
    };
    EXPECT_EQ(textAt("Canvas/Home/PlayButton/Label"), "PLAY");
    EXPECT_EQ(textAt("Canvas/Home/LevelPanel/LevelDisplay"), "LEVEL 1");

    core::GameObject* button =
        core::GameObject::FindByPath("Canvas/Settings/Panel/Language/Button");
    ASSERT_NE(button, nullptr);
    core::GameObject::FindByPath("Canvas/Settings")->SetActive(true);
    run.game.Frames(2);
    EXPECT_EQ(textAt("Canvas/Settings/Panel/Language/Button/Label"), "ENGLISH");
    // Calls the button's listeners directly, without a pointer event. Each call moves one language
    // on in the order en, es, de and then back to en.
    button->GetComponent<ui::Button>()->onClick.Invoke();
    run.game.Frames(1);

    EXPECT_EQ(core::PreferencesStore::GetString("Language"), "es");
    EXPECT_EQ(textAt("Canvas/Settings/Panel/Language/Button/Label"), "ESPAÑOL");
    EXPECT_EQ(textAt("Canvas/Settings/Panel/Language/Caption"), "IDIOMA");
    // Labels the scene keys and labels the code fills, shown and hidden alike.
    EXPECT_EQ(textAt("Canvas/Home/PlayButton/Label"), "JUGAR");
    EXPECT_EQ(textAt("Canvas/Home/LevelPanel/LevelDisplay"), "NIVEL 1");
    EXPECT_EQ(textAt("Canvas/Home/LevelPanel/WorldDisplay"), "PRADERA VERDE");
    EXPECT_EQ(textAt("Canvas/Settings/Panel/Graphics/Button/Label"), "ALTA");
    // This panel was hidden during the switch. Its title has to be Spanish one frame after it is
    // shown, with no further switch to prompt it.
    core::GameObject::FindByPath("Canvas/LevelFailed")->SetActive(true);
    run.game.Frames(1);
    EXPECT_EQ(textAt("Canvas/LevelFailed/Panel/Header/Title"), "NIVEL FALLIDO");

    button->GetComponent<ui::Button>()->onClick.Invoke();
    run.game.Frames(1);
    EXPECT_EQ(textAt("Canvas/Home/PlayButton/Label"), "SPIELEN");
    button->GetComponent<ui::Button>()->onClick.Invoke();
    run.game.Frames(1);
    EXPECT_EQ(textAt("Canvas/Home/PlayButton/Label"), "PLAY") << "the row wraps round to English";
}
