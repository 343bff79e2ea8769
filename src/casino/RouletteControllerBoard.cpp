// The betting side of the roulette page: its parts and buttons, the boards, the chip stacks
// made from the gold, bets, other players' flying chips, re-bets, closing and the tutorial round.
#include <algorithm>
#include <cmath>

#include "casino/RouletteController.h"
#include "casino/RouletteParts.h"
#include "casino/RouletteReader.h"
#include "casino/RouletteRules.h"
#include "core/ExtensionString.h"
#include "core/FormulaHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"

namespace {
using P = RouletteParts;
using Nodes = std::vector<engine::Ref<engine::SceneObject>>;

// A chip that the gold cannot pay shows its colour darkened to half.
engine::Color Greyed(engine::Color c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1}; }

// The fixed own bets of the tutorial's first three bets, and its result.
const char* const kTutorialBets[] = {R"([{ "i":1,"g":10}])", R"([{ "i":1,"g":10},{ "i":6,"g":10}])",
                                     R"([{ "i":1,"g":10},{ "i":6,"g":10},{ "i":21,"g":10}])"};
// The gains add up to 20 + 20 + 0 + 240 = 280, the figure TutorialRoundEnd writes into the
// ranking, so the two must change together.
constexpr const char* kTutorialResult = R"([{ "i":1,"g":20},{ "i":6,"g":20},{ "i":3,"g":0},{ "i":21,"g":240}])";

// Field ids come in with the replies, so one outside the list gives nullptr instead of a bad
// index. Entry 0 is refused as well, because ids start at 1.
engine::SceneObject* Node(const Nodes& nodes, int id) {
    return id > 0 && id < static_cast<int>(nodes.size()) ? nodes[id].Get() : nullptr;
}

// Fields 1 to 9 are found by name, the rest by their place in the grid: child 0 is field 10, child
// 11 is field 21. The list has its full length even when the board or some fields are missing;
// those entries stay empty, so ids keep their positions.
Nodes FieldNodes(engine::SceneObject* board) {
    Nodes nodes(RouletteRules::kFieldCount + 1);
    if (!board) return nodes;
    for (int id = 1; id <= 9; ++id) nodes[id] = P::Find(board, RouletteRules::FieldName(id));
    if (engine::SceneObject* grid = P::Find(board, "BetsView/Viewport/Content"))
        for (int i = 0; i < grid->transform().ChildCount() && i + 10 <= RouletteRules::kFieldCount; ++i)
            nodes[i + 10] = &grid->transform().GetChild(i)->gameObject();
    return nodes;
}

engine::Image* ImageOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }

}  // namespace

// Paths are relative to the page's root. A part that is not found leaves an empty reference, and
// the rest of the page tests for that before using the object directly.
void RouletteController::InitRootNode() {
    engine::SceneObject* root = &gameObject();
    auto find = [root](const std::string& path) { return engine::Ref<engine::SceneObject>(P::Find(root, path)); };
    resultView = find("GameMainUI/UpInterface/ResultView");
    players = find("GameMainUI/UpInterface/Players");
    countDown = find("GameMainUI/UpInterface/CountDown");
    betsFrame1 = find("GameMainUI/MiddleInterface/BetsFrame1");
    betsFrame2 = find("GameMainUI/MiddleInterface/BetsFrame2");
    turnTableBG = find("GameMainUI/MiddleInterface/TurnTableBG");
    turnBall = find("GameMainUI/MiddleInterface/TurnTableBG/TurnTableFG/Ball");
    numText = find("GameMainUI/MiddleInterface/TurnTableBG/NumText");
    chipView = find("GameMainUI/DownInterface/ChipView");
    betsText = find("GameMainUI/DownInterface/BetsText/Count");
    myAccountText = find("GameMainUI/DownInterface/MyAccountText/Count");
    buttonView = find("GameMainUI/DownInterface/ButtonView");
    rankUI = find("RankUI");
    buttonBG = find("RankUI/ButtonBG");
    topThree = find("RankUI/TopThree");
    myRank = find("RankUI/MyRank");
    rankInfo = find("RankUI/RankView/Viewport/RankInfo");
    rankContent = find("RankUI/RankView/Viewport/Content");
    recordUI = find("RecordUI");
    recordBetsFrame = find("RecordUI/BetsFrame");
    periodText = find("RecordUI/Period");
    winNum = find("RecordUI/WinNum");
    pageText = find("RecordUI/PageNum");
    accountText = find("RecordUI/AccountCount");
    profitText = find("RecordUI/ProfitCount");
    recordTitle = find("RecordUI/BG/Text (3)");
    tips = find("TipsUI");
    settlementUI = find("SettlementUI");
    // The field lists are built from the boards found above, so these lines must stay below them.
    // CleanBetsFrame, the bet replies and the tap listeners all go through these lists.
    betsFrame1SceneNodes = FieldNodes(betsFrame1.Get());
    betsFrame2SceneNodes = FieldNodes(betsFrame2.Get());
    betsFrame3SceneNodes = FieldNodes(recordBetsFrame.Get());
    if (!betsFrame1 || !chipView) engine::Log::Warning("RouletteController: the page lacks its betting board or chips");
}

// Gives the object exactly one click action: earlier listeners are removed first, and a button is
// added where there is none. An empty callback leaves the button without an action.
void RouletteController::AddClickEvent(engine::SceneObject* obj, std::function<void()> callback) {
    if (!obj) return;
    engine::Button* b = obj->GetComponent<engine::Button>();
    if (!b) b = &obj->AddComponent<engine::Button>();
    b->onClick.RemoveAllListeners();
    if (callback) b->onClick.AddListener(std::move(callback));
}

void RouletteController::InitButtonEvents() {
    engine::Ref<RouletteController> self(this);
    // The listeners hold a reference to the page and not a bare pointer, so a click that comes
    // after the page is gone finds nothing and does nothing.
    auto on = [self](auto fn) {
        return [self, fn] {
            if (RouletteController* p = self.Get()) fn(*p);
        };
    };
    engine::SceneObject* root = &gameObject();
    AddClickEvent(P::Find(root, "GameMainUI/UpInterface/CloseButton"), on([](RouletteController& p) { p.CloseRoulette(); }));
    AddClickEvent(P::Find(root, "GameMainUI/DownInterface/ButtonView/RankButton"),
                  on([](RouletteController& p) { p.OpenRankInfo(RankInfoType::Daily); }));
    AddClickEvent(P::Find(root, "GameMainUI/DownInterface/ButtonView/RecordButton"),
                  on([](RouletteController& p) { p.OpenPage(p.recordUI.Get()); }));
    AddClickEvent(P::Find(root, "GameMainUI/DownInterface/ButtonView/ReBetsButton"), on([](RouletteController& p) { p.ReBets(); }));
    // k is captured by value; each button keeps its own stack number after the loop has moved on.
    for (int k = 1; k <= 4; ++k)
        AddClickEvent(P::Find(root, "GameMainUI/DownInterface/ChipView/ChipView" + std::to_string(k)),
                      on([k](RouletteController& p) { p.ChoseChip(static_cast<ChoseChipType>(k)); }));
    AddClickEvent(P::Find(root, "RankUI/CloseButton"), on([](RouletteController& p) { p.CloseRankUIPage(); }));
    const std::pair<const char*, RankInfoType> tabs[] = {
        {"World", RankInfoType::World}, {"Daily", RankInfoType::Daily}, {"Previous", RankInfoType::Previous}};
    for (const auto& tab : tabs) {
        const RankInfoType kind = tab.second;
        AddClickEvent(P::Find(root, std::string("RankUI/ButtonBG/") + tab.first),
                      on([kind](RouletteController& p) { p.OpenRankInfo(kind); }));
    }
    AddClickEvent(P::Find(root, "RankUI/Mask"), on([](RouletteController& p) { p.ClosePage(p.rankUI.Get()); }));
    AddClickEvent(P::Find(root, "RecordUI/CloseButton"), on([](RouletteController& p) { p.ClosePage(p.recordUI.Get()); }));
    AddClickEvent(P::Find(root, "RecordUI/Mask"), on([](RouletteController& p) { p.ClosePage(p.recordUI.Get()); }));
    AddClickEvent(P::Find(root, "RecordUI/LastButton"), on([](RouletteController& p) { p.LastRecordButton(); }));
    AddClickEvent(P::Find(root, "RecordUI/NextButton"), on([](RouletteController& p) { p.NextRecordButton(); }));
    // Board fields keep their buttons and gain the bet.
    for (int id = 1; id <= RouletteRules::kFieldCount; ++id) {
        engine::SceneObject* field = Node(betsFrame1SceneNodes, id);
        if (!field) continue;
        engine::Button* b = field->GetComponent<engine::Button>();
        if (!b) b = &field->AddComponent<engine::Button>();
        // Unlike AddClickEvent, this adds to the listeners already there. InitButtonEvents must
        // therefore run once per page: a second run would make every tap bet twice.
        b->onClick.AddListener(on([id](RouletteController& p) { p.TapField(id); }));
    }
}

void RouletteController::TapField(int fieldId) { Bets(Node(betsFrame1SceneNodes, fieldId), fieldId); }

// Puts the page into its starting state for betting. The own boards must have been found by then,
// and InitChip comes last because it fills the stacks from the gold that it writes into the
// account label.
void RouletteController::InitGameMainUI() {
    if (engine::SceneObject* content = P::Find(resultView.Get(), "Viewport/Content"))
        if (auto* rt = content->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
    CleanBetsFrame(betsFrame1.Get());
    CleanBetsFrame(betsFrame2.Get());
    if (betsFrame2) betsFrame2->SetActive(false);
    isBetting = true;
    chipType = ChoseChipType::One;
    rankInfoType = RankInfoType::Daily;
    turnTableSpeed = 0.1f;
    if (turnBall) turnBall->transform().SetLocalEulerAngles({0, 0, 0});
    InitChip();
}

// Relabels the number grid from 1 and hides the marks and amounts of every field. The grid label
// is not the field id: field 10 shows 1, field 21 shows 12. The amounts are only hidden and their
// texts stay, which FLyChip relies on being able to read.
void RouletteController::CleanBetsFrame(engine::SceneObject* board) {
    if (!board) return;
    if (engine::SceneObject* grid = P::Find(board, "BetsView/Viewport/Content"))
        for (int i = 0; i < grid->transform().ChildCount(); ++i)
            P::SetText(&grid->transform().GetChild(i)->gameObject(), "Text", std::to_string(i + 1));
    // The node list is chosen by comparing the board with the first two; any other board is
    // treated as the history board.
    const Nodes& nodes = board == betsFrame1.Get()   ? betsFrame1SceneNodes
                         : board == betsFrame2.Get() ? betsFrame2SceneNodes
                                                     : betsFrame3SceneNodes;
    for (int id = 1; id <= RouletteRules::kFieldCount; ++id) {
        engine::SceneObject* f = Node(nodes, id);
        for (const char* part : {"AllBets", "AllBets/Text", "MyBets", "MyBets/Text", "Select", "AddAmount"}) P::Show(f, part, false);
    }
}

// The account label is more than a display: InitChip and CreatChip read the gold back from it, so
// it has to be written before stacks are made. The tutorial lowers the label alone and leaves the
// real gold as it is.
void RouletteController::WriteGold() {
    P::SetText(myAccountText.Get(), "", std::to_string(GlobalDataManater::Instance().GoldNum()));
}

void RouletteController::ChangeViewData() {
    P::SetText(players.Get(), "Count", std::to_string(rouletteInfo.Players));
    P::SetText(countDown.Get(), "Count", NumberFormat::General(countDownTime));
    WriteGold();
    if (buttonView) buttonView->SetActive(!IsInTutorial);
    engine::SceneObject* content = P::Find(resultView.Get(), "Viewport/Content");
    engine::SceneObject* entry = P::Find(resultView.Get(), "Viewport/Result");
    if (content) {
        // The entries must go at once. The loop waits for the child count to fall, and a removal
        // put off to the end of the frame would keep it running forever.
        while (content->transform().ChildCount() > 0)
            engine::SceneObject::DestroyImmediate(&content->transform().GetChild(0)->gameObject());
        if (entry) {
            const auto& nums = rouletteInfo.LastNumList;
            for (size_t i = 0; i < nums.size(); ++i) {
                engine::SceneObject& e = engine::SceneObject::Instantiate(*entry, &content->transform());
                const int n = nums[i];
                // Zero is green, odd numbers are black and the other even ones red: 0 green, 17
                // black, 32 red. Exactly one of the three shows for a number from 0 up.
                P::Show(&e, "Green", n == 0);
                P::Show(&e, "Black", n % 2 == 1);
                P::Show(&e, "Red", n != 0 && n % 2 == 0);
                P::SetText(&e, "Number", std::to_string(n));
                P::Show(&e, "New", i + 1 == nums.size());
                e.SetActive(true);
            }
            // The newest number is the round just ended; the clock shows it below 42 seconds.
            if (content->transform().ChildCount() > 0)
                content->transform().GetChild(content->transform().ChildCount() - 1)->gameObject().SetActive(false);
        }
    }
    // Fields with a total of 0 are passed over, so their amount stays hidden instead of showing a
    // zero.
    for (const auto& [id, bet] : rouletteInfo.BetsInfo)
        if (bet.Amount != 0) WriteAllBets(id, bet.Amount);
}

void RouletteController::WriteAllBets(int fieldId, int64_t amount) {
    engine::SceneObject* f1 = Node(betsFrame1SceneNodes, fieldId);
    P::Show(f1, "AllBets", true);
    P::SetText(f1, "AllBets/Count", FormulaHelper::ToUnitString(amount));
    // The betting board keeps the exact total in this text, while Count has the shortened form for
    // the player. FLyChip compares new totals with the exact one, which a shortened text would not
    // allow.
    P::SetText(f1, "AllBets/Text", std::to_string(amount));
    engine::SceneObject* f2 = Node(betsFrame2SceneNodes, fieldId);
    P::Show(f2, "AllBets", true);
    P::SetText(f2, "AllBets/Count", FormulaHelper::ToUnitString(amount));
}

// ---- Chip stacks ----

engine::SceneObject* RouletteController::Stack(int stack) const {
    if (!chipView || stack < 1 || stack > chipView->transform().ChildCount()) return nullptr;
    return &chipView->transform().GetChild(stack - 1)->gameObject();
}

engine::Transform* RouletteController::StackContent(int stack) const {
    engine::SceneObject* s = Stack(stack);
    engine::SceneObject* c = P::Find(s, "Viewport/Content");
    return c ? &c->transform() : nullptr;
}

// The template lies beside Content and not inside it, so emptying a stack leaves it in place for
// the next chips.
engine::SceneObject* RouletteController::StackTemplate(int stack) const {
    return P::Find(Stack(stack), "Viewport/Chip" + std::to_string(stack));
}

int RouletteController::StackChips(int stack) const {
    engine::Transform* c = StackContent(stack);
    return c ? c->ChildCount() : 0;
}

// The value of a stack is kept nowhere but in its label, which CreatChip writes. Code that changes
// the label changes what a bet costs and how ChipUpkeep splits chips.
int64_t RouletteController::StackAmount(int stack) const {
    return ExtensionString::ToLong(P::GetText(Stack(stack), "ChipAmount"));
}

// Works the grey out again from the template and compares it exactly, which holds because AddChips
// uses the same Greyed on a copy of that template. Only the first chip is looked at, as grey
// stacks are made with a single chip. Transparency does not count, so a faded chip is not grey.
bool RouletteController::StackGrey(int stack) const {
    engine::Transform* c = StackContent(stack);
    engine::Image* image = c && c->ChildCount() > 0 ? ImageOf(&c->GetChild(0)->gameObject()) : nullptr;
    engine::Image* normal = ImageOf(StackTemplate(stack));
    if (!image || !normal) return false;
    const engine::Color g = Greyed(normal->color);
    return image->color.r == g.r && image->color.g == g.g && image->color.b == g.b;
}

// Adds to what the stack already holds; emptying it first is the caller's task. Only the first
// chip of the batch keeps its Image part. The grey goes on the copy, so the template's colour
// stays the reference for StackGrey.
void RouletteController::AddChips(int stack, int count, bool grey, float alpha) {
    engine::Transform* content = StackContent(stack);
    engine::SceneObject* chip = StackTemplate(stack);
    if (!content || !chip) return;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& c = engine::SceneObject::Instantiate(*chip, content);
        P::Show(&c, "Image", i == 0);
        P::Show(&c, "EFF_choumazhuandong", false);
        if (engine::Image* image = ImageOf(&c); image && grey) image->color = Greyed(image->color);
        P::SetAlpha(&c, "", alpha);
        c.SetActive(true);
    }
}

// Lays the stacks out as value, count, value, count, the form that CreatChip takes. The types must
// be exactly int64_t and int, since any_cast does not convert between number types.
void RouletteController::InitChip() {
    WriteGold();
    const auto stacks = RouletteRules::ChipStacks(P::GetText(myAccountText.Get()));
    std::vector<std::any> args;
    for (const auto& [amount, count] : stacks) {
        args.emplace_back(amount);
        args.emplace_back(count);
    }
    CreatChip(args);
}

// All eight arguments are checked before a chip is removed, so a call with bad types leaves the
// present stacks alone. Fewer than eight change nothing either.
void RouletteController::CreatChip(const std::vector<std::any>& args) {
    if (args.size() < 8) return;
    std::vector<std::pair<int64_t, int>> stacks;
    for (size_t i = 0; i + 1 < 8; i += 2) {
        const int64_t* a = std::any_cast<int64_t>(&args[i]);
        const int* c = std::any_cast<int>(&args[i + 1]);
        if (!a || !c) {
            engine::Log::Warning("RouletteController: chip stacks need values and counts");
            return;
        }
        stacks.push_back({*a, *c});
    }
    for (int k = 1; k <= 4; ++k)
        if (engine::Transform* content = StackContent(k))
            while (content->ChildCount() > 0) engine::SceneObject::DestroyImmediate(&content->GetChild(0)->gameObject());
    // Stack 1 must end up with the smallest value and stack 4 with the largest: ChipUpkeep changes
    // a chip of stack k + 1 into those of stack k, and the choice after a bet compares the gold
    // with rising values.
    std::stable_sort(stacks.begin(), stacks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int64_t shown = ExtensionString::ToLong(P::GetText(myAccountText.Get()));
    for (int k = 1; k <= 4; ++k) {
        const auto [amount, count] = stacks[k - 1];
        P::SetText(Stack(k), "ChipAmount", std::to_string(amount));
        P::SetText(StackTemplate(k), "Text", FormulaHelper::ToUnitString(amount));
        // A stack without chips still shows one. With 50 gold, an empty stack of 100 gets a grey
        // chip because the gold cannot pay it, while an empty stack of 10 gets a faded one in
        // normal colour, which ChipUpkeep may still split.
        if (count > 0)
            AddChips(k, count, false, 1);
        else if (amount > shown)
            AddChips(k, 1, true, 1);
        else
            AddChips(k, 1, false, 0.6f);
    }
}

// Runs every frame from Update, so code that takes a chip away need not refill the stack. The
// turning effect is switched on the top chip only, and follows both a new choice and a chip that
// has just become the top.
void RouletteController::ChipUpkeep() {
    for (int k = 1; k <= 4; ++k) {
        engine::Transform* content = StackContent(k);
        if (!content || content->ChildCount() == 0) continue;
        engine::SceneObject& top = content->GetChild(content->ChildCount() - 1)->gameObject();
        P::Show(&top, "EFF_choumazhuandong", k == static_cast<int>(chipType));
    }
    // An empty stack changes one chip of the next larger stack into small ones.
    for (int k = 1; k <= 4; ++k) {
        if (!StackContent(k) || StackChips(k) > 0) continue;
        // No larger stack is left to change from, so the last one gets a single grey, half
        // transparent chip.
        if (k == 4) {
            AddChips(k, 1, true, 0.5f);
            continue;
        }
        // With the next stack empty as well, this one waits. The loop fills the next stack later
        // in the same pass, and this one can take from it a frame later.
        if (StackChips(k + 1) == 0) continue;
        // A grey chip stands for gold that is not there, so it is not split; the smaller stack
        // turns grey too.
        if (StackGrey(k + 1)) {
            AddChips(k, 1, true, 1);
            continue;
        }
        engine::Transform* next = StackContent(k + 1);
        engine::SceneObject::DestroyImmediate(&next->GetChild(next->ChildCount() - 1)->gameObject());
        const int64_t small = StackAmount(k);
        // One chip of 100 becomes 100 / 10 = 10 chips of 10. The test for a positive value
        // prevents a division by zero, and the limit of 1000 keeps a large ratio from making a
        // flood of objects.
        const int64_t n = small > 0 ? StackAmount(k + 1) / small : 0;
        AddChips(k, static_cast<int>(std::min<int64_t>(n, 1000)), false, 1);
    }
}

// None or a number outside 1 to 4 leaves the choice as it was, though the sound still plays and
// the tutorial still gets its message.
void RouletteController::ChoseChip(ChoseChipType type) {
    PlaySound("roulette_selected");
    if (type >= ChoseChipType::One && type <= ChoseChipType::Four) {
        chipType = type;
        choseChipAmount = StackAmount(static_cast<int>(type));
    }
    if (IsInTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialRouletteChip);
}

// ---- Bets ----

void RouletteController::Bets(engine::SceneObject* go, int key) {
    if (!isBetting || chipType == ChoseChipType::None) return;
    PlaySound("roulettebet_sound");
    if (!IsInTutorial) {
        // The stake is sent as the text of the chosen stack's label, so the server gets the exact
        // value that the player sees there.
        Send({"7031", std::to_string(key), P::GetText(Stack(static_cast<int>(chipType)), "ChipAmount")});
    } else {
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialRouletteBet);
        // Taps 0, 1 and 2 each play one fixed reply in place of the server's. The third also sets
        // the clock to 4 seconds, after which RoundClock ends the tutorial round.
        const int count = tutorialBetCount++;
        if (count < 3) RoulettePlayerBets(kTutorialBets[count]);
        const int64_t shown = ExtensionString::ToLong(P::GetText(myAccountText.Get()));
        P::SetText(myAccountText.Get(), "", std::to_string(std::max<int64_t>(shown - 10, 0)));
        if (count >= 2) countDownTime = 4;
    }
    // Kept for the replies: RoulettePlayerBets marks this object as the field just bet on, and
    // FLyChip uses the index to recognise the player's own bet.
    betsGo = go;
    betsIndex = key;
}

void RouletteController::RoulettePlayerBets(const std::string& data) {
    if (!isBetting) {
        engine::Log::Warning("RouletteController: a031 outside the betting phase dropped");
        return;
    }
    std::vector<::Bets> own;
    std::string error;
    if (!RouletteReader::ReadBetsList(data, own, error)) {
        engine::Log::Warning("RouletteController: a031 ignored: " + error);
        return;
    }
    // The total is summed afresh from the reply and replaces the shown one, so a reply must list
    // all own bets and not just the newest. The tutorial's third reply gives 10 + 10 + 10 = 30.
    int64_t total = 0;
    for (const ::Bets& b : own) {
        engine::SceneObject* f1 = Node(betsFrame1SceneNodes, b.ID);
        engine::SceneObject* f2 = Node(betsFrame2SceneNodes, b.ID);
        if (b.Amount < 1) {
            P::Show(f1, "MyBets", false);
            P::Show(f2, "MyBets", false);
            continue;
        }
        total += b.Amount;
        P::Show(f1, "MyBets", true);
        P::SetText(f1, "MyBets/Text", std::to_string(b.Amount));
        P::SetText(f1, "MyBets/Count", FormulaHelper::ToUnitString(b.Amount));
        P::Show(f2, "MyBets", true);
        P::SetText(f2, "MyBets/Count", FormulaHelper::ToUnitString(b.Amount));
    }
    P::SetText(betsText.Get(), "", std::to_string(total));
    const int stack = chipType == ChoseChipType::None ? 1 : static_cast<int>(chipType);
    if (StackChips(stack) == 0) return;
    engine::Transform* content = StackContent(stack);
    // The chip just bet leaves its stack. If it was the last one, ChipUpkeep refills the stack on
    // the next frame.
    engine::SceneObject::DestroyImmediate(&content->GetChild(content->ChildCount() - 1)->gameObject());
    engine::SceneObject* go = betsGo.Get();
    // ReBets clears betsGo, so its reply stops here without marking a field or moving the choice;
    // the stacks are rebuilt later by OnMsgHandler.
    if (!go) return;
    P::Show(go, "MyBets", true);
    // The tutorial has lowered the gold label by hand, so only a real bet writes the true gold
    // back and flashes the field.
    if (!IsInTutorial) {
        P::Show(go, "Select", true);
        if (engine::CanvasGroup* g = P::Group(go, "Select")) {
            g->alpha = 1;
            StartRoutine(SelectAnim(g, false, 0));
        }
        WriteGold();
    }
    // The choice follows the gold left.
    const int64_t gold = GlobalDataManater::Instance().GoldNum();
    // The tests go upward and the first that holds decides. With stacks of 10, 100, 1000 and
    // 10000, a gold of 500 passes the first and stops at the second, which chooses stack 2. From
    // 10000 up the choice stays.
    if (gold < StackAmount(2))
        chipType = ChoseChipType::One;
    else if (gold < StackAmount(3))
        chipType = ChoseChipType::Two;
    else if (gold < StackAmount(4))
        chipType = ChoseChipType::Three;
    choseChipAmount = StackAmount(static_cast<int>(chipType));
}

// Shows a field's new total, which covers all bets on it and not just the latest. The total is
// either written at once or carried there by a flying chip.
void RouletteController::FLyChip(int fieldId, int64_t amount) {
    if (fieldId < 1 || fieldId > RouletteRules::kFieldCount) {
        engine::Log::Warning("RouletteController: a032 for the unknown field " + std::to_string(fieldId) + " ignored");
        return;
    }
    if (!isBetting) {
        // The boards are left alone during the result sequence. The total goes into the table
        // state instead, where ChangeViewData finds it unless a new table reply has replaced it.
        rouletteInfo.BetsInfo[fieldId].Amount = amount;
        return;
    }
    engine::SceneObject* f1 = Node(betsFrame1SceneNodes, fieldId);
    const int64_t stored = ExtensionString::ToLong(P::GetText(f1, "AllBets/Text"));
    engine::SceneObject* all = P::Find(f1, "AllBets");
    engine::SceneObject* chip = StackTemplate(engine::Random::Range(1, 5));
    // No chip flies when the total has fallen below the stored one, as with an amount left over
    // from an earlier round, when the player made the bet, or when a part is missing. Clearing
    // betsIndex lets one own tap suppress one flight only.
    if (stored > amount || fieldId == betsIndex || !all || !chip || !players) {
        WriteAllBets(fieldId, amount);
        betsIndex = -1;
    } else {
        engine::SceneObject& copy = engine::SceneObject::Instantiate(*chip, &players->transform());
        copy.transform().SetLocalPosition({0, 0, 0});
        copy.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        for (int i = 0; i < std::min(2, copy.transform().ChildCount()); ++i)
            copy.transform().GetChild(i)->gameObject().SetActive(false);
        copy.SetActive(true);
        // The board needs no test of its own here, because the target was found under one of its
        // fields.
        copy.transform().SetParent(&betsFrame1->transform(), true);
        engine::Ref<RouletteController> self(this);
        engine::Ref<engine::SceneObject> flying(&copy);
        // The total appears when the chip lands, 0.8 to 1.2 seconds later. The page or the chip
        // may be gone by then, so both are held as references and tested first.
        engine::Tweens::Move(copy.transform(), all->transform().Position(), engine::Random::Range(0.8f, 1.2f))
            .OnComplete([self, flying, fieldId, amount] {
                if (RouletteController* p = self.Get()) p->WriteAllBets(fieldId, amount);
                if (engine::SceneObject* o = flying.Get()) engine::SceneObject::Destroy(o);
            });
    }
    // A total that falls from 30 to 0 takes the direct write above, which shows the field's
    // amount; this hides it again on both boards.
    if (P::GetText(f1, "AllBets/Text") == "0") {
        P::Show(f1, "AllBets", false);
        P::Show(Node(betsFrame2SceneNodes, fieldId), "AllBets", false);
    }
    WriteGold();
}

// Does nothing while the shown own total is 0. The field of the last tap is forgotten, because the
// reply can concern several fields, and isReBets makes the next gold update rebuild the stacks.
void RouletteController::ReBets() {
    PlaySound("ui_button_click");
    if (P::GetText(betsText.Get()) == "0") return;
    betsGo = nullptr;
    Send({"7032", ""});
    isReBets = true;
}

// A repeated bet takes more than one chip, so the stacks are made anew once the map value message
// comes. The flag is cleared first, and later updates leave the stacks alone until the next
// re-bet.
bool RouletteController::OnMsgHandler(const std::string& msg, const std::vector<std::any>&) {
    if (msg == GameEvents::Msg_updateMapValue && isBetting && isReBets) {
        isReBets = false;
        InitChip();
    }
    return false;
}

// Undoes what opening did: the main screen's manager comes back and IsOpenLittleGame, set by
// Awake, is cleared. The tutorial gets a message where a normal round tells the server. The page
// is destroyed last, since the steps before still use it, and OnDestroy then ends the
// subscription.
void RouletteController::CloseRoulette() {
    if (IsInTutorial)
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialRouletteClose);
    else
        Send({"7030", "1"});
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SetManagerActive(true);
    GlobalDataManater::Instance().IsOpenLittleGame = false;
    PlaySound("ui_button_click");
    engine::SceneObject::Destroy(&gameObject());
}

// Feeds a fixed result through RouletteFinish, so the tutorial runs the same sequence as a real
// round. The player id is written as a JSON number, hence the conversion. As the clock is at or
// below 0 here, the ranking is stored without being drawn yet.
void RouletteController::TutorialRoundEnd() {
    const std::string ranking = R"([{"r":1,"p":)" + std::to_string(ExtensionString::ToLong(GlobalDataManater::Instance().PlayerId())) +
                                R"(,"c":1,"g":280}])";
    RouletteFinish(kTutorialResult, ranking);
}
