// While a recording plays back, the frame the renderer draws shows it: the
// recorded meshes, sprites, lines and particles take the place of the live
// ones, and the cameras look as they looked then (or from the followed
// transform). Light, sky, post effects and the user interface stay live.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderSystem.h"
#include "platform/render/backend/RenderMath.h"
#include "platform/replay/Recorder.h"

namespace replay {
namespace {

glm::vec4 Rgba(const uint8_t c[4]) {
    return glm::vec4(c[0], c[1], c[2], c[3]) / 255.0f;
}

// The camera pose of a recorded model matrix: its scale taken out.
bool CameraPose(const core::Matrix4& m, core::Vector3& position, core::Quaternion& rotation) {
    glm::mat3 axes(m);
    for (int i = 0; i < 3; ++i) {
        const float length = glm::length(axes[i]);
        if (length < 1e-6f) return false;
        axes[i] /= length;
    }
    position = core::Vector3(m[3]);
    rotation = glm::quat_cast(axes);
    return true;
}

void ShowCameras(const Recorder& recorder, FrameReader& reader, render::FrameDesc& f) {
    size_t i = 0;
    reader.Cameras([&](const CameraRecord& c) {
        // The live cameras are the recorded ones as long as none came or went.
        if (i >= f.cameras.size()) return;
        render::CameraDesc& live = f.cameras[i++];
        live.view = c.view;
        live.projection = c.projection;
        const PlaybackView& view = recorder.view();
        core::Matrix4 pose;
        core::Vector3 position;
        core::Quaternion rotation;
        if (c.isMain && view.followed && recorder.ShownPoseOf(*view.followed, pose) &&
            CameraPose(pose, position, rotation)) {
            const glm::vec4 px = render::ViewportPixels(live.viewport, f.screenSize);
            live.view = render::ViewFromCameraPose(position, rotation);
            live.projection = render::PerspectiveLH(view.fieldOfView, px.w > 0 ? px.z / px.w : 1.0f,
                                                    c.nearClip, c.farClip);
        }
    });
}

void ShowPlayback(render::FrameDesc& f, render::RenderSystem& renderer) {
    const Recorder* recorder = Recorder::Current();
    if (!recorder || !recorder->playing()) return;
    FrameReader reader(recorder->ShownFrame());
    ShowCameras(*recorder, reader, f);
    reader.Changes([](uint32_t, bool, const Pose*) {});  // already applied to what is on show

    f.items.clear();
    f.sprites.clear();
    recorder->ForEachShown([&](const Drawable& d, const Pose& pose) {
        if (d.kind == Drawable::Kind::Mesh) {
            render::DrawItem item;
            item.mesh = renderer.Mesh(recorder->Name(d.asset));
            item.material.baseColor = Rgba(pose.color);
            item.material.texture = renderer.Texture(recorder->Name(d.texture));
            item.material.unlit = d.unlit;
            item.material.alphaBlended = d.transparent || pose.color[3] < 255;
            item.model = pose.Matrix();
            item.layer = pose.layer;
            item.castsShadow = d.castShadows;
            f.items.push_back(item);
        } else {
            render::SpriteDesc s;
            s.model = pose.Matrix();
            s.size = d.spriteSize;
            s.pivot = d.pivot;
            s.texture = renderer.Texture(recorder->Name(d.asset));
            s.color = Rgba(pose.color);
            s.layer = pose.layer;
            f.sprites.push_back(s);
        }
    });

    f.lines.clear();
    reader.Lines([&](const LineRecord& l, ByteReader points) {
        render::LineDesc line;
        line.width = l.width;
        line.color = {l.color.r, l.color.g, l.color.b, l.color.a};
        line.layer = l.layer;
        for (uint32_t i = 0; i < l.points; ++i) line.points.push_back(points.Get<core::Vector3>());
        f.lines.push_back(std::move(line));
    });

    f.particles.clear();
    reader.Batches([&](const ParticleBatchRecord& b, ByteReader particles) {
        render::ParticleBatch batch;
        batch.blend = b.additive ? render::ParticleBlend::Additive : render::ParticleBlend::Alpha;
        batch.layer = b.layer;
        for (uint32_t i = 0; i < b.particles; ++i) {
            const ParticleRecord p = particles.Get<ParticleRecord>();
            batch.particles.push_back({p.position, p.size, Rgba(p.color), 0});
        }
        f.particles.push_back(std::move(batch));
    });
}

const bool replayViewRegistered = (render::RenderSystem::AddOverlayProvider(ShowPlayback), true);

}  // namespace
}  // namespace replay
