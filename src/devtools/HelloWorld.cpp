/*
 * Runs a fixed series of small methods when the download-finished message arrives and draws the
 * lines they leave. Awake subscribes to the message, OnMsgHandler passes it to StartInit, and the
 * methods append to onTexts, which OnGUI draws on every pass.
 */
#include "devtools/HelloWorld.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Gui.h"
#include "startup/HotManager.h"

ENGINE_COMPONENT(HelloWorld);

void HelloWorld::Awake() {
    SetReceivesGui(true);
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_DownloadFinish, this);
}

void HelloWorld::OnEnable() { onTexts.push_back("HelloWorld OnEnable()"); }
void HelloWorld::OnDisable() { onTexts.push_back("HelloWorld OnDisable()"); }
// Ends the subscription made in Awake, so that the dispatcher does not keep a receiver that is
// gone.
void HelloWorld::OnDestroy() { MsgDispatcher::GetInstance().UnSubscribe(this); }

void HelloWorld::OnGUI() {
    float y = 10;
    for (const std::string& line : onTexts) {
        engine::Gui::Label({200, y, 600, 24}, line);  // beside the task panel buttons
        // Lines are 26 apart, so the third one starts at y = 62.
        y += 26;
    }
}

bool HelloWorld::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    if (msgName == GameEvents::Msg_DownloadFinish) StartInit();
    return false;
}

// Init comes first, so the hot-patch layer is started before the methods below run. Each call
// appends five more lines, as onTexts is not cleared here.
void HelloWorld::StartInit() {
    Init();
    int a = 0, b = 0;
    Test(a, b);
    TestFunc();
    TestXX(1, 2, 3, 4, "5", "6", "7", "8", {1, 2, 3}, {4, 5}, {7, 8, 9, 10});
    onTexts.push_back("HelloWorld Start()");
    TestX("Start");
    // The explicit int64_t selects the overload that reports a long; the string in the next call
    // selects the other one.
    TestX(1, int64_t{1111});
    TestX(2, std::string("1111"));
    TestX();
}

// The layer starts as the start-up starts it, once per process.
void HelloWorld::Init() {
    HotManager& hot = HotManager::Instance();
    if (!hot.Started()) hot.Init();
}

void HelloWorld::Test(int& a, int& b) {
    a = 100;
    b = 200;
}

void HelloWorld::TestFunc() { engine::Log::Info("TestFunc"); }

void HelloWorld::TestXX(int, int, int, int, const std::string&, const std::string&, const std::string&,
                        const std::string&, engine::Vector3, engine::Vector2, engine::Vector4) {}

void HelloWorld::TestX(const std::string& name) { onTexts.push_back("TestX(string:" + name + ")"); }

void HelloWorld::TestX(int x, int64_t name) {
    onTexts.push_back("TestX(int:" + std::to_string(x) + ",long:" + std::to_string(name) + ")");
}

void HelloWorld::TestX(int x, const std::string& name) {
    onTexts.push_back("TestX(int:" + std::to_string(x) + ",string:" + name + ")");
}

void HelloWorld::TestX() { onTexts.push_back("TestX()"); }

void HelloWorld::TestNo() {}
int HelloWorld::TestInt() { return 0; }
void HelloWorld::TestField() { engine::Log::Info("TestField"); }
