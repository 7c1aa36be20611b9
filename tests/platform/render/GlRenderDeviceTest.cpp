/*
 * Draws small scenes with the GL render device into a 128 by 128 offscreen window and checks the
 * pixels and frame statistics that come back. A test usually builds a FrameDesc from the fixture's
 * helpers, passes it to Draw, and then measures the returned image with Find (colour area and
 * centre) or At (one pixel), or reads LastFrameStats for that frame. The window, the device and
 * two meshes are shared by the suite, so what a test adds to the device stays there until it is
 * removed. Tests that need other options or a device without history create a second one in the
 * same GL context. Image rows run downwards while overlay and projected screen coordinates run
 * upwards, hence the repeated kSize - 1 - y.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/backend/FontAtlas.h"
#include "platform/render/backend/GlRenderDevice.h"
#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/RenderMath.h"
#include "platform/render/backend/Window.h"

namespace render {
namespace {

// Many checks spell out pixel positions for this size, such as 64 for the centre and 118 for a
// column near the right edge, so changing it means revisiting those numbers too.
constexpr int kSize = 128;

// One offscreen window and device for the suite; every test skips when this
// machine cannot make a GL context at all.
class GlRenderDeviceTest : public ::testing::Test {
protected:
    // The window comes first because the device needs its GL context. Either failure leaves
    // device_ null and its reason in skipReason_, which SetUp turns into a skip. The cube is made
    // before the plane, and the shadow map test repeats that order to get equal mesh ids.
    static void SetUpTestSuite() {
        WindowOptions options;
        options.offscreen = true;
        options.width = kSize;
        options.height = kSize;
        options.vsync = false;
        options.resizable = false;
        window_ = Window::Create(options, skipReason_);
        if (!window_) return;
        device_ = GlRenderDevice::Create(skipReason_);
        if (!device_) return;
        cube_ = device_->CreateMesh(BoxMesh());
        plane_ = device_->CreateMesh(PlaneMesh({4, 4}));
    }
    // The device goes before the window, so that it is torn down while the GL context it worked in
    // still exists.
    static void TearDownTestSuite() {
        device_.reset();
        window_.reset();
    }
    // A skip raised in SetUp keeps the test body from running, so the tests can use device_
    // without checking it.
    void SetUp() override {
        if (!device_) GTEST_SKIP() << "no GL context: " << skipReason_;
    }

    // A camera at the origin looking along +z, a black background.
    static CameraDesc Camera(glm::vec3 eye = glm::vec3(0),
                             glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        // glm's quaternion constructor takes w first, so the default rotation of (1, 0, 0, 0) is
        // no rotation at all. The aspect ratio of 1 fits the square window.
        CameraDesc camera;
        camera.view = ViewFromCameraPose(eye, rotation);
        camera.projection = PerspectiveLH(60, 1, 0.1f, 100);
        camera.backgroundColor = glm::vec3(0);
        return camera;
    }
    // Returned by value, so a test can change its frame freely. The screen size equals the
    // window's, which lets overlay units and image pixels be compared one to one.
    static FrameDesc Frame() {
        FrameDesc frame;
        frame.screenSize = {kSize, kSize};
        frame.cameras.push_back(Camera());
        return frame;
    }
    // Looking straight down on a ground with a box over it that casts a shadow.
    static FrameDesc ShadowFrame() {
        // The quarter turn about +x swings the view from +z to straight down and puts world +z at
        // the top of the picture. The order of the items matters: the shadow map test copies the
        // caster as items[1].
        FrameDesc frame = Frame();
        frame.cameras[0] =
            Camera({0, 6, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        DrawItem ground;
        ground.mesh = plane_;
        ground.model = glm::scale(glm::mat4(1), glm::vec3(3));
        DrawItem caster;
        caster.mesh = cube_;
        // Off to the side, so that perspective uncovers the ground beneath. From a height of 6 the
        // ground point (2.5, 0, 1.2) lands about 46 pixels right of the centre, while the box's
        // own centre, just 4 below the camera, lands about 69 to the right, past the edge.
        caster.model = glm::translate(glm::mat4(1), glm::vec3(2.5f, 2, 1.2f));
        frame.items = {ground, caster};
        frame.light.shadows = true;
        frame.light.shadowExtent = 8;
        return frame;
    }
    // Unlit items show their base colour without shading, which is what makes comparisons with
    // plain red, green or blue possible. An alpha below 1 also marks the item as blended, so a
    // test chooses transparency through the colour alone.
    static DrawItem Unlit(MeshHandle mesh, glm::vec3 position, glm::vec4 color, int layer = 0) {
        DrawItem item;
        item.mesh = mesh;
        item.material.baseColor = color;
        item.material.unlit = true;
        item.material.alphaBlended = color.a < 1;
        item.model = glm::translate(glm::mat4(1), position);
        item.layer = layer;
        return item;
    }
    // Rendering and reading back belong together here: LastFrameStats called right after this
    // describes the same frame as the returned image.
    static Image Draw(const FrameDesc& frame) {
        device_->Render(frame);
        return device_->ReadPixels();
    }

    // The centre is the mean position of the matching pixels. It stays at (0, 0) when none match,
    // so a position means something only together with the count.
    struct Blob {
        int count = 0;
        glm::vec2 center{0};  // image pixels, y down
    };
    // A pixel matches when each of red, green and blue is within the tolerance; alpha is ignored.
    // For pure red and the default 40 that means red of at least 215 and green and blue of at most
    // 40. xEnd is exclusive and limits the search to the columns left of it, so kSize / 2 searches
    // the left half.
    static Blob Find(const Image& image, glm::ivec3 color, int tolerance = 40, int xEnd = kSize) {
        Blob blob;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < std::min(xEnd, image.Width()); ++x) {
                const uint8_t* p = image.Pixel(x, y);
                if (std::abs(p[0] - color.r) <= tolerance &&
                    std::abs(p[1] - color.g) <= tolerance &&
                    std::abs(p[2] - color.b) <= tolerance) {
                    ++blob.count;
                    blob.center += glm::vec2(x, y);
                }
            }
        }
        // With no match the sum is left at zero instead of being divided by zero.
        if (blob.count) blob.center /= float(blob.count);
        return blob;
    }
    // Leaves out alpha, so comparisons with a colour look at red, green and blue alone. Row 0 is
    // the top of the picture.
    static glm::ivec3 At(const Image& image, int x, int y) {
        const uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    // Static because the suite's set-up and tear-down are static and gtest makes a new fixture
    // object for each test; the device has to outlive those objects.
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderDevice> device_;
    static inline std::string skipReason_;
    static inline MeshHandle cube_, plane_;
};

const glm::ivec3 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST_F(GlRenderDeviceTest, CubeAheadIsAtTheCentreAndAxesKeepTheirDirections) {
    FrameDesc frame = Frame();
    frame.items.push_back(Unlit(cube_, {0, 0, 5}, {1, 0, 0, 1}));
    const Blob ahead = Find(Draw(frame), kRed);
    ASSERT_GT(ahead.count, 100);
    EXPECT_NEAR(ahead.center.x, kSize / 2, 1.5);
    EXPECT_NEAR(ahead.center.y, kSize / 2, 1.5);

    // At depth 5 a 60 degree view spans 2 * 5 * tan(30), about 5.8 units over 128 pixels. A shift
    // of 1.5 units is then about 33 pixels, well beyond the margin of 10 asked for.
    frame.items[0].model = glm::translate(glm::mat4(1), glm::vec3(1.5f, 0, 5));
    EXPECT_GT(Find(Draw(frame), kRed).center.x, kSize / 2 + 10);  // +x: right
    frame.items[0].model = glm::translate(glm::mat4(1), glm::vec3(0, 1.5f, 5));
    EXPECT_LT(Find(Draw(frame), kRed).center.y, kSize / 2 - 10);  // +y: up (rows go down)
    frame.items[0].model = glm::translate(glm::mat4(1), glm::vec3(0, 0, -5));
    EXPECT_EQ(Find(Draw(frame), kRed).count, 0);  // behind the camera
}

TEST_F(GlRenderDeviceTest, OnlyFrontFacesAreDrawn) {
    FrameDesc frame = Frame();
    // From 3 units away the view spans about 3.5 units, less than the plane's 4, so the front side
    // fills the picture and the threshold of 1000 pixels is a loose one.
    frame.items.push_back(Unlit(plane_, {0, 0, 0}, {0, 1, 0, 1}));
    const glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    frame.cameras[0] = Camera({0, 3, 0}, down);
    EXPECT_GT(Find(Draw(frame), kGreen).count, 1000);
    // The inverse rotation looks straight up at the same plane from below. The plane is still in
    // view, so a count of zero can come only from its back face being dropped.
    frame.cameras[0] = Camera({0, -3, 0}, glm::inverse(down));
    EXPECT_EQ(Find(Draw(frame), kGreen).count, 0);
}

TEST_F(GlRenderDeviceTest, CullingMaskFiltersByLayer) {
    FrameDesc frame = Frame();
    frame.items.push_back(Unlit(cube_, {-1.5f, 0, 5}, {1, 0, 0, 1}, 0));
    frame.items.push_back(Unlit(cube_, {1.5f, 0, 5}, {0, 1, 0, 1}, 3));
    // The last value is the line's layer. Sharing layer 3 with the green cube shows that the mask
    // filters lines as well as meshes.
    frame.lines.push_back({{{-2, -1, 5}, {2, -1, 5}}, 0.2f, {0, 0, 1, 1}, 3});
    // The mask holds one bit per layer: 1u << 3 lets layer 3 through and hides the red cube on
    // layer 0.
    frame.cameras[0].cullingMask = 1u << 3;
    Image image = Draw(frame);
    EXPECT_EQ(Find(image, kRed).count, 0);
    EXPECT_GT(Find(image, kGreen).count, 100);
    EXPECT_GT(Find(image, kBlue).count, 50);
    frame.cameras[0].cullingMask = 1u << 0;
    image = Draw(frame);
    EXPECT_GT(Find(image, kRed).count, 100);
    EXPECT_EQ(Find(image, kGreen).count + Find(image, kBlue).count, 0);
}

TEST_F(GlRenderDeviceTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    FrameDesc frame = Frame();
    CameraDesc left = Camera();
    left.depth = 1;
    left.viewport = {0, 0, 0.5f, 1};
    left.backgroundColor = {0, 0, 1};
    CameraDesc full = Camera();
    full.depth = 0;
    full.backgroundColor = {0, 1, 0};
    // The full camera has the lower depth, so it must fill the screen green first, and the left
    // one then clears its half blue. Drawing in list order would leave column 10 green, and a
    // clear that ignored the viewport would leave column 118 blue.
    frame.cameras = {left, full};  // listed out of order on purpose
    const Image image = Draw(frame);
    EXPECT_EQ(At(image, 10, 64), kBlue);
    EXPECT_EQ(At(image, 118, 64), kGreen);

    // A depth-only camera on top keeps the picture below it and adds its own items.
    CameraDesc overlayCamera = Camera();
    overlayCamera.depth = 5;
    overlayCamera.clear = ClearFlags::DepthOnly;
    overlayCamera.cullingMask = 1u << 1;
    frame.cameras.push_back(overlayCamera);
    // Both earlier cameras now see layer 0 alone. The red cube is on layer 1, so a red centre can
    // come only from the camera on top, while the blue corner shows that its clear left the
    // colours alone.
    frame.cameras[0].cullingMask = frame.cameras[1].cullingMask = 1u << 0;
    frame.items.push_back(Unlit(cube_, {0, 0, 5}, {1, 0, 0, 1}, 1));
    const Image layered = Draw(frame);
    EXPECT_EQ(At(layered, 10, 10), kBlue);
    EXPECT_EQ(At(layered, 64, 64), kRed);
}

TEST_F(GlRenderDeviceTest, TransparentItemsBlendFarToNear) {
    FrameDesc frame = Frame();
    frame.cameras[0].backgroundColor = {1, 0, 0};
    frame.items.push_back(Unlit(cube_, {0, 0, 5}, {0, 0, 1, 0.5f}));
    // Half blue over a full red background gives 0.5 * 255, about 128, in both channels. A back
    // face blended in as well would push blue up to about 191.
    glm::ivec3 mixed = At(Draw(frame), 64, 64);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);

    // Near green listed before far blue: sorting must still draw the blue first.
    frame.items = {Unlit(cube_, {0, 0, 3}, {0, 1, 0, 0.8f}),
                   Unlit(cube_, {0, 0, 8}, {0, 0, 1, 0.8f})};
    // Blue first leaves 0.8 blue, and green over it gives green 0.8 * 255 = 204 and blue 0.2 * 0.8
    // * 255, about 41. The wrong order would swap those two values, so the limits of 150 and 80
    // tell the orders apart.
    mixed = At(Draw(frame), 64, 64);
    EXPECT_GT(mixed.g, 150);
    EXPECT_LT(mixed.b, 80);
}

TEST_F(GlRenderDeviceTest, PostEffectsChangePixelsOnlyWhenEnabled) {
    FrameDesc frame = Frame();
    // A background of 0.6 is about 153 in each channel, which leaves the corner room to lose the
    // 40 levels the vignette check asks for. Black could not get darker.
    frame.cameras[0].backgroundColor = glm::vec3(0.6f);
    frame.items.push_back(Unlit(cube_, {0, 0, 4}, {1, 0, 0, 1}));
    const Image plain = Draw(frame);

    VignetteEffect vignette;
    vignette.intensity = 0.8f;
    vignette.enabled = false;
    frame.postEffects = {vignette};
    // A disabled effect in the list must leave the picture identical byte for byte, not merely
    // close.
    EXPECT_EQ(Draw(frame).Pixels(), plain.Pixels());

    // The list holds its own copy of the effect, so the switch is set on the element in the frame;
    // changing the local vignette would do nothing.
    std::get<VignetteEffect>(frame.postEffects[0]).enabled = true;
    const Image vignetted = Draw(frame);
    EXPECT_LT(At(vignetted, 1, 1).g, At(plain, 1, 1).g - 40);
    EXPECT_EQ(At(vignetted, 64, 64), At(plain, 64, 64));

    ColorGradeEffect grade;
    // Without saturation the red cube at the centre must turn grey, that is, its three channels
    // must come out nearly equal, whatever the brightness.
    grade.saturation = 0;
    frame.postEffects = {grade};
    const glm::ivec3 grey = At(Draw(frame), 64, 64);
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);

    RadialBlurEffect blur;
    blur.strength = 0.3f;
    frame.postEffects = {blur};
    const Image blurred = Draw(frame);
    EXPECT_NE(blurred.Pixels(), plain.Pixels());
    EXPECT_EQ(At(blurred, 64, 64), At(plain, 64, 64));  // the centre stays sharp
}

TEST_F(GlRenderDeviceTest, OverlayQuadsTextAndClipsLandOnTheirPixels) {
    std::string error;
    std::shared_ptr<FontAtlas> atlas = FontAtlas::LoadSystemFont(error);
    ASSERT_TRUE(atlas) << error;
    device_->SetFontAtlas(atlas);

    FrameDesc frame = Frame();
    OverlayQuad box;
    box.corners = {glm::vec2(10, 10), glm::vec2(30, 10), glm::vec2(30, 20), glm::vec2(10, 20)};
    box.color = {0, 1, 0, 1};
    OverlayQuad clipped = box;
    // Moves the box to x from 70 to 90. Its clip rectangle starts at 70 and is 10 wide, so column
    // 75 stays visible while column 85 lies inside the quad but outside the clip.
    for (auto& corner : clipped.corners) corner += glm::vec2(60, 0);
    clipped.color = {0, 0, 1, 1};
    OverlayText label;
    label.text = "Hi";
    label.rectSize = {60, 40};
    // The third column of the transform is the translation. It puts the 60 by 40 text box at x
    // from 0 to 60 and y from 80 to 120, which is image rows 8 to 47, and the centre checks on the
    // text follow from that.
    label.transform[2] = glm::vec3(0, 80, 1);
    label.style.size = 30;
    frame.overlay = {{box, false, {}}, {clipped, true, {70, 0, 10, 128}}, {label, false, {}}};
    const Image image = Draw(frame);
    // Image rows run top-down; overlay y runs bottom-up.
    EXPECT_EQ(At(image, 20, kSize - 1 - 15), kGreen);
    EXPECT_EQ(At(image, 9, kSize - 1 - 15), glm::ivec3(0));
    EXPECT_EQ(At(image, 75, kSize - 1 - 15), kBlue);
    EXPECT_EQ(At(image, 85, kSize - 1 - 15), glm::ivec3(0));  // cut off by the clip
    const Blob text = Find(image, {255, 255, 255}, 60);
    EXPECT_GT(text.count, 40);
    EXPECT_LT(text.center.x, 60);
    EXPECT_LT(text.center.y, kSize - 80);
    // The device is shared by the suite, so the atlas would otherwise stay set for the tests after
    // this one.
    device_->SetFontAtlas(nullptr);
}

// Plain and textured quads go through different programs: list order and
// blending must hold across the switch (a modal's dim over a panel, a label
// on the dim).
TEST_F(GlRenderDeviceTest, PlainAndTexturedOverlayQuadsBlendInListOrder) {
    // All four channels are 255, so a quad textured with this shows exactly its own colour. A
    // textured and a plain quad then differ only in the program that draws them.
    Image white(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::fill_n(white.Pixel(x, y), 4, uint8_t(255));
    const TextureHandle texture = device_->CreateTexture(white, {.mipmaps = false});
    auto quad = [](glm::vec2 min, glm::vec2 max, glm::vec4 color, TextureHandle t = {}) {
        OverlayQuad q;
        // The corners go round from the bottom left through the bottom right, top right and top
        // left, with y pointing up.
        q.corners = {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)};
        q.color = color;
        q.texture = t;
        return OverlayItem{q, false, {}};
    };
    FrameDesc frame = Frame();
    frame.overlay = {
        quad({0, 0}, {64, 128}, {1, 0, 0, 1}, texture),     // textured red panel
        quad({0, 0}, {128, 128}, {0, 0, 0, 0.5f}),          // plain dim over all
        quad({80, 40}, {120, 80}, {0, 0, 1, 1}, texture)};  // textured label on the dim
    const Image image = Draw(frame);
    device_->DestroyTexture(texture);
    // The half-transparent black over full red leaves 0.5 * 255, about 128. Red still at 255 would
    // mean that the dim was drawn before the panel.
    const glm::ivec3 dimmedRed = At(image, 30, 64);
    EXPECT_NEAR(dimmedRed.r, 128, 2);
    EXPECT_EQ(dimmedRed.g, 0);
    // The label comes after the dim in the list, so its blue must be undimmed. Grouping the quads
    // by program would put the dim on top and halve it.
    EXPECT_EQ(At(image, 100, kSize - 1 - 60), kBlue);
    EXPECT_EQ(At(image, 100, 10), glm::ivec3(0));  // the dim over the black scene
}

// A menu's opaque backdrop over the whole screen leaves nothing of the scene
// to see, so none is drawn; anything short of that draws it as before.
TEST_F(GlRenderDeviceTest, AnOpaqueBackdropOverTheScreenSparesTheSceneBehindIt) {
    struct Case {
        const char* what;
        glm::vec2 min, max;
        float alpha;
        bool clipped;
        bool drawHidden;
        bool sceneDrawn;
    };
    // The first backdrop reaches 20 past the top and bottom, so covering more than the screen
    // counts as covering it. The fourth misses just the leftmost column, and that is enough to
    // need the scene.
    const Case cases[] = {
        {"backdrop", {0, -20}, {kSize, kSize + 20}, 1, false, false, false},
        {"backdrop, the scene asked for", {0, 0}, {kSize, kSize}, 1, false, true, true},
        {"see-through backdrop", {0, 0}, {kSize, kSize}, 0.5f, false, false, true},
        {"backdrop short of an edge", {1, 0}, {kSize, kSize}, 1, false, false, true},
        {"backdrop clipped to half", {0, 0}, {kSize, kSize}, 1, true, false, true},
    };
    for (const Case& c : cases) {
        FrameDesc frame = Frame();
        frame.items.push_back(Unlit(cube_, {0, 0, 5}, {1, 0, 0, 1}));
        frame.drawHiddenScene = c.drawHidden;
        OverlayQuad backdrop;
        backdrop.corners = {c.min, glm::vec2(c.max.x, c.min.y), c.max, glm::vec2(c.min.x, c.max.y)};
        backdrop.color = {0, 0, 1, c.alpha};
        // The clip rectangle is passed in each case but applies only where the clipped flag is
        // set; there it leaves the right half of the scene open.
        frame.overlay = {{backdrop, c.clipped, {0, 0, kSize / 2, kSize}}};
        const Image image = Draw(frame);
        // The backdrop is one quad, two triangles. More than two means that the cube behind it was
        // drawn as well, which the pixels alone cannot tell when the backdrop is opaque.
        EXPECT_EQ(device_->LastFrameStats().triangles > 2, c.sceneDrawn) << c.what;
        if (c.alpha == 1 && !c.clipped && c.min.x == 0) {
            EXPECT_EQ(At(image, 64, 64), kBlue) << c.what;
        } else if (c.alpha < 1) {
            // Half-transparent blue over the red cube leaves about 128 of red. The cases short of
            // an edge or clipped match neither branch and are judged by the triangle count alone.
            EXPECT_GT(At(image, 64, 64).r, 100) << c.what;  // the cube through it
        }
    }
}

TEST_F(GlRenderDeviceTest, TexturesKeepTheirTopRowUp) {
    Image image(2, 2);
    for (int x = 0; x < 2; ++x) {
        // Channel 0 is red, 2 is blue and 3 is alpha, so both rows are opaque.
        image.Pixel(x, 0)[0] = image.Pixel(x, 0)[3] = 255;  // top row red
        image.Pixel(x, 1)[2] = image.Pixel(x, 1)[3] = 255;  // bottom row blue
    }
    // Smoothing is off so that the two rows stay solid blocks of colour; blended texels would
    // leave fewer pixels near pure red and blue.
    const TextureHandle texture =
        device_->CreateTexture(image, {.mipmaps = false, .smooth = false});
    ASSERT_EQ(device_->TextureSize(texture), glm::ivec2(2, 2));
    FrameDesc frame = Frame();
    SpriteDesc sprite;
    // One unit left at depth 4 is about 28 pixels left of the centre, which keeps the sprite in
    // the half that Find searches and away from the quad at columns 80 to 120.
    sprite.model = glm::translate(glm::mat4(1), glm::vec3(-1, 0, 4));
    sprite.texture = texture;
    frame.sprites.push_back(sprite);
    OverlayQuad quad;
    quad.corners = {glm::vec2(80, 40), glm::vec2(120, 40), glm::vec2(120, 80), glm::vec2(80, 80)};
    quad.texture = texture;
    frame.overlay.push_back({quad, false, {}});
    const Image drawn = Draw(frame);
    device_->DestroyTexture(texture);
    // The sprite lies in the left half, the quad in the right: red above blue in both.
    const Blob red = Find(drawn, kRed, 40, kSize / 2), blue = Find(drawn, kBlue, 40, kSize / 2);
    ASSERT_GT(red.count, 100);
    ASSERT_GT(blue.count, 100);
    EXPECT_LT(red.center.y, blue.center.y);
    // The quad spans y from 40 to 80 with y up, so 70 lies in its upper half and 50 in its lower
    // half.
    EXPECT_EQ(At(drawn, 100, kSize - 1 - 70), kRed);
    EXPECT_EQ(At(drawn, 100, kSize - 1 - 50), kBlue);
}

TEST_F(GlRenderDeviceTest, LinesParticlesAndSpritesAreDrawn) {
    struct Case {
        const char* name;
        std::function<void(FrameDesc&)> add;
    };
    const Case cases[] = {
        {"line",
         [](FrameDesc& f) {
             f.lines.push_back({{{-1, 0, 4}, {0, 0.2f, 4}, {1, 0, 4}}, 0.2f, {1, 0, 0, 1}, 0});
         }},
        {"particles",
         [](FrameDesc& f) {
             ParticleBatch batch;
             batch.particles.push_back({{0, 0, 4}, 1.0f, {1, 0, 0, 1}, 30});
             f.particles.push_back(batch);
         }},
        {"sprite",
         [](FrameDesc& f) {
             SpriteDesc sprite;
             sprite.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, 4));
             sprite.color = {1, 0, 0, 1};
             f.sprites.push_back(sprite);
         }},
    };
    for (const Case& c : cases) {
        FrameDesc frame = Frame();
        c.add(frame);
        // The wide tolerance takes red down to 165 and green and blue up to 90, so pixels that are
        // not fully red still count. Each shape is symmetric about x = 0, which is why its centre
        // must fall near column 64.
        const Blob blob = Find(Draw(frame), kRed, 90);
        EXPECT_GT(blob.count, 60) << c.name;
        EXPECT_NEAR(blob.center.x, kSize / 2, 4) << c.name;
    }
}

TEST_F(GlRenderDeviceTest, ShadowsDarkenWhatLiesBelowACaster) {
    FrameDesc frame = ShadowFrame();
    frame.light.direction = {0, -1, 0};
    // Straight down: the shadow lies right below the box, which the camera sees past.
    const glm::vec3 under = WorldToScreenPoint(frame.cameras[0].view, frame.cameras[0].projection,
                                               {0, 0, kSize, kSize}, {2.5f, 0, 1.2f});
    const glm::vec3 open = WorldToScreenPoint(frame.cameras[0].view, frame.cameras[0].projection,
                                              {0, 0, kSize, kSize}, {-2.5f, 0, 0});
    const Image image = Draw(frame);
    // The projected points count y from the bottom, so they are turned into image rows before the
    // pixels are read.
    const int underY = kSize - 1 - int(under.y), openY = kSize - 1 - int(open.y);
    EXPECT_LT(At(image, int(under.x), underY).g + 30, At(image, int(open.x), openY).g);
    frame.light.shadows = false;
    const Image unshadowed = Draw(frame);
    // With shadows off, both points lie on the same flat ground under the same light and must look
    // alike. This shows that the difference above came from the shadow and not from shading.
    EXPECT_NEAR(At(unshadowed, int(under.x), underY).g, At(unshadowed, int(open.x), openY).g, 3);
}

// The casters that stay put are drawn into the shadow map once; a caster that
// moves is drawn each frame it moves, over a copy of them, and rejoins them
// once it has stayed put a while. A new light or view draws them all again.
// Whatever was redrawn, the picture is the one a map drawn afresh gives.
TEST_F(GlRenderDeviceTest, ShadowMapsRedrawOnlyWhatMovedAndShowWhatAFreshMapShows) {
    FrameDesc frame = ShadowFrame();
    frame.items.push_back(frame.items[1]);  // the mover, placed by each step
    frame.light.direction = glm::normalize(glm::vec3(0.2f, -1, 0.1f));

    // Mesh handles are the same numbers on a device that made them in the same order.
    const auto freshPicture = [&] {
        // A new device has no shadow map to reuse, so its picture is the reference. The frame is
        // captured by reference and drawn as the current step left it. Its meshes are made cube
        // first, then plane, as in the suite's set-up, so that the handles in the frame fit.
        std::string error;
        auto device = GlRenderDevice::Create(error);
        EXPECT_EQ(device->CreateMesh(BoxMesh()).id, cube_.id);
        EXPECT_EQ(device->CreateMesh(PlaneMesh({4, 4})).id, plane_.id);
        device->Render(frame);
        return device->ReadPixels();
    };
    const auto moveTo = [&](float x) {
        frame.items[2].model = glm::translate(glm::mat4(1), glm::vec3(x, 1.5f, -1.5f));
    };
    // Each step builds on the frame before it, so the order matters. The casters are the ground,
    // the box and the mover. A first move costs 3: the still map again with the other two, then
    // the mover on top. The next move costs 1, since the still map no longer holds the mover. A
    // new light draws all 3 into the still map, mover included, so moving it afterwards costs 3
    // again.
    const struct Step {
        const char* name;
        std::function<void()> change;
        int redrawn;  // casters drawn into the maps
    } steps[] = {
        {"first frame", [&] { moveTo(-1); }, 3},
        {"nothing moved", [] {}, 0},
        {"one moved: the still ones without it, then it", [&] { moveTo(-0.5f); }, 3},
        {"it moved again: only it", [&] { moveTo(0); }, 1},
        {"it stayed", [] {}, 0},
        {"the light turned", [&] { frame.light.direction = glm::vec3(0, -1, 0); }, 3},
        {"it moves in the new light", [&] { moveTo(0.5f); }, 3},
        {"the view moved the map", [&] { frame.light.shadowCenter = glm::vec3(1, 0, 0); }, 3},
    };
    for (const Step& step : steps) {
        step.change();
        // Taken before freshPicture runs, because the second device draws in the same GL context.
        const Image image = Draw(frame);
        EXPECT_EQ(device_->LastFrameStats().shadowCasters, step.redrawn) << step.name;
        EXPECT_TRUE(image.Pixels() == freshPicture().Pixels()) << step.name;
    }
    // Two moves in a row leave the mover out of the still map. In the loop nothing changes any
    // more, so a count of 3 there can only be the redraw that takes the mover back in. A result of
    // 0 would mean that it had not happened within 40 frames.
    moveTo(1);
    Draw(frame);
    moveTo(1.5f);
    Draw(frame);
    int settledAfter = 0;
    for (int i = 1; i <= 40 && !settledAfter; ++i) {
        device_->Render(frame);
        if (device_->LastFrameStats().shadowCasters == 3) settledAfter = i;
    }
    EXPECT_EQ(settledAfter, 30) << "a mover that stayed put rejoins the still map";
    // Once the mover has rejoined, the next unchanged frame must draw no casters at all and still
    // show the right shadows.
    device_->Render(frame);
    EXPECT_EQ(device_->LastFrameStats().shadowCasters, 0);
    EXPECT_TRUE(device_->ReadPixels().Pixels() == freshPicture().Pixels());
}

// Surfaces lit at a slant by a high sun, built as the stages build them: a
// wall under a cap that overhangs it a little, and a body of overlapping
// boxes. Through the map's coarse texels their own depths must not speckle
// the lit faces with shadow (a saw-toothed band under the cap, scallops
// across a shirt).
TEST_F(GlRenderDeviceTest, ASlantingSunLeavesWallsAndBodiesFreeOfAcne) {
    struct Box {
        glm::vec3 at, size;
    };
    const struct Case {
        const char* name;
        std::vector<Box> boxes;
    } cases[] = {
        {"capped wall", {{{0, 0, 0}, {2.2f, 1.25f, 0.5f}}, {{0, 0.625f, 0}, {2.3f, 0.1f, 0.6f}}}},
        {"body",
         {{{0, -0.2f, 0}, {0.34f, 0.14f, 0.2f}},
          {{0, 0.05f, 0}, {0.38f, 0.46f, 0.22f}},
          {{0, 0.3f, 0}, {0.44f, 0.24f, 0.26f}}}},
    };
    for (const Case& c : cases) {
        FrameDesc frame = Frame();
        // The wide wall is seen from 3.5 units away and the narrow body from 1.6, so that either
        // one takes up a good part of the picture.
        frame.cameras[0] = Camera({0, 0.3f, c.boxes[0].size.x > 1 ? -3.5f : -1.6f});
        for (const Box& box : c.boxes) {
            DrawItem item;
            item.mesh = cube_;
            // The box is scaled first and moved afterwards, so its size does not stretch its
            // offset.
            item.model = glm::scale(glm::translate(glm::mat4(1), box.at), box.size);
            frame.items.push_back(item);
        }
        frame.light.direction = glm::normalize(glm::vec3(0.14f, -0.9f, 0.4f));  // 65 degrees up
        frame.light.shadowExtent = 6;
        frame.light.shadows = false;
        const Image lit = Draw(frame);
        frame.light.shadows = true;
        const Image shadowed = Draw(frame);
        // The same view is drawn without and with shadows, and each pixel whose green falls by
        // more than 12 levels counts as a speckle. The whole picture is compared, so a single such
        // pixel fails the case.
        int speckles = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) speckles += At(shadowed, x, y).g + 12 < At(lit, x, y).g;
        EXPECT_EQ(speckles, 0) << c.name;
    }
}

TEST_F(GlRenderDeviceTest, InstancingKeepsDrawCallsLowAndCountsTriangles) {
    const MeshHandle sphere = device_->CreateMesh(SphereMesh());
    FrameDesc frame = Frame();
    for (int i = 0; i < 100; ++i) {
        DrawItem item;
        // Cubes and spheres alternate, 50 of each, so no two neighbours in the list share a mesh.
        // Two draw calls are possible only if items are gathered by mesh across the whole list.
        item.mesh = i % 2 ? cube_ : sphere;
        item.material.baseColor =
            glm::vec4(float(i) / 100, 0.5f, 0.2f, 1);  // colours do not split batches
        // A 10 by 10 grid from -5 to 4 on both axes. At depth 20 the view reaches about 11.5 units
        // each way, so the whole grid is in sight and counts towards the triangles.
        item.model =
            glm::translate(glm::mat4(1), glm::vec3(float(i % 10) - 5, float(i / 10) - 5, 20));
        frame.items.push_back(item);
    }
    device_->Render(frame);
    EXPECT_EQ(device_->LastFrameStats().drawCalls, 2);
    EXPECT_EQ(device_->LastFrameStats().triangles,
              50 * 12 + 50 * int64_t(SphereMesh().TriangleCount()));
    device_->DestroyMesh(sphere);
}

TEST_F(GlRenderDeviceTest, BadMeshesAreRefusedAndSkipped) {
    MeshData broken = BoxMesh();
    // This index points past the box's last vertex, so the mesh must be refused with an empty
    // handle, as must a mesh without any data.
    broken.indices.push_back(9999);
    const MeshHandle refused = device_->CreateMesh(broken);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(device_->CreateMesh(MeshData{}));
    FrameDesc frame = Frame();
    frame.items.push_back(Unlit(refused, {0, 0, 5}, {1, 0, 0, 1}));
    // A number the device never gave out. Like the refused handle, it must be skipped without a
    // draw call.
    frame.items.push_back(Unlit(MeshHandle{424242}, {0, 0, 5}, {1, 0, 0, 1}));
    EXPECT_EQ(Find(Draw(frame), kRed).count, 0);
    EXPECT_EQ(device_->LastFrameStats().drawCalls, 0);
}

TEST_F(GlRenderDeviceTest, MultisampledFramesReachTheScreenWithAndWithoutPostEffects) {
    std::string error;
    auto multisampled = GlRenderDevice::Create(error, {.msaaSamples = 4});
    ASSERT_TRUE(multisampled) << error;
    // Mesh handles belong to the device that made them, so the suite's cube_ cannot be used here.
    const MeshHandle cube = multisampled->CreateMesh(BoxMesh());
    FrameDesc frame = Frame();
    frame.items.push_back(Unlit(cube, {0, 0, 5}, {1, 0, 0, 1}));
    for (bool post : {false, true}) {
        frame.postEffects.clear();
        if (post) frame.postEffects.push_back(ColorGradeEffect{});
        multisampled->Render(frame);
        const Image image = multisampled->ReadPixels();
        EXPECT_EQ(At(image, 64, 64), kRed) << post;
        EXPECT_EQ(At(image, 2, 2), glm::ivec3(0)) << post;
        // Edges get in-between coverage instead of a hard step.
        int partial = 0;
        // Row 64 crosses the left and right edges of the cube. A hard step would give red of 0 or
        // 255 only, so values from 21 to 234 show that samples were averaged.
        for (int x = 0; x < kSize; ++x)
            partial += At(image, x, 64).r > 20 && At(image, x, 64).r < 235;
        EXPECT_GT(partial, 0) << post;
    }
}

// The samples are resolved straight into the window, or into the scene
// texture when the blur or a lower render scale takes the picture from there.
TEST_F(GlRenderDeviceTest, MultisampledFramesReachTheScreenThroughTheBlurAndAScaledScene) {
    std::string error;
    auto multisampled = GlRenderDevice::Create(error, {.msaaSamples = 4});
    ASSERT_TRUE(multisampled) << error;
    const MeshHandle cube = multisampled->CreateMesh(BoxMesh());
    struct Case {
        bool blur;
        float renderScale;
    };
    // The four combinations run on one device, so it also has to switch between the ways of
    // resolving. The last case returns to the plain route after the others have used the scene
    // texture.
    for (const Case& c :
         {Case{true, 1.0f}, Case{false, 0.5f}, Case{true, 0.5f}, Case{false, 1.0f}}) {
        FrameDesc frame = Frame();
        frame.renderScale = c.renderScale;
        DrawItem item = Unlit(cube, {0, 0, 5}, {1, 0, 0, 1});
        // Tilted edges cut through pixels all along their length, which gives far more partly
        // covered pixels than upright ones.
        item.model = glm::rotate(item.model, glm::radians(20.0f), glm::vec3(0, 0, 1));
        frame.items.push_back(item);
        // The blur is kept very weak so that the centre stays pure red and the corner pure black.
        if (c.blur) frame.postEffects.push_back(RadialBlurEffect{.strength = 0.01f});
        multisampled->Render(frame);
        const Image image = multisampled->ReadPixels();
        const std::string label =
            (c.blur ? "blur, scale " : "scale ") + std::to_string(c.renderScale);
        EXPECT_EQ(At(image, 64, 64), kRed) << label;
        EXPECT_EQ(At(image, 2, 2), glm::ivec3(0)) << label;
        int partial = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                partial += At(image, x, y).r > 20 && At(image, x, y).r < 235;
        EXPECT_GT(partial, 40) << label;
    }
}

// A start waits only for the programs its first frame draws with; the rest
// follow one a frame, and every one of them draws (here, with the sky and
// colour effects the later frames add).
TEST_F(GlRenderDeviceTest, ProgramsCompileWhenFirstDrawnAndTheRestOneAFrameAfter) {
    // The suite's device may have built programs in earlier tests, so the count from zero needs a
    // new one.
    std::string error;
    auto device = GlRenderDevice::Create(error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->ProgramsBuilt(), 0);
    const MeshHandle cube = device->CreateMesh(BoxMesh());
    FrameDesc frame = Frame();
    frame.items.push_back(Unlit(cube, {0, 0, 5}, {1, 0, 0, 1}));
    device->Render(frame);
    EXPECT_EQ(device->ProgramsBuilt(), 1);  // the unlit mesh; a flat background needs none
    EXPECT_EQ(At(device->ReadPixels(), 64, 64), kRed);

    frame.cameras[0].clear = ClearFlags::Sky;
    frame.postEffects.push_back(ColorGradeEffect{});
    int built = device->ProgramsBuilt();
    // The loop draws ProgramCount() + 1 frames. One program is built already, so at one a frame
    // the rest are done before it ends, and the final check can ask for the full count.
    for (int i = 1; i < device->ProgramCount() + 2; ++i) {
        device->Render(frame);
        // The first of these frames needs two programs at once, for the sky and the colour effect,
        // and may build one more from the rest: three at most.
        EXPECT_LE(device->ProgramsBuilt(), built + 3) << "frame " << i;  // its own two and one more
        built = device->ProgramsBuilt();
        const Image image = device->ReadPixels();
        EXPECT_GT(At(image, 64, 64).r, 150) << "frame " << i;
        EXPECT_NE(At(image, 2, 2), glm::ivec3(0)) << "frame " << i;  // the sky
    }
    EXPECT_EQ(device->ProgramsBuilt(), device->ProgramCount());
}

// The quality setting asks for edge smoothing frame by frame, from a device made without it.
TEST_F(GlRenderDeviceTest, AFrameAsksForEdgeSmoothingAndGetsHardEdgesAgainWithout) {
    FrameDesc frame = Frame();
    DrawItem cube = Unlit(cube_, {0, 0, 5}, {1, 0, 0, 1});
    cube.model = glm::rotate(cube.model, glm::radians(20.0f), glm::vec3(0, 0, 1));  // slanted edges
    frame.items.push_back(cube);
    // Sets the sample count on the captured frame, draws it and counts the pixels that are neither
    // near black nor near full red. Without smoothing the unlit cube on black has none.
    const auto blended = [&](int samples) {
        frame.msaaSamples = samples;
        const Image image = Draw(frame);
        int partial = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                partial += At(image, x, y).r > 20 && At(image, x, y).r < 235;
        return partial;
    };
    // The order is deliberate: going back to 0 shows that no smoothing lingers, and 2 after 4 that
    // the count can change between frames. Two samples catch fewer partly covered pixels than
    // four, hence the lower limit.
    EXPECT_EQ(blended(0), 0);
    EXPECT_GT(blended(4), 40);
    EXPECT_EQ(blended(0), 0);
    EXPECT_GT(blended(2), 20);
}

TEST_F(GlRenderDeviceTest, SavedPngReadsBackAsTheFrame) {
    FrameDesc frame = Frame();
    // The cube stands right of the centre and its red, green and blue all differ, so mirrored rows
    // or swapped channels would show up in the comparison.
    frame.items.push_back(Unlit(cube_, {0.5f, 0, 5}, {1, 0.5f, 0, 1}));
    const Image expected = Draw(frame);
    const std::string path = ::testing::TempDir() + "render_test.png";
    std::string error;
    // Saves the frame that Draw has just rendered, so nothing else may be drawn in between if the
    // file is to match the expected image.
    ASSERT_TRUE(device_->SavePng(path, error)) << error;
    const auto loaded = Image::LoadPng(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width(), kSize);
    EXPECT_EQ(loaded->Height(), kSize);
    EXPECT_EQ(loaded->Pixels(), expected.Pixels());
    // A missing file must give an empty result and an error text that names the path, not just a
    // failure.
    EXPECT_FALSE(Image::LoadPng(path + ".missing", error));
    EXPECT_NE(error.find(".missing"), std::string::npos);
}

}  // namespace
}  // namespace render
