#pragma once
// The activity's main, reward, rank and help pages over their shipped templates on a map's HUD,
// with tables the test writes: one activity on map 101, open now, whose task track, gifts and
// rank brackets are the tables' groups 7, 8 and 9. The main screen's own stage machine is held
// still, so that the stage and the activity the test sets stay as they are.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "casino/UILimitGamble.h"
#include "casino/UILimitGambleRank.h"
#include "casino/UILimitGambleTaskGrid.h"
#include "core/GlobalDataManater.h"
#include "engine/core/SceneObject.h"
#include "hud/UiMainInterface.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace activitytest {

using Stage = ServiceUpManage::ActivityStage;

// One task point: target income and what it pays.
struct TaskRow {
    std::string progress, zuan = "0", box = "0", boxPicture = "", general = "0", card = "";
};

inline const char* const kActivityTemplates[] = {
    "Blueprints/UILimitGamble.blueprint",         "Blueprints/UILimitGambleTaskGrid.blueprint",
    "Blueprints/UILimitGambleTaskInfo.blueprint", "Blueprints/UILimitGambleShopGrid.blueprint",
    "Blueprints/UILimitGambleRank.blueprint",     "Blueprints/UILimitGambleRankGrid.blueprint",
    "Blueprints/UILimitGambleHelp.blueprint",     "Blueprints/UIGetItem.blueprint",
    "Blueprints/UIGetItemGrid.blueprint",         "Builtin/TaskIconShake.controller"};

class ActivityPagesTest : public hudtest::HudPagesTest {
protected:
    // Points: nothing at 0, 50 diamonds at 1000, a box at 5000, a manager at 8000, two cards of
    // card 3 at 12000.
    std::vector<TaskRow> points = {{"0"},
                                   {"1000", "50"},
                                   {"5000", "0", "1", "hddc_icon_02_baoxiang01"},
                                   {"8000", "0", "0", "", "2"},
                                   {"12000", "0", "0", "", "0", "3#2"}};

    void StartPages(const std::vector<std::string>& leaveOut = {}) {
        assettest::Files files;
        for (const char* t : kActivityTemplates)
            if (std::find(leaveOut.begin(), leaveOut.end(), t) == leaveOut.end()) files[t] = testsupport::ShippedContent(t);
        Start(files);
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SetEnabled(false);
        InstallTables();
        hud->curActivity = 1;
        hud->EntranceShowStage = Stage::OPEN;
        CloseIn(std::chrono::hours(30));
        auto& player = GlobalDataManater::Instance();
        player.ActivityTotalIncome = 0;
        player.ActivityFinishedChests.clear();
        player.ActivityMyRankData = GlobalDataManater::Json::object();
        player.ActivityRankData.clear();
        player.ShopBuyList.reset();
        socket->ClearSentRequests();
        world.Log().Clear();
    }

    void InstallTables() {
        worldtest::Tables t;
        t.Row("ActivityCasino", "1", {{"id", "1"}, {"open_scene", "101"}})
            .Row("ActivityCasinoScene", "101", {{"id", "101"}, {"act_proc", "7"}, {"act_shop", "8"}, {"act_rank", "9"}});
        // A row of another group first: the page takes only its own.
        t.Row("ActivityCasinoTask", "90", TaskCells("90", "3", {"500", "10"}));
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string id = std::to_string(i + 1);
            t.Row("ActivityCasinoTask", id, TaskCells(id, "7", points[i]));
        }
        t.Row("GeneralManager", "2", {{"id", "2"}, {"manager_icon", "icon_ty_zs"}});
        t.Row("ActivityCasinoShop", "1", {{"id", "1"}, {"group", "8"}, {"buy_id", "301"}})
            .Row("ActivityCasinoShop", "2", {{"id", "2"}, {"group", "8"}, {"buy_id", "302"}})
            .Row("ActivityCasinoShop", "3", {{"id", "3"}, {"group", "4"}, {"buy_id", "309"}})
            .Row("ActivityCasinoShop", "4", {{"id", "4"}, {"group", "8"}, {"buy_id", "303"}});
        for (const char* id : {"301", "302", "303", "309"})
            t.Row("RechargeGoogle", id, {{"id", id}, {"type", "2"}, {"picture", "hddc_icon_02_baoxiang02"},
                                         {"des_English_1", std::string("Gift ") + id}, {"des_English_2", "line 2"},
                                         {"des_English_3", "line 3"}});
        t.Row("ActivityCasinoRank", "1", {{"group", "9"}, {"rank_start", "1"}, {"rank_end", "1"}, {"show_zuan", "500"}})
            .Row("ActivityCasinoRank", "2", {{"group", "5"}, {"rank_start", "1"}, {"rank_end", "99"}, {"show_zuan", "1"}})
            .Row("ActivityCasinoRank", "3", {{"group", "9"}, {"rank_start", "2"}, {"rank_end", "3"}, {"show_zuan", "300"}})
            .Row("ActivityCasinoRank", "4", {{"group", "09"}, {"rank_start", "4"}, {"rank_end", "10"}, {"show_zuan", "100"}});
        t.Row("Head", "0", {{"id", "0"}, {"icon", "qw2_cj_icon_001_keren01"}, {"rank_icon", "icon_head_02"}})
            .Row("Head", "5", {{"id", "5"}, {"icon", "icon_head_02"}, {"rank_icon", "hddc_icon_01_huangguan02"}})
            .Row("Head", "6", {{"id", "6"}, {"icon", "icon_head_02"}, {"rank_icon", "hddc_icon_01_huangguan03"}});
        t.Row("UILanguage", "1", {{"name", "NoRankLabel"}, {"English", "Not ranked"}})
            .Row("UILanguage", "2", {{"name", "RankLabel"}, {"English", "No. {0}"}})
            .Install();
    }

    static worldtest::Cells TaskCells(const std::string& id, const std::string& group, const TaskRow& p) {
        return {{"id", id},
                {"group", group},
                {"progress", p.progress},
                {"zuan", p.zuan},
                {"box", p.box},
                {"box_picture", p.boxPicture},
                {"general", p.general},
                {"card", p.card},
                {"name_Chinese", "点" + id},
                {"des_Chinese", "说明" + id},
                {"name_English", "Point " + id},
                {"des_English", "About point " + id}};
    }

    // The current activity closes after `left` on the server clock.
    void CloseIn(std::chrono::milliseconds left) {
        const auto now = GlobalDataManater::Instance().GetCurrServerTime();
        hud->activityTimeList = std::vector<std::vector<GlobalDataManater::DateTime>>{
            {now - std::chrono::hours(1), now - std::chrono::hours(2), now + left, now + left + std::chrono::hours(1)}};
    }

    // The main page as the entrance button opens it, past its first frame.
    UILimitGamble* OpenMain() {
        hud->LimitGambleOpen();
        world.Step();
        return hud->limitgamble.Get();
    }
    UILimitGambleRank* OpenRank() {
        hud->LimitGambleRankOpen();
        world.Step();
        return hud->limitgamblerank.Get();
    }

    UILimitGambleTaskGrid& Point(int k) { return *hud->limitgamble->taskObjList.at(static_cast<size_t>(k - 1)).Get(); }

    // A server line, fields joined as the connection receives them.
    void Line(const std::vector<std::string>& fields) {
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\r" : "") + fields[i];
        socket->HandleMsg(line);
        world.Step();
    }

    template <class T>
    static bool Shown(const engine::Ref<T>& c) {
        return c.Get() && c.Get()->gameObject().ActiveInHierarchy();
    }
    static std::string SpriteOf(const engine::Ref<engine::Image>& img) {
        return img.Get() && img.Get()->sprite ? img.Get()->sprite->name : std::string();
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t.Get() ? t.Get()->text : std::string("?"); }
    // The page area's children by name, in order.
    std::vector<std::string> PageNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < Pages(); ++i) out.push_back(PageAt(i)->gameObject().Name());
        return out;
    }
};

}  // namespace activitytest
