/*
 * Checks that the device without graphics still keeps books on its resources, while rendering,
 * reading pixels and saving a picture yield nothing.
 */
#include <gtest/gtest.h>

#include "platform/render/backend/MeshPrimitives.h"
#include "platform/render/backend/NullRenderDevice.h"

namespace render {
namespace {

TEST(NullRenderDeviceTest, HandsOutHandlesAndDrawsNothing) {
    NullRenderDevice device;
    const MeshHandle box = device.CreateMesh(BoxMesh());
    const MeshHandle sphere = device.CreateMesh(SphereMesh());
    const TextureHandle texture = device.CreateTexture(Image(8, 4), {});
    EXPECT_TRUE(box && sphere && texture);
    EXPECT_NE(box.id, sphere.id);
    EXPECT_EQ(device.TextureSize(texture), glm::ivec2(8, 4));

    FrameDesc frame;
    frame.screenSize = {64, 64};
    frame.cameras.emplace_back();
    // The item names a real mesh, so the zero counts below come from the device and not from an
    // empty frame.
    frame.items.push_back({box, {}, glm::mat4(1), 0, true, {}});
    device.Render(frame);
    EXPECT_EQ(device.LastFrameStats().drawCalls, 0);
    EXPECT_EQ(device.LastFrameStats().triangles, 0);
    EXPECT_TRUE(device.ReadPixels().Empty());
    std::string error;
    EXPECT_FALSE(device.SavePng(::testing::TempDir() + "null.png", error));
    EXPECT_FALSE(error.empty());

    device.DestroyTexture(texture);
    // A destroyed handle may still be asked for its size and answers zero.
    EXPECT_EQ(device.TextureSize(texture), glm::ivec2(0));
}

}  // namespace
}  // namespace render
