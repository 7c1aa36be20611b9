/*
 * Serves the player's texts by key from one table per language. Start loads the listed tables,
 * drops languages whose table fails and settles the current language; Get then searches the
 * current table and falls back to the default one. Everything lives in one static state that Start
 * clears, so text references obtained earlier must not be kept across another Start.
 */
#include "platform/core/Strings.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/PreferencesStore.h"

namespace core {

ChangeEvent Strings::onChange;

namespace {

// The texts are held twice: entries keeps the order in which they were read, for EntriesOf, and
// texts finds them by key.
struct Table {
    std::string name;
    std::string thousandsSeparator;
    std::vector<Strings::Entry> entries;
    std::map<std::string, std::string, std::less<>> texts;
};

struct State {
    std::vector<std::string> languages{Strings::kDefaultLanguage};
    std::map<std::string, Table, std::less<>> tables;
    std::string current = Strings::kDefaultLanguage;
    // Also owns the string Get returns for an unknown key. Set elements do not move, so that
    // reference holds until Start clears the set.
    std::set<std::string, std::less<>> reportedMissing;
};

State& S() {
    static State state;
    return state;
}

// Null means the language has no loaded table, which callers treat as not shipped.
const Table* TableOf(std::string_view language) {
    auto found = S().tables.find(language);
    return found == S().tables.end() ? nullptr : &found->second;
}

// An unreadable file or a missing "strings" object fails the whole table; a single entry that is
// not a text is only logged and skipped.
bool LoadTable(const std::string& language, Table& table) {
    const auto file = Assets::FileOf("Strings/" + language);
    std::string error;
    auto json = Assets::ReadJson(file, error);
    if (!json) {
        LogError(error);
        return false;
    }
    const auto strings = json->find("strings");
    if (!json->is_object() || strings == json->end() || !strings->is_object()) {
        LogError(file.string(), ": no \"strings\" object");
        return false;
    }
    table.name = json->value("languageName", language);
    table.thousandsSeparator = json->value("thousandsSeparator", std::string(","));
    for (auto it = strings->begin(); it != strings->end(); ++it) {
        if (!it.value().is_string()) {
            LogError(file.string(), ": strings.", it.key(), " is not a text");
            continue;
        }
        table.entries.push_back({it.key(), it.value().get<std::string>()});
        table.texts.emplace(it.key(), it.value().get<std::string>());
    }
    return true;
}

// "de-AT", "de_DE.UTF-8" and "DE" all name German.
std::string LanguageOf(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // Lowers ASCII letters by hand, so the result does not depend on the C locale.
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return code;
}

std::string Grouped(long long value, const std::string& separator) {
    const bool negative = value < 0;
    // Magnitude as unsigned, so the most negative value does not overflow.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 has seven, so
        // i = 1 and i = 4 give 1,234,567. The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Works in one pass, so braces inside an inserted value are not filled again. "LEVEL {0}" with "7"
// gives "LEVEL 7"; a number with no matching value disappears, while "{a}" is copied as it stands.
std::string Fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            // Leaves out "{}", whose empty index would pass the digit test below and make stoul
            // throw.
            if (close != std::string::npos && close > i + 1) {
                const std::string index = pattern.substr(i + 1, close - i - 1);
                if (std::all_of(index.begin(), index.end(),
                                [](char c) { return c >= '0' && c <= '9'; })) {
                    const size_t n = std::stoul(index);
                    if (n < values.size()) out += values[n];
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace

void Strings::Start(const std::vector<std::string>& systemLanguages) {
    State& s = S();
    s.tables.clear();
    s.reportedMissing.clear();
    // Stays in force when the list cannot be read, so the default table is still tried.
    s.languages = {kDefaultLanguage};
    PersistedKeys::Declare(kPreferenceKey, PersistedKeys::Kind::String);
    std::string error;
    const auto listFile = Assets::FileOf("Strings/Languages");
    // An asset folder without a table (a test's own, a tool's): labels keep their English.
    if (!std::filesystem::exists(listFile.parent_path())) {
        // Returns before the preference is touched, so a stored choice survives such a run.
        s.languages.clear();
        s.current = kDefaultLanguage;
        return;
    }
    if (auto list = Assets::ReadJson(listFile, error)) {
        const auto languages = list->find("languages");
        if (languages != list->end() && languages->is_array()) {
            s.languages.clear();
            for (const auto& l : *languages)
                if (l.is_string()) s.languages.push_back(l.get<std::string>());
        } else {
            LogError(listFile.string(), ": no \"languages\" list");
        }
    } else {
        LogError(error);
    }
    // Afterwards the list names only languages with a loaded table, so SetLanguage accepts each of
    // them.
    std::erase_if(s.languages, [&](const std::string& language) {
        Table table;
        if (!LoadTable(language, table)) return true;
        s.tables.emplace(language, std::move(table));
        return false;
    });

    const std::string stored = PreferencesStore::GetString(kPreferenceKey);
    std::string chosen;
    if (TableOf(stored)) {
        chosen = stored;
    } else {
        // The order of preference decides: for "fr-CA", "de-AT" with only en and de loaded, fr
        // finds no table and de is chosen.
        for (const auto& locale : systemLanguages) {
            const std::string code = LanguageOf(locale);
            if (TableOf(code)) {
                chosen = code;
                break;
            }
        }
    }
    // Without a default table the first loaded language is used; with no table at all the default
    // code stands and Get returns keys.
    if (chosen.empty())
        chosen =
            TableOf(kDefaultLanguage) || s.languages.empty() ? kDefaultLanguage : s.languages[0];
    s.current = chosen;
    // Also replaces a stored code that no longer has a table.
    if (stored != chosen) PreferencesStore::SetString(kPreferenceKey, chosen);
}

const std::string& Strings::Language() {
    return S().current;
}

const std::vector<std::string>& Strings::Languages() {
    return S().languages;
}

const std::string& Strings::NameOf(std::string_view language) {
    static const std::string none;
    const Table* table = TableOf(language);
    return table ? table->name : none;
}

bool Strings::SetLanguage(std::string_view language) {
    if (!TableOf(language)) return false;
    S().current = std::string(language);
    PreferencesStore::SetString(kPreferenceKey, language);
    // Comes last, so listeners already read the new language. It is raised even when the language
    // was current before.
    onChange.Invoke();
    return true;
}

const std::string& Strings::NextLanguage() {
    const auto& languages = S().languages;
    if (languages.empty()) return S().current;
    auto at = std::find(languages.begin(), languages.end(), S().current);
    // The increment runs only when the current language was found, as end must not be advanced.
    // With en, de, es, the one after es is en.
    if (at == languages.end() || ++at == languages.end()) return languages.front();
    return *at;
}

const std::string& Strings::Get(std::string_view key) {
    for (const Table* table : {TableOf(S().current), TableOf(kDefaultLanguage)}) {
        if (!table) continue;
        if (auto found = table->texts.find(key); found != table->texts.end()) return found->second;
    }
    State& s = S();
    auto [it, added] = s.reportedMissing.emplace(key);
    // Logged only on the first miss of a key, and not at all when no table is loaded, since every
    // key would then miss.
    if (added && !s.tables.empty()) LogError("the string table has no text \"", key, "\"");
    return *it;
}

// Searches the same two tables as Get, but a miss is neither logged nor remembered.
bool Strings::Has(std::string_view key) {
    for (const Table* table : {TableOf(S().current), TableOf(kDefaultLanguage)})
        if (table && table->texts.count(key) > 0) return true;
    return false;
}

std::string Strings::Format(std::string_view key, const std::vector<std::string>& values) {
    // An unknown key comes back from Get as itself and is then filled like any pattern.
    return Fill(Get(key), values);
}

std::string Strings::Number(long long value) {
    return NumberIn(S().current, value);
}

const std::vector<Strings::Entry>& Strings::EntriesOf(std::string_view language) {
    static const std::vector<Entry> none;
    const Table* table = TableOf(language);
    return table ? table->entries : none;
}

// Unlike Format, does not fall back to the default language or log, so a gap in this one table
// shows as the bare key.
std::string Strings::FormatIn(std::string_view language, std::string_view key,
                              const std::vector<std::string>& values) {
    const Table* table = TableOf(language);
    if (!table) return std::string(key);
    auto found = table->texts.find(key);
    return found == table->texts.end() ? std::string(key) : Fill(found->second, values);
}

std::string Strings::NumberIn(std::string_view language, long long value) {
    const Table* table = TableOf(language);
    // A language without a table groups with a comma.
    return Grouped(value, table ? table->thousandsSeparator : std::string(","));
}

}  // namespace core
