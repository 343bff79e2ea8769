// The packer refuses a shop template whose root lacks the component the page or list that
// creates it looks for.
#include <gtest/gtest.h>

#include <string>

#include "support/LoneTemplatePack.h"

namespace {

// Each template is packed alone twice, once without and once with its component, so a refusal can
// be put down to that component.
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
        // A root with nothing but a RectTransform must be refused, and the message has to name
        // both the missing component and the blueprint's path, so that whoever packs it can find
        // the file.
        const std::string refused = testsupport::PackLoneTemplate(c.name, R"({"type": "RectTransform"})");
        EXPECT_NE(refused.find(std::string("no ") + c.component + " component"), std::string::npos) << refused;
        EXPECT_NE(refused.find(std::string("Blueprints/") + c.name + ".blueprint"), std::string::npos) << refused;
        // The same name with the component at the root packs: an empty string means no complaint.
        EXPECT_EQ(testsupport::PackLoneTemplate(c.name, std::string(R"({"type": ")") + c.component + R"("})"), "");
    }
}

}  // namespace
