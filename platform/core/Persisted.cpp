/*
 * Tracks the live persisted values so that one call can make them all unread.
 */
#include "platform/core/Persisted.h"

#include <algorithm>

namespace core {
namespace {
// Built on first use, so statics in other source files can register during their own construction.
std::vector<PersistedBase*>& All() {
    static std::vector<PersistedBase*> all;
    return all;
}
}  // namespace

PersistedBase::PersistedBase() {
    All().push_back(this);
}
PersistedBase::~PersistedBase() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}
void PersistedBase::ForgetAll() {
    for (PersistedBase* p : All()) p->Forget();
}

}  // namespace core
