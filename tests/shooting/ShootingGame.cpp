/*
 * Builds a small shooting scene, plays it through pointer events and records what the arrow hits.
 * The constructor links the game's assets into a temporary folder, Open writes the scene there and
 * starts play, and the input methods push an event and then run a frame so that the game reacts to
 * it. Hits collect in one static list shared by all games in the process, which each new
 * ShootingGame empties. Open has to come before the input methods and the accessors, since the
 * accessors dereference objects of the loaded scene without a check.
 */
#include "tests/shooting/ShootingGame.h"

#include <gtest/gtest.h>

ARCHERY_CLASS(HitTarget);

// Stores the time scale and clock as they are at the moment of the hit, because the game may
// change the scale right afterwards. A null transform is recorded as an empty collider name.
void HitTarget::ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                         const core::Vector3& force) {
    hits.push_back({gameObject().name, point, myTransform ? myTransform->gameObject().name : "",
                    hitType, force, core::Time::timeScale, core::Time::unscaledTime});
}

namespace {

// The game's assets, linked in; the test's own scene goes into a folder of its own.
std::filesystem::path LinkedGameAssets() {
    auto dir = headless::HeadlessGame::MakeTempDir("archery-shooting");
    // Scenes is left out so that the test scene is written into a real folder here and not through
    // a link into the game's own assets. The link targets are made absolute because a relative one
    // would be resolved from the temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(headless::GameAssets()))
        if (entry.path().filename() != "Scenes")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            dir / entry.path().filename());
    return dir;
}

core::EngineOptions Options(std::vector<std::string> prefs) {
    core::EngineOptions options;
    // Must match the name under which Open writes the scene asset.
    options.scene = "ShootingTest";
    options.setPrefs = std::move(prefs);
    return options;
}

core::Json SceneWith(const std::vector<core::Json>& extra) {
    using core::Json;
    // Objects refer to each other by path, such as PlayerRig/Arrow or
    // Canvas/PlayScreen/PlayOverlay, so renaming one means changing each path through it. The
    // ground is one unit thick and centred at y -0.5, which puts its top at y 0.
    Json objects = Json::array({
        {{"name", "GameManager"}, {"components", Json::array({{{"type", "GamePlayManager"}}})}},
        {{"name", "Ground"},
         {"layer", "Ground"},
         {"position", {0, -0.5, 0}},
         {"scale", {60, 1, 60}},
         {"components", Json::array({{{"type", "BoxCollider"}}})}},
        {{"template", "Player/PlayerRig"},
         {"name", "PlayerRig"},
         {"overrides",
          {{"Arrow",
            {{"components",
              Json::array({{{"type", "Arrow"},
                            {"PlayerInteraction", "Canvas/PlayScreen/PlayOverlay"}}})}}}}}},
        {{"name", "Canvas"},
         {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
         {"children",
          Json::array(
              {{{"name", "PlayScreen"},
                {"components", Json::array({{{"type", "RectTransform"},
                                             {"anchorMin", {0, 0}},
                                             {"anchorMax", {1, 1}},
                                             {"sizeDelta", {0, 0}}}})},
                {"children",
                 Json::array(
                     {{{"template", "UI/PlayOverlay"},
                       {"name", "PlayOverlay"},
                       {"components", Json::array({{{"type", "PlayerInteraction"},
                                                    {"camera", "PlayerRig/ViewPivot/ViewRig"},
                                                    {"myArrow", "PlayerRig/Arrow"},
                                                    {"playerArrow", "PlayerRig/Player/PlayerArrow"},
                                                    {"maxAngle", 45}}})}}})}}})}},
    });
    for (const Json& o : extra) objects.push_back(o);
    return {{"objects", objects}};
}

void Push(core::InputEvent::Type type, const core::Vector2& at) {
    core::InputEvent event{};
    event.type = type;
    event.position = at;
    core::Input::Push(event);
}

}  // namespace

// assets_ is declared before game_ in the class and so is ready when game_ is built from it;
// swapping the two members would hand over an unbuilt path. Emptying the list keeps an earlier
// test's hits out of this one's counts.
ShootingGame::ShootingGame(std::vector<std::string> prefs)
    : assets_(LinkedGameAssets()), game_(assets_, Options(std::move(prefs))) {
    HitTarget::hits.clear();
}

// The error_code overload keeps a failed removal from throwing out of the destructor. remove_all
// deletes the links themselves and does not follow them, so the linked assets stay.
ShootingGame::~ShootingGame() {
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
}

// The collider sits on a child, so a hit can report the target's name and the collider's name
// separately. The box is one unit deep, which puts the face towards the archer at z + 0.5: a
// target at 0 is struck at 0.5, one at -3 at -2.5.
core::Json ShootingGame::Target(const std::string& name, float z, const std::string& tag,
                                const std::string& colliderName) {
    using core::Json;
    return {
        {"name", name},
        {"tag", tag},
        {"position", {kAimX, kAimY, z}},
        // Kinematic, as fixed scenery: the ray reports the body's object, where the hit contract
        // sits.
        {"components",
         Json::array({{{"type", "HitTarget"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}})},
        {"children", Json::array({{{"name", colliderName},
                                   {"components", Json::array({{{"type", "BoxCollider"}}})}}})}};
}

// The scene file has to exist before Start loads it, and the level manager before Play is called
// on it. The arrow count is set after Play so that the test's number is the one in force.
void ShootingGame::Open(const std::vector<core::Json>& objects, int arrows) {
    game_.WriteJsonAsset("Scenes/ShootingTest", SceneWith(objects));
    ASSERT_TRUE(game_.Start());
    ASSERT_TRUE(GamePlayManager::me);
    GamePlayManager::me->Play();
    GamePlayManager::arrowCount = arrows;
    game_.Frames(2);
}

// Remembers the point, because Release lifts the pointer wherever the last press or move left it.
void ShootingGame::Press(float x, float y) {
    pointer_ = {x, y};
    Push(core::InputEvent::Type::PointerDown, pointer_);
    game_.Frames(1);
}

void ShootingGame::MoveTo(float x, float y) {
    pointer_ = {x, y};
    Push(core::InputEvent::Type::PointerMove, pointer_);
    game_.Frames(1);
}

void ShootingGame::Release() {
    Push(core::InputEvent::Type::PointerUp, pointer_);
    game_.Frames(1);
}

// A quick tap followed by a wait. It costs no arrow: with 5 arrows, the first Shoot after it
// leaves 4.
void ShootingGame::RaiseBow() {
    Press();
    Release();
    game_.RunFor(0.3f);
}

// The 0.3 s hold lets the scope come up before any drag. The shot leaves on the release, so on
// return the world has run one frame since then.
void ShootingGame::Shoot(float dx, float dy) {
    Press();
    game_.RunFor(0.3f);
    if (dx != 0 || dy != 0) {
        // In small steps, as a finger moves.
        const core::Vector2 start = pointer_;
        // Offsets are taken from the saved start because MoveTo overwrites pointer_. A dx of 50
        // moves to +5, +10 and so on up to +50, one frame per step.
        for (int step = 1; step <= 10; ++step)
            MoveTo(start.x + dx * step / 10, start.y + dy * step / 10);
    }
    Release();
}

core::GameObject* ShootingGame::Find(const std::string& path) {
    return core::GameObject::FindByPath(path);
}

Arrow& ShootingGame::arrow() {
    return *Find("PlayerRig/Arrow")->GetComponent<Arrow>();
}

core::Transform& ShootingGame::viewRig() {
    return Find("PlayerRig/ViewPivot/ViewRig")->transform();
}

FollowTransform& ShootingGame::follow() {
    return *Find("PlayerRig/RenderCamera")->GetComponent<FollowTransform>();
}

render::Camera& ShootingGame::renderCamera() {
    return *Find("PlayerRig/RenderCamera")->GetComponent<render::Camera>();
}
