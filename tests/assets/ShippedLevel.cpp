/*
 * Plays a stage of the real game without a display, through pointer events like a player's, and
 * builds or searches the stage files that such tests need. The constructor starts the game,
 * presses Play, raises the bow once and measures the touch area; the aiming code relies on what it
 * stored, so `ready_` has to be true before a shot. ShootAt ties the rest together: FindAim
 * samples directions with Reaches, DragBy turns the view towards the chosen one, and
 * ReachesFromHere confirms it before the finger lifts. The aiming methods share the view rig, the
 * main camera, `pointer_` and `pixelsPerDegree_`.
 */
#include "tests/assets/ShippedLevel.h"

#include <cmath>
#include <fstream>
#include <functional>

#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"

namespace shipped {

namespace {

// Degrees, with both ends sampled: at a step of 0.25 that is 137 yaws by 101 pitches, so one full
// search tries 13,837 aims. A target outside this window is never found.
constexpr float kMinYaw = 163, kMaxYaw = 197, kMinPitch = -20, kMaxPitch = 5;
constexpr float kAimStep = 0.25f;       // degrees between the sampled aims
// Far below kAimStep, so a drag settles on the chosen sample and not on its neighbour.
constexpr float kAimTolerance = 0.02f;  // degrees
constexpr float kZoomWait = 0.3f;       // the scope is up after a quarter second
constexpr float kRayLength = 100;

core::EngineOptions Options(int level) {
    // A day whose daily reward was looked at and a game already rated: no prompt covers the play.
    core::EngineOptions options;
    options.date = "2024-03-15";
    // Completing the levels before it makes `level` the current one: 4 gives CompletedLevels=3.
    // The constructor checks that the game agreed.
    options.setPrefs = {"LastDay=20240315", "Rated=1",
                        "CompletedLevels=" + std::to_string(level - 1)};
    return options;
}

}  // namespace

// Links every shipped asset except Stages, which becomes a real, empty directory, so written
// stages never land among the shipped ones. The link targets are absolute because a relative one
// would be resolved from the temporary directory.
LinkedAssets::LinkedAssets() : dir_(headless::HeadlessGame::MakeTempDir("archery-shipped")) {
    for (const auto& entry : std::filesystem::directory_iterator(headless::GameAssets()))
        if (entry.path().filename() != "Stages")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            dir_ / entry.path().filename());
    std::filesystem::create_directories(dir_ / "Stages");
}

LinkedAssets::~LinkedAssets() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes the links themselves and doesn't follow them, so the shipped assets stay.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void LinkedAssets::WriteStage(int level, const core::Json& stage) const {
    std::ofstream(dir_ / "Stages" / ("Stage" + std::to_string(level) + ".json")) << stage.dump(1);
}

// Keeps the children of Stage1 that have no template, then appends the placements in their given
// order. Only the top level is filtered; whatever is nested in a kept child stays with it.
core::Json OnFirstGround(const std::vector<Placement>& placements) {
    std::string error;
    const auto first =
        core::Assets::ReadJson(headless::GameAssets() / "Stages" / "Stage1.json", error);
    core::Json stage = *first;
    core::Json children = core::Json::array();
    for (const core::Json& child : stage["children"])
        if (!child.contains("template")) children.push_back(child);  // the ground and the scenery
    for (const Placement& p : placements)
        children.push_back({{"name", p.name},
                            {"template", p.templatePath},
                            {"position", {p.at.x, p.at.y, p.at.z}}});
    stage["children"] = children;
    return stage;
}

// Returns paths in the form StageObject takes, without the stage's own name: an enemy inside a
// child called Group comes out as Group/Enemy. The walk goes depth first and also descends into
// matches. An unreadable stage gives an empty list.
std::vector<std::string> InstancesOf(int level, const std::string& templatePath) {
    std::string error;
    const auto stage = core::Assets::ReadJson(
        headless::GameAssets() / "Stages" / ("Stage" + std::to_string(level) + ".json"), error);
    std::vector<std::string> paths;
    if (!stage) return paths;
    std::function<void(const core::Json&, const std::string&)> walk = [&](const core::Json& node,
                                                                          const std::string& path) {
        for (const core::Json& child : node.value("children", core::Json::array())) {
            const std::string childPath = path + child.value("name", "");
            if (child.value("template", "") == templatePath) paths.push_back(childPath);
            walk(child, childPath + "/");
        }
    };
    walk(*stage, "");
    return paths;
}

// Results are ordered by level, so the front one is in the lowest level that has this kind.
// Without readable game data the level count is 0 and the list is empty.
std::vector<Placed> Shipped(const std::string& kind) {
    std::string error;
    const auto data = core::Assets::ReadJson(headless::GameAssets() / "GameData.json", error);
    const int levels = data ? data->value("MaxLevels", 0) : 0;
    std::vector<Placed> found;
    for (int level = 1; level <= levels; ++level)
        for (const std::string& path : InstancesOf(level, "Characters/" + kind))
            found.push_back({level, path});
    return found;
}

// Each early return skips the line that sets `ready_`, so a failed start shows up there and not as
// an exception.
ShippedLevel::ShippedLevel(int level, const std::filesystem::path& assets)
    : game_(assets, Options(level)), level_(level) {
    core::Log::SetLevel(core::LogLevel::Error);
    if (!game_.Start()) return;
    core::PersistedBase::ForgetAll();
    if (!game_.LoadScene("GamePlay")) return;
    Frames(3);
    overlay_ = core::GameObject::FindByPath("Canvas/PlayScreen/PlayOverlay");
    core::GameObject* rig = core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig");
    core::GameObject* anchor =
        core::GameObject::FindByPath("PlayerRig/ViewPivot/ViewRig/NormalView");
    core::GameObject* play = core::GameObject::FindByPath("Canvas/Home/PlayButton");
    if (!overlay_ || !rig || !anchor || !play || !GamePlayManager::me ||
        LevelSelection::CurrentLevel != level)
        return;
    viewRig_ = &rig->transform();
    anchor_ = &anchor->transform();

    // The Play button, pressed and let go over it.
    core::Input::PushPointer(core::InputEvent::Type::PointerDown,
                             ui::RectTransform::Of(*play).WorldCentre());
    Frames(1);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp,
                             ui::RectTransform::Of(*play).WorldCentre());
    Frames(1);
    // The first touch raises the bow.
    centre_ = ui::RectTransform::Of(*overlay_).WorldCentre();
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, centre_);
    Frames(1);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, centre_);
    Frames(1);
    RunFor(kZoomWait);
    const core::Vector3 pivot = overlay_->transform().position();
    // The crosshair is taken from the overlay's pivot, while touches use the centre of its
    // rectangle; the two differ if the pivot is off centre.
    crosshair_ = {pivot.x, pivot.y};
    core::Vector3 corners[4];
    ui::RectTransform::Of(*overlay_).GetWorldCorners(corners);
    // A first guess that the overlay's full width turns the view 45 degrees: 1080 pixels would
    // give 24 per degree. DragBy corrects it from real turns.
    pixelsPerDegree_ = (corners[2].x - corners[0].x) / 45;
    ready_ = GamePlayManager::started && core::Time::timeScale == 1;
}

core::GameObject* ShippedLevel::StageObject(const std::string& path) const {
    return core::GameObject::FindByPath("Stage" + std::to_string(level_) + "/" + path);
}

void ShippedLevel::TurnOffWinReplay() {
    core::PreferencesStore::SetInt("Replay", 0);
    core::PersistedBase::ForgetAll();
}

Arrow& ShippedLevel::arrow() {
    return *core::GameObject::FindByPath("PlayerRig/Arrow")->GetComponent<Arrow>();
}

FollowTransform& ShippedLevel::follow() {
    return *core::GameObject::FindByPath("PlayerRig/RenderCamera")->GetComponent<FollowTransform>();
}

// As the shot does at release: the ray from the render camera, which sits on the view's anchor,
// through the crosshair; the arrow's target is what the first hit's body belongs to.
bool ShippedLevel::Reaches(const Aim& aim, core::GameObject& target,
                           core::GameObject* behind) const {
    render::Camera* view = render::Camera::main();
    // Leaves the rig and the camera turned; both callers save the poses first and put them back.
    // The rig must turn before the camera is placed, because the anchor sits below it and moves
    // with it.
    viewRig_->SetEulerAngles({aim.pitch, aim.yaw, 0});
    view->transform().SetPositionAndRotation(anchor_->position(), anchor_->rotation());
    const render::CameraRay ray = view->ScreenPointToRay(crosshair_);
    const uint32_t mask = core::Layers::GetMask({"Default"});
    core::RaycastHit hit;
    if (!core::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, mask,
                                core::QueryTriggerInteraction::Ignore))
        return false;
    // A direct hit on a body part: a carrier's bomb does not count.
    if (hit.transform.Get() != &target.transform() || !hit.collider ||
        hit.collider->gameObject().name == "Bomb")
        return false;
    if (!behind) return true;
    // A pierce switches every collider of the target off and casts the same ray again.
    core::Vector3 origin = hit.point;
    // Each pass starts 0.01 beyond the last hit, so it steps through the target's own surfaces one
    // at a time. The first other body decides: it must be `behind`, and anything else in between
    // fails the aim. The limit of 16 ends the walk if the target keeps being hit.
    for (int passed = 0; passed < 16; ++passed) {
        origin += ray.direction * 0.01f;
        if (!core::Physics::Raycast(origin, ray.direction, hit, kRayLength, mask,
                                    core::QueryTriggerInteraction::Ignore))
            return false;
        if (hit.transform.Get() != &target.transform())
            return hit.transform.Get() == &behind->transform();
        origin = hit.point;
    }
    return false;
}

std::optional<Aim> ShippedLevel::FindAim(core::GameObject& target, core::GameObject* behind) const {
    render::Camera* view = render::Camera::main();
    if (!view) return std::nullopt;
    const core::Quaternion rig = viewRig_->rotation();
    const core::Vector3 cameraAt = view->transform().position();
    const core::Quaternion cameraTurn = view->transform().rotation();
    std::vector<Aim> hits;
    for (float yaw = kMinYaw; yaw <= kMaxYaw; yaw += kAimStep)
        for (float pitch = kMinPitch; pitch <= kMaxPitch; pitch += kAimStep)
            if (Reaches({yaw, pitch}, target, behind)) hits.push_back({yaw, pitch});
    // Restored before the empty check, so a search that finds nothing doesn't leave the view
    // turned either.
    viewRig_->SetRotation(rig);
    view->transform().SetPositionAndRotation(cameraAt, cameraTurn);
    if (hits.empty()) return std::nullopt;
    // The sampled aim nearest the middle of all that reach it: the surest.
    Aim middle{0, 0};
    // The mean itself may miss, for instance in a gap between two limbs, so a sample that did hit
    // is returned. With hits at yaw 179, 179.25 and 180.25 and equal pitch, the mean is 179.5 and
    // 179.25 wins.
    for (const Aim& a : hits) {
        middle.yaw += a.yaw / hits.size();
        middle.pitch += a.pitch / hits.size();
    }
    Aim best = hits.front();
    float nearest = 1e9f;
    for (const Aim& a : hits) {
        const float d = std::hypot(a.yaw - middle.yaw, a.pitch - middle.pitch);
        if (d < nearest) {
            nearest = d;
            best = a;
        }
    }
    return best;
}

// Asks whether the view as it now stands would hit, without waiting for the camera to catch up:
// Reaches places the camera itself, and the old poses are then restored.
bool ShippedLevel::ReachesFromHere(core::GameObject& target, core::GameObject* behind) const {
    render::Camera* view = render::Camera::main();
    const core::Quaternion rig = viewRig_->rotation();
    const core::Vector3 cameraAt = view->transform().position();
    const core::Quaternion cameraTurn = view->transform().rotation();
    const bool reaches = Reaches(CurrentAim(), target, behind);
    viewRig_->SetRotation(rig);
    view->transform().SetPositionAndRotation(cameraAt, cameraTurn);
    return reaches;
}

Aim ShippedLevel::CurrentAim() const {
    // Pitch is made signed to match the sampled range; an upward 5 degrees read as 355 would seem
    // 360 degrees away from an aim of -5.
    return {viewRig_->eulerAngles().y, core::SignedAngle(viewRig_->eulerAngles().x)};
}

// Right turns right, up raises the aim; how far a pixel turns is learnt from the moves.
void ShippedLevel::DragBy(float yaw, float pitch) {
    const Aim from = CurrentAim();
    // Negative pitch looks up, hence the sign. At 24 pixels per degree, 2 degrees right and 1 up
    // is a move of (48, 24), sent as eight steps of (6, 3).
    const core::Vector2 move{yaw * pixelsPerDegree_, -pitch * pixelsPerDegree_};
    for (int step = 1; step <= 8; ++step) {
        core::Input::PushPointer(core::InputEvent::Type::PointerMove,
                                 pointer_ + move * (step / 8.0f));
        Frames(1);
    }
    pointer_ += move;
    const Aim to = CurrentAim();
    // Learns only from yaw and uses the result for pitch too. Tiny turns are ignored, since
    // dividing by them would spoil the scale. If 48 pixels turned 1.6 degrees, the next drag uses
    // 30 per degree.
    if (std::abs(to.yaw - from.yaw) > 0.05f && std::abs(move.x) > 0.5f)
        pixelsPerDegree_ = std::abs(move.x / (to.yaw - from.yaw));
}

bool ShippedLevel::ShootAt(core::GameObject& target, core::GameObject* behind) {
    // The finger goes down where the coming drag stays on the touch rectangle: leaving it fires.
    pointer_ = centre_;
    if (const std::optional<Aim> early = FindAim(target, behind)) {
        const Aim now = CurrentAim();
        // Starting half the drag on the opposite side centres the path: 10 degrees right at 24
        // pixels each is 240, so the finger goes from 120 left of the centre to 120 right of it.
        pointer_.x -= (early->yaw - now.yaw) * pixelsPerDegree_ / 2;
        pointer_.y += (early->pitch - now.pitch) * pixelsPerDegree_ / 2;
    }
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, pointer_);
    Frames(1);
    RunFor(kZoomWait);
    bool aimed = false;
    for (int attempt = 0; attempt < 6 && !aimed; ++attempt) {
        // Searched afresh each time: targets walk.
        const std::optional<Aim> aim = FindAim(target, behind);
        // Without an aim the loop ends but the finger is still lifted below, so no touch stays
        // held for the next call; the result is then false.
        if (!aim) break;
        const Aim now = CurrentAim();
        if (std::abs(aim->yaw - now.yaw) > kAimTolerance ||
            std::abs(aim->pitch - now.pitch) > kAimTolerance)
            DragBy(aim->yaw - now.yaw, aim->pitch - now.pitch);
        // Judges where the drag really ended, not where it was meant to. A miss leads to another
        // try, with a fresh search and a better pixel scale.
        aimed = ReachesFromHere(target, behind);
    }
    Frames(1);  // the render camera catches up with the view
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, pointer_);
    Frames(1);
    return aimed;
}

// Turns to a fixed direction whether or not anything is there. It starts from the centre without
// ShootAt's offset, and lets go after at most four drags even if the tolerance wasn't met.
void ShippedLevel::AimAndRelease(const Aim& aim) {
    pointer_ = centre_;
    core::Input::PushPointer(core::InputEvent::Type::PointerDown, pointer_);
    Frames(1);
    RunFor(kZoomWait);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Aim now = CurrentAim();
        if (std::abs(aim.yaw - now.yaw) <= kAimTolerance &&
            std::abs(aim.pitch - now.pitch) <= kAimTolerance)
            break;
        DragBy(aim.yaw - now.yaw, aim.pitch - now.pitch);
    }
    Frames(1);
    core::Input::PushPointer(core::InputEvent::Type::PointerUp, pointer_);
    Frames(1);
}

}  // namespace shipped
