/*
 * Builds the order board, the truck panel and the data they read, then offers short readers for
 * what the board shows. SetUp brings up the HUD and waits for its assets; a test then fills the
 * map with Orders, Trip and Stock and calls Open, which installs the tables and makes the trucks
 * if that has not happened yet. Custom rows or another truckCount must be in place before
 * MakeTrucks or Open, since either may install the tables. Both panels are assembled on inactive
 * objects and switched on once their references are set.
 */
#include "tests/production/OrdersFixture.h"

namespace orderstest {

// Later assignments replace an entry of the same path, so the small order row template and the
// text table win over shipped ones. That table has a header and no rows, so interface texts come
// only from rows a test adds.
assettest::Files OrdersFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    hudtest::AddAtlasSprites(files, kSprites);
    files["Blueprints/orderItem.blueprint"] = kOrderItem;
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    return files;
}

worldtest::Tables& OrderTables(worldtest::Tables& t, int trucks) {
    // Lists are joined with # and paired by position: materials "101#102" with counts "3#2" mean
    // three of 101 and two of 102. Order 2 likewise pays two of 101 and four of 103. Order 3 has
    // empty lists and zero seconds, which covers the case without requirements. The map points to
    // star 1; a lookup that took the other star row would find 9 trucks instead of the number
    // passed in.
    t.Row("SceneNumber", "1", {{"id", "1"}, {"star_id", "1"}})
        .Row("SceneStar", "1", {{"id", "1"}, {"star_id", "1"}, {"lv", "0"}, {"truck", std::to_string(trucks)}})
        .Row("SceneStar", "2", {{"id", "2"}, {"star_id", "2"}, {"lv", "0"}, {"truck", "9"}})
        .Row("Cost", "2000", {{"id", "2000"}, {"numValue", "20"}})
        .Row("Cost", "1000", {{"id", "1000"}, {"numValue", "2"}})
        .Row("SceneOrder", "1",
             {{"id", "1"}, {"string", "order_1"}, {"image", "narrator_a"}, {"icon", "order_icon_a"}, {"gold", "500"},
              {"zuan", "0"}, {"goods", ""}, {"goods_count", ""}, {"materials", "101#102"}, {"material_count", "3#2"},
              {"need_seconds", "60"}})
        .Row("SceneOrder", "2",
             {{"id", "2"}, {"string", "order_2"}, {"image", "narrator_a"}, {"icon", "order_icon_b"}, {"gold", "800"},
              {"zuan", "5"}, {"goods", "101#103"}, {"goods_count", "2#4"}, {"materials", "201"}, {"material_count", "1"},
              {"need_seconds", "100"}})
        .Row("SceneOrder", "3",
             {{"id", "3"}, {"string", "order_3"}, {"image", "narrator_a"}, {"icon", "order_icon_a"}, {"gold", "10"},
              {"zuan", "0"}, {"goods", ""}, {"goods_count", ""}, {"materials", ""}, {"material_count", ""},
              {"need_seconds", "0"}})
        .Row("Launguage", "l1", {{"id", "l1"}, {"name", "order_1"}, {"desc_English", "Bring me bread!"}, {"desc_Chinese", "x"}});
    // Icon names are put together as "icon_" plus the name, so 101 gives "icon_flour", which has
    // to match a sprite in kSprites.
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"101", "flour"}, {"102", "vegetables"}, {"103", "bricks"}, {"201", "bread"}})
        t.Row("MaterialFacade", id, {{"id", id}, {"icon_normal", "icon_" + name}});
    return t;
}

OrdersTest::OrdersTest() = default;

OrdersTest::~OrdersTest() = default;

void OrdersTest::SetUp() {
    // The files must be packed before the HUD is made, because it loads its atlas from them.
    PackHud(OrdersFiles());
    hud = &MakeHud();
    // Assets arrive over several frames. Asking for order_icon_a, one of the added sprites, proves
    // that the atlas with the test's own sprites is the one in use. A timeout fails the test here
    // instead of leaving later code with null references.
    ASSERT_TRUE(world.StepUntil([&] {
        return hud->curUiGray && hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("order_icon_a") && hud->uiMainInterface;
    }, 60));
    GlobalDataManater::Instance().m_diamondNum = 100;
    GlobalDataManater::Instance().addId = 7;
}

// The flag is static and would otherwise carry over from a test that set it into the next one.
void OrdersTest::TearDown() { Tutorial::TutorialManager::IsTutorial = false; }

// Replaces all order records and uses the position in the list as sendId. For {{"1", 0}, {"2",
// 30}} the first record gets sendId "0" and effectiveTime "0", the second sendId "1",
// effectiveTime "500" and 30 seconds remaining. Any wait of zero or less counts as no wait.
void OrdersTest::Orders(const std::vector<std::pair<std::string, double>>& records) {
    Map().orderData.clear();
    for (size_t k = 0; k < records.size(); ++k) {
        OrderData d;
        d.sendId = std::to_string(k);
        d.orderId = records[k].first;
        d.effectiveTime = records[k].second > 0 ? "500" : "0";
        d.carriageId = "0";
        d.timeRemaining = records[k].second;
        Map().orderData.push_back(d);
    }
}

// Adds to the trips already there, unlike Orders, which starts afresh. The slot is the sendId that
// Orders hands out, so "0" is the first order. With left at 0 the record exists but is not in
// transit, the state of a finished trip.
void OrdersTest::Trip(const std::string& truck, const std::string& slot, float left) {
    OrderTransportData t;
    t.transportId = truck;
    t.sendId = slot;
    t.finishTime = left;
    t.isInTransit = left > 0;
    Map().orderTransportDataLs.push_back(t);
}

// Amounts are stored as text in two parts, and the number held is the second: Stock("101", 3)
// writes "0|3". An earlier entry for the same id is overwritten.
void OrdersTest::Stock(const std::string& id, int held) { Map().MaterialDic[id] = "0|" + std::to_string(held); }

TruckSchedule& OrdersTest::MakeTrucks(int slots) {
    if (!tablesInstalled) Install();
    auto& root = engine::SceneObject::Create("TruckSchedule", &hud->FunctionInterfaceTf->transform());
    // Kept inactive while it is put together, so the component does not start before its lists and
    // buttons are assigned.
    root.SetActive(false);
    root.AddComponent<engine::RectTransform>();
    trucks = &root.AddComponent<TruckSchedule>();
    auto& panel = Child<engine::RectTransform>(root, "Panel");
    trucks->truckScheduleRt = &panel;
    trucks->progressBg = &Child<engine::Button>(panel.gameObject(), "Bg");
    // Icons and bars are added in the same pass, so index i means the same truck in both lists.
    // Both begin hidden, which lets a test tell which ones the panel turned on.
    for (int i = 0; i < slots; ++i) {
        auto& icon = Child<engine::RectTransform>(panel.gameObject(), "Truck" + std::to_string(i));
        auto& label = Child<engine::RectTransform>(icon.gameObject(), "Label");
        Child<engine::Text>(label.gameObject(), "Distance");
        icon.gameObject().SetActive(false);
        trucks->truckRt.emplace_back(&icon);
        auto& bar = Child<engine::Image>(panel.gameObject(), "Bar" + std::to_string(i));
        bar.gameObject().SetActive(false);
        trucks->truckProgressBarRt.emplace_back(&bar);
    }
    root.SetActive(true);
    // It stands in for the main screen's own panel, which is kept from starting.
    if (UiMainInterface* view = UiMainInterface::instance.Get()) {
        // Has to happen before the reference is overwritten below, as the main screen's own panel
        // is reached through it. Two running panels would otherwise work on the same trips.
        if (engine::RectTransform* own = view->truckSchedule.Get())
            if (auto* schedule = own->GetComponent<TruckSchedule>()) schedule->SetEnabled(false);
        view->truckSchedule = root.GetComponent<engine::RectTransform>();
    }
    return *trucks;
}

// Does not check whether it already ran; MakeTrucks and Open look at tablesInstalled first. A test
// that sets tablesWritten keeps the default rows out and supplies its own.
void OrdersTest::Install() {
    if (!tablesWritten) OrderTables(tables, truckCount);
    tables.Install();
    tablesInstalled = true;
}

OrderInterface& OrdersTest::Open(const std::string& materialId) {
    if (!tablesInstalled) Install();
    if (!trucks) MakeTrucks();
    // Set before the board is created, so the value is already there when the board starts.
    hud->buildingMaterialsId = materialId;
    auto& root = engine::SceneObject::Create("OrderInterface(Clone)", &hud->FunctionInterfaceTf->transform());
    root.SetActive(false);
    root.AddComponent<engine::RectTransform>();
    board = &root.AddComponent<OrderInterface>();
    auto& tasks = Child<engine::RectTransform>(root, "Tasks");
    // Each position gets its named children first and its OrderTask last, so the component never
    // sits on a half-built position. The selection mark starts hidden.
    for (int i = 0; i < 6; ++i) {
        auto& position = Child<engine::Button>(tasks.gameObject(), "Task" + std::to_string(i));
        position.gameObject().AddComponent<engine::Image>();
        Child<engine::RectTransform>(position.gameObject(), "NotMet");
        Child<engine::RectTransform>(position.gameObject(), "Select").gameObject().SetActive(false);
        Child<engine::Image>(position.gameObject(), "Type");
        position.gameObject().AddComponent<OrderTask>();
        board->orderTasksRt.emplace_back(position.GetComponent<engine::RectTransform>());
    }
    auto& goods = Child<engine::RectTransform>(root, "Goods");
    for (int i = 0; i < 3; ++i) {
        auto& position = Child<engine::RectTransform>(goods.gameObject(), "Good" + std::to_string(i));
        Child<engine::Image>(position.gameObject(), "Ico");
        Child<engine::Text>(position.gameObject(), "Count");
        board->materialRt.emplace_back(&position);
    }
    // The reward area is the parent of the three goods positions, so hiding it would hide them
    // all.
    board->rewardRt = &goods;
    board->itemsRt = &Child<engine::RectTransform>(root, "Items");
    // Puts an Image beside each Button, so code that swaps a button's sprite has something to
    // write to. The pointer stays valid as long as the scene object does.
    auto button = [&](const std::string& name) {
        auto& b = Child<engine::Button>(root, name);
        b.gameObject().AddComponent<engine::Image>();
        return &b;
    };
    board->shipmentsBut = button("Ship");
    board->exitBut = button("Exit");
    board->refreshBut = button("Discard");
    board->atOnceBut = button("AtOnce");
    board->okBut = button("Ok");
    board->bgBut = button("Bg");
    auto& atOnceText = Child<engine::Text>(board->atOnceBut->gameObject(), "Text");
    atOnceText.gameObject().AddComponent<engine::Outline>();
    board->atOnceTex = &atOnceText;
    board->narratorIco = &Child<engine::Image>(root, "Narrator");
    board->dialogueTex = &Child<engine::Text>(root, "Dialogue");
    board->goldTex = &Child<engine::Text>(Child<engine::RectTransform>(root, "Gold").gameObject(), "Text");
    board->zuanTex = &Child<engine::Text>(Child<engine::RectTransform>(root, "Zuan").gameObject(), "Text");
    board->timeTex = &Child<engine::Text>(root, "Time");
    board->priceTex = &Child<engine::Text>(root, "Price");
    board->waitBgRt = &Child<engine::RectTransform>(root, "WaitBg");
    board->cancelPromptRt = &Child<engine::RectTransform>(root, "CancelPrompt");
    board->buildingHintRt = &Child<engine::RectTransform>(root, "Hint");
    board->buildingHintRt->gameObject().SetActive(false);
    board->sendLabelRt = &Child<engine::RectTransform>(root, "SendLabel");
    board->truckProgressIco = &Child<engine::Image>(Child<engine::RectTransform>(root, "TruckBar").gameObject(), "Fill");
    root.SetActive(true);
    // Done before the first frame, so HUD code that looks for the current board during that frame
    // finds this one.
    hud->curOrderInterface = board;
    world.Step();
    return *board;
}

// Needs an open board. Positions run from 0 to 5, and anything else throws, including a negative
// number, which becomes a huge index in the cast.
OrderTask& OrdersTest::Slot(int position) { return *board->orderTasksRt.at(static_cast<size_t>(position))->GetComponent<OrderTask>(); }

// A null component counts as not shown, so optional parts can be passed in directly.
bool OrdersTest::Shown(engine::Component* c) const { return c && c->gameObject().ActiveSelf(); }

bool OrdersTest::Usable(const engine::Ref<engine::Button>& b) const { return b && b->interactable; }

// Returns an empty string both for a missing image and for an image without a sprite; a test
// cannot tell the two apart from this.
std::string OrdersTest::SpriteName(engine::Image* image) const { return image && image->sprite ? image->sprite->name : ""; }

// Child 1 is the Count text in the kOrderItem template, after Ico at 0, so reordering that
// template breaks this. Items that are gone are skipped, so the result can be shorter than the
// board's own list.
std::vector<std::string> OrdersTest::RowTexts() const {
    std::vector<std::string> out;
    for (const auto& item : board->OrderItems())
        if (item) out.push_back(item->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->text);
    return out;
}

// Counts log entries, not occurrences: each comparison adds 0 or 1, so an entry that contains the
// part twice still counts once.
size_t OrdersTest::CountLog(const std::string& part) {
    size_t n = 0;
    for (const auto& e : world.Log().Entries()) n += e.text.find(part) != std::string::npos;
    return n;
}

// Hands out a reference into the shared save data, so a test can set the saved order before Open
// as well as read it afterwards.
std::string& OrdersTest::SavedOrder() { return UiDataManager::GetInstance().playerSaveData.orderIndex; }

}  // namespace orderstest
