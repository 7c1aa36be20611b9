#pragma once
// Keeps the last few seconds of what the world drew, so any moment of them
// can be shown again: every frame it writes down, into a fixed block of
// memory and without allocating, the cameras, the pose, colour and
// visibility of every mesh and sprite (only what changed since the frame
// before, found from the transforms and looks listed as changed, so what
// stands still costs nothing), the lines and the particles. Playing back holds the world still
// (time scale 0: no physics steps, no scaled-time logic) and the renderer
// shows the recorded frames instead of the live scene; stopping gives the
// world its time scale back, untouched. It knows nothing of the content, so
// it works for any scene.
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ChangeList.h"
#include "platform/core/Core.h"
#include "platform/replay/FrameRing.h"
#include "platform/replay/RecordFormat.h"

namespace render {
class MeshRenderer;
class SpriteRenderer;
}  // namespace render

namespace replay {

// What a slot draws; fixed while the slot is held (a renderer that changes
// its mesh or picture takes a new slot).
struct Drawable {
    enum class Kind : uint8_t { Free, Mesh, Sprite, Followed };
    Kind kind = Kind::Free;
    uint16_t asset = 0;    // mesh name or sprite path, as an index of Recorder::Name
    uint16_t texture = 0;  // a mesh's texture path; 0 is none
    bool unlit = false, transparent = false, castShadows = false;
    core::Vector3 size{1, 1, 1}, center{0, 0, 0};  // a mesh's, inside its object's scale
    core::Vector2 spriteSize{1, 1}, pivot{0.5f, 0.5f};
    bool operator==(const Drawable&) const = default;
};

// Where playback looks from.
struct PlaybackView {
    core::Ref<core::Transform>
        followed;  // a followed transform's recorded pose; none: the recorded cameras
    float fieldOfView = 60;
};

class Recorder : public core::EngineSystem {
public:
    static constexpr size_t kRingBytes = 3u << 20;
    static constexpr size_t kMaxFrames = 1024;
    static constexpr float kKeepSeconds = 5;
    static constexpr uint32_t kMaxParticlesPerFrame = 1500;
    static constexpr uint32_t kMaxLinePointsPerFrame = 256;

    // The running engine's recorder; null before the engine has started.
    static Recorder* Current();

    Recorder();
    ~Recorder() override;

    // ---- recording ----
    // Also keeps the pose of a transform that is not drawn (a camera anchor),
    // so playback can look from it. Forgotten when the scene unloads.
    void Follow(const core::Transform& transform);
    // Remembers this frame's time, for a replay that starts there.
    void Mark() { markTime_ = core::Time::unscaledTime; }
    float markTime() const { return markTime_; }  // negative: no mark since the scene loaded
    bool empty() const { return ring_.empty(); }
    float oldestTime() const { return ring_.empty() ? 0 : ring_.Oldest().time; }
    float newestTime() const { return ring_.empty() ? 0 : ring_.Newest().time; }
    size_t framesHeld() const { return ring_.count(); }
    size_t lastFrameBytes() const { return frame_.size(); }
    // Everything it holds: the ring, the slots, the names and the scratch frame.
    size_t MemoryBytes() const;

    // ---- playback ----
    // Shows the recording from the first frame at or after `fromTime` to the
    // newest, `speed` recorded seconds per real second. False when nothing
    // is held from then.
    bool Play(float fromTime, float speed, PlaybackView view = {});
    void Stop();
    bool playing() const { return playing_; }
    // The newest frame is on show; playback stays on it until stopped.
    bool finished() const;
    float playbackTime() const { return playbackTime_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // What playback shows now: f(const Drawable&, const Pose&) for every
    // mesh and sprite drawn in the frame on show, moved on towards the next
    // recorded frame as far as playback is between the two (slow motion
    // stays smooth).
    template <class F>
    void ForEachShown(F&& f) const {
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (s.play.visible &&
                (s.draw.kind == Drawable::Kind::Mesh || s.draw.kind == Drawable::Kind::Sprite))
                f(s.draw, Shown(s));
        }
    }
    // The recorded pose of a followed transform in the frame on show, moved on as ForEachShown
    // does.
    bool ShownPoseOf(const core::Transform& followed, core::Matrix4& out) const;
    // The frame on show, to read its cameras, lines and particles (RecordFormat.h).
    std::span<const std::byte> ShownFrame() const;
    const PlaybackView& view() const { return view_; }
    const std::string& Name(uint16_t index) const { return names_[index]; }

    // ---- engine moments ----
    void BeginFrame() override;        // playback moves on
    void Render() override;            // the finished frame is written down
    void EndFrame() override;          // playback keeps the world still
    void OnSceneUnloading() override;  // a new scene starts a new recording

private:
    struct State {
        Pose pose{};
        bool visible = false;
    };
    struct Slot {
        Drawable draw;
        uint32_t handleIndex = 0, handleGeneration = 0;  // the component (or transform) it records
        bool awaitingFree = false;  // retired: its renderer took a new slot, or is gone
        uint64_t seen = 0;          // the last frame it was looked at in
        uint64_t lastChange = 0;    // the last frame that holds a change of it
        State live, base, play;     // now; at the oldest frame held; on show
        State next;                 // in the frame after the one on show
    };

    void Record();
    void RecordCameras(FrameHeader& header);
    void RecordChanges(FrameHeader& header);
    void RecordLines(FrameHeader& header);
    void RecordParticles(FrameHeader& header);
    // Every mesh and sprite drawn now; what was drawn and is not any more is hidden.
    void RecordEverything(FrameHeader& header);
    // Only what the change lists name: the renderers below moved transforms,
    // and those whose look changed. False when a list cannot tell.
    bool RecordListed(FrameHeader& header);
    void RevisitSubtree(const core::Transform& transform, FrameHeader& header);
    // A component whose pose or look may have changed: recorded when it is a
    // mesh or sprite drawn now, hidden when it was drawn and is not any more.
    void Revisit(const core::Component& component, FrameHeader& header);
    void RecordMesh(const render::MeshRenderer& renderer, FrameHeader& header);
    void RecordSprite(const render::SpriteRenderer& renderer, FrameHeader& header);
    // Once a frame per handle: false when already visited in this frame.
    bool FirstVisit(uint32_t handleIndex);
    // The slot recording this handle (a component or transform); none when it has none yet.
    uint32_t ExistingSlot(uint32_t handleIndex, uint32_t handleGeneration) const;
    uint32_t ExistingSlot(const core::Object& thing) const {
        return ExistingSlot(thing.HandleIndex(), thing.HandleGeneration());
    }
    // A new slot for it; the one its handle had before, if any, is hidden and retired.
    uint32_t NewSlot(const core::Object& thing, const Drawable& draw, FrameHeader& header);
    void Hide(uint32_t id, FrameHeader& header);
    // A slot nothing will draw again goes back once no frame held refers to it.
    void Retire(uint32_t id);
    void FreeRetired();
    void FreeSlot(uint32_t id);
    // Writes a change when the pose, colour or layer differs from the slot's live one.
    void Observe(uint32_t id, const core::GameObject& object, const core::Color& color,
                 FrameHeader& header);
    uint16_t NameIndex(const std::string& name);
    // The transform's model matrix, as Transform::localToWorldMatrix gives it;
    // parents shared by many drawn parts (a character's bones) are worked out
    // once a frame.
    core::Matrix4 WorldOf(const core::Transform& transform);
    // Applies a frame's changes to one of the slots' states.
    void Apply(const FrameRing::Frame& frame, State Slot::*state);
    void Forget();
    // The states of the frame after the one on show, and how far playback is towards it.
    void PrepareNext();
    Pose Shown(const Slot& slot) const;

    FrameRing ring_;
    ByteWriter frame_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> slotOfHandle_;  // by handle index: slot + 1, 0 for none
    std::vector<uint64_t> visitedIn_;     // by handle index: the frame it was last visited in
    std::vector<uint32_t> toFree_;        // retired slots, freed once no frame held has them
    core::ChangeList::Reader transformsRead_, looksRead_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, uint16_t> nameIndex_;
    std::vector<core::ChangeList::Entry> followed_;  // transforms, by handle
    struct CachedWorld {
        uint32_t handleIndex = 0, handleGeneration = 0;
        uint64_t frame = 0;  // the recorded frame it was worked out for; 0: none
        core::Matrix4 world{1};
    };
    static constexpr size_t kWorldCacheSize = 512;  // a power of two
    std::vector<CachedWorld> worldCache_;
    uint64_t frameNumber_ = 1;  // the number the next recorded frame gets
    float markTime_ = -1;

    bool playing_ = false;
    size_t cursor_ = 0;  // the ring's frame on show
    float playbackTime_ = 0, speed_ = 1, savedTimeScale_ = 1;
    float towardsNext_ = 0;  // 0: the frame on show, 1: the next
    PlaybackView view_;
};

}  // namespace replay
