/*
 * Loads animator controllers and turns the names in them into indices for playback. Load fetches
 * the shared asset and, if this call read the file, runs Resolve on it. Resolve indexes the states
 * first, because the default state and the transitions are looked up among them, and gives each
 * distinct bone path or property one slot shared by the clips that animate it. A content error is
 * logged and the faulty entry skipped or corrected, so the controller still loads.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/SharedAsset.h"

namespace anim {

void AnimatorState::Reflect(core::ClassBuilder<AnimatorState>& c) {
    c.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Reflect(core::ClassBuilder<AnimatorTransition>& c) {
    c.Field("from", &AnimatorTransition::from)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to)
        .Field("duration", &AnimatorTransition::duration);
}

void AnimatorController::Reflect(core::ClassBuilder<AnimatorController>& c) {
    c.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions);
}
ARCHERY_CLASS(AnimatorController);

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path,
                                                                   core::LoadContext& ctx) {
    bool fresh = false;
    std::shared_ptr<AnimatorController> controller =
        SharedAsset::Load<AnimatorController>(path, "animator controller", ctx, fresh);
    // A cached controller is already resolved. Resolving it again would report its state names as
    // duplicates and append its transitions a second time.
    if (controller && fresh) {
        controller->file_ = core::Assets::FileOf(path).string();
        core::LoadContext own(controller->file_);
        own.objectPath = std::string(path);
        controller->Resolve(own);
    }
    return controller;
}

int AnimatorController::StateIndex(std::string_view name) const {
    auto it = stateIndex_.find(std::string(name));
    return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::TriggerIndex(std::string_view name) const {
    auto it = triggerIndex_.find(std::string(name));
    return it == triggerIndex_.end() ? -1 : it->second;
}

// Returns the index of the path's slot, adding one with no channels set if the path is new. Adding
// can reallocate boneSlots_, so a reference to a slot must not be kept across calls.
int AnimatorController::BoneSlotFor(const std::string& path, const std::string& file,
                                    const std::string& field) {
    for (size_t i = 0; i < boneSlots_.size(); ++i)
        if (boneSlots_[i].path == path) return static_cast<int>(i);
    boneSlots_.push_back(BoneSlot{path, false, false, false, file, field});
    return static_cast<int>(boneSlots_.size()) - 1;
}

// Clips that animate the same field must agree on its number of values. If the first uses 3 and a
// later one 1, the slot stays at 3 and the later track gets -1.
int AnimatorController::PropertySlotFor(const PropertyTrack& p, const std::string& file,
                                        const std::string& field, core::LoadContext& ctx) {
    // The first key decides the width; a track without keys counts as one value.
    int count = p.keys.empty() ? 1 : p.keys.front().count;
    for (size_t i = 0; i < propertySlots_.size(); ++i) {
        PropertySlot& s = propertySlots_[i];
        if (s.path != p.path || s.component != p.component || s.field != p.field) continue;
        if (s.count != count) {
            ctx.Error(file + " (" + field + ") animates " + p.component + "." + p.field + " with " +
                      std::to_string(count) + " values, " + s.originFile + " with " +
                      std::to_string(s.count));
            return -1;
        }
        return static_cast<int>(i);
    }
    propertySlots_.push_back(PropertySlot{p.path, p.component, p.field, count, file, field});
    return static_cast<int>(propertySlots_.size()) - 1;
}

void AnimatorController::Resolve(core::LoadContext& ctx) {
    // Sized before the loop so that a skipped state still has an entry, with a null clip, and
    // state indices match `states`.
    stateData_.assign(states.size(), StateData{});
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        ctx.field = "states[" + std::to_string(i) + "]";
        if (s.name.empty()) {
            ctx.Error("a state needs a name");
            continue;
        }
        // emplace keeps an existing entry, so the first state owns the name and the second gets no
        // clip.
        if (!stateIndex_.emplace(s.name, static_cast<int>(i)).second) {
            ctx.Error("a second state named '" + s.name + "'");
            continue;
        }
        ctx.field += ".clip";
        auto clip = s.clip.empty() ? nullptr : AnimationClip::Load(s.clip, ctx);
        if (s.clip.empty()) ctx.Error("state '" + s.name + "' has no clip");
        StateData& data = stateData_[i];
        data.clip = clip;
        if (!clip) continue;
        for (size_t t = 0; t < clip->tracks.size(); ++t) {
            const BoneTrack& track = clip->tracks[t];
            int slot =
                BoneSlotFor(track.path, clip->file(), "tracks[" + std::to_string(t) + "].path");
            BoneSlot& b = boneSlots_[static_cast<size_t>(slot)];
            // Flags add up over the clips: if one moves a bone and another turns it, the slot ends
            // with both position and rotation set.
            b.position |= !track.position.empty();
            b.rotation |= !track.rotation.empty();
            b.scale |= !track.scale.empty();
            data.trackSlot.push_back(slot);
        }
        for (size_t p = 0; p < clip->properties.size(); ++p) {
            std::string field = "properties[" + std::to_string(p) + "]";
            // A -1 is stored as well, so that entry p still belongs to the clip's property p.
            // Check for it before indexing propertySlots_.
            data.propertySlot.push_back(
                PropertySlotFor(clip->properties[p], clip->file(), field, ctx));
        }
    }

    ctx.field = "defaultState";
    if (defaultState.empty()) {
        // An unnamed first state is not in stateIndex_, so the lookup gives -1 and there is no
        // default.
        if (!states.empty() && StateIndex(states[0].name) == 0) defaultIndex_ = 0;
    } else {
        defaultIndex_ = StateIndex(defaultState);
        if (defaultIndex_ < 0) ctx.Error("no state named '" + defaultState + "'");
    }
    if (states.empty()) ctx.Error("a controller needs at least one state");

    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        ctx.field = "transitions[" + std::to_string(i) + "]";
        Transition r;
        // kAny and a failed lookup are both -1, which is why the check below also compares the
        // text of `from`.
        r.from = t.from == "Any" ? kAny : StateIndex(t.from);
        r.to = StateIndex(t.to);
        r.duration = t.duration;
        if (t.from != "Any" && r.from < 0) {
            ctx.Error("no state named '" + t.from + "' to leave");
            continue;
        }
        if (r.to < 0) {
            ctx.Error("no state named '" + t.to + "' to enter");
            continue;
        }
        if (t.duration < 0) {
            ctx.Error("a negative cross-fade; using 0");
            r.duration = 0;
        }
        // Without a trigger, r.trigger keeps kAtClipEnd, which needs a particular state whose clip
        // can end.
        if (t.trigger.empty()) {
            if (r.from == kAny) {
                ctx.Error("a transition from \"Any\" needs a trigger");
                continue;
            }
        } else {
            // Triggers are numbered by first use: "jump", "land", "jump" give 0, 1, 0. Transitions
            // rejected above register no trigger.
            auto [it, added] =
                triggerIndex_.emplace(t.trigger, static_cast<int>(triggerNames_.size()));
            if (added) triggerNames_.push_back(t.trigger);
            r.trigger = it->second;
        }
        // File order is kept, but a rejected transition leaves no gap: if the first is dropped,
        // the second becomes resolved_[0].
        resolved_.push_back(r);
    }
    ctx.field.clear();
}

}  // namespace anim
