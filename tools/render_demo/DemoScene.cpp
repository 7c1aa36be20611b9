/*
 * Builds a complete description of one frame of a fixed demo stage, to be drawn by a render
 * device. The constructor uploads the shared meshes and two computed textures once; after that,
 * frames refer to them by handle. Frame sets up camera, light and fog, then has AddStage append
 * the 3D content and AddOverlay the screen-space content, and finishes with the post effects. The
 * small helpers at the top turn colours, poses and rectangles into the renderer's structures.
 * Nothing is kept between frames, so the same screen size and time give the same description.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderMath.h"

using namespace render;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xf5c542 gives 245/255, 197/255 and 66/255, about
// 0.96, 0.77 and 0.26. Alpha is separate and not part of the hex value.
glm::vec4 Rgb(int hex, float alpha = 1.0f) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
            float(hex & 0xff) / 255.0f, alpha};
}

// The matrices apply from right to left: scale, then rotation, then translation. Scale therefore
// stretches a mesh along its own axes, and the position is not affected by the other two.
glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0),
               glm::vec3 scale = glm::vec3(1)) {
    // Roll, then pitch, then yaw, about world axes.
    const glm::quat rotation = glm::angleAxis(glm::radians(eulerDegrees.y), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(eulerDegrees.x), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(eulerDegrees.z), glm::vec3(0, 0, 1));
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1), scale);
}

Image TargetImage() {
    constexpr int size = 128;
    Image image(size, size);
    const glm::vec4 rings[] = {Rgb(0xf4f1e8), Rgb(0xd8432f), Rgb(0xf4f1e8), Rgb(0x2f6fd8),
                               Rgb(0xf5c542)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1 on both axes, so r is 0 in the middle, 1 on the
            // circle that touches the image edges and about 1.4 in the corners.
            const float r = glm::length(glm::vec2(x + 0.5f, y + 0.5f) / float(size) * 2.0f - 1.0f);
            uint8_t* p = image.Pixel(x, y);
            // Five rings of equal width, counted from the rim inwards: r = 0.9 gives int(0.5) = 0,
            // the outer ring, and r = 0.1 gives int(4.5) = 4, the yellow centre. The clamp is
            // needed for corners, where 1 - r is negative.
            const glm::vec4 c = rings[std::clamp(int((1.0f - r) * 5.0f), 0, 4)];
            // A one-pixel soft edge on the outer rim.
            const float alpha = std::clamp((1.0f - r) * size * 0.5f, 0.0f, 1.0f);
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255);
            p[3] = uint8_t(alpha * 255);
        }
    }
    return image;
}

Image CoinImage() {
    constexpr int size = 64;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) / float(size) * 2.0f - 1.0f;
            const float r = glm::length(d);
            // One pixel is 2/64 of the -1..1 range, so multiplying by size / 2 = 32 makes alpha
            // climb from 0 to 1 over the last pixel inside the circle. Corners clamp to fully
            // transparent.
            const float alpha = std::clamp((1.0f - r) * size * 0.5f, 0.0f, 1.0f);
            const bool rim = r > 0.78f;
            const float shade = 0.85f + 0.15f * -d.y;  // lighter towards the top
            const glm::vec3 c =
                (rim ? glm::vec3(0.85f, 0.55f, 0.1f) : glm::vec3(1.0f, 0.8f, 0.2f)) * shade;
            uint8_t* p = image.Pixel(x, y);
            p[0] = uint8_t(std::min(c.r, 1.0f) * 255), p[1] = uint8_t(std::min(c.g, 1.0f) * 255);
            p[2] = uint8_t(std::min(c.b, 1.0f) * 255), p[3] = uint8_t(alpha * 255);
        }
    }
    return image;
}

// Fills in what every stage item needs and leaves the other fields at their defaults. Callers that
// want an unlit, blended or shadowless item change the returned copy before pushing it.
DrawItem Item(MeshHandle mesh, glm::vec4 color, glm::mat4 model) {
    DrawItem item;
    item.mesh = mesh;
    item.material.baseColor = color;
    item.model = model;
    return item;
}

// The corners run around the rectangle starting at min: along x, to the opposite corner, then back
// along y. Rotated keeps the same order, so both kinds of quad map alike. Without a texture
// argument the handle stays at its default.
OverlayQuad Rect(glm::vec2 min, glm::vec2 size, glm::vec4 color, TextureHandle texture = {}) {
    OverlayQuad quad;
    quad.corners = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    quad.color = color;
    quad.texture = texture;
    return quad;
}

// A quad of size centred on center, turned by degrees (counter-clockwise).
OverlayQuad Rotated(glm::vec2 center, glm::vec2 size, float degrees, glm::vec4 color) {
    // x and y are the quad's half-axes after turning, and the corners are their sums and
    // differences around the centre. At 90 degrees x becomes (0, size.x / 2) and y becomes
    // (-size.y / 2, 0), so width and height trade places on screen.
    const float a = glm::radians(degrees);
    const glm::vec2 x = glm::vec2(std::cos(a), std::sin(a)) * size.x * 0.5f;
    const glm::vec2 y = glm::vec2(-std::sin(a), std::cos(a)) * size.y * 0.5f;
    OverlayQuad quad;
    quad.corners = {center - x - y, center + x - y, center + x + y, center - x + y};
    quad.color = color;
    return quad;
}

// The text is laid out in a rectangle of the given size, and the third column of the transform
// moves that rectangle to min. The kill banner later replaces the whole transform to turn the text
// as well.
OverlayText Text(std::string text, glm::vec2 min, glm::vec2 size, float pixels, FontStyle font,
                 HorizontalAlign horizontal, glm::vec4 color) {
    OverlayText label;
    label.text = std::move(text);
    label.rectSize = size;
    label.transform[2] = glm::vec3(min, 1);
    label.style.size = pixels;
    label.style.font = font;
    label.style.horizontal = horizontal;
    label.style.vertical = VerticalAlign::Middle;
    label.color = color;
    return label;
}

}  // namespace

// The handles belong to this device, so the frames must be rendered by the same one. The flat
// sphere has coarser segments than the smooth one because its facets are meant to show.
DemoScene::DemoScene(RenderDevice& device) {
    meshes_.box = device.CreateMesh(BoxMesh());
    meshes_.sphere = device.CreateMesh(SphereMesh(0.5f, 12, 8, Shading::Flat));
    meshes_.smoothSphere = device.CreateMesh(SphereMesh(0.5f, 24, 16, Shading::Smooth));
    meshes_.capsule = device.CreateMesh(CapsuleMesh(0.5f, 2.0f, 16, 4, Shading::Smooth));
    meshes_.cylinder = device.CreateMesh(CylinderMesh(0.5f, 2.0f, 10, Shading::Flat));
    meshes_.cone = device.CreateMesh(ConeMesh(0.5f, 1.0f, 7, Shading::Flat));
    meshes_.plane = device.CreateMesh(PlaneMesh(glm::vec2(10.0f), 1));
    targetTexture_ = device.CreateTexture(TargetImage());
    coinTexture_ = device.CreateTexture(CoinImage());
}

// The aspect ratio divides by the height, so screenSize.y must not be zero.
FrameDesc DemoScene::Frame(glm::ivec2 screenSize, float time) const {
    FrameDesc frame;
    frame.screenSize = screenSize;

    CameraDesc camera;
    const glm::vec3 eye(0.2f, 2.3f, -4.2f);
    // Yaw is zero and the pitch is 6 degrees. Turning +z about the x axis by a positive angle
    // lowers it, so the camera looks slightly down at the stage, which lies towards +z.
    const glm::quat look = glm::angleAxis(glm::radians(0.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0));
    camera.view = ViewFromCameraPose(eye, look);
    camera.projection =
        PerspectiveLH(50.0f, float(screenSize.x) / float(screenSize.y), 0.1f, 120.0f);
    camera.clear = ClearFlags::Sky;
    frame.cameras.push_back(camera);

    frame.light.direction = glm::vec3(0.55f, -0.75f, 0.4f);
    frame.light.color = glm::vec3(1.0f, 0.95f, 0.86f);
    frame.light.intensity = 1.1f;
    frame.light.shadows = true;
    frame.light.shadowCenter = glm::vec3(0, 0, 6);
    frame.light.shadowExtent = 14.0f;
    frame.environment.fogStart = 25.0f;
    frame.environment.fogEnd = 90.0f;

    AddStage(frame, time);
    AddOverlay(frame);

    ColorGradeEffect grade;
    grade.saturation = 1.05f;
    grade.contrast = 1.06f;
    grade.tint = glm::vec3(1.02f, 1.0f, 0.97f);
    VignetteEffect vignette;
    vignette.intensity = 0.28f;
    RadialBlurEffect blur;
    blur.enabled = false;  // the arrow camera switches this on
    // The disabled blur stays in the list, so a frame also carries an effect that is switched off.
    frame.postEffects = {grade, vignette, blur};
    return frame;
}

// World coordinates have y up and the ground at y = 0, with z growing away from the camera. Many
// heights below are chained by hand: moving the platform means moving what stands on it too.
void DemoScene::AddStage(FrameDesc& frame, float time) const {
    auto& items = frame.items;
    items.push_back(Item(meshes_.plane, Rgb(0x86b35c), Pose({0, 0, 10}, {}, {8, 1, 8})));

    // Stone platform and steps.
    items.push_back(Item(meshes_.box, Rgb(0xc9bfae), Pose({0.5f, 0.3f, 7}, {}, {9, 0.6f, 4.5f})));
    items.push_back(
        Item(meshes_.box, Rgb(0xb3a995), Pose({0.5f, 0.15f, 4.5f}, {}, {4, 0.3f, 0.8f})));

    // Wooden scaffold: posts and planks.
    const glm::vec4 wood = Rgb(0xb07a48), darkWood = Rgb(0x8a5a32);
    // The posts are centred at 1.6 and 2.0 tall, so they run from the platform's top at 0.6 up to
    // 2.6.
    for (float x : {-3.2f, -1.0f}) {
        for (float z : {6.0f, 8.0f}) {
            items.push_back(
                Item(meshes_.box, darkWood, Pose({x, 1.6f, z}, {}, {0.22f, 2.0f, 0.22f})));
        }
    }
    // Centred at 2.68 and 0.16 thick, the planks span 2.6 to 2.76: they rest on the posts, and
    // their top is the feet height of the first figure.
    items.push_back(Item(meshes_.box, wood, Pose({-2.1f, 2.68f, 7}, {}, {2.8f, 0.16f, 2.6f})));
    items.push_back(
        Item(meshes_.box, wood, Pose({-2.1f, 1.4f, 6.0f}, {0, 0, 4}, {2.6f, 0.12f, 0.3f})));

    // Crates, one of them toppled.
    items.push_back(
        Item(meshes_.box, Rgb(0xd69a57), Pose({2.6f, 1.0f, 6.2f}, {0, 15, 0}, glm::vec3(0.8f))));
    items.push_back(
        Item(meshes_.box, Rgb(0xd69a57), Pose({3.4f, 0.95f, 7.4f}, {0, -20, 0}, glm::vec3(0.7f))));
    items.push_back(
        Item(meshes_.box, Rgb(0xc48a4a), Pose({2.9f, 1.75f, 6.6f}, {0, 40, 0}, glm::vec3(0.6f))));

    // Stone pillars with a metal cap.
    for (float x : {4.6f, -4.0f}) {
        // The cylinder mesh is already 2 units tall, so a y scale of 1.0 gives a pillar from 0.6
        // to 2.6. The cap, 0.2 thick around 2.7, starts exactly there.
        items.push_back(
            Item(meshes_.cylinder, Rgb(0x9aa0a8), Pose({x, 1.6f, 8.6f}, {}, {0.7f, 1.0f, 0.7f})));
        items.push_back(Item(meshes_.box, Rgb(0x6d747e),
                             Pose({x, 2.7f, 8.6f}, {0, 45, 0}, {0.8f, 0.2f, 0.8f})));
    }

    // Enemies (red) and a civilian (blue): capsule bodies, sphere heads.
    struct Figure {
        // The point the figure stands on; the body parts are placed by adding heights to it.
        glm::vec3 feet;
        int color;
        float yaw;
    };
    for (const Figure& f :
         {Figure{{-2.1f, 2.76f, 7.0f}, 0xd9473b, 190}, Figure{{0.6f, 0.6f, 6.6f}, 0xd9473b, 170},
          Figure{{2.2f, 0.6f, 8.2f}, 0x3b7fd9, 200}}) {
        // The 2-unit capsule scaled by 0.65 is 1.3 tall, so lifting its centre by 0.65 puts its
        // bottom at the feet. The head, of radius 0.21 around 1.55, starts just above the body's
        // top.
        items.push_back(
            Item(meshes_.capsule, Rgb(f.color),
                 Pose(f.feet + glm::vec3(0, 0.65f, 0), {0, f.yaw, 0}, {0.55f, 0.65f, 0.55f})));
        items.push_back(Item(meshes_.smoothSphere, Rgb(0xf2c9a0),
                             Pose(f.feet + glm::vec3(0, 1.55f, 0), {}, glm::vec3(0.42f))));
        // The band is 0.58 wide against the body's 0.55, which lets it show around the capsule
        // instead of vanishing inside it.
        items.push_back(
            Item(meshes_.box, Rgb(0x3a3a44),
                 Pose(f.feet + glm::vec3(0, 1.05f, 0), {0, f.yaw, 0}, {0.58f, 0.1f, 0.58f})));
    }

    // A bomb with a glowing (unlit) fuse.
    items.push_back(
        Item(meshes_.sphere, Rgb(0x2b2d33), Pose({1.4f, 0.95f, 5.4f}, {}, glm::vec3(0.7f))));
    DrawItem fuse =
        Item(meshes_.smoothSphere, Rgb(0xffb020), Pose({1.55f, 1.38f, 5.4f}, {}, glm::vec3(0.14f)));
    fuse.material.unlit = true;
    // The fuse stands for a light source, so it should not darken what lies behind it.
    fuse.castsShadow = false;
    items.push_back(fuse);

    // Trees in the distance: low-poly cones on trunks.
    for (int i = 0; i < 14; ++i) {
        // Trees are spaced 2.6 apart, and sines of the index shift them by up to 0.8, which looks
        // irregular yet is the same in every frame. Heights h stay between 1.4 and 3.0.
        const float x = -17.0f + float(i) * 2.6f + std::sin(float(i) * 2.3f) * 0.8f;
        const float z = 15.0f + std::cos(float(i) * 1.7f) * 2.5f;
        const float h = 2.2f + 0.8f * std::sin(float(i) * 0.9f + 1.0f);
        items.push_back(
            Item(meshes_.cylinder, Rgb(0x7a5230), Pose({x, 0.4f, z}, {}, {0.3f, 0.4f, 0.3f})));
        // The cone is one unit tall before scaling, so centring it at 0.8 + h / 2 sets its base on
        // the trunk's top at 0.8. Every third tree, where i % 3 is 0, gets the darker green.
        items.push_back(
            Item(meshes_.cone, i % 3 ? Rgb(0x4f8f4a) : Rgb(0x3f7a46),
                 Pose({x, 0.8f + h * 0.5f, z}, {0, float(i) * 33.0f, 0}, {1.6f, h, 1.6f})));
    }
    // Rocks.
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.9f;
        // With a half-height of 0.25 around y = 0.1, the rocks reach down to -0.15 and look partly
        // buried.
        items.push_back(Item(meshes_.sphere, Rgb(0xa39e94),
                             Pose({-6.5f + float(i) * 2.6f, 0.1f, 3.0f + std::sin(a) * 1.5f},
                                  {0, a * 40, 0}, {0.9f, 0.5f, 0.7f})));
    }

    // Balloons holding a crate on strings.
    const glm::vec3 load(-0.2f, 3.3f, 9.0f);
    items.push_back(Item(meshes_.box, Rgb(0x9c6b3c), Pose(load, {0, 10, 0}, glm::vec3(0.55f))));
    const glm::vec3 balloons[] = {{-0.8f, 4.8f, 9.2f}, {0.3f, 5.1f, 8.8f}, {-0.1f, 5.4f, 9.7f}};
    const int balloonColors[] = {0xf2d03b, 0xef5d8f, 0x4cc3d9};
    for (int i = 0; i < 3; ++i) {
        items.push_back(Item(meshes_.smoothSphere, Rgb(balloonColors[i]),
                             Pose(balloons[i], {}, {0.8f, 0.95f, 0.8f})));
        LineDesc string;
        // The string leaves the balloon at 0.47 below its centre, near its lower end (0.5 * 0.95),
        // and meets the crate just above its top. The middle point is pushed 0.05 sideways so the
        // line bends a little.
        string.points = {balloons[i] - glm::vec3(0, 0.47f, 0),
                         (balloons[i] + load) * 0.5f + glm::vec3(0.05f, 0, 0),
                         load + glm::vec3(0, 0.28f, 0)};
        string.width = 0.025f;
        string.color = Rgb(0xf5f5f0);
        frame.lines.push_back(string);
    }

    // A glass pane, alpha-blended.
    DrawItem glass = Item(meshes_.box, Rgb(0xbfe6ff, 0.4f),
                          Pose({4.0f, 1.5f, 5.0f}, {0, -25, 0}, {1.4f, 1.8f, 0.08f}));
    glass.material.alphaBlended = true;
    glass.castsShadow = false;
    items.push_back(glass);

    // The archery target: a sprite on a wooden stand.
    items.push_back(
        Item(meshes_.box, darkWood, Pose({-5.6f, 0.9f, 6.0f}, {0, -30, 0}, {0.15f, 1.8f, 0.15f})));
    SpriteDesc target;
    // The sprite is 0.1 nearer in z than the stand. Measured along its turned normal that is about
    // 0.087, more than the post's half-depth of 0.075, so the post does not cut through the
    // picture.
    target.model = Pose({-5.6f, 1.8f, 5.9f}, {0, -30, 0});
    target.size = glm::vec2(1.5f);
    target.texture = targetTexture_;
    frame.sprites.push_back(target);

    // An arrow in flight with its trail, and a burst of sparks where it hits.
    const glm::vec3 hit(2.6f, 1.0f, 5.8f);
    LineDesc trail;
    trail.points = {{1.0f, 1.75f, 2.2f}, {1.8f, 1.4f, 4.0f}, hit};
    trail.width = 0.05f;
    trail.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.55f);
    frame.lines.push_back(trail);
    // Read from right to left: the cylinder is made thin, its long y axis is turned onto +z, the
    // look-at rotation aims +z along the trail's last segment, and the result is placed about 0.75
    // short of the hit point. The start of that segment is repeated here from trail.points, so
    // both must change together.
    items.push_back(
        Item(meshes_.cylinder, Rgb(0x5a3b22),
             glm::translate(glm::mat4(1), hit + glm::vec3(-0.19f, 0.08f, -0.72f)) *
                 glm::mat4_cast(glm::quatLookAtLH(glm::normalize(hit - glm::vec3(1.8f, 1.4f, 4.0f)),
                                                  glm::vec3(0, 1, 0))) *
                 glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                 glm::scale(glm::mat4(1), {0.05f, 0.45f, 0.05f})));

    // A cheap hash gives the burst a natural scatter, the same every frame.
    auto random = [](int i, int salt) {
        // Keeps the fractional part of a large, fast-changing sine, giving a value from 0 to 1.
        // Using floor also brings negative numbers into that range: -2.3 becomes 0.7. The salt
        // gives one particle independent values for its different properties.
        const float x = std::sin(float(i) * 12.9898f + float(salt) * 78.233f) * 43758.5453f;
        return x - std::floor(x);
    };
    ParticleBatch sparks;
    sparks.blend = ParticleBlend::Additive;
    for (int i = 0; i < 40; ++i) {
        // The unequal offsets steer the burst: y runs from -0.35 to 0.65 and z from -0.9 to 0.1,
        // so the sparks lean upwards and back towards the camera, away from the surface hit.
        const glm::vec3 direction = glm::normalize(
            glm::vec3(random(i, 1) - 0.5f, random(i, 2) - 0.35f, random(i, 3) - 0.9f));
        // Both calls return the same number, so this is a square, which crowds the sparks near the
        // hit point. r runs from 0.1 to 0.7, and the size below shrinks with it from 0.146 to
        // 0.062.
        const float r = 0.1f + 0.6f * random(i, 4) * random(i, 4);
        Particle p;
        p.position = hit + direction * r;
        p.size = 0.16f - 0.14f * r;
        p.color = glm::vec4(1.0f, 0.55f + 0.4f * random(i, 5), 0.2f, 1.0f);
        sparks.particles.push_back(p);
    }
    frame.particles.push_back(sparks);
    // Smoke curling up from the bomb's fuse.
    ParticleBatch smoke;
    for (int i = 0; i < 8; ++i) {
        // t runs from 0 at the fuse to 0.875 at the top. Puffs rise, grow and fade with it, the
        // last still having an alpha of about 0.07.
        const float t = float(i) / 8.0f;
        Particle p;
        // The sway in x is the one place where time enters the stage; the rest of the scene stands
        // still.
        p.position = glm::vec3(1.55f + 0.12f * std::sin(t * 9 + time), 1.45f + t * 1.2f,
                               5.4f + 0.08f * std::cos(t * 7));
        p.size = 0.12f + t * 0.4f;
        p.color = glm::vec4(0.85f, 0.85f, 0.85f, 0.55f * (1 - t));
        p.rotationDegrees = float(i) * 37.0f;
        smoke.particles.push_back(p);
    }
    frame.particles.push_back(smoke);
}

// Overlay positions are in pixels with y growing upwards, so items at the top subtract from
// screen.y. Each length is multiplied by s: at a height of 1080, s is 1.5 and the 60-unit banner
// is 90 pixels tall.
void DemoScene::AddOverlay(FrameDesc& frame) const {
    const glm::vec2 screen(frame.screenSize);
    const float s = screen.y / 720.0f;  // designed for 720 pixels of height
    auto& overlay = frame.overlay;
    // The content is taken by value, so a caller may alter its own object afterwards. Backgrounds
    // are added before the text that lies on them.
    auto add = [&](auto content) { overlay.push_back(OverlayItem{content, false, {}}); };

    // Level banner, top left.
    add(Rect({24 * s, screen.y - 84 * s}, {250 * s, 60 * s}, glm::vec4(0.08f, 0.1f, 0.16f, 0.55f)));
    add(Rect({24 * s, screen.y - 84 * s}, {8 * s, 60 * s}, Rgb(0xf5c542)));
    add(Text("LEVEL 12", {44 * s, screen.y - 84 * s}, {220 * s, 60 * s}, 34 * s, FontStyle::Bold,
             HorizontalAlign::Left, Rgb(0xffffff)));

    // Coins, top right.
    add(Rect({screen.x - 234 * s, screen.y - 84 * s}, {210 * s, 60 * s},
             glm::vec4(0.08f, 0.1f, 0.16f, 0.55f)));
    add(Rect({screen.x - 224 * s, screen.y - 76 * s}, {44 * s, 44 * s}, glm::vec4(1),
             coinTexture_));
    add(Text("1 250", {screen.x - 172 * s, screen.y - 84 * s}, {136 * s, 60 * s}, 32 * s,
             FontStyle::Bold, HorizontalAlign::Right, Rgb(0xffe07a)));

    // Arrows left: small diamonds under the banner.
    for (int i = 0; i < 5; ++i) {
        // The first three diamonds are solid and the last two faint, showing three arrows left of
        // five.
        add(Rotated({44 * s + float(i) * 30 * s, screen.y - 112 * s}, {16 * s, 16 * s}, 45.0f,
                    i < 3 ? Rgb(0xffffff) : glm::vec4(1, 1, 1, 0.3f)));
    }

    // Crosshair.
    const glm::vec2 c = screen * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const float a = glm::radians(90.0f * float(i));
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Each bar is centred 20 units from the middle and turned to point outwards. Being 18
        // long, it starts at 11, which leaves the centre open.
        add(Rotated(c + d * 20.0f * s, {18 * s, 3 * s}, 90.0f * float(i),
                    glm::vec4(1, 1, 1, 0.9f)));
    }

    // A rotated, scaled kill banner: text follows its rectangle's transform.
    const float angle = glm::radians(-6.0f), scale = 1.1f;
    const glm::vec2 bannerCenter(screen.x * 0.72f, screen.y * 0.68f), bannerSize(260 * s, 56 * s);
    // The quad gets the same angle and scale as the text transform below. The -6 degrees is
    // written in both places and has to stay equal for the text to sit on its banner.
    add(Rotated(bannerCenter, bannerSize * scale, -6.0f, Rgb(0xd9473b, 0.92f)));
    OverlayText headshot = Text("HEADSHOT!", {}, bannerSize, 34 * s, FontStyle::Bold,
                                HorizontalAlign::Center, Rgb(0xffffff));
    glm::mat3 transform(1.0f);
    transform[0] = glm::vec3(std::cos(angle), std::sin(angle), 0) * scale;
    transform[1] = glm::vec3(-std::sin(angle), std::cos(angle), 0) * scale;
    // Text is placed from its rectangle's corner, so the turned and scaled half-size is subtracted
    // to bring the rectangle's middle onto bannerCenter. The first two columns must be set before
    // this line, as it reads them through mat2.
    transform[2] = glm::vec3(bannerCenter - glm::mat2(transform) * (bannerSize * 0.5f), 1);
    headshot.transform = transform;
    add(headshot);

    // Hint at the bottom, wrapped inside a box, with a drop shadow.
    const glm::vec2 hintMin(screen.x * 0.5f - 300 * s, 30 * s), hintSize(600 * s, 70 * s);
    // This first copy is the shadow: half-transparent black, moved 2 units right and down. The
    // same object is then moved back, coloured white and added again, so it lands over the shadow
    // with identical wrapping.
    OverlayText hint = Text("Hold to aim through the scope, release to shoot — «Ünïcødé» ✓",
                            hintMin + glm::vec2(2, -2) * s, hintSize, 24 * s, FontStyle::Regular,
                            HorizontalAlign::Center, glm::vec4(0, 0, 0, 0.5f));
    hint.style.wrap = true;
    add(hint);
    hint.transform[2] = glm::vec3(hintMin, 1);
    hint.color = Rgb(0xffffff);
    add(hint);
}
