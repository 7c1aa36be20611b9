/*
 * Gathers the board's base address and its two codes, and judges whether they can be joined into
 * request addresses. FromEnvironment goes through Load, which starts from the build values and
 * lets each answer of the lookup replace one. Loading checks nothing, so Problem() has to be asked
 * before the values are used, as LeaderBoardConnection::Board does.
 */
#include "leaderboard/LeaderBoardSettings.h"

#include <cstdlib>
#include <utility>

// The build passes these in; the defaults of the build files are placeholders.
#ifndef ARCHERY_LEADERBOARD_BASE_ADDRESS
#error "The build must define ARCHERY_LEADERBOARD_BASE_ADDRESS"
#endif
#ifndef ARCHERY_LEADERBOARD_PRIVATE_CODE
#error "The build must define ARCHERY_LEADERBOARD_PRIVATE_CODE"
#endif
#ifndef ARCHERY_LEADERBOARD_PUBLIC_CODE
#error "The build must define ARCHERY_LEADERBOARD_PUBLIC_CODE"
#endif

namespace {

constexpr std::string_view kBaseAddressKey = "LeaderBoardBaseAddress";
constexpr std::string_view kPrivateCodeKey = "LeaderBoardPrivateCode";
constexpr std::string_view kPublicCodeKey = "LeaderBoardPublicCode";

constexpr std::pair<std::string_view, const char*> kEnvironmentNames[] = {
    {kBaseAddressKey, "ARCHERY_LEADERBOARD_BASE_ADDRESS"},
    {kPrivateCodeKey, "ARCHERY_LEADERBOARD_PRIVATE_CODE"},
    {kPublicCodeKey, "ARCHERY_LEADERBOARD_PUBLIC_CODE"},
};

// Codes are joined into the request path without escaping, so a slash or question mark in one
// would change the path that is asked for.
bool IsCode(std::string_view code) {
    if (code.empty()) return false;
    for (char c : code) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// Scheme, host and optionally a port or path: nothing that would end the path
// early or that curl would have to guess about.
bool IsBaseAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("http://")) {
        rest = address.substr(7);
    } else if (address.starts_with("https://")) {
        rest = address.substr(8);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.back() == '/') return false;
    for (char c : rest) {
        // Where char is signed, bytes from 0x80 up are negative; the cast lets the range test
        // below refuse them by their real value.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F || c == '?' || c == '#' || c == '@' || c == '\\')
            return false;
    }
    return true;
}

}  // namespace

LeaderBoardSettings LeaderBoardSettings::FromBuild() {
    // The order must follow the field order in the struct: all three are strings, so a swap would
    // still compile.
    return {ARCHERY_LEADERBOARD_BASE_ADDRESS, ARCHERY_LEADERBOARD_PRIVATE_CODE,
            ARCHERY_LEADERBOARD_PUBLIC_CODE};
}

LeaderBoardSettings LeaderBoardSettings::Load(const Lookup& lookup) {
    LeaderBoardSettings settings = FromBuild();
    if (auto value = lookup(kBaseAddressKey)) settings.baseAddress = std::move(*value);
    if (auto value = lookup(kPrivateCodeKey)) settings.privateCode = std::move(*value);
    if (auto value = lookup(kPublicCodeKey)) settings.public_code = std::move(*value);
    return settings;
}

LeaderBoardSettings LeaderBoardSettings::FromEnvironment() {
    return Load([](std::string_view key) -> std::optional<std::string> {
        for (const auto& [settingKey, variable] : kEnvironmentNames) {
            if (settingKey != key) continue;
            // An unset variable keeps the build value, but one set to an empty string counts as a
            // value and replaces it.
            if (const char* value = std::getenv(variable)) return std::string(value);
        }
        return std::nullopt;
    });
}

std::string LeaderBoardSettings::Problem() const {
    // An empty address passes, since it selects the development board; the codes must be valid
    // even then.
    if (!baseAddress.empty() && !IsBaseAddress(baseAddress))
        return std::string(kBaseAddressKey) +
               " must be http:// or https:// and a host, without a trailing slash";
    if (!IsCode(privateCode))
        return std::string(kPrivateCodeKey) + " must be letters, digits and hyphens";
    if (!IsCode(public_code))
        return std::string(kPublicCodeKey) + " must be letters, digits and hyphens";
    return {};
}
