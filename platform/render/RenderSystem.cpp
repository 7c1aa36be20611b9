/*
 * Connects the engine to the window and the renderer. BeginFrame turns window events into engine
 * input; Render has Gather flatten the listed components into one frame description, passes it to
 * the device, saves requested screenshots and swaps buffers. Meshes and textures are made on first
 * use and cached by name, and the frame's lists are refilled in place. Overlay providers are kept
 * outside the system and add their items once the scene is gathered. In windowed runs, frame times
 * also pick the graphics quality once.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/GlRenderDevice.h"
#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderMath.h"
#include "platform/render/backend/Window.h"

namespace render {
namespace {
// Set only when construction succeeds, so the static calls never reach a half-built system.
RenderSystem* g_current = nullptr;

// Built on first call, so a provider can be added even while another file's globals are being
// initialised.
std::vector<RenderSystem::OverlayProvider>& Providers() {
    static std::vector<RenderSystem::OverlayProvider> providers;
    return providers;
}

glm::vec3 Rgb(const core::Color& c) {
    return {c.r, c.g, c.b};
}
glm::vec4 Rgba(const core::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

const bool renderSystemRegistered =
    core::RegisterSystem(core::SystemOrder::Render, [](const core::EngineOptions& options) {
        // Headless runs draw only when a screenshot may be asked for.
        if (options.headless && options.screenshotFile.empty() && options.scenario.empty())
            return std::unique_ptr<core::EngineSystem>();
        auto system = std::make_unique<RenderSystem>(options);
        if (!system->ok()) return std::unique_ptr<core::EngineSystem>();
        return std::unique_ptr<core::EngineSystem>(std::move(system));
    });
}  // namespace

RenderSystem* RenderSystem::Current() {
    return g_current;
}

// The file is only queued here; Render writes it after drawing its next frame. False means there
// is no renderer to ask.
bool RenderSystem::RequestScreenshot(std::string file) {
    if (!g_current) return false;
    g_current->requestedShots_.push_back(std::move(file));
    return true;
}
void RenderSystem::AddOverlayProvider(OverlayProvider provider) {
    Providers().push_back(std::move(provider));
}

// A failed window or device is logged and ends construction early, with neither left behind and
// Current() unchanged. A missing font is only logged.
RenderSystem::RenderSystem(const core::EngineOptions& options) : options_(options) {
    (void)renderSystemRegistered;
    WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.offscreen = options.headless;
    std::string error;
    window_ = Window::Create(w, error);
    if (!window_) {
        core::LogError("no window: ", error);
        return;
    }
    GlDeviceOptions deviceOptions;
    deviceOptions.reportError = [](const std::string& e) { core::LogError("renderer: ", e); };
    auto device = GlRenderDevice::Create(error, deviceOptions);
    if (!device) {
        core::LogError("no renderer: ", error);
        window_.reset();
        return;
    }
    device_ = std::move(device);
    font_ = FontAtlas::LoadSystemFont(error);
    if (!font_) core::LogError("no font, texts will not show: ", error);
    device_->SetFontAtlas(font_);
    glm::ivec2 size = window_->DrawableSize();
    // Resized in BeginFrame makes the same test; the two must agree, or a resize would replace a
    // screen size that was left alone here.
    if (!options.notch) core::Screen::SetSize(size.x, size.y);
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = nullptr;
    // The device goes first, the reverse of creation: GL objects have to be freed while their
    // context still exists.
    device_.reset();
    window_.reset();
}

void RenderSystem::BeginFrame() {
    if (!window_) return;
    // Back, backspace and submit come as single events with no release, so their key-up is made
    // here one frame later. Pushed along with the key-down, it would end the press within the same
    // frame.
    for (core::KeyCode key : releaseNextFrame_)
        core::Input::Push({core::InputEvent::Type::KeyUp, {}, key, {}});
    releaseNextFrame_.clear();
    using T = core::InputEvent::Type;
    for (const InputEvent& e : window_->PollEvents()) {
        switch (e.type) {
            case InputEventType::PointerDown:
                // Only pointer 0 reaches the engine; events of other pointers are dropped.
                if (e.pointerId == 0) core::Input::Push({T::PointerDown, e.position, {}, {}});
                break;
            case InputEventType::PointerMove:
                if (e.pointerId == 0) core::Input::Push({T::PointerMove, e.position, {}, {}});
                break;
            case InputEventType::PointerUp:
                if (e.pointerId == 0) core::Input::Push({T::PointerUp, e.position, {}, {}});
                break;
            case InputEventType::Back:
                core::Input::Push({T::KeyDown, {}, core::KeyCode::Escape, {}});
                releaseNextFrame_.push_back(core::KeyCode::Escape);
                break;
            case InputEventType::FocusGained:
                core::Input::Push({T::FocusGained, {}, {}, {}});
                break;
            case InputEventType::FocusLost:
                core::Input::Push({T::FocusLost, {}, {}, {}});
                break;
            case InputEventType::EnterBackground:
                core::Input::Push({T::EnterBackground, {}, {}, {}});
                break;
            case InputEventType::Resized:
                if (!options_.notch) core::Screen::SetSize(e.size.x, e.size.y);
                break;
            case InputEventType::Quit:
                quit_ = true;
                break;
            case InputEventType::TextInput:
                core::Input::Push({T::Text, {}, {}, e.text});
                break;
            case InputEventType::TextBackspace:
                core::Input::Push({T::KeyDown, {}, core::KeyCode::Backspace, {}});
                releaseNextFrame_.push_back(core::KeyCode::Backspace);
                break;
            case InputEventType::TextSubmit:
                core::Input::Push({T::KeyDown, {}, core::KeyCode::Return, {}});
                releaseNextFrame_.push_back(core::KeyCode::Return);
                break;
        }
    }
}

// Builds the mesh on the first request, which needs a device. The box drawn for an unknown name is
// cached under that name too, so the error is logged once and not every frame.
MeshHandle RenderSystem::Mesh(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    bool known = false;
    MeshData data = PrimitiveMesh(name, &known);
    if (!known) core::LogError("unknown mesh '", name, "', drawn as a box");
    return meshes_[name] = device_->CreateMesh(data);
}

MeshHandle RenderSystem::ShadowMesh(const std::string& name) {
    if (auto it = shadowMeshes_.find(name); it != shadowMeshes_.end()) return it->second;
    const MeshData data = ShadowPrimitiveMesh(name);
    // An empty handle is stored as well, so a shape without shadow geometry is not built again
    // each frame.
    return shadowMeshes_[name] = data.positions.empty() ? MeshHandle{} : device_->CreateMesh(data);
}

TextureHandle RenderSystem::Texture(const std::string& assetPath) {
    if (assetPath.empty() || !device_) return {};
    if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second;
    std::string error;
    // Pictures are drawn near their own size: making mipmaps at load would
    // only slow the start.
    TextureHandle t = device_->LoadTexture(core::Assets::FileOf(assetPath, ".png").string(), error,
                                           {.mipmaps = false});
    if (!t) core::LogError("texture '", assetPath, "': ", error);
    return textures_[assetPath] = t;  // a missing one is not tried again every frame
}

glm::ivec2 RenderSystem::TextureSize(const std::string& assetPath) {
    TextureHandle t = Texture(assetPath);
    return t ? device_->TextureSize(t) : glm::ivec2(0);
}

namespace {
// The next element of a list refilled every frame: elements, and the memory
// they own, are reused, so a steady frame allocates nothing.
template <class T>
T& Reuse(std::vector<T>& list, size_t& used) {
    // Grows only when every slot is taken. A reused slot still holds its old data, so the caller
    // must overwrite or clear each field; growing the list invalidates references handed out
    // earlier.
    if (used == list.size()) list.emplace_back();
    return list[used++];
}
}  // namespace

OverlayItem& RenderSystem::NextOverlayItem() {
    OverlayItem& item = Reuse(frame_.overlay, overlayUsed_);
    // A reused item would otherwise keep its old clipping and cut off one whose provider sets
    // none. Other fields are left as they were for the provider to fill.
    item.clipped = false;
    item.clipRect = glm::ivec4(0);
    return item;
}

// Copies the listed components' state into frame_. Plain lists are cleared and refilled, while
// lines, particle batches and overlay items reuse slots that own memory. Quality limits come last,
// over what the scene and the providers asked for.
void RenderSystem::Gather() {
    FrameDesc& f = frame_;
    f.screenSize = {core::Screen::width, core::Screen::height};
    f.cameras.clear();
    f.items.clear();
    f.sprites.clear();
    f.postEffects.clear();
    // Back to defaults, so a scene without an enabled light does not keep last frame's.
    f.light = DirectionalLight{};
    f.environment = Environment{};

    // The sorting is done on a copy, because the registered list must stay in enabling order,
    // which decides the match in Camera::main().
    cameras_ = Camera::All();
    // By depth, in the order they were enabled among equals.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t k = i; k > 0 && cameras_[k]->depth < cameras_[k - 1]->depth; --k)
            std::swap(cameras_[k], cameras_[k - 1]);
    for (Camera* c : cameras_) {
        CameraDesc d;
        d.depth = c->depth;
        d.view = c->ViewMatrix();
        d.projection = c->ProjectionMatrix();
        d.viewport = c->rect;
        static constexpr ClearFlags flags[] = {ClearFlags::Sky, ClearFlags::ColorAndDepth,
                                               ClearFlags::DepthOnly, ClearFlags::Nothing};
        d.clear = flags[std::clamp(c->clearFlags, 0, 3)];
        d.backgroundColor = Rgb(c->backgroundColor);
        d.cullingMask = c->cullingMask();
        f.cameras.push_back(d);
    }

    for (MeshRenderer* r : MeshRenderer::All()) {
        DrawItem item;
        const SurfaceMaterial& material = r->material();
        item.mesh = Mesh(r->mesh());
        item.material.baseColor = Rgba(material.color);
        item.material.texture = Texture(material.texture);
        item.material.unlit = material.unlit;
        // Lowering a colour's alpha is enough to turn blending on; the margin lets values rounded
        // just under 1 still count as opaque.
        item.material.alphaBlended = material.transparent || material.color.a < 0.999f;
        // Read from right to left: the mesh is scaled, shifted by its centre, then placed by the
        // object's transform. Size therefore leaves the offset alone: with size 2 and centre (0,
        // 1, 0) the middle sits 1 up, not 2.
        item.model = r->transform().localToWorldMatrix() *
                     glm::translate(glm::mat4(1), r->center()) *
                     glm::scale(glm::mat4(1), r->size());
        item.layer = r->gameObject().layer();
        item.castsShadow = r->castShadows();
        if (item.castsShadow) item.shadowMesh = ShadowMesh(r->mesh());
        f.items.push_back(item);
    }

    size_t lines = 0;
    for (LineRenderer* l : LineRenderer::All()) {
        LineDesc& line = Reuse(f.lines, lines);
        line.width = l->width;
        line.color = Rgba(l->color);
        line.layer = l->gameObject().layer();
        line.points.clear();
        for (const auto& p : l->positions)
            line.points.push_back(l->useWorldSpace ? p : l->transform().TransformPoint(p));
    }
    // Drops slots left from a frame with more lines; unlike the particle batches below, these give
    // their memory back.
    f.lines.resize(lines);

    size_t batches = 0;
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particles().empty()) continue;
        ParticleBatch& batch = Reuse(f.particles, batches);
        batch.blend = ps->additive ? ParticleBlend::Additive : ParticleBlend::Alpha;
        batch.layer = ps->gameObject().layer();
        batch.particles.clear();
        // Slots pass between systems from frame to frame: room for the most any can hold.
        batch.particles.reserve(
            std::max(static_cast<size_t>(std::max(ps->maxParticles, 0)), ps->particles().size()));
        for (const auto& p : ps->particles())
            batch.particles.push_back({p.position, ps->SizeAt(p), Rgba(ps->ColorAt(p)), 0});
    }
    // Unused slots stay, emptied (the backend skips them), so a system that
    // falls quiet and bursts again does not give back and retake its room.
    for (size_t i = batches; i < f.particles.size(); ++i) f.particles[i].particles.clear();

    for (SpriteRenderer* s : SpriteRenderer::All()) {
        SpriteDesc d;
        d.model = s->transform().localToWorldMatrix();
        d.size = s->size();
        d.pivot = s->pivot();
        d.texture = Texture(s->sprite());
        d.color = Rgba(s->color());
        d.layer = s->gameObject().layer();
        f.sprites.push_back(d);
    }

    if (Light* light = Light::Main()) {
        f.light.direction = light->transform().forward();
        f.light.color = Rgb(light->color);
        f.light.intensity = light->intensity;
        f.light.shadows = light->shadows;
        f.light.shadowExtent = light->shadowExtent;
        // Centres the shadows ahead of the main camera, where they are seen: an extent of 20 puts
        // the centre 12 units forward. Without a main camera the default centre stays.
        if (Camera* main = Camera::main())
            f.light.shadowCenter = main->transform().position() +
                                   main->transform().forward() * light->shadowExtent * 0.6f;
        f.environment.ambientSky = Rgb(light->ambientSky);
        f.environment.ambientGround = Rgb(light->ambientGround);
        f.environment.skyZenith = Rgb(light->skyZenith);
        f.environment.skyHorizon = Rgb(light->skyHorizon);
        // Fog shares the horizon's colour, so distant things fade into the sky behind them.
        f.environment.fogColor = Rgb(light->skyHorizon);
        f.environment.fogStart = light->fogStart;
        f.environment.fogEnd = light->fogEnd;
    }

    if (PostProcessVolume* volume = PostProcessVolume::Active()) {
        // The profile's order is kept, and switched-off effects are passed on with their flag. An
        // unknown type is skipped silently.
        for (const auto& e : volume->profile) {
            if (e.type == "Vignette") {
                f.postEffects.push_back(
                    VignetteEffect{e.active, glm::vec3(0), e.center, e.intensity, e.smoothness});
            } else if (e.type == "ColorGrade") {
                f.postEffects.push_back(ColorGradeEffect{e.active, e.saturation, e.contrast,
                                                         e.brightness, Rgb(e.tint)});
            } else if (e.type == "RadialBlur") {
                f.postEffects.push_back(RadialBlurEffect{e.active, e.center, e.intensity});
            }
        }
    }

    // Providers run in the order they were added, and NextOverlayItem counts the slots they take;
    // the resize then drops what is left from a fuller frame.
    overlayUsed_ = 0;
    for (auto& provider : Providers()) provider(f, *this);
    f.overlay.resize(overlayUsed_);

    const QualitySettings quality = GraphicsQuality::SettingsOf(GraphicsQuality::Get());
    // Quality can take shadows away but not turn on ones the light has off.
    f.light.shadows = f.light.shadows && quality.shadows;
    f.light.shadowResolution = quality.shadowResolution;
    f.renderScale = quality.renderScale;
    f.msaaSamples = quality.msaaSamples;
    // The quality is chosen by timing the first seconds' frames, which must
    // cost what they did with the scene drawn behind the menu; only the first
    // frame, which that timing skips, is spared it.
    f.drawHiddenScene =
        !options_.headless && !GraphicsQuality::Chosen() && core::Time::frameCount > 1;
    // Runs after the providers, so effects they add to the frame are filtered too.
    if (!quality.colorEffects) {
        std::erase_if(f.postEffects, [](const PostEffect& e) {
            return !std::holds_alternative<RadialBlurEffect>(e);
        });
    }
}

// Times the gap between successive Render calls, so a sample covers the whole frame, game logic
// and buffer swap included. After 30 skipped calls it sums 90 gaps and stores the level for their
// mean: 1800 ms in total is 20 ms a frame, which gives Medium. Once a level is stored, timing
// stops.
void RenderSystem::ChooseQualityOnce() {
    if (GraphicsQuality::Chosen()) return;
    // Frames from the start of the run to the end of its first seconds: the
    // first ones load scenes, later ones are what play costs on this device.
    constexpr int kSkippedFrames = 30, kMeasuredFrames = 90;
    const auto now = std::chrono::steady_clock::now();
    // Frames that also decode sounds would choose for this device less than it can draw.
    if (const core::Engine* engine = core::Engine::Current(); engine && engine->LoadingInFrames()) {
        // The start time still moves on, so the first gap measured after loading does not contain
        // the loading itself.
        lastRenderStart_ = now;
        return;
    }
    if (qualityFrames_ >= kSkippedFrames)
        qualityMs_ += std::chrono::duration<double, std::milli>(now - lastRenderStart_).count();
    lastRenderStart_ = now;
    if (++qualityFrames_ < kSkippedFrames + kMeasuredFrames) return;
    const double mean = qualityMs_ / kMeasuredFrames;
    const Quality chosen = GraphicsQuality::ForFrameTime(mean);
    GraphicsQuality::Set(chosen);
    core::LogInfo("graphics quality ", GraphicsQuality::Name(chosen), " for frames of ", mean,
                  " ms");
}

void RenderSystem::Render() {
    if (!device_) return;
    // A negative screenshotFrame falls back to the frames option; 0 is taken as a real frame
    // number.
    const int shotFrame =
        options_.screenshotFrame >= 0 ? options_.screenshotFrame : options_.frames;
    if (!options_.screenshotFile.empty() && core::Time::frameCount == shotFrame)
        requestedShots_.push_back(options_.screenshotFile);
    // A headless scenario pays for drawing only on the frames it keeps.
    if (options_.headless && options_.screenshotFile.empty() && requestedShots_.empty()) return;
    // Comes before Gather, so a level chosen now already shapes this frame.
    if (!options_.headless) ChooseQualityOnce();
    Gather();
    device_->Render(frame_);
    stats_ = device_->LastFrameStats();
    // Saved before the swap, after which GL no longer guarantees the back buffer's contents. A
    // failed save is logged and not retried, as the queue is cleared either way.
    for (const std::string& file : requestedShots_) {
        std::string error;
        if (!device_->SavePng(file, error)) core::LogError("screenshot: ", error);
    }
    requestedShots_.clear();
    window_->SwapBuffers();
}

}  // namespace render
