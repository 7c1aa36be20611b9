#pragma once
// The string table: every text the player reads, by key, in each language
// the game ships (assets/Strings/<code>.json, listed in
// assets/Strings/Languages.json). English is the default and the fallback of
// a key another language lacks. The language is chosen on the first run from
// the system's preferred languages and kept in the string preference
// "Language"; from then on the preference wins.
//
// A text may hold numbered places, "LEVEL {0}", filled in order; numbers are
// written with the language's thousands separator.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace core {

class Strings {
public:
    static constexpr const char* kPreferenceKey = "Language";
    static constexpr const char* kDefaultLanguage = "en";

    // Loads the tables and picks the language: the stored preference when it
    // names a shipped language, else the first of `systemLanguages` ("de-AT",
    // "es_ES" or "es" all mean Spanish) that is shipped, else English; the
    // choice is stored. Missing or malformed tables are logged with their file.
    static void Start(const std::vector<std::string>& systemLanguages);

    static const std::string& Language();
    // In the order the settings cycle through them.
    static const std::vector<std::string>& Languages();
    // The language's own name, as its table spells it ("ESPAÑOL").
    static const std::string& NameOf(std::string_view language);
    // Switches, stores the preference and raises onChange. False (and nothing
    // changes) for a language the game does not ship.
    static bool SetLanguage(std::string_view language);
    // The language after the current one, wrapping: what the settings row does.
    static const std::string& NextLanguage();

    // The text in the current language, else in English; an unknown key reads
    // as itself (and is logged once), so a missing text shows, never crashes.
    static const std::string& Get(std::string_view key);
    static bool Has(std::string_view key);
    static std::string Format(std::string_view key, const std::vector<std::string>& values);
    static std::string Number(long long value);

    // One language's table, for tests and tools: its keys and texts in file order.
    struct Entry {
        std::string key;
        std::string text;
    };
    static const std::vector<Entry>& EntriesOf(std::string_view language);
    static std::string FormatIn(std::string_view language, std::string_view key,
                                const std::vector<std::string>& values);
    static std::string NumberIn(std::string_view language, long long value);

    // Raised after the language changes, so shown texts can follow at once.
    static ChangeEvent onChange;
};

}  // namespace core
