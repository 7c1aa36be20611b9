#include "platform/core/ChangeList.h"

namespace core {

ChangeList& TransformChanges() {
    static ChangeList list(1 << 14);  // far more than a stage's animated bones change in a step
    return list;
}

ChangeList& LookChanges() {
    static ChangeList list(1 << 12);  // looks change seldom: a hit, a skin, a switched layer
    return list;
}

}  // namespace core
