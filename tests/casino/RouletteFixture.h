/*
 * Starts the HUD with the roulette template and a table of multiples before a test body runs, then
 * lets the test play rounds on the opened page. Server data goes in through Line, with Gold and
 * RoundState building what it carries. Results are read back from the page's bet nodes, the sound
 * sources and the requests recorded on the socket. Open has to come before Field, which needs the
 * page it returns.
 */
#pragma once
// The shipped roulette page opened from the main screen's button over the HUD, with replies fed
// to the connection's dispatcher as the server's lines, and the sounds the page plays observed
// on the sound player's sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino/RouletteController.h"
#include "casino/RouletteParts.h"
#include "core/AudioMannager.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/audio/AudioSource.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"

namespace roulettetest {

using P = RouletteParts;

class RouletteTest : public hudtest::HudPagesTest {
public:
    void SetUp() override {
        Start({{"Blueprints/roulette.blueprint", testsupport::ShippedContent("Blueprints/roulette.blueprint")}});
        worldtest::Tables t;
        // Ids 1 to 4 get multiple 2, ids 5 to 8 get 4, and ids 9 to 33 get 24.
        for (int id = 1; id <= 33; ++id)
            t.Row("Roulette", std::to_string(id), {{"multiple", id <= 4 ? "2" : id <= 8 ? "4" : "24"}});
        t.Row("UILanguage", "1", {{"name", "rouletteRecordTitle"}, {"English", "Round | history"}}).Install();
        world.Step();
    }

    // Gold as the server's value update sets it.
    void Gold(int gold) { Line({"a010", "0", "1", "gold", std::to_string(gold)}); }
    // Puts a carriage return between fields and none at the end. No frame is stepped here, so a
    // test that depends on one must step the world itself.
    void Line(const std::vector<std::string>& fields) {
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\r" : "") + fields[i];
        socket->HandleMsg(line);
    }

    // The flags are set before the button action runs. An empty playerId leaves the current one in
    // place, and the result is null if no page came up.
    RouletteController* Open(bool tutorial = false, const std::string& playerId = "") {
        if (!playerId.empty()) GlobalDataManater::Instance().m_playerId = playerId;
        UiDataManager::GetInstance().playerSaveData.isRouletteOpen = true;
        GlobalDataManater::Instance().TutorialIndex = tutorial ? 9 : 10;
        hud->isKeyDown = true;
        hud->SelectMapAction("SelectMapButton1");
        world.Step(2);
        return RouletteController::Instance.Get();
    }

    // RoundState(20) gives {"n":"12","c":"7","t":"20","N":[3,12],"G":{}}. The bets text is spliced
    // in unquoted, so it must itself be valid JSON.
    static std::string RoundState(int time, std::vector<int> numbers = {3, 12}, const std::string& bets = "{}", int win = 12,
                                  int players = 7) {
        std::string nums;
        for (size_t i = 0; i < numbers.size(); ++i) nums += (i ? "," : "") + std::to_string(numbers[i]);
        return R"({"n":")" + std::to_string(win) + R"(","c":")" + std::to_string(players) + R"(","t":")" + std::to_string(time) +
               R"(","N":[)" + nums + R"(],"G":)" + bets + "}";
    }

    // The named sound started on some source and still plays.
    bool Playing(const std::string& name) const {
        AudioMannager* audio = AudioMannager::_instacne.Get();
        if (!audio) return false;
        for (const auto& s : audio->audioSourceList)
            if (s && s->isPlaying() && s->clip() && s->clip()->Name() == name) return true;
        return false;
    }

    // A board other than 1 or 2 selects the third frame, and an id outside the nodes throws.
    static engine::SceneObject* Field(RouletteController& p, int board, int id) {
        const auto& nodes = board == 1 ? p.betsFrame1SceneNodes : board == 2 ? p.betsFrame2SceneNodes : p.betsFrame3SceneNodes;
        return nodes.at(id).Get();
    }
    size_t SentCount(const std::string& id) const { return Sent(id).size(); }
};

}  // namespace roulettetest
