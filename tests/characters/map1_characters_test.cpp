// Twenty characters on the shipped map 1, made from the catalogue and the look table, walking
// the way points the shipped move rows name, queueing where a row queues and waiting each row's
// stay time, for two game hours over the map's navigation mesh. A small behaviour of the test's
// own stands in for the guests' step machine: it walks leg after leg and gives a destination up
// when it is not reached in time. No character may get stuck, and a second run on the same seed
// is identical to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/Area.h"
#include "characters/Commonmethod.h"
#include "characters/NPCPointType.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/NewNPCBase.h"
#include "characters/NPCManager.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/ExcelDataHelper.h"
#include "core/Define.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "engine/core/Prefs.h"
#include "core/GlobalDataManater.h"
#include "core/ObjectPoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "tests/world/Map1Fixture.h"

namespace {

// A destination not reached in this many seconds is given up.
constexpr float kGiveUpSeconds = 60;
// A queue wait ends by release or after this many seconds.
constexpr float kQueueSeconds = 15;
constexpr int kCharacters = 20;

// One destination of the round: a move row of the shipped table.
struct Leg {
    std::string region;
    std::vector<int> pointTypes;  // one is drawn per visit
    bool queue = false;
    const RowData* row = nullptr;
};

struct Tally {
    int arrivals = 0;
    int givenUp = 0;
    int noPoint = 0;
    int released = 0;
    int timedOut = 0;
    float longestWalk = 0;
};

class Walker : public NewNPCBase {
public:
    enum class Phase { Idle, Walking, Queued, Staying };

    const std::vector<Leg>* legs = nullptr;
    size_t next = 0;
    Phase phase = Phase::Idle;
    bool toLine = false;  // walking to the line of a queueing leg, not to its point
    float walked = 0;     // seconds on the current walk
    float queued = 0;     // seconds in the current line
    bool holds = false;
    Tally tally;

    void Go() { StartLeg(); }

    void Update() override {
        ActionBase::Update();
        const float dt = engine::Time::DeltaTime();
        if (phase == Phase::Walking) {
            walked += dt;
            if (walked > kGiveUpSeconds) {
                ++tally.givenUp;
                npcGameState.begin = false;
                if (auto* agent = npcGameComponent.navMeshAgent.Get()) agent->ResetPath();
                Release();
                Stay(1);
            }
        } else if (phase == Phase::Queued) {
            queued += dt;
        }
    }

    void BreastTheYarn() override {
        ActionBase::BreastTheYarn();
        if (phase != Phase::Walking) return;
        ++tally.arrivals;
        tally.longestWalk = std::max(tally.longestWalk, walked);
        npcData.StartPoint = npcData.EndPoint;
        SetNPCPosRot();
        const Leg& leg = Current();
        if (toLine) {
            // At the line's point: join the line, which sends everyone in it to their place.
            toLine = false;
            phase = Phase::Queued;
            queued = 0;
            npcData.CurInArea = leg.region;
            npcData.QueueOverTime = kQueueSeconds;
            npcGameState.IsOpenCountDown = true;
            npcGameState.QueueIsAction = false;
            Area::pushAreaQueueList(leg.region, this);
            if (phase == Phase::Queued) Area::UpdateQueuePosList(leg.region);
            return;
        }
        Stay(leg.queue ? std::max(GetStayTime(leg.row), 3.0f) : GetStayTime(leg.row));
    }

    // Released from the head of the line, timed out, or turned away from a full line.
    void Action() override {
        if (phase != Phase::Queued) return;
        const Leg& leg = Current();
        const bool served = npcGameState.QueueIsAction;
        served ? ++tally.released : ++tally.timedOut;
        npcGameState.IsOpenCountDown = false;
        npcGameState.QueueIsAction = false;
        StopTranMoveQueue();
        Area::PopAreaQueueList(leg.region, this);
        Area::UpdateQueuePosList(leg.region);
        if (served) WalkTo(leg, leg.pointTypes[engine::Random::Range(0, static_cast<int>(leg.pointTypes.size()))]);
        else Stay(1);
    }

    void StayWaitOver() override {
        ActionBase::StayWaitOver();
        Release();
        StartLeg();
    }

private:
    const Leg& Current() const { return (*legs)[(next + legs->size() - 1) % legs->size()]; }

    void Stay(float seconds) {
        phase = Phase::Staying;
        SetStayWaitEndTime(std::max(seconds, 1.0f));
        BeginStayWait();
    }

    void Release() {
        if (!holds) return;
        holds = false;
        if (auto* point = npcData.EndPoint.Get())
            if (auto* record = point->GetComponent<PointRecord>()) record->useing = false;
    }

    void StartLeg() {
        const Leg& leg = (*legs)[next];
        next = (next + 1) % legs->size();
        if (leg.queue) {
            toLine = true;
            WalkTo(leg, static_cast<int>(NPCPointType::LineUpPoint));
            return;
        }
        WalkTo(leg, leg.pointTypes[engine::Random::Range(0, static_cast<int>(leg.pointTypes.size()))]);
    }

    void WalkTo(const Leg& leg, int type) {
        // Shared point types are never held.
        const bool occupy = Commonmethod::GetInstance().IsNotOccupy(type);
        engine::SceneObject* point = PointManager::GetMovePointTran(leg.region, type, occupy);
        if (!point) {
            ++tally.noPoint;
            toLine = false;
            Stay(1);
            return;
        }
        holds = occupy;
        npcData.EndPoint = engine::Ref<engine::SceneObject>(*point);
        phase = Phase::Walking;
        walked = 0;
        SwitAnimState("xingzou", AnimParentType::NPC);
        SetNavEndPoint();
        Begin();
    }
};

class Map1Characters : public map1test::Map1World {
protected:
    Map1Characters() {
        population = false;  // the test makes its own characters
        // A player past the front desk's side tutorial, which the first run would start alone.
        engine::Prefs::SetInt(GameEvents::Msg_TutorialFrontDeskEmploy, 1);
    }

    // The move rows of the shipped table whose region has points of their type on map 1.
    static std::vector<Leg> Legs() {
        auto& tables = Manager::ExcelDataHelper::Instance();
        std::vector<Leg> legs;
        const TableData* table = tables.GetTable("HotelAIAction");
        if (!table) return legs;
        for (const RowData* row : tables.GetRowList("HotelAIAction", std::vector<std::string>{"action_type", "1"})) {
            Leg leg;
            leg.region = tables.GetValue(row, "area_id");
            if (leg.region.empty() || leg.region == "room" || leg.region.find('|') != std::string::npos) continue;
            for (const auto& part : ExtensionString::ToStrArray2(tables.GetValue(row, "targetPoint_type"), '&')) {
                const int type = ExtensionString::ToInt(part);
                const auto points = PointManager::GetAllMovePointTran(leg.region, type);
                if (points && !points->empty()) leg.pointTypes.push_back(type);
            }
            if (leg.pointTypes.empty()) continue;
            leg.queue = tables.GetValue(row, "queue") == "1";
            leg.row = row;
            legs.push_back(leg);
        }
        return legs;
    }

    // A character as the population manager makes one, with the test's behaviour: a pooled
    // body of its age and sex under a new root at the born point, its records, its base look.
    Walker* Make(int id, engine::SceneObject& parent, engine::SceneObject* born, const std::string& age,
                 const std::string& sex) {
        const NewNPCInfos* body = nullptr;
        for (const auto& entry : NewAIAssetLoad::bodyList)
            if (entry.age == age && entry.sex == sex) {
                body = &entry;
                break;
            }
        if (!body) return nullptr;
        engine::SceneObject* model = ObjectPoolManager::Instance().GetObject(body->name);
        if (!model) return nullptr;
        engine::SceneObject& root = engine::SceneObject::Create("walker" + std::to_string(id));
        root.transform().SetParent(&parent.transform(), false);
        model->transform().SetParent(&root.transform(), false);
        model->transform().SetLocalPosition({});
        root.transform().SetLocalPosition(born->transform().LocalPosition());
        root.SetActive(true);
        Walker& walker = root.AddComponent<Walker>();
        walker.SetCurNpcType(NewNPCType::tourist);
        walker.npcProperty.NewID = id;
        walker.npcProperty.NewNpcType = NewNPCType::tourist;
        walker.npcProperty.CurNpcAge = age;
        walker.npcProperty.CurNpcSex = sex;
        walker.npcData.StartPoint = engine::Ref<engine::SceneObject>(*born);
        walker.Entrance(NewNPCType::tourist, nullptr, sex, age);
        return &walker;
    }

    struct Run {
        uint64_t digest = 1469598103934665603ull;
        std::vector<Tally> tallies;
        std::vector<std::string> stuck;
        int gameMinutes = 0;
        int queuesSeen = 0;
    };

    static void Mix(uint64_t& h, const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }

    // Builds the map's points and lines, makes the characters and runs two game hours.
    Run Simulate(uint32_t seed) {
        Run run;
        engine::Random::Seed(seed);
        PointManager::AddMovePathPoints();
        Area::InitAreaQueueList();
        Area::InitAreaPeopleDic();
        Area::InitAreaEmployeeNumDic();
        Area::GetInstance().SubscribeQueueMsg();
        // Every other leg queues at the desk, so that its line fills.
        const std::vector<Leg> rows = Legs();
        EXPECT_GE(rows.size(), 8u);
        const auto queueing = std::find_if(rows.begin(), rows.end(), [](const Leg& l) { return l.queue; });
        EXPECT_NE(queueing, rows.end());
        if (queueing == rows.end()) return run;
        std::vector<Leg> legs;
        for (const Leg& leg : rows)
            if (!leg.queue) {
                legs.push_back(leg);
                legs.push_back(*queueing);
            }

        engine::SceneObject& parent = engine::SceneObject::Create("WalkerParent");
        if (engine::SceneObject* equip = engine::SceneObject::Find("EquipParent"))
            parent.transform().SetPosition(equip->transform().Position());
        const auto born = PointManager::GetAllMovePointTran("born_area", static_cast<int>(NPCPointType::BornPoint));
        EXPECT_TRUE(born && !born->empty());
        if (!born || born->empty()) return run;

        const std::pair<const char*, const char*> kinds[] = {{"1", "1"}, {"1", "0"}, {"0", "1"}, {"0", "0"}};
        std::vector<engine::Ref<Walker>> walkers;
        for (int i = 0; i < kCharacters; ++i) {
            const auto& [age, sex] = kinds[i % 4];
            Walker* w = Make(i, parent, (*born)[i % born->size()], age, sex);
            EXPECT_NE(w, nullptr) << "character " << i;
            if (!w) continue;
            w->legs = &legs;
            w->next = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(legs.size())));
            walkers.emplace_back(*w);
        }
        // The first one is the receptionist: on duty at the desk, so the desk's line waits for a
        // free check-in point.
        static const std::vector<Leg> desk = {
            {Define::frontDeskStr, {static_cast<int>(NPCPointType::StaffPoint)}, false, nullptr}};
        if (!walkers.empty() && PointManager::GetAllMovePointTran(Define::frontDeskStr, desk[0].pointTypes[0])) {
            walkers[0]->legs = &desk;
            walkers[0]->next = 0;
            Area::GetInstance().AddEmployeeNum(Define::frontDeskStr, walkers[0].Get());
        }
        for (auto& w : walkers) w->Go();

        const int startMinutes = GlobalDataManater::Instance().CurHour() * 60 + GlobalDataManater::Instance().CurMinute();
        const double seconds = 120 * GlobalDataManater::MinuteInterval;
        const int frames = static_cast<int>(seconds / world.FrameTime()) + 1;
        for (int f = 0; f < frames; ++f) {
            world.Step();
            int queued = 0;
            for (auto& w : walkers) {
                Walker* p = w.Get();
                if (!p) continue;
                const engine::Vector3 at = p->transform().Position();
                Mix(run.digest, &at, sizeof at);
                const int phase = static_cast<int>(p->phase);
                Mix(run.digest, &phase, sizeof phase);
                queued += p->phase == Walker::Phase::Queued;
            }
            run.queuesSeen = std::max(run.queuesSeen, queued);
        }
        const int endMinutes = GlobalDataManater::Instance().CurHour() * 60 + GlobalDataManater::Instance().CurMinute();
        run.gameMinutes = (endMinutes - startMinutes + 24 * 60) % (24 * 60);

        for (auto& w : walkers) {
            Walker* p = w.Get();
            if (!p) {
                run.stuck.push_back("a character vanished");
                continue;
            }
            run.tallies.push_back(p->tally);
            if ((p->phase == Walker::Phase::Walking && p->walked > kGiveUpSeconds) ||
                (p->phase == Walker::Phase::Queued && p->queued > kQueueSeconds + 1))
                run.stuck.push_back(p->gameObject().Name());
        }
        engine::SceneObject::Destroy(&parent);
        world.Step();
        Area::GetInstance().UnSubscribeQueueMsg();
        return run;
    }
};

TEST_F(Map1Characters, TwentyCharactersWalkQueueAndWaitForTwoGameHoursWithoutGettingStuckAndRunTheSameTwice) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    ASSERT_FALSE(NewAIAssetLoad::bodyList.empty());

    GlobalDataManater::Instance().SetGameTime(8, 0);
    const Run first = Simulate(20261227);
    ASSERT_EQ(first.tallies.size(), static_cast<size_t>(kCharacters));
    EXPECT_GE(first.gameMinutes, 119);
    EXPECT_TRUE(first.stuck.empty()) << first.stuck.front();
    int arrivals = 0, givenUp = 0, released = 0, timedOut = 0;
    for (size_t i = 0; i < first.tallies.size(); ++i) {
        const Tally& t = first.tallies[i];
        SCOPED_TRACE("character " + std::to_string(i) + ": " + std::to_string(t.arrivals) + " arrivals, " +
                     std::to_string(t.released) + " served, " + std::to_string(t.timedOut) + " timed out, longest walk " +
                     std::to_string(t.longestWalk) + " s");
        // Every character gets somewhere, more than once, and never gives a destination up:
        // every shipped point of map 1 can be reached over its mesh.
        EXPECT_GE(t.arrivals, 1);
        EXPECT_EQ(t.givenUp, 0);
        EXPECT_LE(t.longestWalk, kGiveUpSeconds);
        arrivals += t.arrivals;
        givenUp += t.givenUp;
        released += t.released;
        timedOut += t.timedOut;
    }
    // The stays of the shipped rows are 20 to 30 s: two game hours give most several visits.
    EXPECT_GE(arrivals, 2 * kCharacters);
    // Some waited in the desk's line and left it, released at its head or timed out.
    EXPECT_GT(first.queuesSeen, 0);
    EXPECT_GT(released + timedOut, 0);

    // The same seed on a fresh map scene gives the same run, bit for bit.
    bus.entries.clear();
    PointManager::OnDispose();
    Area::ResetForMapEnd();
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Level1"));
    for (const char* spawner : {"NPCManager", "AIFactory"})
        if (engine::SceneObject* manager = engine::SceneObject::Find(spawner))
            engine::SceneObject::DestroyImmediate(manager);
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30));
    GlobalDataManater::Instance().SetGameTime(8, 0);
    const Run again = Simulate(20261227);
    ASSERT_EQ(again.tallies.size(), first.tallies.size());
    EXPECT_EQ(again.digest, first.digest);
    EXPECT_TRUE(again.stuck.empty());
}

}  // namespace
