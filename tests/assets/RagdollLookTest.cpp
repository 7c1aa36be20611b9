// A struck character falls as itself: shot in a shipped stage, each kind is
// replaced by a ragdoll that wears its colours, its pieces and its size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/render/MeshRenderer.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

// What every drawn object below the hip shows, by its path from the hip: the mesh, its size and
// its colour.
using Look = std::map<std::string, std::string>;

std::string Shown(const render::MeshRenderer& r) {
    const core::Color& c = r.material().color;
    char text[160];
    std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f #%02x%02x%02x%02x", r.mesh().c_str(),
                  r.size().x, r.size().y, r.size().z, int(std::lround(c.r * 255)),
                  int(std::lround(c.g * 255)), int(std::lround(c.b * 255)),
                  int(std::lround(c.a * 255)));
    return text;
}

// `skip` leaves out a subtree by its path.
Look LookOf(core::Transform& hip, const std::function<bool(const std::string&)>& skip) {
    Look look;
    std::function<void(core::Transform&, const std::string&)> walk = [&](core::Transform& t,
                                                                         const std::string& path) {
        if (skip(path)) return;
        if (auto* r = t.gameObject().GetComponent<render::MeshRenderer>();
            r && r->isActiveAndEnabled())
            look[path] = Shown(*r);
        for (core::Transform* child : t.children())
            walk(*child, path + "/" + child->gameObject().name);
    };
    walk(hip, hip.gameObject().name);
    return look;
}

// The ragdoll that came nearest to where the character stood.
EnemyRagDoll* RagdollAt(const core::Vector3& where) {
    EnemyRagDoll* nearest = nullptr;
    for (EnemyRagDoll* r : core::GameObject::FindObjectsOfType<EnemyRagDoll>()) {
        if (!nearest || glm::distance(r->transform().position(), where) <
                            glm::distance(nearest->transform().position(), where))
            nearest = r;
    }
    return nearest;
}

TEST(ShippedRagdolls, EveryKindShotInAStageFallsWearingItsOwnLook) {
    // The carried bomb drops as a bomb of its own, and the sign over a civilian's head marks
    // one standing, so neither falls with the body; a head shot's flying copy of the head sits
    // below the chest, beside the ragdoll's own shrunken head.
    const auto staysBehind = [](const std::string& path) {
        return path.find("/Bomb") != std::string::npos ||
               path.find("/CivilianMarker") != std::string::npos;
    };
    const auto headCopy = [](const std::string& path) {
        return path.find("mixamorig:Spine2/mixamorig:Head") != std::string::npos;
    };
    for (const char* kind : {"Enemy", "BombCarrier", "Zombie", "Boss", "Civilian"}) {
        SCOPED_TRACE(kind);
        bool shot = false;
        for (const Placed& p : Shipped(kind)) {
            ShippedLevel level(p.level);
            ASSERT_TRUE(level.ready()) << "level " << p.level;
            ShippedLevel::TurnOffWinReplay();
            core::GameObject* character = level.StageObject(p.path);
            ASSERT_TRUE(character) << p.path;
            core::Ref<core::GameObject> body = character;
            const Look worn = LookOf(*character->transform().GetChild(1), staysBehind);
            const core::Vector3 scale = character->transform().lossyScale();
            core::Vector3 where = character->transform().position();
            if (!level.ShootAt(*character)) continue;
            SCOPED_TRACE(testing::Message() << "level " << p.level << " " << p.path);
            for (int frame = 0; frame < 60 * 3 && body; ++frame) {
                where = body->transform().position();
                level.Frames(1);
            }
            ASSERT_FALSE(body) << "not put down";
            EnemyRagDoll* ragdoll = RagdollAt(where);
            ASSERT_TRUE(ragdoll);
            EXPECT_NEAR(glm::distance(ragdoll->transform().lossyScale(), scale), 0, 1e-4);
            ASSERT_GT(ragdoll->transform().childCount(), 1);
            const Look fallen = LookOf(*ragdoll->transform().GetChild(1), headCopy);
            for (const auto& [path, shown] : worn) {
                const auto it = fallen.find(path);
                EXPECT_TRUE(it != fallen.end() && it->second == shown)
                    << path << ": " << shown << " fell as "
                    << (it == fallen.end() ? "nothing" : it->second);
            }
            for (const auto& [path, shown] : fallen)
                EXPECT_TRUE(worn.count(path))
                    << path << " (" << shown << ") is no piece of the " << kind;
            EXPECT_GT(worn.size(), 20u) << "a body of primitives and the pieces it wears";
            shot = true;
            break;
        }
        EXPECT_TRUE(shot) << "no shipped " << kind << " could be aimed at";
    }
}

}  // namespace
}  // namespace shipped
