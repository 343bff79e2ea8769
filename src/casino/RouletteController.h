#pragma once
// The live roulette table's page. The server runs the rounds; the page shows the table, sends
// the player's bets and requests, and runs the round's local clock. The reply dispatcher reaches
// the page last created through Instance; with none open the replies change nothing.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "casino/ChoseChipType.h"
#include "casino/RankInfoType.h"
#include "casino/RouletteRecords.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

class RouletteController : public engine::Component, public IMsgReceiver {
public:
    static inline engine::Ref<RouletteController> Instance;

    // Table state.
    RouletteInfo rouletteInfo;
    float countDownTime = 0;
    bool isBetting = true;
    std::vector<::Bets> finishBetsInfo;
    std::vector<RankInfo> rankInfoList;
    std::vector<WorldDailyRankInfo> worldDailyRankInfoList;
    std::vector<RecordInfo> recordInfoList;  // newest first
    std::vector<RecordBets> recordBetsList;
    int pageIndex = 1;
    RankInfoType rankInfoType = RankInfoType::Daily;
    // The countdown's tick counter.
    int clock = 5;

    // Betting side.
    ChoseChipType chipType = ChoseChipType::One;
    ChoseChipType chipTypeSpare = ChoseChipType::None;
    int64_t choseChipAmount = 0;
    engine::Ref<engine::SceneObject> betsGo;
    int betsIndex = -1;
    bool isReBets = false;
    // Set by the router when the table opens for the tutorial round.
    bool IsInTutorial = false;
    int tutorialBetCount = 0;

    // Result side.
    float turnTableSpeed = 0.1f;

    // Page parts, found by path when the page is created.
    engine::Ref<engine::SceneObject> resultView, players, countDown, betsFrame1, betsFrame2, turnTableBG, turnBall,
        numText, chipView, betsText, myAccountText, buttonView, rankUI, buttonBG, topThree, myRank, rankInfo,
        rankContent, recordUI, recordBetsFrame, periodText, winNum, pageText, accountText, profitText, recordTitle,
        tips, settlementUI;
    // Field objects by field id (entry 0 unused) on the betting, result and history boards.
    std::vector<engine::Ref<engine::SceneObject>> betsFrame1SceneNodes, betsFrame2SceneNodes, betsFrame3SceneNodes;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msg, const std::vector<std::any>& args) override;

    // Replies; each payload is the JSON text of its field.
    void SetRouletteInfo(const std::string& data);
    void RoulettePlayerBets(const std::string& data);
    void FLyChip(int chipType, int64_t amount);
    void RouletteFinish(const std::string& data, const std::string& rankInfo);
    void RouletteRankInfo(const std::string& data, RankInfoType kind);
    void RouletteRecord(const std::string& allData, const std::string& myData);

    // Board, chips and bets.
    void InitGameMainUI();
    void CleanBetsFrame(engine::SceneObject* betsFrame);
    void ChangeViewData();
    void InitChip();
    void CreatChip(const std::vector<std::any>& args);
    void ChoseChip(ChoseChipType type);
    void Bets(engine::SceneObject* go, int key);
    void ReBets();
    void CloseRoulette();
    // The tapped field objects of the betting board, for the taps of tests and tools.
    void TapField(int fieldId);

    // Rank and history pages.
    void OpenRankInfo(RankInfoType kind);
    void CloseRankUIPage();
    void OpenPage(engine::SceneObject* page);
    void ClosePage(engine::SceneObject* page);
    void OpenOrClosePage(engine::SceneObject* uiPage, bool active);
    int InitRankInfo(RankInfoType kind);
    int MakeWorldDailyRankInfoList();
    int MakePreviousRankInfoList();
    void InitRecordInfo();
    void LastRecordButton();
    void NextRecordButton();

    // View switch and result sequence.
    engine::Routine ChangeBetsFrame(bool toBetting);
    engine::Routine TurnAnim();
    engine::Routine SelectAnim(engine::Ref<engine::CanvasGroup> select, bool isLoop, int count);

    // Chips on a stack (1 to 4), its value and whether its first chip is grey.
    int StackChips(int stack) const;
    int64_t StackAmount(int stack) const;
    bool StackGrey(int stack) const;

private:
    void InitRootNode();
    void InitButtonEvents();
    void AddClickEvent(engine::SceneObject* obj, std::function<void()> callback);
    void RoundClock(float dt);
    void ChipUpkeep();
    void TutorialRoundEnd();
    void WriteAllBets(int fieldId, int64_t amount);
    void WriteGold();
    void ShowNewestNumber();
    void PlaySound(const std::string& name);
    void Send(std::vector<std::string> request);
    engine::SceneObject* Stack(int stack) const;
    engine::Transform* StackContent(int stack) const;
    engine::SceneObject* StackTemplate(int stack) const;
    void AddChips(int stack, int count, bool grey, float alpha);

    std::string recordTitleText_;
    bool subscribed_ = false;
};
