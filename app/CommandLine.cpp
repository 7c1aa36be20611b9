/*
 * Turns the arguments into engine options through one table, whose rows each carry a name, a
 * placeholder, a help text and a handler. The parser finds the row, fetches a value if the row has
 * a placeholder, and lets the handler check and store it; the first failure ends the parse with a
 * message. The usage text and the Markdown table walk the same rows, so a new option needs only a
 * new row.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Calendar.h"

namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12x", "+5", an empty
// text or a number beyond long long fails.
bool ParseInt(std::string_view text, long long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

// std::stof throws when it finds no number or one out of range, which becomes false here. The
// count of used characters rejects a tail, as in "0.02s".
bool ParseFloat(std::string_view text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(std::string(text), &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// "FILE" or "FILE<sep>N"
bool SplitFileFrame(std::string_view text, char sep, std::string& file, int& frame) {
    size_t at = text.rfind(sep);
    long long n = -1;
    if (at != std::string_view::npos && ParseInt(text.substr(at + 1), n)) {
        file = std::string(text.substr(0, at));
        frame = static_cast<int>(n);
    } else {
        file = std::string(text);
        frame = -1;
    }
    // Refuses a text such as "@30", which has a frame but no name.
    return !file.empty();
}

// Returns false so that a handler can set its message and fail in one statement.
bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

using Out = CommandLine;

// The rows' order is the order of the help text and the Markdown table. An empty placeholder makes
// a switch, whose handler gets an empty value and succeeds by returning the true it assigns.
constexpr CommandLineOption kOptions[] = {
    {"--headless", "", "no window, null renderer, silent audio (tests and tools)",
     [](std::string_view, Out& out, std::string&) { return out.engine.headless = true; }},
    {"--frames", "N",
     "run N frames, then exit (exit code 0 on a clean run, 1 if the scene failed to load)",
     [](std::string_view v, Out& out, std::string& error) {
         long long n = 0;
         // ParseInt takes a minus sign, so negative counts need their own test.
         if (!ParseInt(v, n) || n < 0) return Fail(error, "--frames takes a whole number");
         out.engine.frames = static_cast<int>(n);
         return true;
     }},
    {"--scene", "NAME",
     "the scene to start in (default: `startScene` of `assets/ProjectSettings.json`)",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.scene = v;
         return true;
     }},
    {"--fixed-dt", "S", "every frame lasts exactly S seconds, for deterministic runs",
     [](std::string_view v, Out& out, std::string& error) {
         float dt = 0;
         // std::stof also reads "inf" and "nan", and a NaN would pass the comparison with 0, hence
         // the test for a finite number.
         if (!ParseFloat(v, dt) || !std::isfinite(dt) || dt <= 0)
             return Fail(error, "--fixed-dt takes a positive number of seconds");
         out.engine.fixedDeltaTime = dt;
         return true;
     }},
    {"--data-dir", "DIR", "where the preferences live (default `~/.local/share/archery`)",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.dataDir = std::string(v);
         return true;
     }},
    {"--assets", "DIR", "the asset folder (default: this repository's `assets/`)",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.assetDir = std::string(v);
         return true;
     }},
    {"--seed", "N", "seed of the random source",
     [](std::string_view v, Out& out, std::string& error) {
         long long n = 0;
         if (!ParseInt(v, n)) return Fail(error, "--seed takes a whole number");
         // A negative seed wraps around: -1 becomes the largest 64-bit value.
         out.engine.seed = static_cast<uint64_t>(n);
         // Lets a given seed of 0 be told from no seed at all.
         out.engine.seeded = true;
         return true;
     }},
    {"--log-level", "L", "`debug`, `info`, `warning`, `error` or `none`",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.logLevel = v;
         return true;
     }},
    {"--set-pref", "KEY=VALUE",
     "store a preference before the first scene loads (repeatable); integer, float or string by "
     "the key's declared type, else by the value's form",
     [](std::string_view v, Out& out, std::string&) {
         // Appends, so repeated options are all kept in the order given; the KEY=VALUE form is not
         // checked here.
         out.engine.setPrefs.emplace_back(v);
         return true;
     }},
    {"--date", "YYYY-MM-DD", "the local date the game sees",
     [](std::string_view v, Out& out, std::string& error) {
         core::Date d;
         // The parsed date serves only as a check; the text itself is handed on.
         if (!core::Calendar::Parse(v, d))
             return Fail(error, "--date takes a real date as YYYY-MM-DD");
         out.engine.date = v;
         return true;
     }},
    {"--dump", "FILE[@FRAME]",
     "after that frame (default: the last) write a JSON file of every scene object (path, active, "
     "world position and Euler angles, tag, layer, label text, designer fields of its "
     "components), the time scale, the scene's name and every preference",
     [](std::string_view v, Out& out, std::string& error) {
         if (!SplitFileFrame(v, '@', out.engine.dumpFile, out.engine.dumpFrame))
             return Fail(error, "--dump needs a file");
         return true;
     }},
    {"--input", "FILE",
     "play a script of timed pointer and back-key events (format in "
     "`platform/core/InputScript.h`)",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.inputScript = v;
         return true;
     }},
    {"--scenario", "FILE",
     "play a scripted run: taps on objects by path, aimed drags, waits and checks on what is "
     "shown, screenshots and dumps (format in `platform/scenario/ScenarioStep.h`); exits 0 when "
     "every step passed, 1 at the first that did not",
     [](std::string_view v, Out& out, std::string&) {
         out.engine.scenario = v;
         return true;
     }},
    {"--screenshot", "FILE[,FRAME]", "write a PNG of that frame (default: the last)",
     [](std::string_view v, Out& out, std::string& error) {
         if (!SplitFileFrame(v, ',', out.engine.screenshotFile, out.engine.screenshotFrame))
             return Fail(error, "--screenshot needs a file");
         return true;
     }},
    {"--size", "WxH", "window size (default 540x960, portrait)",
     [](std::string_view v, Out& out, std::string& error) {
         const size_t x = v.find('x');
         long long w = 0, h = 0;
         // The first 'x' splits the text, so "540x960" gives 540 and 960, while "540x960x2" fails
         // on its height. The limits are tested before the values are narrowed to int.
         if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) ||
             !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
             return Fail(error, "--size takes WxH, each 64 to 8192");
         out.engine.width = static_cast<int>(w);
         out.engine.height = static_cast<int>(h);
         return true;
     }},
    {"--notch", "", "simulate a phone's notch, for the safe area",
     [](std::string_view, Out& out, std::string&) { return out.engine.notch = true; }},
    {"--help", "", "print these options and exit",
     [](std::string_view, Out& out, std::string&) { return out.help = true; }},
};

std::string Synopsis(const CommandLineOption& option) {
    std::string s(option.name);
    if (!option.value.empty()) (s += ' ') += option.value;
    return s;
}

// The help text without the README's code marks, wrapped to the terminal's usual width.
void AppendWrapped(std::string& out, std::string_view help, size_t indent, size_t width) {
    // The caller has already filled the first indent columns of the line, so counting starts there
    // and only continuation lines are indented here.
    std::string text;
    std::remove_copy(help.begin(), help.end(), std::back_inserter(text), '`');
    size_t column = indent;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view word = std::string_view(text).substr(start, end - start);
        // The 1 is the space before the word: with width 100 and column 95, a word of 4 letters
        // still fits and one of 5 wraps. A word too long for a whole line gets no break at the
        // indent, which would only leave an empty line.
        if (column > indent && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        start = end + 1;
    }
    out += '\n';
}

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
    return kOptions;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Starts at 1 because argv[0] is the program's name. Later options overwrite earlier ones
    // where they set the same field, and after a failure out keeps what was already applied.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&](const CommandLineOption& o) { return o.name == arg; });
        if (option == std::end(kOptions)) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        std::string_view value;
        if (!option->value.empty()) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Takes the next argument as it stands, even with a leading dash, so "--seed -5"
            // works.
            value = argv[++i];
        }
        if (!option->apply(value, out, error)) return false;
        // Stops at once, so arguments after --help are neither applied nor checked.
        if (out.help) return true;
    }
    return true;
}

std::string CommandLineUsage() {
    size_t column = 0;
    for (const CommandLineOption& o : kOptions) column = std::max(column, Synopsis(o).size());
    // Two spaces go before the synopsis and at least two after it. The longest, "--screenshot
    // FILE[,FRAME]", has 25 characters, so the help texts start after 29.
    column += 4;
    std::string usage = "usage: archery [options]\noptions:\n";
    for (const CommandLineOption& o : kOptions) {
        std::string line = "  " + Synopsis(o);
        line.resize(column, ' ');
        usage += line;
        AppendWrapped(usage, o.help, column, 100);
    }
    return usage;
}

std::string CommandLineMarkdown() {
    std::string table = "| option | what it does |\n|---|---|\n";
    // The help goes in with its backticks, which Markdown shows as code; a '|' in it would split
    // the table cell.
    for (const CommandLineOption& o : kOptions)
        table += "| `" + Synopsis(o) + "` | " + std::string(o.help) + " |\n";
    return table;
}
