// A game day on the shipped map 1 with its own population: logged in over the scripted game
// server, the scene's population manager fills rooms, brings guests on its schedule and staffs
// the areas, and the scene's vehicle spawner brings cars, taxis and the trucks; every person and
// every vehicle runs the shipped rows. Nobody stays ten game minutes without its row advancing
// or moving unless it waits by design, no way point is held by someone or something that is
// gone, and the character pools get back every body that left. The map opened again in the same
// process on the same seed repeats the morning to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/AIAction.h"
#include "characters/AIActionEventType.h"
#include "characters/AIActionMessage.h"
#include "characters/AIActionTable.h"
#include "characters/AIFactory.h"
#include "characters/Area.h"
#include "characters/NPCAction.h"
#include "characters/NPCManager.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/Define.h"
#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "support/PollUntil.h"
#include "tests/characters/Map1PeopleFixture.h"
#include "world/MapData.h"
#include "world/RegionData.h"

namespace {

constexpr int kStuckMinutes = 10;

// What the pages that answer the vehicles would send (the offers' dialogs, the orders), at game
// minutes of the day from 06:00: the bus is called, the truck goes out and comes back, the VIP's
// offer is taken and the sponsor's ends.
struct Answer {
    int minute;
    AIActionEventType kind;
    int number;
};
constexpr Answer kAnswers[] = {
    {5 * 60, AIActionEventType::CallBus, 3},   {6 * 60, AIActionEventType::SendTruck, 1},
    {8 * 60, AIActionEventType::CallTruckBack, 1}, {16 * 60 + 30, AIActionEventType::CallVIP, 0},
    {16 * 60 + 30, AIActionEventType::SponsorLeave, 0},
};

struct Watch {
    const RowData* row = nullptr;
    engine::Vector3 at{};
    int since = 0;  // game minutes counted from the start when the row or the place last changed
};

struct Day {
    std::vector<std::string> stuck;
    std::vector<std::string> offMesh;
    std::vector<std::string> heldByNobody;
    int made = 0;
    int peak = 0;
    int left = 0;
    // Every person's and vehicle's name, place (to the bit) and row, once per game minute.
    std::vector<std::string> samples;
    int vehiclesMade = 0;
    int vehiclesLeft = 0;
    std::set<std::string> vehicleRows;   // every row a vehicle was seen on
    std::set<std::string> vehicleSteps;  // every change of row seen, "from>to"
};

// The vehicles of a day: each one seen, and whether it stands still without waiting by design.
struct VehicleWatch {
    std::vector<engine::Ref<AIAction>> seen;
    std::map<const AIAction*, Watch> watched;
};

class Map1Day : public map1test::Map1People {
protected:
    // A player past the front desk's side tutorial: its start would stop the guests coming.
    Map1Day() { engine::Prefs::SetInt(GameEvents::Msg_TutorialFrontDeskEmploy, 1); }
    ~Map1Day() override { engine::Log::RemoveSink(marketSink); }

    static std::vector<AIAction*> Vehicles() {
        std::vector<AIAction*> out;
        if (auto* engine = engine::Engine::Current())
            for (engine::SceneObject* o : engine->Scenes().SceneForNewObjects().RootObjects())
                if (auto* car = o->IsDestroying() ? nullptr : o->GetComponent<AIAction>()) out.push_back(car);
        return out;
    }

    // Waiting by design: an end delay, a queue, an awaited event (guests, an order, an offer's
    // answer) or a stay.
    static bool WaitsByDesign(const AIAction& car) {
        const RowData* row = AIActionTable::GetActionRow(car.m_actionId);
        const std::string* cell = row ? row->GetValue("end_type") : nullptr;
        const std::string endType = cell ? *cell : "";
        return !car.enabled() || car.m_isQueueing || endType == "3" ||
               (endType == "1" && car.m_actionTimeCnt <= car.m_stayTime + 1);
    }

    // Once a game minute: every vehicle counted once, and one that stands on the same row and
    // place for more than ten minutes without waiting by design is stuck.
    static void WatchVehicles(VehicleWatch& v, int minute, Day& day) {
        std::set<const AIAction*> live;
        for (AIAction* car : Vehicles()) {
            live.insert(car);
            day.vehicleRows.insert(car->m_actionId);
            if (std::none_of(v.seen.begin(), v.seen.end(), [&](const auto& r) { return r.Get() == car; })) {
                v.seen.emplace_back(*car);
                v.watched.erase(car);  // a new vehicle where a gone one was
            }
            const engine::Vector3 at = car->transform().Position();
            const RowData* row = AIActionTable::GetActionRow(car->m_actionId);
            auto [it, fresh] = v.watched.try_emplace(car, Watch{row, at, minute});
            Watch& w = it->second;
            const float dx = at.x - w.at.x, dz = at.z - w.at.z;
            if (!fresh && row != w.row && row && w.row) day.vehicleSteps.insert(w.row->id + ">" + row->id);
            if (fresh || row != w.row || dx * dx + dz * dz > 0.25f || WaitsByDesign(*car)) {
                w = {row, at, minute};
            } else if (minute - w.since > kStuckMinutes) {
                day.stuck.push_back("vehicle " + car->m_actionId + " since minute " + std::to_string(w.since));
                w.since = minute;
            }
        }
        std::erase_if(v.watched, [&](const auto& e) { return !live.count(e.first); });
        day.vehiclesMade = static_cast<int>(v.seen.size());
        day.vehiclesLeft =
            static_cast<int>(std::count_if(v.seen.begin(), v.seen.end(), [](const auto& r) { return !r; }));
    }

    static std::vector<NPCAction*> People() {
        std::vector<NPCAction*> out;
        if (engine::SceneObject* parent = engine::SceneObject::Find(Define::ParentName::npc_parent))
            for (const auto& child : parent->Children())
                if (auto* npc = child->GetComponent<NPCAction>()) out.push_back(npc);
        return out;
    }

    // Waiting by design: a stay or end delay, a queue, an alarm, an event, a round, the cable car.
    static bool WaitsByDesign(const NPCAction& npc) {
        const auto& s = npc.npcGameState;
        const auto& d = npc.npcData;
        return s.IsOpenCountDown || d.BeginStayWaitSwit || d.BeginEndDelayWaitSwit || npc.isWaitTime ||
               (npc.addedEventType && !npc.addedEventType->empty()) || s.BeginGoRounds || s.WaitCableCar ||
               s.InCableCar || s.ReadyCheckOut || s.CurCompanyType == CompanyType::startCompany;
    }

    // The way points held now, each by a live person standing on it, walking to it or keeping it.
    static std::vector<std::string> HeldByNobody() {
        std::set<const engine::SceneObject*> owned;
        for (NPCAction* npc : People())
            for (const auto* ref : {&npc->npcData.EndPoint, &npc->npcData.StartPoint, &npc->npcData.RecodePoint})
                if (const engine::SceneObject* p = ref->Get()) owned.insert(p);
        for (AIAction* car : Vehicles())
            if (const PointRecord* p = car->m_curPoint.Get()) owned.insert(&p->gameObject());
        std::vector<std::string> out;
        for (const auto& [region, list] : PointManager::GetMovePointsTransList())
            for (const auto& point : list) {
                const engine::SceneObject* p = point.Get();
                const PointRecord* r = p ? p->GetComponent<PointRecord>() : nullptr;
                if (r && r->useing && !owned.count(p)) out.push_back(region + " type " + std::to_string(r->pointType));
            }
        // A vehicle queue counts the vehicles that wait in it, no more.
        for (const auto& queue : AIFactory::QueueDic) {
            const std::string& region = queue.first;
            const auto cars = Vehicles();
            const auto waiting = std::count_if(cars.begin(), cars.end(), [&](const AIAction* car) {
                return car->m_isQueueing && car->m_curPoint && car->m_curPoint.Get()->regionName == region;
            });
            if (queue.second != waiting)
                out.push_back("the vehicle queue of " + region + " counts " + std::to_string(queue.second) + " for " +
                              std::to_string(waiting));
        }
        return out;
    }

    static std::string Sample(const std::vector<NPCAction*>& people) {
        std::string out;
        char bits[32];
        for (NPCAction* npc : people) {
            const engine::Vector3 at = npc->transform().Position();
            std::snprintf(bits, sizeof bits, " %08x %08x %08x ", std::bit_cast<uint32_t>(at.x),
                          std::bit_cast<uint32_t>(at.y), std::bit_cast<uint32_t>(at.z));
            const RowData* row = npc->npcData.CurActionRowData;
            out += npc->gameObject().Name() + bits + (row ? row->id : "-") + "\n";
        }
        for (AIAction* car : Vehicles()) {
            const engine::Vector3 at = car->transform().Position();
            std::snprintf(bits, sizeof bits, " %08x %08x %08x ", std::bit_cast<uint32_t>(at.x),
                          std::bit_cast<uint32_t>(at.y), std::bit_cast<uint32_t>(at.z));
            out += car->gameObject().Name() + bits + car->m_actionId + "\n";
        }
        return out;
    }

    // The map opened afresh from the login snapshot's player state and a seed, with no wait on
    // a peer in between: each day starts from the same frame. A login to a map already known
    // keeps the map's old record (its rooms taken, the clock's origin), and the clock's origin
    // the previous day set is a preference: both are dropped, as for a first login on a new
    // device.
    bool OpenMap(testsupport::BusRecorder& bus, uint32_t seed) {
        bus.entries.clear();
        GlobalDataManater::DestroyInstance();
        engine::Prefs::DeleteKey("OriginTime");
        GlobalDataManater::Instance().InitValue(Map1Snapshot().Fields());
        engine::Random::Seed(seed);  // the rooms filled at the map's opening draw too
        if (!world.Engine().Scenes().LoadScene("Level1")) return false;
        const size_t marketAsked = MarketAsks();
        for (int f = 0; f < 2000 && !bus.First(GameEvents::Msg_LoadingMapFinish); ++f)
            if (!StepAnswered()) return false;
        if (!bus.First(GameEvents::Msg_LoadingMapFinish)) return false;
        // The special market's state is asked for at the map's opening.
        for (int f = 0; f < 8 && MarketAsks() == marketAsked; ++f)
            if (!StepAnswered()) return false;
        if (!AnswersQueued()) return false;
        // The day of the map, not the HUD's screen, which is laid out anew every frame.
        if (engine::SceneObject* hud = engine::SceneObject::Find("Canvas")) hud->SetActive(false);
        return true;
    }

    // The market asks the client sent so far (its log of requests is bounded, so it is read and
    // emptied here).
    size_t MarketAsks() {
        for (const auto& r : socket->SentRequests()) marketAsks += !r.empty() && r[0] == "703d";
        socket->ClearSentRequests();
        return marketAsks;
    }

    // Every answer the server owes, the market's (the login's opening does not wait for its own)
    // and a heartbeat's, is in the socket's queue: waited for on the wall clock, without a
    // frame, so that each is taken in at the frame after its request whatever the peer's speed.
    bool AnswersQueued() {
        const size_t asked = MarketAsks(), answered = marketAnswers->load();
        const size_t owed = (asked > answered ? asked - answered : 0) + (socket->m_requestHeart ? 1 : 0);
        return owed == 0 || testsupport::PollUntil([&] { return socket->QueuedLines() >= owed; }, 10);
    }
    bool StepAnswered() {
        if (!AnswersQueued()) return false;
        world.Step();
        return true;
    }

    size_t marketAsks = 0;
    // The socket logs every line it takes in; the market's answers are counted from there.
    std::shared_ptr<std::atomic<size_t>> marketAnswers = std::make_shared<std::atomic<size_t>>(0);
    const int marketSink = engine::Log::AddSink([n = marketAnswers](engine::LogLevel, const std::string& text) {
        if (text.rfind("Socket----:msg:a00a 28733 ", 0) == 0) ++*n;
    });

    Day RunDay(uint32_t seed, int hours = 24) {
        Day day;
        engine::Random::Seed(seed);
        auto& clock = GlobalDataManater::Instance();
        clock.SetGameTime(6, 0);
        testsupport::BusRecorder made{GameEvents::Msg_LeaveSceneEvent};
        std::map<const NPCAction*, Watch> watched;
        std::map<const NPCAction*, int> offSince;  // the minute each one was first seen off the mesh
        std::set<const NPCAction*> seen;
        VehicleWatch vehicles;
        const int frames = static_cast<int>(hours * 60 * GlobalDataManater::MinuteInterval / world.FrameTime());
        int minute = 0, lastTotal = clock.TotalMinutes();
        for (int f = 0; f < frames; ++f) {
            world.Step();
            // A heartbeat that went out waits, on the wall clock and without a frame, for its
            // answer: the day does not depend on how fast the peer is.
            if (socket->m_requestHeart && !testsupport::PollUntil([&] { return socket->QueuedLines() > 0; }, 10))
                day.stuck.push_back("the heartbeat went unanswered");
            if (clock.TotalMinutes() == lastTotal) continue;
            lastTotal = clock.TotalMinutes();
            ++minute;
            WatchVehicles(vehicles, minute, day);
            for (const Answer& a : kAnswers)
                if (a.minute == minute)
                    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_AIActionEvent,
                                                      a.number ? AIActionMessage::WithNumber(a.kind, a.number)
                                                               : AIActionMessage::Event(a.kind));
            const auto people = People();
            day.samples.push_back(Sample(people));
            day.peak = std::max(day.peak, static_cast<int>(people.size()));
            std::set<const NPCAction*> live;
            for (NPCAction* npc : people) {
                live.insert(npc);
                seen.insert(npc);
                const engine::Vector3 at = npc->transform().Position();
                const RowData* row = npc->npcData.CurActionRowData;
                const std::string id = row ? row->id : "";
                auto [it, fresh] = watched.try_emplace(npc, Watch{row, at, minute});
                Watch& w = it->second;
                const float dx = at.x - w.at.x, dz = at.z - w.at.z;
                if (fresh || row != w.row || dx * dx + dz * dz > 0.25f || WaitsByDesign(*npc)) {
                    w = {row, at, minute};
                } else if (minute - w.since > kStuckMinutes) {
                    day.stuck.push_back(npc->gameObject().Name() + " on row " + id + " since minute " +
                                        std::to_string(w.since));
                    w.since = minute;  // once per stretch
                }
            }
            std::erase_if(watched, [&](const auto& e) { return !live.count(e.first); });
            // Off the walkable mesh of its own mask an agent takes no destination: nobody stands
            // there for long, bar those carried by the cable car.
            for (NPCAction* npc : people) {
                const auto* agent = npc->gameObject().GetComponent<engine::NavAgent>();
                const engine::Vector3 at = npc->transform().Position();
                if (!agent || !agent->enabled() || npc->npcGameState.InCableCar ||
                    engine::NavMesh::SamplePosition(at, 1.0f, agent->areaMask)) {
                    offSince.erase(npc);
                    continue;
                }
                const int since = offSince.try_emplace(npc, minute).first->second;
                if (minute - since == kStuckMinutes + 1) {
                    const RowData* row = npc->npcData.CurActionRowData;
                    day.offMesh.push_back(npc->gameObject().Name() + " on row " + (row ? row->id : "-") + " at " +
                                          std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                                          std::to_string(at.z) + " since minute " + std::to_string(since));
                }
            }
            std::erase_if(offSince, [&](const auto& e) { return !live.count(e.first); });
        }
        day.made = static_cast<int>(seen.size());
        day.left = static_cast<int>(made.Count(GameEvents::Msg_LeaveSceneEvent));
        day.heldByNobody = HeldByNobody();
        return day;
    }

    // The bodies of the catalogue: in their pools or on someone, never lost or doubled.
    static void ExpectEveryBodyAccountedFor() {
        engine::SceneObject* pool = engine::SceneObject::Find("ObjectsPool");
        ASSERT_NE(pool, nullptr);
        std::map<std::string, int> pooled, worn;
        for (const auto& entry : NewAIAssetLoad::bodyList) pooled[entry.name] = worn[entry.name] = 0;
        for (const auto& child : pool->Children())
            if (pooled.count(child->Name())) ++pooled[child->Name()];
        for (NPCAction* npc : People())
            if (engine::SceneObject* body = npc->npcGameComponent.MoveTranBody.Get()) ++worn[body->Name()];
        for (const auto& [name, n] : pooled) {
            SCOPED_TRACE(name);
            EXPECT_GE(n + worn[name], Define::AINpcPreLoadNum);
        }
    }
};

TEST_F(Map1Day, APopulatedGameDayKeepsEveryoneGoing) {
    server.Reply("9998", {{"a003", "39320"}});
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    ASSERT_TRUE(OpenMap(bus, 20261228));
    const Day first = RunDay(20261228);
    EXPECT_GT(first.made, 10);
    EXPECT_GT(first.left, 10);
    EXPECT_GT(first.vehiclesMade, 5);
    EXPECT_GT(first.vehiclesLeft, 2);
    // Cars queued and parked, a taxi let its passenger out, the bus its tourists, VIP and sponsor
    // cars came to their stops, the truck went on its trip, and cars drove out past the barrier.
    for (const char* row : {"3006", "3002", "3011", "3051", "3021", "3022", "3031", "3042", "3044", "3003"})
        EXPECT_TRUE(first.vehicleRows.count(row)) << "no vehicle on row " << row;
    // The head of the queue drove in to a free space, and guests came back and called their car.
    for (const char* step : {"3006>3001", "3002>3007"})
        EXPECT_TRUE(first.vehicleSteps.count(step)) << "no vehicle went " << step;
    for (const auto& s : first.stuck) ADD_FAILURE() << "stuck: " << s;
    for (const auto& o : first.offMesh) ADD_FAILURE() << "off the mesh: " << o;
    for (const auto& h : first.heldByNobody) ADD_FAILURE() << "held by nobody: " << h;
    ExpectEveryBodyAccountedFor();
}

// The player state outlives the map scene, its guests do not: the map opened again without a
// new login holds exactly the rooms of the guests who live now.
TEST_F(Map1Day, TheMapOpenedAgainHoldsNoRoomForGuestsGone) {
    server.Reply("9998", {{"a003", "39320"}});
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    auto held = [] {
        std::set<std::string> rooms;
        for (const auto& region : GlobalDataManater::Instance().GetCurMapData()->RegionDatas)
            if (!region->IsEmpty) rooms.insert(region->RegionName);
        return rooms;
    };
    auto lived = [] {
        std::set<std::string> rooms;
        for (NPCAction* npc : People())
            if (!npc->npcData.LiveRoomName.empty()) rooms.insert(npc->npcData.LiveRoomName);
        return rooms;
    };
    const std::set<std::string> first = held();
    ASSERT_FALSE(first.empty());  // the opening filled rooms
    EXPECT_EQ(first, lived());

    bus.entries.clear();
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Level1"));
    ASSERT_TRUE(world.StepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 30));
    EXPECT_FALSE(held().empty());
    EXPECT_EQ(held(), lived());
}

// Nothing of the first morning outlives the map: opened again in the same process, on the same
// seed, the map repeats it for every person to the bit.
TEST_F(Map1Day, TheMapOpenedAgainOnOneSeedRepeatsTheMorning) {
    constexpr int kHours = 6;
    server.Reply("9998", {{"a003", "39320"}});
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    ASSERT_TRUE(LoadMap1(bus));
    ASSERT_TRUE(OpenMap(bus, 20261228));
    const Day first = RunDay(20261228, kHours);
    ASSERT_TRUE(OpenMap(bus, 20261228));
    const Day second = RunDay(20261228, kHours);
    EXPECT_GT(first.made, 10);
    ASSERT_EQ(first.samples.size(), second.samples.size());
    for (size_t m = 0; m < first.samples.size(); ++m)
        if (first.samples[m] != second.samples[m]) {
            ADD_FAILURE() << "the days part at game minute " << m + 1 << "\nfirst:\n"
                          << first.samples[m] << "second:\n" << second.samples[m];
            break;
        }
}

}  // namespace
