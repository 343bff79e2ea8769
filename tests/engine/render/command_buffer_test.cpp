#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "support/World.h"

using namespace engine;

namespace {

// A main camera, two shadow casters under a root and a flat material to draw them with.
class CommandBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& camObj = SceneObject::Create("Main Camera");
        camObj.SetTag("MainCamera");
        camera = &camObj.AddComponent<Camera>();
        SceneObject& root = SceneObject::Create("root");
        for (const char* n : {"house", "tree"}) {
            SceneObject& o = SceneObject::Create(n, &root.transform());
            Renderer& r = o.AddComponent<Renderer>();
            r.SetSharedMaterial(std::make_shared<Material>("Standard", std::string(n) + "Mat"));
            casters.push_back(&r);
        }
        texture = std::make_shared<RenderTexture>(512, 512, 0);
        flat = std::make_shared<Material>("Shadow/Flat", "shadow");
    }

    // What a planar shadow records after each camera render, for the next frame.
    void Record(CommandBuffer& cb, const Matrix4x4& view, const Matrix4x4& projection) {
        cb.Clear();
        cb.SetRenderTarget(texture);
        cb.SetViewProjectionMatrices(view, projection);
        cb.ClearRenderTarget(false, true, Color(0, 0, 0, 0));
        for (Renderer* r : casters)
            if (r->gameObject().ActiveInHierarchy()) cb.DrawRenderer(*r, flat);
    }

    testsupport::World world;
    Camera* camera = nullptr;
    std::vector<Renderer*> casters;
    std::shared_ptr<RenderTexture> texture;
    std::shared_ptr<Material> flat;
};

TEST_F(CommandBufferTest, RecordedDrawsReachTheTextureWhenTheCameraRenders) {
    auto cb = std::make_shared<CommandBuffer>();
    Matrix4x4 projection = Matrix4x4::Ortho(-10, 10, -10, 10, 0, 100);
    Matrix4x4 view = Matrix4x4::TRS({0, 20, 0}, Quaternion::Euler(90, 0, 0), {1, 1, 1}).Inverse();
    int after = Camera::AddAfterRender([&](Camera&) { Record(*cb, view, projection); });
    camera->AddCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_EQ(camera->commandBufferCount(), 1);
    camera->AddCommandBuffer(CameraEvent::AfterEverything, cb);  // once is enough
    EXPECT_EQ(camera->commandBufferCount(), 1);

    world.Step(1);  // recorded after this render; nothing drawn yet
    EXPECT_TRUE(texture->Draws().empty());
    EXPECT_EQ(cb->CommandCount(), 5);

    world.Step(1);
    ASSERT_EQ(texture->Draws().size(), 2u);
    const DrawRecord& d = texture->Draws()[1];
    EXPECT_EQ(d.renderer.Get(), casters[1]);
    EXPECT_EQ(d.material, flat);
    EXPECT_EQ(d.projection, projection);
    EXPECT_EQ(d.view, view);
    // The view looks straight down from 20 units up: the origin is 20 in front of it.
    Vector3 seen = d.view.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(seen.z, 20, 1e-4f);
    EXPECT_TRUE(camera->FrameDraws().empty());  // it all went to the texture

    // An inactive caster is skipped when recording; the clear drops the last frame's draws.
    casters[0]->gameObject().SetActive(false);
    world.Step(2);
    ASSERT_EQ(texture->Draws().size(), 1u);
    EXPECT_EQ(texture->Draws()[0].renderer.Get(), casters[1]);

    // A caster destroyed between recording and drawing is skipped.
    SceneObject::DestroyImmediate(&casters[1]->gameObject());
    Camera::RemoveRenderCallback(after);
    world.Step(1);
    EXPECT_TRUE(texture->Draws().empty());

    // A copy of the camera draws nothing of the original's buffers.
    SceneObject& copy = SceneObject::Instantiate(camera->gameObject());
    EXPECT_EQ(copy.GetComponent<Camera>()->commandBufferCount(), 0);
    EXPECT_EQ(copy.GetComponent<Camera>()->depth, camera->depth);

    camera->RemoveCommandBuffer(CameraEvent::AfterEverything, cb);
    EXPECT_EQ(camera->commandBufferCount(), 0);
}

TEST_F(CommandBufferTest, EventsRunInDrawingOrderAndDrawsWithoutATargetGoToTheCamera) {
    auto late = std::make_shared<CommandBuffer>();
    auto early = std::make_shared<CommandBuffer>();
    late->DrawRenderer(*casters[0], nullptr);  // its own material
    early->DrawRenderer(*casters[1], flat);
    camera->AddCommandBuffer(CameraEvent::AfterImageEffects, late);
    camera->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, early);
    world.Step(1);
    ASSERT_EQ(camera->FrameDraws().size(), 2u);
    EXPECT_EQ(camera->FrameDraws()[0].renderer.Get(), casters[1]);
    EXPECT_EQ(camera->FrameDraws()[1].material->name, "houseMat");
    world.Step(1);
    EXPECT_EQ(camera->FrameDraws().size(), 2u);  // each render starts afresh

    // With a target texture, the camera's draws land there instead.
    camera->targetTexture = texture;
    camera->RemoveCommandBuffers(CameraEvent::BeforeForwardOpaque);
    world.Step(1);
    EXPECT_TRUE(camera->FrameDraws().empty());
    EXPECT_EQ(texture->Draws().size(), 1u);
}

TEST(MatrixTest, InverseUndoesAPlacement) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 10), {2, 2, 2});
    Vector3 p{4, -1, 7};
    Vector3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
    Matrix4x4 zero;
    EXPECT_EQ(zero.Inverse(), Matrix4x4{});
    Vector3 corner = Matrix4x4::Ortho(-5, 5, -5, 5, 0, 100).MultiplyPoint({5, -5, -100});
    EXPECT_NEAR(corner.x, 1, 1e-6f);
    EXPECT_NEAR(corner.y, -1, 1e-6f);
    EXPECT_NEAR(corner.z, 1, 1e-6f);
}

}  // namespace
