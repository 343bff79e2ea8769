/*
 * Checks the colours and labels that stand in for sprites, which are derived from the sprite's
 * name alone, along with the contrast arithmetic used to judge them. A name is first reduced to a
 * stem without variant suffixes, so variants of one sprite share a colour while different stems
 * get different ones. The panel colours are then held to a luminance band that keeps dark text
 * readable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/ColorContrast.h"
#include "engine/render/PlaceholderArt.h"

using namespace engine;

namespace {
// No two names here may share a stem, as a later test expects one colour for each: adding
// "zjm_gold_2" beside "zjm_gold" would break it.
const std::vector<std::string> kNames = {
    "zjm_btn_bg", "zjm_value_bg", "zjm_star", "zjm_red_dot", "zjm_hint", "zjm_progress_bg",
    "zjm_vault", "zjm_top_bg", "zjm_task_hint", "zjm_task", "zjm_store", "zjm_statistics",
    "zjm_setting", "zjm_market", "zjm_lock", "zjm_guest", "zjm_gold", "zjm_girl_free",
    "zjm_girl_busy", "zjm_diamond", "zjm_cash", "zjm_card", "zjm_add", "icon_zjm_lpd",
    "icon_zjm_dcqh", "icon_ty_sjjm_xhqb", "a", "X_Y_Z", "bg_02", "ui_icon_close"};

// True when the channel is a whole number of 255ths: 0.4 gives 102 and passes, 0.5 gives 127.5 and
// fails.
bool OnByteGrid(float c) { return std::fabs(c * 255 - std::round(c * 255)) < 1e-3f; }
}  // namespace

TEST(ColorContrastTest, RatiosMatchTheKnownFigures) {
    struct Case { Color a, b; float ratio; };
    // The ratio is (lighter + 0.05) / (darker + 0.05) in luminance: 1.05 / 0.05 = 21 for white and
    // black.
    const Case cases[] = {
        {Color::Black(), Color::White(), 21.0f},
        {Color::White(), Color::White(), 1.0f},
        {Color(0.4627f, 0.4627f, 0.4627f), Color::White(), 4.54f},  // #767676, the familiar grey
        {Color(1, 0, 0), Color::White(), 4.0f},
        {Color(0, 0, 1), Color::Black(), 2.44f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ColorContrast::Ratio(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(ColorContrast::Ratio(c.b, c.a), c.ratio, 0.01f) << "order must not matter";
    }
    // Half of black over white leaves 0 * 0.5 + 1 * 0.5 = 0.5, and the result is opaque.
    Color half = ColorContrast::Over(Color(0, 0, 0, 0.5f), Color::White());
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_EQ(half.a, 1);
    // Tinting multiplies channel by channel: red is 0.5 * 0.8 = 0.4.
    Color tinted = ColorContrast::Tint(Color(0.5f, 1, 0.2f, 1), Color(0.8f, 0.5f, 1, 1));
    EXPECT_NEAR(tinted.r, 0.4f, 1e-6f);
    EXPECT_NEAR(tinted.g, 0.5f, 1e-6f);
    EXPECT_NEAR(tinted.b, 0.2f, 1e-6f);
}

TEST(PlaceholderArtTest, StemDropsVariantSuffixes) {
    // Suffixes come off repeatedly, as "_1_on" shows, and case is lowered. A name that is nothing
    // but a suffix, such as "on" or "01", stays whole.
    const std::tuple<std::string, std::string> cases[] = {
        {"zjm_btn_bg", "zjm_btn_bg"},     {"Zjm_Btn_BG_02", "zjm_btn_bg"},
        {"zjm_btn_bg_pressed", "zjm_btn_bg"}, {"zjm_btn_bg_1_on", "zjm_btn_bg"},
        {"star3", "star"},                {"EFF_xingguang01", "eff_xingguang"},
        {"on", "on"},                     {"01", "01"},
        {"", ""},                         {"icon_zjm_lpd", "icon_zjm_lpd"},
    };
    for (const auto& [name, stem] : cases) EXPECT_EQ(PlaceholderArt::Stem(name), stem) << name;
}

TEST(PlaceholderArtTest, VariantsShareAColourAndKindsDiffer) {
    EXPECT_EQ(PlaceholderArt::PanelColor("zjm_btn_bg"), PlaceholderArt::PanelColor("ZJM_btn_bg_02"));
    EXPECT_EQ(PlaceholderArt::PanelColor("zjm_btn_bg"), PlaceholderArt::PanelColor("zjm_btn_bg_pressed"));
    // A set drops repeats, so two names with the same colour would make it smaller than the list.
    std::set<std::tuple<float, float, float>> distinct;
    for (const std::string& n : kNames) {
        Color c = PlaceholderArt::PanelColor(n);
        distinct.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(distinct.size(), kNames.size());
    EXPECT_NE(PlaceholderArt::PanelColor("zjm_girl_free"), PlaceholderArt::PanelColor("zjm_girl_busy"));
}

TEST(PlaceholderArtTest, PanelsAreMidToneOpaqueAndReadWithDarkText) {
    const Color darkText(0.1f, 0.1f, 0.1f);
    for (const std::string& n : kNames) {
        SCOPED_TRACE(n);
        Color c = PlaceholderArt::PanelColor(n);
        float lum = ColorContrast::RelativeLuminance(c);
        EXPECT_GE(lum, 0.30f);
        EXPECT_LE(lum, 0.45f);
        EXPECT_EQ(c.a, 1);
        // The dark text has a luminance near 0.01, so even the darkest allowed panel gives about
        // 0.35 / 0.06 = 5.8.
        EXPECT_GE(ColorContrast::Ratio(c, darkText), 4.5f);
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        EXPECT_GT(hi - lo, 0.15f) << "not a grey";
        EXPECT_LT(hi - lo, 0.85f) << "not a fully saturated colour";
        for (float ch : {c.r, c.g, c.b}) EXPECT_TRUE(OnByteGrid(ch)) << ch;
        Color o = PlaceholderArt::OutlineColor(n);
        EXPECT_LT(ColorContrast::RelativeLuminance(o), lum * 0.5f);
        for (float ch : {o.r, o.g, o.b}) EXPECT_TRUE(OnByteGrid(ch)) << ch;
    }
}

TEST(PlaceholderArtTest, IconSpritesGetAShortLabel) {
    // The label is the stem's last word, cut to four letters in capitals: "ICON_shop_diamond_2"
    // loses "_2" and gives "DIAM". "icon" counts only as a whole word with an underscore after it,
    // so "iconic_frame" and "bg_icon" get no label.
    const std::tuple<std::string, bool, std::string> cases[] = {
        {"icon_zjm_lpd", true, "LPD"},       {"icon_ty_sjjm_xhqb", true, "XHQB"},
        {"ICON_shop_diamond_2", true, "DIAM"}, {"ui_icon_close", true, "CLOS"},
        {"zjm_btn_bg", false, ""},           {"iconic_frame", false, ""},
        {"bg_icon", false, ""},              {"icon_", true, "ICON"},
    };
    for (const auto& [name, icon, label] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PlaceholderArt::IsIconSprite(name), icon);
        EXPECT_EQ(PlaceholderArt::Label(name), label);
    }
}
