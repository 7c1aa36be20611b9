#pragma once
// Objects that changed, for systems that follow only what changed instead of
// looking at everything every frame (frozen props, most of a stage, never
// change). Each change is listed as it happens, so one object may appear more
// than once. The list has fixed room and allocates nothing; each reader keeps
// its own place in it, and a reader that fell more than the room behind (or
// never read) is told to look at everything instead.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Handle.h"

namespace core {

class ChangeList {
public:
    struct Entry {
        uint32_t handleIndex, handleGeneration;  // resolve it: it may have been destroyed since

        Object* Resolve() const { return HandleTable::Resolve(handleIndex, handleGeneration); }
    };

    // One reader's place in the list. A new or reset one has read nothing, so
    // its first read is "look at everything".
    class Reader {
    public:
        void Reset() { next_ = kNever; }

    private:
        friend class ChangeList;
        static constexpr uint64_t kNever = UINT64_MAX;
        uint64_t next_ = kNever;
    };

    explicit ChangeList(size_t room) : room_(room), entries_(new Entry[room]) {}

    void Note(const Object& changed) {
        entries_[written_ % room_] = {changed.HandleIndex(), changed.HandleGeneration()};
        ++written_;
    }

    // Calls f(const Entry&) for every change listed since this reader last
    // read, and moves the reader on. False, without calling f, when the reader
    // cannot know what changed: it must look at everything.
    template <class F>
    bool Read(Reader& reader, F&& f) const {
        const uint64_t from = reader.next_;
        reader.next_ = written_;
        if (from == Reader::kNever || written_ - from > room_) return false;
        for (uint64_t i = from; i < written_; ++i) f(entries_[i % room_]);
        return true;
    }
    // Moves the reader past everything listed so far, unread.
    void Skip(Reader& reader) const { reader.next_ = written_; }

private:
    const size_t room_;
    const std::unique_ptr<Entry[]> entries_;
    uint64_t written_ = 0;
};

// The transforms whose local pose or parent changed.
ChangeList& TransformChanges();
// What changes how a mesh or sprite is drawn besides its pose: a renderer's
// fields, the renderer switched on or off, and its object's layer (listed as
// the object).
ChangeList& LookChanges();

}  // namespace core
