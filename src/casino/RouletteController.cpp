/*
 * Takes the server's replies into the page's state and runs the round's clock frame by frame. Each
 * reply is parsed into locals first and replaces the state only when it reads well, so a bad one
 * leaves the old data standing. isBetting divides the round: SetRouletteInfo redraws the table
 * only while it is true, and RouletteFinish clears it and starts the switch to the result.
 * countDownTime decides what may be shown, since the newest number, the previous ranking and the
 * newest history record stay hidden until the clock is inside kWindow.
 */
#include "casino/RouletteController.h"

#include <algorithm>
#include <cmath>

#include "casino/RouletteParts.h"
#include "casino/RouletteReader.h"
#include "core/AudioMannager.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(RouletteController);

namespace {
using P = RouletteParts;
// The newest round belongs to the history and the previous ranking only inside this window.
constexpr float kWindow = 42;

// Returns void, which lets the reply handlers warn and leave in one return statement.
void Warn(const std::string& reply, const std::string& error) {
    engine::Log::Warning("RouletteController: " + reply + " ignored: " + error);
}
}  // namespace

// The order matters: the buttons and the board reset use the objects that InitRootNode finds, and
// Instance is set before the first request so that its reply can reach this page.
void RouletteController::Awake() {
    Instance = this;
    InitRootNode();
    InitButtonEvents();
    InitGameMainUI();
    Send({"7034", ""});
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_updateMapValue, this);
    subscribed_ = true;
    GlobalDataManater::Instance().IsOpenLittleGame = true;
}

void RouletteController::OnDestroy() {
    if (subscribed_) MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_updateMapValue, this);
    subscribed_ = false;
    // A newer page may already have taken Instance over; it must not be cleared by the old one's
    // end.
    if (Instance.Get() == this) Instance = nullptr;
}

// The request must hold at least its number, as request[0] goes into the warning.
void RouletteController::Send(std::vector<std::string> request) {
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Warning("RouletteController: no server connection; " + request[0] + " not sent");
        return;
    }
    socket->SendMsg(std::move(request));
}

void RouletteController::PlaySound(const std::string& name) {
    auto clip = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::AudioClip>(GameConfigs::GetAudioPath(name));
    if (!clip) {
        engine::Log::Warning("RouletteController: the sound " + name + " did not load");
        return;
    }
    if (AudioMannager* audio = AudioMannager::Instance()) audio->_PlaySound(std::move(clip), false);
}

void RouletteController::SetRouletteInfo(const std::string& data) {
    RouletteInfo info;
    std::string error;
    if (!RouletteReader::ReadRouletteInfo(data, info, error)) return Warn("a030", error);
    rouletteInfo = std::move(info);
    countDownTime = static_cast<float>(rouletteInfo.Time);
    // During a result sequence only the state and the clock change; the views catch up after.
    if (!isBetting) return;
    if (tips) tips->SetActive(false);
    if (countDown) countDown->SetActive(true);
    P::Show(turnTableBG.Get(), "TurnTableFG/Conter/Centrum", true);
    if (numText) numText->SetActive(false);
    StartRoutine(ChangeBetsFrame(true));
    turnTableSpeed = 0.1f;
    ChangeViewData();
}

void RouletteController::RouletteFinish(const std::string& data, const std::string& rankData) {
    std::vector<::Bets> winners;
    std::string error;
    if (!RouletteReader::ReadBetsList(data, winners, error)) return Warn("a033", error);
    finishBetsInfo = std::move(winners);
    isBetting = false;
    // A ranking that does not parse only gives a warning here; the result sequence below starts
    // all the same.
    RouletteRankInfo(rankData, RankInfoType::Previous);
    StartRoutine(ChangeBetsFrame(false));
}

void RouletteController::RouletteRankInfo(const std::string& data, RankInfoType kind) {
    const char* reply = kind == RankInfoType::Previous ? "a034" : kind == RankInfoType::World ? "a070" : "a071";
    std::string error;
    if (kind == RankInfoType::Previous) {
        std::vector<RankInfo> list;
        if (!RouletteReader::ReadRankInfoList(data, list, error)) return Warn(reply, error);
        rankInfoList = std::move(list);
        worldDailyRankInfoList.clear();
        // The list is kept but not drawn while the result is still to be revealed: at 50 seconds
        // this returns, at 30 it goes on to InitRankInfo.
        if (countDownTime > kWindow || countDownTime <= 0) return;
    } else if (kind == RankInfoType::World || kind == RankInfoType::Daily) {
        WorldDailyRank rank;
        if (!RouletteReader::ReadWorldDailyRank(data, rank, error)) return Warn(reply, error);
        rankInfoList.clear();
        worldDailyRankInfoList = std::move(rank.WorldDailyRankInfoList);
    } else {
        return;
    }
    InitRankInfo(kind);
}

void RouletteController::RouletteRecord(const std::string& allData, const std::string& myData) {
    std::vector<RecordInfo> records;
    std::vector<RecordBets> bets;
    std::string error;
    // Both lists must parse before either replaces the old one, so records and own bets stay from
    // the same reply.
    if (!RouletteReader::ReadRecordInfoList(allData, records, error) ||
        !RouletteReader::ReadRecordBetsList(myData, bets, error))
        return Warn("a035", error);
    recordInfoList = std::move(records);
    recordBetsList = std::move(bets);
    std::stable_sort(recordInfoList.begin(), recordInfoList.end(),
                     [](const RecordInfo& a, const RecordInfo& b) { return a.Period > b.Period; });
    // After the sort the first record is the newest round; outside the window it would give the
    // result away before the table shows it.
    if ((countDownTime > kWindow || countDownTime <= 0) && !recordInfoList.empty())
        recordInfoList.erase(recordInfoList.begin());
    pageIndex = 1;
    InitRecordInfo();
}

void RouletteController::Update() {
    const float dt = engine::Time::DeltaTime();
    // The clock runs only while positive, so the step that crosses zero is the last one and the
    // tutorial round ends once per countdown.
    if (countDownTime > 0) RoundClock(dt);
    ChipUpkeep();
    if (engine::SceneObject* face = P::Find(turnTableBG.Get(), "TurnTableFG"))
        face->transform().Rotate({0, 0, turnTableSpeed});
}

void RouletteController::ShowNewestNumber() {
    engine::Transform* content = resultView ? resultView->transform().Find("Viewport/Content") : nullptr;
    if (!content || content->ChildCount() == 0) return;
    engine::SceneObject& newest = content->GetChild(content->ChildCount() - 1)->gameObject();
    // RoundClock calls this every frame below 42 seconds. The active entry stops the repeats, so
    // the two requests go out once for each list that ChangeViewData builds with its last entry
    // hidden.
    if (newest.ActiveSelf()) return;
    newest.SetActive(true);
    Send({"7033", "2"});
    Send({"7034", ""});
}

void RouletteController::RoundClock(float dt) {
    countDownTime -= dt;
    if (IsInTutorial) {
        if (countDownTime <= 0) TutorialRoundEnd();
    } else if (countDownTime < kWindow) {
        ShowNewestNumber();
    }
    const int w = static_cast<int>(std::trunc(countDownTime));
    engine::Animator* animator = countDown ? countDown->GetComponent<engine::Animator>() : nullptr;
    if (w >= 10) {
        P::SetText(countDown.Get(), "Count", std::to_string(w));
        // Rearms the ticks for the coming last seconds. At 5.98 the first one plays and clock
        // drops to 5, at 4.99 the next; counts 6 to 4 use the first sound, 3 to 1 the second.
        clock = 6;
        if (animator) animator->SetEnabled(false);
    } else {
        // A long frame can take the time below -1, so the shown value is held at 0.
        P::SetText(countDown.Get(), "Count", "0" + std::to_string(std::max(w, 0)));
    }
    if (countDownTime < 6) {
        // One tick a second from 6 down to 1; the step that runs the clock out plays none.
        if (countDownTime > 0 && countDownTime < static_cast<float>(clock)) {
            PlaySound(clock >= 4 ? "clock_dida_sound" : "clock_sound2");
            --clock;
        }
        if (animator) animator->SetEnabled(true);
    }
}
