#pragma once
// Live handles: every engine object takes a slot (index + generation) in one
// table. A Ref holds the slot, never a pointer, so a destroyed object reads as
// absent instead of dangling.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace core {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }

private:
    uint32_t index_;
    uint32_t generation_;
};

class HandleTable {
public:
    static Object* Resolve(uint32_t index, uint32_t generation) {
        auto& slots = Slots();
        if (index >= slots.size()) return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: a pointer converts to its handle implicitly, like an engine
                      // reference
        if (object) {
            const Object* base = object;
            index_ = base->HandleIndex();
            generation_ = base->HandleGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { index_ = generation_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace core
