#pragma once
// The player's rig and the play overlay as the game's assets make them, in a
// small scene with a level manager and test targets on the aim line, driven
// through the real engine loop with pointer events.
#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "shooting/Shooting.h"
#include "targets/Targets.h"

// A hittable object that writes down every hit it takes.
class HitTarget : public DynamicObject {
public:
    struct Hit {
        std::string target;
        core::Vector3 point;
        std::string colliderObject;
        HitType hitType;
        core::Vector3 force;
        float timeScale;
        float at;  // unscaled time
    };
    static inline std::vector<Hit> hits;

    bool active() override { return true; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;
    static void Reflect(core::ClassBuilder<HitTarget>& c) { c.Base<DynamicObject>(); }
};

class ShootingGame {
public:
    // The view looks down world -z from here once the bow is raised; the crosshair ray runs along
    // it.
    static constexpr float kAimX = 0.8f, kAimY = 1.8f;
    static constexpr float kScreenWidth = 540, kScreenHeight = 960;

    explicit ShootingGame(std::vector<std::string> prefs = {});
    ~ShootingGame();

    // A box target on the aim line at depth z, tagged, with its collider on a child named
    // `colliderName`.
    static core::Json Target(const std::string& name, float z, const std::string& tag = "Untagged",
                             const std::string& colliderName = "Hitbox");
    // Loads the scene with these extra objects, starts play and gives the level `arrows` arrows.
    void Open(const std::vector<core::Json>& objects = {}, int arrows = 5);

    void Press(float x = 270, float y = 300);
    void MoveTo(float x, float y);
    void Release();
    // First touch, then waits until the bow is up.
    void RaiseBow();
    // Press, wait for the scope, optionally drag by (dx, dy) pixels, release.
    void Shoot(float dx = 0, float dy = 0);

    void Frames(int count) { game_.Frames(count); }
    void RunFor(float seconds) { game_.RunFor(seconds); }

    static core::GameObject* Find(const std::string& path);
    static Arrow& arrow();
    static core::Transform& viewRig();
    static FollowTransform& follow();
    static render::Camera& renderCamera();

private:
    std::filesystem::path assets_;
    headless::HeadlessGame game_;
    core::Vector2 pointer_{270, 300};
};
