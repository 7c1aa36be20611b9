#pragma once
// The languages the player set on the device, most preferred first, as
// language codes with an optional region ("es", "de-AT"); empty when the
// system says nothing. At the start of every run they pick the string
// table's language for a first run (core::Strings::Start).
#include <string>
#include <vector>

namespace device {

std::vector<std::string> SystemLanguages();

}  // namespace device
