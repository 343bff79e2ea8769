// The packer refuses a warehouse template whose root lacks the component the game looks for.
#include <gtest/gtest.h>

#include "support/LoneTemplatePack.h"

namespace {

TEST(WarehouseTemplateCheck, EachTemplateNeedsItsComponentAtTheRoot) {
    testsupport::ExpectRootComponentChecks({
        {"WarehouseInterface", R"({"type": "Image"})", "no WarehouseInterface component"},
        {"WarehouseInterface", R"({"type": "WarehouseInterface"})", nullptr},
        {"warehouseGoodsItem", R"({"type": "Button"})", "no WarehouseGoodsItem component"},
        {"warehouseGoodsItem", R"({"type": "WarehouseGoodsItem"})", nullptr},
        {"warehouseSalesInterface", "", "no WarehouseSalesInterface component"},
        {"warehouseSalesInterface", R"({"type": "WarehouseSalesInterface"})", nullptr},
    });
}

}  // namespace
