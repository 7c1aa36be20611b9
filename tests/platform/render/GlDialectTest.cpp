#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/GlRenderDevice.h"
#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderMath.h"

namespace render {
namespace {

constexpr int kDialectSize = 128;

// A hidden offscreen window with a context of the asked profile, current
// while it lives. The game's Window always prefers GLES, so the desktop
// profile is asked for here directly.
class ProfileContext {
public:
    ProfileContext(int profile, int major, int minor) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("dialect", 0, 0, kDialectSize, kDialectSize,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = SDL_GetError();
    }
    ~ProfileContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    ProfileContext(const ProfileContext&) = delete;
    ProfileContext& operator=(const ProfileContext&) = delete;

    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

// One frame through every pass: shadow map, lit and unlit meshes, sky,
// blended meshes, a line, both kinds of particles, a sprite, every post
// effect and overlay quads with text.
Image DrawEveryPass(GlRenderDevice& device) {
    std::string error;
    device.SetFontAtlas(FontAtlas::LoadSystemFont(error));
    const MeshHandle cube = device.CreateMesh(BoxMesh());
    const MeshHandle plane = device.CreateMesh(PlaneMesh({10, 10}));

    FrameDesc frame;
    frame.screenSize = {kDialectSize, kDialectSize};
    CameraDesc camera;
    camera.view = ViewFromCameraPose({0, 3, -6}, glm::quat(glm::radians(glm::vec3(20, 0, 0))));
    camera.projection = PerspectiveLH(60, 1, 0.1f, 100);
    camera.clear = ClearFlags::Sky;
    frame.cameras.push_back(camera);
    DrawItem ground;
    ground.mesh = plane;
    DrawItem box = ground;
    box.mesh = cube;
    box.model = glm::translate(glm::mat4(1), glm::vec3(0.5f, 1, 0));
    box.material.baseColor = {0.9f, 0.3f, 0.2f, 1};
    DrawItem unlit = box;
    unlit.material.unlit = true;
    unlit.model = glm::translate(glm::mat4(1), glm::vec3(-1.5f, 0.5f, 1));
    DrawItem glass = box;
    glass.material.baseColor = {0.2f, 0.4f, 1, 0.5f};
    glass.material.alphaBlended = true;
    glass.model = glm::translate(glm::mat4(1), glm::vec3(-0.5f, 1.5f, -2));
    frame.items = {ground, box, unlit, glass};
    frame.light.shadows = true;
    frame.light.shadowExtent = 6;
    frame.environment.fogStart = 4;
    frame.environment.fogEnd = 20;
    frame.lines.push_back({{{-2, 2, 0}, {0, 2.5f, 0}, {2, 2, 0}}, 0.1f, {1, 1, 0, 1}, 0});
    ParticleBatch smoke;
    smoke.particles.push_back({{1.5f, 2, -1}, 0.8f, {1, 1, 1, 0.7f}, 20});
    ParticleBatch sparks = smoke;
    sparks.blend = ParticleBlend::Additive;
    sparks.particles[0].position = {-1.5f, 2.5f, -1};
    frame.particles = {smoke, sparks};
    SpriteDesc sprite;
    sprite.model = glm::translate(glm::mat4(1), glm::vec3(2, 1, -2));
    sprite.color = {0.3f, 1, 0.4f, 0.8f};
    frame.sprites.push_back(sprite);
    frame.postEffects = {RadialBlurEffect{}, VignetteEffect{}, ColorGradeEffect{true, 0.7f}};
    OverlayQuad panel;
    panel.corners = {glm::vec2(8, 8), glm::vec2(60, 8), glm::vec2(60, 30), glm::vec2(8, 30)};
    panel.color = {0.1f, 0.2f, 0.8f, 0.7f};
    OverlayText label;
    label.text = "Go";
    label.rectSize = {60, 30};
    label.transform[2] = glm::vec3(64, 90, 1);
    label.style.size = 24;
    frame.overlay = {{panel, false, {}}, {label, true, {64, 90, 40, 30}}};

    device.Render(frame);
    return device.ReadPixels();
}

struct Drawn {
    bool contextMade = false;
    std::string error;
    Image image;
};

Drawn DrawOn(int profile, int major, int minor) {
    ProfileContext context(profile, major, minor);
    if (!context.Ok()) return {false, context.Error(), {}};
    std::string error;
    auto device = GlRenderDevice::Create(error);
    if (!device) return {true, error, {}};
    return {true, "", DrawEveryPass(*device)};
}

// Each shader is written once for both dialects; a construct only one of them
// accepts shows up here as a missing device, a post pass that fell back to a
// plain copy, or pixels that part ways.
TEST(GlDialect, GlesAndDesktopCoreDrawTheSameFrame) {
    const Drawn es = DrawOn(SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    const Drawn core = DrawOn(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    for (const Drawn* drawn : {&es, &core}) {
        if (!drawn->contextMade) GTEST_SKIP() << "no GL context: " << drawn->error;
    }
    ASSERT_EQ(es.image.Width(), kDialectSize) << es.error;
    ASSERT_EQ(core.image.Width(), kDialectSize) << core.error;
    // The two dialects round a little differently.
    int apart = 0;
    for (size_t i = 0; i < es.image.Pixels().size(); ++i)
        apart += std::abs(int(es.image.Pixels()[i]) - int(core.image.Pixels()[i])) > 2;
    EXPECT_EQ(apart, 0);
}

}  // namespace
}  // namespace render
