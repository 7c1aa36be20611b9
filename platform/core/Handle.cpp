/*
 * Gives each Object a slot in one shared table on construction and takes it back on destruction,
 * raising the slot's generation so that older handles stop resolving even after the slot is
 * reused.
 */
#include "platform/core/Handle.h"

namespace core {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    // Built on first use, so an object constructed during static initialization still finds its
    // table ready.
    static std::vector<Slot> slots;
    return slots;
}
std::vector<uint32_t>& HandleTable::FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}

Object::Object() {
    auto& slots = HandleTable::Slots();
    auto& freeSlots = HandleTable::FreeSlots();
    if (freeSlots.empty()) {
        index_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    } else {
        index_ = freeSlots.back();
        freeSlots.pop_back();
    }
    slots[index_].object = this;
    generation_ = slots[index_].generation;
}

Object::~Object() {
    auto& slot = HandleTable::Slots()[index_];
    slot.object = nullptr;
    // Generation 0 is never handed out, so a default Ref never matches.
    if (++slot.generation == 0) slot.generation = 1;
    HandleTable::FreeSlots().push_back(index_);
}

}  // namespace core
