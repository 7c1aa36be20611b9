#pragma once
// The fuzz targets: each reads one input of bytes the way the game reads that
// format from outside, and traps when the result breaks a rule the format
// promises. libFuzzer drives them in the clang build (FuzzMain.cpp); the
// normal tests replay their seeds and every input a campaign found
// (ReplayTest.cpp).
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A scene, template or data asset from its JSON text, built in a headless
// engine with every game component and destroyed.
int AssetText(const uint8_t* data, size_t size);
// A leaderboard response body, one line of it, and names on the way out.
int Wire(const uint8_t* data, size_t size);
// An input script (--input).
int InputScript(const uint8_t* data, size_t size);
// A scenario (--scenario).
int Scenario(const uint8_t* data, size_t size);
// A request to the development leaderboard service, over loopback.
int ServiceRequest(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // the folder of its seeds, regressions and dictionary
    int (*run)(const uint8_t* data, size_t size);
};

inline constexpr Target kTargets[] = {
    {"asset_text", AssetText},           {"wire", Wire},
    {"input_script", InputScript},       {"scenario", Scenario},
    {"service_request", ServiceRequest},
};

}  // namespace fuzz
