/*
 * Records what is drawn as a stream of per-frame differences in a ring, and plays a stretch of it
 * back by applying those differences again. Each drawn look owns a slot, and frames refer to it by
 * slot id. A slot's live state is what was last recorded, base is the look just before the oldest
 * frame held, and play and next are the two frames being blended during playback. Dropped frames
 * are folded into base, so the ring can lose its start and the rest can still be rebuilt.
 * Recording and playback exclude each other: Render records only while nothing plays.
 */
#include "platform/replay/Recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace replay {
namespace {

Recorder* g_current = nullptr;

// Registration is a side effect of initialising this constant; the engine then builds the recorder
// through the factory given here.
const bool recorderRegistered =
    core::RegisterSystem(core::SystemOrder::Replay, [](const core::EngineOptions&) {
        return std::unique_ptr<core::EngineSystem>(std::make_unique<Recorder>());
    });

constexpr uint32_t kNoSlot = 0xffffffffu;
// Room reserved up front, so a stage's first seconds allocate nothing.
constexpr size_t kReservedSlots = 1024;
constexpr size_t kReservedHandles = 1 << 15;
constexpr size_t kReservedFrameBytes = 64 << 10;
constexpr size_t kMaxCameras = 8;

uint8_t Byte(float v) {
    // Rounds to nearest, so 0.5 gives 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void ColorBytes(const core::Color& c, uint8_t out[4]) {
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    out[3] = Byte(c.a);
}

// Compares everything about a mesh that a Pose does not carry. Colour, layer and placement are
// left out on purpose: they may change from frame to frame within one slot, while a difference
// here needs a new slot.
bool SameMesh(const Drawable& d, const render::MeshRenderer& r,
              const std::vector<std::string>& names) {
    const render::SurfaceMaterial& m = r.material();
    return d.kind == Drawable::Kind::Mesh && names[d.asset] == r.mesh() &&
           names[d.texture] == m.texture && d.unlit == m.unlit && d.transparent == m.transparent &&
           d.castShadows == r.castShadows() && d.size == r.size() && d.center == r.center();
}

bool SameSprite(const Drawable& d, const render::SpriteRenderer& s,
                const std::vector<std::string>& names) {
    return d.kind == Drawable::Kind::Sprite && names[d.asset] == s.sprite() &&
           d.spriteSize == s.size() && d.pivot == s.pivot();
}

}  // namespace

// Drops the last row, which is 0, 0, 0, 1 for a matrix made of translation, rotation and scale;
// Matrix puts it back by starting from the identity.
Pose Pose::From(const core::Matrix4& m, const core::Color& color, int layer) {
    Pose p{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) p.model[column * 3 + row] = m[column][row];
    ColorBytes(color, p.color);
    p.layer = layer;
    return p;
}

core::Matrix4 Pose::Matrix() const {
    core::Matrix4 m(1);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) m[column][row] = model[column * 3 + row];
    return m;
}

Recorder* Recorder::Current() {
    return g_current;
}

Recorder::Recorder()
    : ring_(kRingBytes, kMaxFrames), frame_(kReservedFrameBytes), worldCache_(kWorldCacheSize) {
    (void)recorderRegistered;
    slots_.reserve(kReservedSlots);
    freeSlots_.reserve(kReservedSlots);
    slotOfHandle_.reserve(kReservedHandles);
    visitedIn_.reserve(kReservedHandles);
    toFree_.reserve(kReservedSlots);
    names_.push_back("");  // index 0: no texture
    nameIndex_[""] = 0;
    g_current = this;
}

Recorder::~Recorder() {
    // A newer recorder may have taken over g_current, and must keep it.
    if (g_current == this) g_current = nullptr;
}

void Recorder::Follow(const core::Transform& transform) {
    for (const auto& f : followed_)
        if (f.Resolve() == &transform) return;
    // Kept as a handle and not as a pointer, so that RecordChanges can notice when the transform
    // has been destroyed.
    followed_.push_back({transform.HandleIndex(), transform.HandleGeneration()});
}

size_t Recorder::MemoryBytes() const {
    size_t names = names_.capacity() * sizeof(std::string);
    for (const auto& n : names_) names += n.capacity();
    // A node per name in the index, holding a second copy of it.
    names +=
        nameIndex_.bucket_count() * sizeof(void*) + nameIndex_.size() * (sizeof(std::string) + 32);
    return ring_.MemoryBytes() + frame_.capacity() + slots_.capacity() * sizeof(Slot) +
           freeSlots_.capacity() * sizeof(uint32_t) + slotOfHandle_.capacity() * sizeof(uint32_t) +
           visitedIn_.capacity() * sizeof(uint64_t) + toFree_.capacity() * sizeof(uint32_t) +
           followed_.capacity() * sizeof(core::ChangeList::Entry) + names;
}

// ---- recording ----

void Recorder::Render() {
    if (!playing_) {
        Record();
        return;
    }
    // What changes during playback is looked at again once recording resumes.
    transformsRead_.Reset();
    looksRead_.Reset();
}

void Recorder::Record() {
    frame_.Clear();
    FrameHeader header;
    // The counts are not known yet, so this only holds the header's place at offset 0; PutAt
    // overwrites it once all sections are written. The sections must be written in the order
    // FrameReader reads them.
    frame_.Put(header);
    RecordCameras(header);
    RecordChanges(header);
    RecordLines(header);
    RecordParticles(header);
    frame_.PutAt(0, header);

    // Each frame pushed out is applied to base before its bytes can be overwritten. Play starts
    // from base, so skipping this would lose the pose of anything that has not changed since.
    const bool kept = ring_.Append(frame_.bytes(), core::Time::unscaledTime, frameNumber_++,
                                   [this](const FrameRing::Frame& f) { Apply(f, &Slot::base); });
    if (!kept) {
        // A frame larger than the whole ring: start over rather than hold a broken history.
        core::LogError("replay: a frame of ", frame_.size(), " bytes does not fit the recording");
        // The live poses already contain the changes of the lost frame, so later frames would not
        // repeat them. Clearing the slots makes those things count as new.
        Forget();
        return;
    }
    // The ring is limited by age as well as by bytes and frame count. The newest frame stays
    // whatever its age.
    while (ring_.count() > 1 && ring_.Newest().time - ring_.Oldest().time > kKeepSeconds) {
        Apply(ring_.Oldest(), &Slot::base);
        ring_.DropOldest();
    }
}

void Recorder::RecordCameras(FrameHeader& header) {
    // In the order the renderer draws them.
    std::array<render::Camera*, kMaxCameras> cameras{};
    size_t count = 0;
    // Cameras past the first kMaxCameras in the list are left out, before sorting by depth.
    for (render::Camera* c : render::Camera::All())
        if (count < kMaxCameras) cameras[count++] = c;
    // Stable, and without the buffer std::stable_sort would allocate.
    for (size_t i = 1; i < count; ++i)
        for (size_t k = i; k > 0 && cameras[k]->depth < cameras[k - 1]->depth; --k)
            std::swap(cameras[k], cameras[k - 1]);
    for (size_t i = 0; i < count; ++i) {
        const render::Camera& c = *cameras[i];
        frame_.Put(CameraRecord{c.ViewMatrix(), c.ProjectionMatrix(), c.nearClipPlane,
                                c.farClipPlane, c.gameObject().CompareTag("MainCamera") ? 1u : 0u});
        ++header.cameras;
    }
}

void Recorder::RecordChanges(FrameHeader& header) {
    // The change lists give the cheap path. When either can't tell what changed since the last
    // read, everything drawn is gone through instead; slots already handled by then are not
    // written twice, as Observe and Hide write only differences.
    if (!RecordListed(header)) RecordEverything(header);
    for (const auto& f : followed_) {
        uint32_t id = ExistingSlot(f.handleIndex, f.handleGeneration);
        if (const auto* t = static_cast<const core::Transform*>(f.Resolve())) {
            // A followed transform has no look of its own. Its slot only carries a pose, which
            // ShownPoseOf can return during playback.
            if (id == kNoSlot) id = NewSlot(*t, Drawable{.kind = Drawable::Kind::Followed}, header);
            Observe(id, t->gameObject(), core::Color{1, 1, 1, 1}, header);
        } else if (id != kNoSlot) {
            Hide(id, header);
            Retire(id);
        }
    }
    // Comes after all changes, so a slot retired in this frame still has its hiding change ahead
    // of it in the ring and is not handed out again yet.
    FreeRetired();
}

bool Recorder::RecordListed(FrameHeader& header) {
    // Both lists are read, so the next frame starts after what this one saw.
    const bool transformsKnown =
        core::TransformChanges().Read(transformsRead_, [&](const core::ChangeList::Entry& e) {
            if (const auto* t = static_cast<const core::Transform*>(e.Resolve()))
                RevisitSubtree(*t, header);
        });
    if (!transformsKnown) {
        // RecordEverything is about to look at all renderers, so the pending look changes need no
        // separate visit.
        core::LookChanges().Skip(looksRead_);
        return false;
    }
    return core::LookChanges().Read(looksRead_, [&](const core::ChangeList::Entry& e) {
        const core::Object* o = e.Resolve();
        if (const auto* object = dynamic_cast<const core::GameObject*>(o)) {
            // A change on the object itself, such as its layer, can affect each of its components.
            for (const auto& c : object->components()) Revisit(*c, header);
        } else if (const auto* component = dynamic_cast<const core::Component*>(o)) {
            Revisit(*component, header);
        } else if (const uint32_t id = ExistingSlot(e.handleIndex, e.handleGeneration);
                   id != kNoSlot) {
            Hide(id, header);  // destroyed
            Retire(id);
        }
    });
}

void Recorder::RevisitSubtree(const core::Transform& t, FrameHeader& header) {
    // A transform changes several times a frame (an animated bone: position,
    // then rotation), and a parent's walk covers its children: each subtree once.
    if (!FirstVisit(t.HandleIndex())) return;
    // Moving matters only to components that already have a slot. First slots for renderers come
    // from the look list or from RecordEverything.
    for (const auto& c : t.gameObject().components())
        if (ExistingSlot(*c) != kNoSlot) Revisit(*c, header);
    for (const core::Transform* child : t.children()) RevisitSubtree(*child, header);
}

void Recorder::Revisit(const core::Component& c, FrameHeader& header) {
    if (!FirstVisit(c.HandleIndex())) return;
    // A slot tells what its component is; only one never recorded needs a cast.
    const uint32_t id = ExistingSlot(c);
    // Free stands here for a component that is neither a mesh nor a sprite, and is ignored below.
    const Drawable::Kind kind =
        id != kNoSlot                                     ? slots_[id].draw.kind
        : dynamic_cast<const render::MeshRenderer*>(&c)   ? Drawable::Kind::Mesh
        : dynamic_cast<const render::SpriteRenderer*>(&c) ? Drawable::Kind::Sprite
                                                          : Drawable::Kind::Free;
    if (kind == Drawable::Kind::Mesh) {
        const auto& mesh = static_cast<const render::MeshRenderer&>(c);
        if (mesh.listed()) return RecordMesh(mesh, header);
    } else if (kind == Drawable::Kind::Sprite) {
        const auto& sprite = static_cast<const render::SpriteRenderer&>(c);
        if (sprite.listed()) return RecordSprite(sprite, header);
    } else {
        return;  // a followed transform is observed every frame; anything else is not drawn
    }
    // A renderer that is no longer listed is hidden but keeps its slot, so it can be shown again
    // under the same id.
    if (id != kNoSlot) Hide(id, header);
}

bool Recorder::FirstVisit(uint32_t index) {
    if (index >= visitedIn_.size())
        visitedIn_.resize(std::max<size_t>(index + 1, visitedIn_.capacity()), 0);
    if (visitedIn_[index] == frameNumber_) return false;
    visitedIn_[index] = frameNumber_;
    return true;
}

void Recorder::RecordEverything(FrameHeader& header) {
    for (const render::MeshRenderer* r : render::MeshRenderer::All()) RecordMesh(*r, header);
    for (const render::SpriteRenderer* s : render::SpriteRenderer::All()) RecordSprite(*s, header);
    // What was drawn and is not any more.
    for (uint32_t id = 0; id < slots_.size(); ++id) {
        const Slot& s = slots_[id];
        // Observe stamps seen with the current frame number, so an older stamp means neither list
        // above contained the thing. Followed slots are skipped because RecordChanges deals with
        // them itself.
        if (s.draw.kind == Drawable::Kind::Free || s.draw.kind == Drawable::Kind::Followed ||
            s.seen == frameNumber_)
            continue;
        Hide(id, header);
        // A thing that still exists may be drawn again and keeps its slot; only a destroyed one
        // gives it up.
        if (!core::HandleTable::Resolve(s.handleIndex, s.handleGeneration)) Retire(id);
    }
}

void Recorder::RecordMesh(const render::MeshRenderer& r, FrameHeader& header) {
    uint32_t id = ExistingSlot(r);
    // A change entry holds just a slot and a Pose, so a new mesh, texture or size can't be written
    // into an existing slot: older frames in the ring would then show the new look too. NewSlot
    // hides and retires the old slot.
    if (id == kNoSlot || !SameMesh(slots_[id].draw, r, names_)) {
        const render::SurfaceMaterial& m = r.material();
        Drawable d;
        d.kind = Drawable::Kind::Mesh;
        d.asset = NameIndex(r.mesh());
        d.texture = NameIndex(m.texture);
        d.unlit = m.unlit;
        d.transparent = m.transparent;
        d.castShadows = r.castShadows();
        d.size = r.size();
        d.center = r.center();
        id = NewSlot(r, d, header);
    }
    Observe(id, r.gameObject(), r.material().color, header);
}

void Recorder::RecordSprite(const render::SpriteRenderer& s, FrameHeader& header) {
    uint32_t id = ExistingSlot(s);
    if (id == kNoSlot || !SameSprite(slots_[id].draw, s, names_)) {
        Drawable d;
        d.kind = Drawable::Kind::Sprite;
        d.asset = NameIndex(s.sprite());
        d.spriteSize = s.size();
        d.pivot = s.pivot();
        id = NewSlot(s, d, header);
    }
    Observe(id, s.gameObject(), s.color(), header);
}

void Recorder::Observe(uint32_t id, const core::GameObject& object, const core::Color& color,
                       FrameHeader& header) {
    Slot& s = slots_[id];
    s.seen = frameNumber_;
    core::Matrix4 model = WorldOf(object.transform());
    // The stored matrix includes the mesh's own size and centre: points are scaled first, then
    // shifted to the centre, then taken to world space.
    if (s.draw.kind == Drawable::Kind::Mesh)
        model = model * glm::translate(core::Matrix4(1), s.draw.center) *
                glm::scale(core::Matrix4(1), s.draw.size);
    const Pose pose = Pose::From(model, color, object.layer());
    // Something at rest adds no bytes to the frame. One that was hidden is written even with an
    // unchanged pose, since that is what makes it visible again.
    if (s.live.visible && pose == s.live.pose) return;
    s.live = {pose, true};
    s.lastChange = frameNumber_;
    frame_.Put<uint32_t>(id);
    frame_.Put(pose);
    ++header.changes;
}

void Recorder::Hide(uint32_t id, FrameHeader& header) {
    Slot& s = slots_[id];
    // Makes repeated calls harmless, so callers need not know whether the thing was drawn.
    if (!s.live.visible) return;
    s.live.visible = false;
    s.lastChange = frameNumber_;
    frame_.Put<uint32_t>(id | kHiddenBit);
    ++header.changes;
}

void Recorder::Retire(uint32_t id) {
    Slot& s = slots_[id];
    // A slot may be retired along several paths; a second entry in toFree_ would free the id twice
    // and give it to two things.
    if (s.awaitingFree) return;
    s.awaitingFree = true;
    toFree_.push_back(id);
}

void Recorder::FreeRetired() {
    const uint64_t oldest = ring_.empty() ? frameNumber_ : ring_.Oldest().number;
    std::erase_if(toFree_, [&](uint32_t id) {
        // An id can be reused only when no frame held still mentions it. With a last change in
        // frame 50, the slot stays while the oldest frame is 50 and is freed once that is 51.
        if (slots_[id].lastChange >= oldest) return false;
        FreeSlot(id);
        return true;
    });
}

void Recorder::RecordLines(FrameHeader& header) {
    // The budget is shared by all lines of the frame. With 10 points left, a line of 25 keeps its
    // first 10 and the lines after it are skipped.
    uint32_t budget = kMaxLinePointsPerFrame;
    for (render::LineRenderer* l : render::LineRenderer::All()) {
        const uint32_t points =
            std::min<uint32_t>(static_cast<uint32_t>(l->positions.size()), budget);
        if (points == 0) continue;
        budget -= points;
        frame_.Put(LineRecord{l->gameObject().layer(), l->width, l->color, points});
        for (uint32_t i = 0; i < points; ++i) {
            const core::Vector3& p = l->positions[i];
            // Points are stored in world space, so playback does not need the line's transform.
            frame_.Put(l->useWorldSpace ? p : l->transform().TransformPoint(p));
        }
        ++header.lines;
    }
}

void Recorder::RecordParticles(FrameHeader& header) {
    uint32_t budget = kMaxParticlesPerFrame;
    for (render::ParticleSystem* ps : render::ParticleSystem::All()) {
        const uint32_t count =
            std::min<uint32_t>(static_cast<uint32_t>(ps->particles().size()), budget);
        // Empty systems, and those reached after the shared budget has run out, write no batch at
        // all.
        if (count == 0) continue;
        budget -= count;
        frame_.Put(ParticleBatchRecord{ps->gameObject().layer(), ps->additive ? 1u : 0u, count});
        for (uint32_t i = 0; i < count; ++i) {
            const auto& p = ps->particles()[i];
            // Size and colour are stored as evaluated now, so the system's curves are not needed
            // to show the particle later.
            ParticleRecord record{p.position, ps->SizeAt(p), {}};
            ColorBytes(ps->ColorAt(p), record.color);
            frame_.Put(record);
        }
        ++header.batches;
    }
}

uint32_t Recorder::ExistingSlot(uint32_t index, uint32_t generation) const {
    // The table holds the slot id plus one, so that 0 can mean no slot. Slot 0 is stored as 1.
    if (index >= slotOfHandle_.size() || slotOfHandle_[index] == 0) return kNoSlot;
    const uint32_t id = slotOfHandle_[index] - 1;
    // Handle indices are reused; a differing generation means the slot belongs to an earlier
    // object.
    return slots_[id].handleGeneration == generation ? id : kNoSlot;
}

uint32_t Recorder::NewSlot(const core::Object& thing, const Drawable& draw, FrameHeader& header) {
    const uint32_t index = thing.HandleIndex();
    // What held the handle before (this thing's old look, or a destroyed thing
    // whose handle was reused) is drawn no more.
    if (index < slotOfHandle_.size() && slotOfHandle_[index] != 0) {
        Hide(slotOfHandle_[index] - 1, header);
        Retire(slotOfHandle_[index] - 1);
    }
    uint32_t id;
    if (!freeSlots_.empty()) {
        id = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        id = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Neither list holds more than one entry per slot, so matching the capacity of slots_ here
        // keeps later retiring and freeing from allocating.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
        if (toFree_.capacity() < slots_.capacity()) toFree_.reserve(slots_.capacity());
    }
    Slot& s = slots_[id];
    s = Slot{};
    s.draw = draw;
    s.handleIndex = index;
    s.handleGeneration = thing.HandleGeneration();
    if (index >= slotOfHandle_.size())
        slotOfHandle_.resize(std::max<size_t>(index + 1, slotOfHandle_.capacity()), 0);
    slotOfHandle_[index] = id + 1;
    return id;
}

void Recorder::FreeSlot(uint32_t id) {
    Slot& s = slots_[id];
    // After a change of look the handle already points to a newer slot, and that entry must
    // survive the freeing of the old one.
    if (s.handleIndex < slotOfHandle_.size() && slotOfHandle_[s.handleIndex] == id + 1)
        slotOfHandle_[s.handleIndex] = 0;
    s = Slot{};
    freeSlots_.push_back(id);
}

uint16_t Recorder::NameIndex(const std::string& name) {
    if (auto it = nameIndex_.find(name); it != nameIndex_.end()) return it->second;
    // Indices are 16 bits wide: at size 65535 the name still gets index 65535, at 65536 there is
    // none left.
    if (names_.size() > 0xffff) {
        core::LogError("replay: more than 65535 distinct meshes and pictures; '", name,
                       "' is recorded as none");
        return 0;
    }
    const auto index = static_cast<uint16_t>(names_.size());
    names_.push_back(name);
    nameIndex_.emplace(name, index);
    return index;
}

core::Matrix4 Recorder::WorldOf(const core::Transform& t) {
    // One entry per masked handle index, which needs kWorldCacheSize to be a power of two. Two
    // transforms with the same masked index overwrite each other, which costs a recomputation but
    // no wrong result, as index, generation and frame are all checked. The frame check also makes
    // yesterday's matrices expire without clearing.
    CachedWorld& cached = worldCache_[t.HandleIndex() & (kWorldCacheSize - 1)];
    if (cached.frame == frameNumber_ && cached.handleIndex == t.HandleIndex() &&
        cached.handleGeneration == t.HandleGeneration())
        return cached.world;
    // Translation, rotation and scale, built at once rather than as three products.
    core::Matrix4 local = glm::mat4_cast(t.localRotation());
    const core::Vector3 scale = t.localScale();
    local[0] *= scale.x;
    local[1] *= scale.y;
    local[2] *= scale.z;
    local[3] = core::Vector4(t.localPosition(), 1);
    // The recursion may reuse this very entry for an ancestor, so it is filled only afterwards.
    const core::Matrix4 world = t.parent() ? WorldOf(*t.parent()) * local : local;
    cached = {t.HandleIndex(), t.HandleGeneration(), frameNumber_, world};
    return world;
}

void Recorder::Apply(const FrameRing::Frame& frame, State Slot::*state) {
    FrameReader reader(ring_.Data(frame));
    // The cameras are read only to move the reader on to the changes that follow them.
    reader.Cameras([](const CameraRecord&) {});
    reader.Changes([&](uint32_t id, bool hidden, const Pose* pose) {
        // The member pointer picks which of the slot's states moves forward. Hiding leaves the
        // pose as it was.
        State& s = slots_[id].*state;
        s.visible = !hidden;
        if (pose) s.pose = *pose;
    });
}

void Recorder::Forget() {
    if (playing_) Stop();
    // Frames refer to slots by id, so ring and slots have to be emptied together. Followed
    // transforms are dropped as well and need a new call to Follow.
    ring_.Clear();
    slots_.clear();
    freeSlots_.clear();
    toFree_.clear();
    std::fill(slotOfHandle_.begin(), slotOfHandle_.end(), 0);
    followed_.clear();
    markTime_ = -1;
    // Whatever is drawn now is recorded afresh.
    transformsRead_.Reset();
    looksRead_.Reset();
}

void Recorder::OnSceneUnloading() {
    Forget();
}

// ---- playback ----

bool Recorder::Play(float fromTime, float speed, PlaybackView view) {
    if (playing_) Stop();
    const size_t first = ring_.FirstAtOrAfter(fromTime);
    if (first >= ring_.count()) return false;
    // Frames hold only differences, so the look at the start is rebuilt from base plus every frame
    // up to and including the first one shown.
    for (Slot& s : slots_) s.play = s.base;
    for (size_t i = 0; i <= first; ++i) Apply(ring_.at(i), &Slot::play);
    cursor_ = first;
    playbackTime_ = ring_.at(first).time;
    PrepareNext();
    speed_ = speed;
    view_ = std::move(view);
    // Saved before the game is stopped, for Stop to restore. Play stops a running playback first,
    // so the 0 set by that one is not saved here.
    savedTimeScale_ = core::Time::timeScale;
    core::Time::timeScale = 0;
    playing_ = true;
    return true;
}

void Recorder::Stop() {
    if (!playing_) return;
    playing_ = false;
    view_ = {};
    core::Time::timeScale = savedTimeScale_;
}

bool Recorder::finished() const {
    // The last frame stays on show until Stop is called; reaching the end does not stop playback.
    return playing_ && cursor_ + 1 >= ring_.count();
}

void Recorder::BeginFrame() {
    if (!playing_) return;
    // Uses unscaled time because playback itself holds the time scale at 0. At speed 0.5, a tenth
    // of a second moves the recording on by 0.05.
    playbackTime_ += core::Time::unscaledDeltaTime * speed_;
    const size_t was = cursor_;
    // Several recorded frames may pass in one step. Each must be applied in turn, since skipping
    // one would lose its changes.
    while (cursor_ + 1 < ring_.count() && ring_.at(cursor_ + 1).time <= playbackTime_) {
        ++cursor_;
        Apply(ring_.at(cursor_), &Slot::play);
    }
    if (cursor_ != was) PrepareNext();
    if (cursor_ + 1 < ring_.count()) {
        const float from = ring_.at(cursor_).time, to = ring_.at(cursor_ + 1).time;
        // Between frames at 2.0 and 2.1 seconds, a playback time of 2.025 gives 0.25. Equal times
        // would divide by zero and give 0 instead.
        towardsNext_ = to > from ? std::clamp((playbackTime_ - from) / (to - from), 0.0f, 1.0f) : 0;
    }
}

void Recorder::PrepareNext() {
    towardsNext_ = 0;
    // Starting from the current look makes slots that the next frame does not mention blend
    // towards their own pose, which leaves them still.
    for (Slot& s : slots_) s.next = s.play;
    if (cursor_ + 1 < ring_.count()) Apply(ring_.at(cursor_ + 1), &Slot::next);
}

Pose Recorder::Shown(const Slot& s) const {
    // Something hidden in the next frame keeps its pose until the cursor gets there.
    if (towardsNext_ <= 0 || !s.next.visible) return s.play.pose;
    // Between two frames a sixtieth of a second apart the matrices differ
    // little, so a blend of their entries is as good as a blend of poses.
    Pose pose = s.play.pose;
    for (int i = 0; i < 12; ++i)
        pose.model[i] += (s.next.pose.model[i] - pose.model[i]) * towardsNext_;
    // Only the matrix is blended; colour and layer stay those of the current frame.
    return pose;
}

void Recorder::EndFrame() {
    // Whatever set the time scale meanwhile gets it back when playback stops.
    if (playing_ && core::Time::timeScale != 0) {
        savedTimeScale_ = core::Time::timeScale;
        core::Time::timeScale = 0;
    }
}

bool Recorder::ShownPoseOf(const core::Transform& followed, core::Matrix4& out) const {
    const uint32_t id = ExistingSlot(followed);
    // False when nothing plays, when the transform has no slot, or when it is not visible at this
    // point of the recording; out is then left untouched.
    if (!playing_ || id == kNoSlot || !slots_[id].play.visible) return false;
    out = Shown(slots_[id]).Matrix();
    return true;
}

std::span<const std::byte> Recorder::ShownFrame() const {
    if (!playing_) return {};
    // A view into the ring, not a copy. Render appends nothing while playing, so the bytes stay in
    // place until playback ends.
    return ring_.Data(ring_.at(cursor_));
}

}  // namespace replay
