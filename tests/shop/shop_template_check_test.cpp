// The packer refuses a shop template whose root lacks the component the page or list that
// creates it looks for.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace {

std::string PackShopTemplate(const std::string& name, const std::string& rootComponents) {
    testsupport::TempDir content, out;
    content.Write("Blueprints/" + name + ".blueprint",
                  R"({"kind": "template", "root": {"name": ")" + name + R"(", "components": [)" + rootComponents + "]}}");
    return engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"}).error;
}

TEST(ShopTemplateCheck, EachShopTemplateNeedsItsComponentAtTheRoot) {
    struct Case {
        const char* name;
        const char* component;
    } cases[] = {
        {"Shop", "Shop"},
        {"title", "TitleItem"},
        {"Aditem", "Aditem"},
        {"diamondBuyingItem", "DiamondBuyingItem"},
        {"BuyBoxItem", "BuyBoxItem"},
        {"VipPurchaseInterface", "VipPurchaseInterface"},
        {"ExchangeAndWithdrawalInterface", "ExchangeAndWithdrawalInterface"},
        {"exchangeItem", "ExchangeItem"},
        {"withdrawalItem", "WithdrawalItem"},
        {"withdrawalRulesHint", "WithdrawalRulesHint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refused = PackShopTemplate(c.name, R"({"type": "RectTransform"})");
        EXPECT_NE(refused.find(std::string("no ") + c.component + " component"), std::string::npos) << refused;
        EXPECT_NE(refused.find(std::string("Blueprints/") + c.name + ".blueprint"), std::string::npos) << refused;
        EXPECT_EQ(PackShopTemplate(c.name, std::string(R"({"type": ")") + c.component + R"("})"), "");
    }
}

}  // namespace
