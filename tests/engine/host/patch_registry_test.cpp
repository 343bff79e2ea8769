/*
 * Checks the table of named patch functions: a slot counts as patched only once a real function is
 * registered under a non-empty name. The table is shared by the whole process, so the test ends by
 * clearing it.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/host/PatchRegistry.h"

using engine::PatchRegistry;

TEST(PatchRegistry, SlotsAreEmptyUntilATestFillsOne) {
    EXPECT_FALSE(PatchRegistry::IsPatched("Inventory.Refresh"));
    EXPECT_FALSE(PatchRegistry::Find("Inventory.Refresh"));

    // An empty name and a null function are both ignored without an error.
    PatchRegistry::Register("", [](const std::vector<std::any>&) { return std::any{}; });
    PatchRegistry::Register("Inventory.Refresh", nullptr);
    EXPECT_FALSE(PatchRegistry::IsPatched(""));
    EXPECT_FALSE(PatchRegistry::IsPatched("Inventory.Refresh"));

    PatchRegistry::Register("Inventory.Refresh", [](const std::vector<std::any>& args) {
        // The cast matters: any_cast<int> below throws unless the stored type is exactly int, and
        // size() is not.
        return std::any(static_cast<int>(args.size()));
    });
    EXPECT_TRUE(PatchRegistry::IsPatched("Inventory.Refresh"));
    EXPECT_FALSE(PatchRegistry::IsPatched("Inventory.Sort"));
    auto patch = PatchRegistry::Find("Inventory.Refresh");
    ASSERT_TRUE(patch);
    EXPECT_EQ(std::any_cast<int>(patch({1, 2.0})), 2);

    PatchRegistry::Clear();
    EXPECT_FALSE(PatchRegistry::IsPatched("Inventory.Refresh"));
}
