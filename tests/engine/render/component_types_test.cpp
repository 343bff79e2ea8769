/*
 * Checks that the render components are registered under the names and fields that documents use,
 * and that a bounds field is read from a list of two vectors or refused without touching the
 * renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Builds by hand the value that a document's [x, y, z] stands for: a list of three numbers.
FieldValue Vec(float x, float y, float z) {
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    for (float f : {x, y, z}) {
        FieldValue n;
        n.kind = FieldValue::Kind::Number;
        n.number = f;
        v.items.push_back(n);
    }
    return v;
}

TEST(RenderComponentTypes, RegisteredWithTheFieldsDocumentsSet) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"Camera", {"orthographic", "orthographicSize", "fieldOfView", "nearClipPlane", "farClipPlane", "cullingMask", "depth"}},
        {"Light", {"type", "color", "intensity", "cullingMask"}},
        {"Renderer", {"localBounds"}},
    };
    // Only the listed names are looked up, so a type may have further fields without failing here.
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        const ComponentType* t = ComponentRegistry::Find(name);
        ASSERT_NE(t, nullptr);
        for (const char* f : fields) EXPECT_NE(t->Field(f), nullptr) << f;
    }
}

TEST(RenderComponentTypes, BoundsReadCentreAndSize) {
    Renderer r;
    const ComponentField* f = ComponentRegistry::Find("Renderer")->Field("localBounds");
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    v.items = {Vec(1, 2, 3), Vec(4, 5, 6)};
    std::string error;
    ASSERT_TRUE(f->read(r, v, error)) << error;
    EXPECT_EQ(r.localBounds, Bounds({1, 2, 3}, {4, 5, 6}));
    // Without the size just one item is left; the read must fail and keep the earlier bounds.
    v.items.pop_back();
    EXPECT_FALSE(f->read(r, v, error));
    EXPECT_EQ(r.localBounds, Bounds({1, 2, 3}, {4, 5, 6}));
}

}  // namespace
