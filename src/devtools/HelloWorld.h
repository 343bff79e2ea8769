#pragma once
// A target for the hot-patch layer: its methods have fixed results of their own, so a loaded
// patch would show in the lines it draws. It starts the layer (once) and runs its methods on
// each "Msg_DownloadFinish".
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Vector4.h"

class HelloWorld : public engine::Component, public IMsgReceiver {
public:
    class TestNeast1 {
    public:
        explicit TestNeast1(int v = 0) : value(v) {}
        int value;
    };
    class TestNeast2 {
    public:
        explicit TestNeast2(int v = 0) : value(v) {}
        int value;
    };

    std::vector<std::string> onTexts;  // the lines it draws

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnGUI() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void StartInit();
    void Init();
    void Test(int& a, int& b);
    void TestFunc();
    void TestXX(int a, int b, int c, int d, const std::string& e, const std::string& f, const std::string& g,
                const std::string& h, engine::Vector3 v3, engine::Vector2 v2, engine::Vector4 v4);
    void TestX(const std::string& name);
    void TestX(int x, int64_t name);
    void TestX(int x, const std::string& name);
    void TestX();
    void TestNo();
    int TestInt();
    void TestField();
    int GetValue() const { return 2222; }
};
