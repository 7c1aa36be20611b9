/*
 * Plays a controller's states on the objects below its own. EnsureLoaded fetches the controller
 * once, Bind resolves its bone and property slots and remembers their rest values, and OnEnable
 * enters the start state and joins the AnimationSystem. Each frame Advance takes at most one
 * triggered transition, moves the clip time, may follow a clip-end transition, writes the blended
 * pose and then sends the events it passed. The arrays here run parallel to the controller's slot
 * and trigger lists and are indexed by its numbers.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/ChangeList.h"

namespace anim {

void Animator::Reflect(core::ClassBuilder<Animator>& c) {
    c.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("defaultState", &Animator::defaultState);
}
ARCHERY_CLASS(Animator);

namespace {
// A frame longer than this many clip cycles fires the events of the extra cycles only once.
constexpr int kMaxWrapsPerStep = 4;
}  // namespace

Animator::~Animator() {
    // The system's list holds raw pointers, so a destroyed animator has to leave it even if it was
    // not disabled first.
    AnimationSystem::Delist(this);
}

void Animator::Awake() {
    EnsureLoaded();
}

void Animator::OnEnable() {
    if (!EnsureLoaded()) return;
    // Bound only once: the rest values are taken before this animator has written to the bones,
    // and later enablings reuse them.
    if (!bound_) Bind();
    int start = controller_->defaultStateIndex();
    if (!defaultState.empty()) {
        start = controller_->StateIndex(defaultState);
        if (start < 0) {
            core::LoadContext ctx(controller_->file());
            ctx.objectPath = core::ObjectPath(&gameObject());
            ctx.field = "defaultState";
            ctx.Error("no state named '" + defaultState + "'; using the controller's");
            // Cleared so that the error is logged once and later enablings go straight to the
            // controller's default.
            defaultState.clear();
            start = controller_->defaultStateIndex();
        }
    }
    Enter(start, 0);
    AnimationSystem::Enlist(this);
}

void Animator::OnDisable() {
    AnimationSystem::Delist(this);
    // Pending triggers do not survive disabling, but one set while the animator is disabled is
    // kept for the next enabling.
    std::fill(triggers_.begin(), triggers_.end(), 0);
}

bool Animator::EnsureLoaded() {
    if (loadTried_) return controller_ != nullptr;
    // Set before anything can fail, so a missing controller is reported once and not tried again.
    // SetTrigger and Play also come through here, so they work before Awake.
    loadTried_ = true;
    core::LoadContext ctx(controller.empty() ? std::string("animator")
                                             : core::Assets::FileOf(controller).string());
    ctx.objectPath = core::ObjectPath(&gameObject());
    ctx.field = "updateMode";
    if (updateMode != "Normal" && updateMode != "UnscaledTime")
        ctx.Error("expected \"Normal\" or \"UnscaledTime\"; using \"Normal\"");
    ctx.field = "controller";
    if (controller.empty()) {
        ctx.Error("an animator needs a controller");
        return false;
    }
    controller_ = AnimatorController::Load(controller, ctx);
    if (controller_) triggers_.assign(controller_->triggers().size(), 0);
    return controller_ != nullptr;
}

void Animator::BindError(const std::string& file, const std::string& field,
                         const std::string& message) {
    core::LoadContext ctx(file);
    ctx.objectPath = core::ObjectPath(&gameObject());
    ctx.field = field;
    ctx.Error(message);
}

core::Transform* Animator::FindBone(const std::string& path) const {
    core::Transform& self = transform();
    if (path.empty()) return &self;
    if (path.find('/') != std::string::npos) return self.Find(path);
    // A bare name: the nearest match, depth first.
    std::vector<core::Transform*> stack(self.children().rbegin(), self.children().rend());
    while (!stack.empty()) {
        core::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name == path) return t;
        // Children are pushed in reverse so that the first child is popped first. A deep match
        // under the first child therefore comes before a shallow one under the second.
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    return nullptr;
}

void Animator::Bind() {
    bound_ = true;
    const auto& slots = controller_->boneSlots();
    bones_.assign(slots.size(), BoneBinding{});
    for (size_t i = 0; i < slots.size(); ++i) {
        core::Transform* t = FindBone(slots[i].path);
        if (!t) {
            BindError(
                slots[i].originFile, slots[i].originField,
                "no bone '" + slots[i].path + "' below '" + core::ObjectPath(&gameObject()) + "'");
            continue;
        }
        BoneBinding& b = bones_[i];
        b.bone = t;
        // Advance searches again only for bones that were found once; one missing from the start
        // is reported here and then left alone.
        b.everBound = true;
        b.rest = {t->localPosition(), t->localRotation(), t->localScale()};
        b.output = b.from = b.rest;
    }
    properties_.assign(controller_->propertySlots().size(), PropertyBinding{});
    for (size_t i = 0; i < properties_.size(); ++i) BindProperty(i);
}

void Animator::BindProperty(size_t index) {
    const auto& slot = controller_->propertySlots()[index];
    // Each failure returns before the binding is filled, so WriteProperty finds no field and skips
    // the slot.
    auto fail = [&](const std::string& message) {
        BindError(slot.originFile, slot.originField, message);
    };
    core::Transform* t = FindBone(slot.path);
    if (!t)
        return fail("no object '" + slot.path + "' below '" + core::ObjectPath(&gameObject()) +
                    "'");
    core::Component* target = nullptr;
    for (auto& c : t->gameObject().components())
        if (c->classInfo().name == slot.component) {
            target = c.get();
            break;
        }
    if (!target)
        return fail("'" + core::ObjectPath(&t->gameObject()) + "' has no " + slot.component);
    const core::FieldInfo* field = target->classInfo().FindField(slot.field);
    if (!field) return fail(slot.component + " has no field '" + slot.field + "'");
    // The field is written out as JSON to learn its shape and current value. One value must be a
    // plain number, several must be an array of exactly that many numbers; they become the rest
    // value.
    core::Json current = field->write(target);
    bool numbers = slot.count == 1 ? current.is_number()
                                   : current.is_array() && current.size() == size_t(slot.count);
    if (numbers && current.is_array())
        for (auto& v : current) numbers &= v.is_number();
    if (!numbers)
        return fail(slot.component + "." + slot.field + " does not hold " +
                    std::to_string(slot.count) + " number(s)");
    PropertyBinding& p = properties_[index];
    p.target = target;
    p.field = field;
    for (int i = 0; i < slot.count; ++i)
        p.rest[i] = slot.count == 1 ? current.get<float>() : current[i].get<float>();
    p.output = p.from = p.rest;
}

void Animator::SetTrigger(std::string_view name) {
    if (!EnsureLoaded()) return;
    int i = controller_->TriggerIndex(name);
    if (i >= 0) {
        // A flag, not a counter: set twice before it is used, it still gives one transition.
        triggers_[static_cast<size_t>(i)] = 1;
        return;
    }
    // The prefix keeps trigger names apart from event names in reported_, so each is logged once
    // per animator.
    std::string key = "trigger " + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    core::LogError(controller_->file(), ": object '", core::ObjectPath(&gameObject()),
                   "': no trigger '", name, "' in the controller");
}

void Animator::ResetTrigger(std::string_view name) {
    if (!EnsureLoaded()) return;
    int i = controller_->TriggerIndex(name);
    if (i >= 0) triggers_[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    // This method does not load, so it answers false until the controller is there.
    int i = controller_ ? controller_->TriggerIndex(name) : -1;
    return i >= 0 && triggers_[static_cast<size_t>(i)];
}

void Animator::Play(std::string_view state) {
    if (!EnsureLoaded()) return;
    int i = controller_->StateIndex(state);
    if (i < 0) {
        core::LogError(controller_->file(), ": object '", core::ObjectPath(&gameObject()),
                       "': no state '", state, "' to play");
        return;
    }
    // There is no fade, and a state that is already playing restarts.
    Enter(i, 0);
}

std::string_view Animator::currentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

// Starts a state afresh. A fade needs a state to fade from, so the first one appears at once, and
// entering without a fade also ends a fade in progress.
void Animator::Enter(int state, float fade) {
    bool blend = fade > 0 && state_ >= 0;
    state_ = state;
    time_ = 0;
    // While this is set, the next step also counts events lying exactly at its starting time.
    fresh_ = true;
    playedThrough_ = false;
    fadeDuration_ = 0;
    if (state_ < 0) return;
    const AnimationClip* clip = controller_->stateData(state_).clip.get();
    // Played backwards, a state starts at its clip's end.
    if (clip && speed * controller_->states[static_cast<size_t>(state_)].speed < 0)
        time_ = clip->length;
    if (blend) {
        // The blend starts from the last output, which may itself be mid-fade, so interrupting a
        // fade causes no jump.
        for (auto& b : bones_) b.from = b.output;
        for (auto& p : properties_) p.from = p.output;
        fade_ = 0;
        fadeDuration_ = fade;
    }
}

// The first transition in the controller's order that fits the current state and has its trigger
// set wins. Only that trigger is cleared; others stay set for later frames, including those that
// have no transition out of this state.
bool Animator::TakeTransition() {
    for (const auto& t : controller_->resolvedTransitions()) {
        if (t.trigger == AnimatorController::kAtClipEnd) continue;
        if (t.from != AnimatorController::kAny && t.from != state_) continue;
        char& set = triggers_[static_cast<size_t>(t.trigger)];
        if (!set) continue;
        set = 0;
        Enter(t.to, t.duration);
        return true;
    }
    return false;
}

void Animator::Advance(float frameTime) {
    if (!controller_) return;
    // A bone that was bound and has since been destroyed is looked up again by path, so a
    // replacement takes over the slot, with the rest pose of the old one.
    for (size_t i = 0; i < bones_.size(); ++i) {
        BoneBinding& b = bones_[i];
        if (b.everBound && !b.bone) b.bone = FindBone(controller_->boneSlots()[i].path);
    }
    // The state's own speed scales the clip time but not the fade. With frameTime 0.02, speed 2
    // and state speed 0.5, the clip moves 0.02 s and the fade 0.04 s.
    float step = frameTime * speed;
    // Taken before the time moves, so a state entered here already advances by this frame's step.
    TakeTransition();
    if (state_ < 0) return;
    fired_.clear();
    AdvanceTime(step * controller_->states[static_cast<size_t>(state_)].speed);
    // The absolute value lets a fade finish when the animator plays backwards.
    if (fadeDuration_ > 0) fade_ = std::min(fade_ + std::abs(step), fadeDuration_);
    // The first clip-end transition out of this state wins. The new state begins at its starting
    // time, without the time left over past the old clip's end, and the old clip's collected
    // events are still sent.
    if (playedThrough_) {
        for (const auto& t : controller_->resolvedTransitions()) {
            if (t.trigger != AnimatorController::kAtClipEnd || t.from != state_) continue;
            Enter(t.to, t.duration);
            break;
        }
    }
    ApplyPose();
    // Events last: a method they call sees this frame's pose and may set triggers for the next.
    for (const std::string& method : fired_) SendEvent(method);
}

void Animator::SendEvent(const std::string& method) {
    bool received = false;
    for (auto& c : gameObject().components())
        received |= c->classInfo().FindMethod(method) != nullptr;
    if (received) {
        gameObject().SendMessage(method);
        return;
    }
    std::string key = "event " + method;
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    core::LogError(controller_->file(), ": object '", core::ObjectPath(&gameObject()),
                   "': clip event '", method,
                   "' has no receiver: no component here registered that method");
}

void Animator::AdvanceTime(float step) {
    const AnimationClip* clip = controller_->stateData(state_).clip.get();
    // Without a clip a state never counts as played through, so only a trigger or a call to Play
    // leaves it.
    if (!clip || step == 0) return;
    const float length = clip->length;
    auto collect = [&](float from, float to, bool includeFrom, bool includeTo) {
        clip->ForEachEventBetween(from, to, includeFrom, includeTo,
                                  [&](const ClipEvent& e) { fired_.push_back(e.method); });
    };
    if (!clip->loop) {
        float to = std::clamp(time_ + step, 0.0f, length);
        // Once the clip rests at its end, `to` equals time_, and the events there do not fire
        // again each frame.
        if (to != time_) {
            // A step includes its end and, unless fresh, leaves out its start, so an event on the
            // border of two frames fires once.
            collect(time_, to, fresh_, true);
            fresh_ = false;
        }
        if ((step > 0 && to >= length) || (step < 0 && to <= 0)) playedThrough_ = true;
        time_ = to;
        return;
    }
    // A loop's end is its start: forwards it wraps to 0 (whose events come with
    // the next cycle), backwards from 0 to the end.
    float remaining = std::abs(step);
    for (int wraps = 0; remaining > 0; ++wraps) {
        if (wraps == kMaxWrapsPerStep) {
            // After four wraps only the position is worked out, and the events of the remaining
            // time are not collected. With length 0.25 and a step of 1.35 from 0, 0.35 is left and
            // time_ becomes 0.1.
            float rest = std::fmod(remaining, length);
            time_ = step > 0 ? rest : length - rest;
            return;
        }
        if (step > 0) {
            float room = length - time_;
            if (remaining < room) {
                collect(time_, time_ + remaining, fresh_, true);
                time_ += remaining;
                fresh_ = false;
                return;
            }
            // The end is left out and fresh_ is set, so events at 0 belong to the next piece. With
            // length 1, a step of 0.3 from 0.9 covers 0.9 up to 1, then 0 to 0.2 with 0 included.
            // A step landing exactly on the end leaves the events at 0 for the next step.
            collect(time_, length, fresh_, false);
            remaining -= room;
            time_ = 0;
            fresh_ = true;
        } else {
            float room = time_;
            if (remaining < room) {
                collect(time_, time_ - remaining, fresh_, true);
                time_ -= remaining;
                fresh_ = false;
                return;
            }
            // Backwards this piece includes 0, and fresh_ is cleared after the jump to the end
            // because both are the same moment in a loop.
            collect(time_, 0, fresh_, true);
            remaining -= room;
            time_ = length;
            fresh_ = false;
        }
        // Set at each wrap, so a clip-end transition also leaves a looping state, after its first
        // cycle.
        playedThrough_ = true;
    }
}

void Animator::ApplyPose() {
    const AnimatorController::StateData& data = controller_->stateData(state_);
    // With fade_ at 0.1 s of 0.4 s the weight is 0.25: a quarter of the new pose and three
    // quarters of the one held when the state was entered.
    const float weight = IsInTransition() ? fade_ / fadeDuration_ : 1.0f;
    // Starting from rest returns a bone or field that this clip does not animate to its rest
    // value, instead of keeping what the last state left there.
    for (auto& b : bones_) b.output = b.rest;
    for (auto& p : properties_) p.output = p.rest;
    if (const AnimationClip* clip = data.clip.get()) {
        for (size_t i = 0; i < clip->tracks.size(); ++i) {
            const BoneTrack& track = clip->tracks[i];
            BonePose& out = bones_[static_cast<size_t>(data.trackSlot[i])].output;
            if (!track.rotation.empty()) out.rotation = clip->SampleRotation(track, time_);
            if (!track.position.empty())
                out.position = AnimationClip::SampleVector3(track.position, time_);
            if (!track.scale.empty()) out.scale = AnimationClip::SampleVector3(track.scale, time_);
        }
        for (size_t i = 0; i < clip->properties.size(); ++i) {
            int slot = data.propertySlot[i];
            // A negative slot means the track has no binding to write to.
            if (slot >= 0)
                properties_[static_cast<size_t>(slot)].output =
                    AnimationClip::SampleValues(clip->properties[i].keys, time_);
        }
    }
    const auto& slots = controller_->boneSlots();
    for (size_t i = 0; i < bones_.size(); ++i) {
        BoneBinding& b = bones_[i];
        if (weight < 1) {
            b.output.position = core::Lerp(b.from.position, b.output.position, weight);
            b.output.rotation = core::LerpQuat(b.from.rotation, b.output.rotation, weight);
            b.output.scale = core::Lerp(b.from.scale, b.output.scale, weight);
        }
        core::Transform* t = b.bone.Get();
        if (!t) continue;
        // A channel the slot does not flag is not written, so other code can drive it.
        const auto& slot = slots[i];
        // Unchanged values are left alone so physics does not see a pose set by code.
        if (slot.position && t->localPosition() != b.output.position)
            t->SetLocalPosition(b.output.position);
        if (slot.rotation && t->localRotation() != b.output.rotation)
            t->SetLocalRotation(b.output.rotation);
        if (slot.scale && t->localScale() != b.output.scale) t->SetLocalScale(b.output.scale);
    }
    const auto& propertySlots = controller_->propertySlots();
    for (size_t i = 0; i < properties_.size(); ++i) {
        PropertyBinding& p = properties_[i];
        if (weight < 1)
            for (int k = 0; k < 4; ++k)
                p.output[k] = p.from[k] + (p.output[k] - p.from[k]) * weight;
        WriteProperty(p, propertySlots[i].count);
    }
}

void Animator::WriteProperty(PropertyBinding& p, int count) {
    // Unlike a bone, a destroyed component is not looked up again; its slot is skipped from then
    // on.
    core::Component* target = p.target.Get();
    if (!target || !p.field) return;
    core::Json value;
    if (count == 1) {
        value = p.output[0];
    } else {
        value = core::Json::array();
        for (int k = 0; k < count; ++k) value.push_back(p.output[k]);
    }
    // The value goes in through the field's own JSON reader, so one path serves plain numbers and
    // vectors alike.
    p.field->read(target, value, writeContext_);
    core::LookChanges().Note(*target);  // a renderer's field written past its setter
}

}  // namespace anim
