#pragma once
// A level of the shipped game in the real "GamePlay" scene, played as a
// player does: the Play button, the first touch that raises the bow, then
// shots aimed by dragging on the play overlay and let go.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "shooting/Shooting.h"
#include "targets/Targets.h"

namespace shipped {

struct Aim {
    float yaw = 180, pitch = 0;
};

// The shipped assets, linked into a fresh folder with the stages a test writes.
class LinkedAssets {
public:
    LinkedAssets();
    ~LinkedAssets();
    void WriteStage(int level, const core::Json& stage) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// A stage of shipped templates on the first level's ground and scenery.
struct Placement {
    const char* name;
    const char* templatePath;
    core::Vector3 at;
};
core::Json OnFirstGround(const std::vector<Placement>& placements);

// Where a shipped stage places a template: the instances' paths below the stage root.
std::vector<std::string> InstancesOf(int level, const std::string& templatePath);

// Every shipped instance of a character kind ("Enemy", "Civilian", ...), level by level.
struct Placed {
    int level = 0;
    std::string path;
};
std::vector<Placed> Shipped(const std::string& kind);

class ShippedLevel {
public:
    explicit ShippedLevel(int level, const std::filesystem::path& assets = headless::GameAssets());

    // The scene loaded, the level is the one asked for and the bow is up.
    bool ready() const { return ready_; }
    // An object of the loaded stage by its path below the stage root.
    core::GameObject* StageObject(const std::string& path) const;
    // A shot that wins the level is replayed before the win panel; a test of
    // the shot as it flies turns that off.
    static void TurnOffWinReplay();

    // Zooms in, aims the crosshair at `target` (at what lies behind it too, when given) and lets
    // go; false, with the finger lifted all the same, when no aim reaches it.
    bool ShootAt(core::GameObject& target, core::GameObject* behind = nullptr);
    // Zooms in, drags the view to this aim (within the aiming limits) and lets go.
    void AimAndRelease(const Aim& aim);

    void Frames(int count = 1) { game_.Frames(count, kDt); }
    void RunFor(float seconds) { game_.RunFor(seconds, kDt); }

    static Arrow& arrow();
    static FollowTransform& follow();

    static constexpr float kDt = 1.0f / 60.0f;

private:
    std::optional<Aim> FindAim(core::GameObject& target, core::GameObject* behind) const;
    bool Reaches(const Aim& aim, core::GameObject& target, core::GameObject* behind) const;
    bool ReachesFromHere(core::GameObject& target, core::GameObject* behind) const;
    Aim CurrentAim() const;
    void DragBy(float yaw, float pitch);

    headless::HeadlessGame game_;
    int level_;
    bool ready_ = false;
    core::GameObject* overlay_ = nullptr;
    core::Transform* viewRig_ = nullptr;
    core::Transform* anchor_ = nullptr;
    core::Vector2 crosshair_{0, 0}, centre_{0, 0}, pointer_{0, 0};
    float pixelsPerDegree_ = 1;
};

}  // namespace shipped
