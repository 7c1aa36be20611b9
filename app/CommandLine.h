#pragma once
// The game's command line: one table of options, from which the parser, the
// --help text and the README's option table all come.
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

struct CommandLine {
    core::EngineOptions engine;
    bool help = false;  // print the options and exit
};

struct CommandLineOption {
    std::string_view name;   // "--frames"
    std::string_view value;  // its value's placeholder ("N"); empty for a switch
    std::string_view help;   // what it does; `code` in backticks, as the README shows it
    // Reads the value into the command line; false with a message when it is malformed.
    bool (*apply)(std::string_view value, CommandLine& out, std::string& error);
};

std::span<const CommandLineOption> CommandLineOptions();

// False with a message for an unknown option, a missing value or a malformed one.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// What --help prints.
std::string CommandLineUsage();

// The README's table of options, in Markdown.
std::string CommandLineMarkdown();
