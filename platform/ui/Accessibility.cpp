#include "platform/ui/Accessibility.h"

namespace ui {
namespace {
// In the order of Option; declared at start, so --set-pref knows their type.
core::Persisted<int> stored[] = {{"LeftHanded", 0}, {"ReducedMotion", 0}, {"LargeText", 0}};
core::Persisted<int>& Stored(Accessibility::Option option) {
    return stored[static_cast<int>(option)];
}
}  // namespace

bool Accessibility::On(Option option) {
    return Stored(option).Get() == 1;
}

void Accessibility::Set(Option option, bool on) {
    Stored(option) = on ? 1 : 0;
}

}  // namespace ui
