#include "platform/ui/ActivationCalls.h"

namespace ui {

ARCHERY_CLASS(ActivationCalls);

}  // namespace ui
