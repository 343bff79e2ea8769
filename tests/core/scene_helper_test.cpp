/*
 * Drives the SceneHelper singleton through its public calls and checks the tables, stamps,
 * materials and log lines it leaves behind. A test first builds a HelperWorld, then takes the
 * helper from it, and moves time on by stepping engine frames or by setting a virtual wall clock.
 * Path tables, the highlight lists and the region box live in the helper between calls, so the
 * order of calls inside a test matters: a later build or highlight acts on what the earlier one
 * left. Tests count on finding the helper empty at their start, as the first path query and the
 * missing preference keys show.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneHelper.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

using Brindle::Utils::SceneHelper;
using engine::Color;
using engine::Material;
using engine::SceneObject;

namespace {

// Gives the tests a short way to the helper. H() is static because the helper is reached through
// its own Instance() and is not a member of the world.
class HelperWorld : public testsupport::World {
public:
    static SceneHelper& H() { return SceneHelper::Instance(); }
};

// Weight of a missing edge in the matrices below. A pair that stays unreachable keeps a distance
// at least this large.
constexpr float X = SceneHelper::NoEdge;

// Local midnight of a civil date, in milliseconds since 1970 (UTC offset 0).
int64_t Midnight(int y, int m, int d) {
    // Zeroing the struct leaves hour, minute and second at 0, which makes the result a midnight.
    // Years count from 1900 and months from 0, so 2027, 1, 1 is stored as 127, 0, 1. timegm reads
    // the fields as UTC, so the time zone of the machine running the test has no influence.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    return static_cast<int64_t>(timegm(&t)) * 1000;
}

// Makes an object with a renderer that holds exactly these materials, one per slot. A null entry
// is allowed and stands for an empty slot, which the highlight tests use on purpose.
SceneObject& Model(const std::string& name, std::vector<std::shared_ptr<Material>> mats, engine::Transform* parent = nullptr) {
    auto& obj = SceneObject::Create(name, parent);
    obj.AddComponent<engine::Renderer>().SetSharedMaterials(std::move(mats));
    return obj;
}

}  // namespace

// ---- shortest paths ----

TEST(SceneHelperPaths, FloydReadOutsKeepTheDirectEdgeAmongEqualPaths) {
    HelperWorld w;
    auto& h = w.H();
    EXPECT_TRUE(h.GetShortestPath(0, 1).empty());  // never built
    // a->b 3, b->c 4, a->c 7: equal lengths keep the direct edge.
    h.ShortestPath_Floyd({{0, 3, 7, X}, {X, 0, 4, X}, {X, X, 0, X}, {X, X, X, 0}}, 4);
    // A path leaves out its start and ends with the target, so 0 to 2 by the direct edge is {2},
    // and a vertex to itself is just {1}. Pairs without a connection, 0 to 3 and 2 to 0, also read
    // as the bare target.
    struct Case {
        int from, to;
        std::vector<int> path;
    } cases[] = {{0, 2, {2}}, {0, 1, {1}}, {1, 1, {1}}, {0, 3, {3}}, {2, 0, {0}}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        EXPECT_EQ(h.GetShortestPath(c.from, c.to), c.path);
    }
    EXPECT_FLOAT_EQ(h.m_shortestDistArr[0][2], 7);
    // The path {3} looks like a direct edge, so only the distance tells that 3 cannot be reached.
    // Code that needs to know must compare it with NoEdge.
    EXPECT_GE(h.m_shortestDistArr[0][3], X);
    // Out of range: nothing, and a line.
    EXPECT_TRUE(h.GetShortestPath(0, 9).empty());
    EXPECT_TRUE(w.Log().Contains("no vertex 9"));
}

TEST(SceneHelperPaths, ShorterPathThroughOthersAndTheSameSizeRebuildKeepsTheFirstTables) {
    HelperWorld w;
    auto& h = w.H();
    // The direct edge 0 to 2 costs 8, the way through 1 costs 3 + 4 = 7, so the path becomes {1,
    // 2}.
    SceneHelper::Matrix first = {{0, 3, 8}, {X, 0, 4}, {X, X, 0}};
    h.ShortestPath_Floyd(first, 3);
    EXPECT_EQ(h.GetShortestPath(0, 2), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(h.m_shortestDistArr[0][2], 7);
    // Same vertex count, other weights: the old tables stay.
    h.ShortestPath_Floyd({{0, X, 1}, {X, 0, X}, {X, X, 0}}, 3);
    // Had the second matrix been used, the direct edge of weight 1 would give {2}. Only the vertex
    // count decides on a rebuild; changed weights alone do not.
    EXPECT_EQ(h.GetShortestPath(0, 2), (std::vector<int>{1, 2}));
    // Another count rebuilds.
    h.ShortestPath_Floyd({{0, 1}, {X, 0}}, 2);
    EXPECT_EQ(h.m_vertexNum, 2);
    EXPECT_EQ(h.GetShortestPath(0, 1), (std::vector<int>{1}));
    // A matrix smaller than its count is refused; the tables stay.
    h.ShortestPath_Floyd({{0, 1}}, 5);
    // The refusal comes before the count is stored: it is still 2, not 5, so count and tables keep
    // matching each other.
    EXPECT_EQ(h.m_vertexNum, 2);
    EXPECT_TRUE(w.Log().Contains("does not hold 5 x 5 weights"));
}

TEST(SceneHelperPaths, TheThreeSetsAreIndependentWithTheirTraces) {
    HelperWorld w;
    auto& h = w.H();
    // Going from 0 to 2 needs the hop over 1, so a set that was really built answers {1, 2} and
    // one that was not answers with an empty path.
    SceneHelper::Matrix chain = {{0, 1, X}, {X, 0, 1}, {X, X, 0}};
    h.visitCar_ShortestPath_Floyd(chain, 3);
    EXPECT_EQ(w.Log().Count("find path!!!!!!1111111"), 1u);
    EXPECT_EQ(h.GetVisitCar_ShortestPath(0, 2), (std::vector<int>{1, 2}));
    // After one build and one query the log holds a single Error entry. Code that counts errors
    // has to allow for it, since nothing failed here.
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(w.Log().Contains(" 路径：0,2"));
    // Building the visitCar tables must leave the other two sets unbuilt, although all three work
    // on the same kind of matrix.
    EXPECT_TRUE(h.GetShortestPath(0, 2).empty());
    EXPECT_TRUE(h.GetVisit_ShortestPath(0, 2).empty());

    h.visit_ShortestPath_Floyd(chain, 3);
    h.visit_ShortestPath_Floyd(chain, 3);  // same size: only the first trace
    // One trace from the visitCar build and one from each of the two visit calls make 3. The
    // second visit call stops after its first trace, which is why the other text appears once.
    EXPECT_EQ(w.Log().Count("find path!!!!!!1111111"), 3u);
    EXPECT_EQ(w.Log().Count("find path!!!!!!22222222"), 1u);
    EXPECT_EQ(h.GetVisit_ShortestPath(0, 2), (std::vector<int>{1, 2}));
}

TEST(SceneHelperPaths, ListingsNameEveryPairWithItsWeightAndHops) {
    HelperWorld w;
    auto& h = w.H();
    SceneHelper::Matrix chain = {{0, 1, X}, {X, 0, 2.5f}, {X, X, 0}};
    h.ShortestPath_Floyd(chain, 3);
    h.visit_ShortestPath_Floyd(chain, 3);
    // Drops the traces of the two builds, so that the exact comparison below sees the listing
    // alone.
    w.Log().Clear();
    h.PrintAllShortestPath();
    std::vector<std::string> lines;
    for (auto& e : w.Log().Entries()) lines.push_back(e.text);
    // Each listed pair gives a line with its weight, a line with its start and one line per hop.
    // For 0 to 2 the weight is 1 + 2.5 = 3.5 and the hops are 1 and 2. The diagonal and the
    // unreachable pairs, such as 2 to 0, give no lines at all.
    std::vector<std::string> expected = {"0->1 权值: 1", " 路径：0", " -> 1",   "0->2 权值: 3.5",
                                         " 路径：0",     " -> 1",    " -> 2",   "1->2 权值: 2.5",
                                         " 路径：1",     " -> 2"};
    EXPECT_EQ(lines, expected);

    w.Log().Clear();
    h.PrintAllShortestPath1();
    EXPECT_TRUE(w.Log().Contains("0visit_->2 visit_权值: 3.5"));
    EXPECT_TRUE(w.Log().Contains(" visit_路径：0"));
    EXPECT_EQ(w.Log().Count("visit_ -> 1"), 1u);   // a hop before the end
    EXPECT_EQ(w.Log().Count(" visit_-> 2"), 2u);   // the end of 0->2 and 1->2
}

TEST(SceneHelperPaths, BuildSpreadOverFramesMatchesTheOneShotBuildAndStopsWhenReplaced) {
    HelperWorld w;
    auto& h = w.H();
    // Three ways lead from 0 to 2: direct for 8, through 1 for 3 + 4 = 7, and through 1 and 3 for
    // 3 + 1 + 2 = 6. The last wins, so the result needs two intermediate vertices and a
    // half-finished build cannot have it right by luck.
    SceneHelper::Matrix edges = {{0, 3, 8, X}, {X, 0, 4, 1}, {X, X, 0, X}, {X, X, 2, 0}};
    // The reference goes into the visit set, whose tables are separate. Built into the plain set,
    // it would already hold the answer that the spread build is meant to work out.
    h.visit_ShortestPath_Floyd(edges, 4);
    auto oneShot = h.visit_m_shortestDistArr;

    w.Engine().StartRoutine(h.ShortestPath_FloydSyns(edges, 4));
    w.Step(4);  // a row per frame: far from done
    EXPECT_NE(h.m_shortestDistArr, oneShot);
    // Floyd's loop goes over 4 rows for each of 4 intermediate vertices, 16 in all, so 4 + 20 = 24
    // frames leave room to spare.
    w.Step(20);
    EXPECT_EQ(h.m_shortestDistArr, oneShot);
    EXPECT_EQ(h.GetShortestPath(0, 2), (std::vector<int>{1, 3, 2}));

    // A one-shot build of another size while a spread build runs: the spread one stops.
    w.Engine().StartRoutine(h.ShortestPath_FloydSyns(edges, 4));
    w.Step(2);
    h.ShortestPath_Floyd({{0, 1}, {1, 0}}, 2);
    w.Step(30);
    EXPECT_EQ(h.m_vertexNum, 2);
    // The tables are now 2 x 2. A spread build that kept running for 4 vertices would index rows 2
    // and 3, which no longer exist, so it has to notice the replacement after each pause.
    EXPECT_EQ(h.m_shortestDistArr, (SceneHelper::Matrix{{0, 1}, {1, 0}}));
}

// ---- time ----

TEST(SceneHelperTime, IntervalsAgainstStampsInThePreferenceStore) {
    HelperWorld w;
    auto& h = w.H();
    EXPECT_EQ(h.CalSecondInterval("t"), 0);
    EXPECT_EQ(h.CalMinuteInterval("t", 30), 0);
    EXPECT_EQ(h.CalHourInterval("t", 30), 0);
    // An unrecorded day gives -1 where the other intervals give 0. The value is not unique to that
    // case, because a plain difference of days can be -1 too.
    EXPECT_EQ(h.CalDayInterval("d"), -1);

    // The second argument, 30, is the remainder from which a started unit counts as full. 89 s is
    // 1 min 29 s and gives 1, while 90 s is 1 min 30 s and gives 2. In the same way 26 h 40 min
    // gives 27 hours and 26 h 29 min gives 26.
    struct Case {
        double after;
        int seconds, minutes30, hours30;
    } cases[] = {
        {89, 89, 1, 0},
        {90, 90, 2, 0},
        {29 * 60 + 59, 1799, 30, 0},
        {26 * 3600 + 40 * 60, 26 * 3600 + 40 * 60, 26 * 60 + 40, 27},
        {26 * 3600 + 29 * 60, 26 * 3600 + 29 * 60, 26 * 60 + 29, 26},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.after);
        // Every case starts from the same instant and records a new stamp before the clock moves,
        // so no time carries over from the case before.
        engine::WallClock::SetVirtual(Midnight(2027, 3, 10));
        h.RecordCurTime("t");
        engine::WallClock::Advance(c.after + 0.25);  // parts of a second are cut off
        EXPECT_EQ(h.CalSecondInterval("t"), c.seconds);
        EXPECT_EQ(h.CalMinuteInterval("t", 30), c.minutes30);
        EXPECT_EQ(h.CalHourInterval("t", 30), c.hours30);
    }
    // Stored as ticks of 100 ns since the year 1.
    engine::WallClock::SetVirtual(Midnight(2027, 1, 1));
    h.RecordCurTime("t");
    // A millisecond is 10000 ticks. The constant added is the tick count at the start of 1970,
    // which moves the zero point from there back to the year 1.
    EXPECT_EQ(engine::Prefs::GetString("t"), std::to_string(Midnight(2027, 1, 1) * 10000 + 621355968000000000LL));

    // Day of the month: negative across a month's end.
    engine::WallClock::SetVirtual(Midnight(2027, 1, 30) + 3600 * 1000);
    h.RecordCurDay("d");
    EXPECT_EQ(engine::Prefs::GetInt("d"), 30);
    engine::WallClock::SetVirtual(Midnight(2027, 2, 2));
    // The result is 2 - 30 = -28 although less than three days have passed. It compares days of
    // the month and is no count of elapsed days.
    EXPECT_EQ(h.CalDayInterval("d"), -28);
}

TEST(SceneHelperTime, WeekendAndSecondsAgainstTheServerEpochFollowTheLocalClock) {
    HelperWorld w;
    auto& h = w.H();
    // The last two cases have a UTC day and a local day on different sides of the weekend's edge,
    // so they fail if the offset is ignored.
    struct Case {
        int64_t millis;
        int offset;
        bool weekend;
    } cases[] = {
        {Midnight(2027, 1, 1), 0, false},                   // Friday
        {Midnight(2027, 1, 2), 0, true},                    // Saturday
        {Midnight(2027, 1, 3) + 86399000, 0, true},         // Sunday, last second
        {Midnight(2027, 1, 4), 0, false},                   // Monday
        {Midnight(2027, 1, 1) + 23 * 3600000, 7200, true},  // Friday 23:00 UTC is Saturday here
        {Midnight(2027, 1, 4) + 3600000, -7200, true},      // Monday 01:00 UTC is Sunday here
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.millis);
        engine::WallClock::SetVirtual(c.millis);
        engine::WallClock::SetUtcOffsetSeconds(c.offset);
        EXPECT_EQ(h.IsWeekend(), c.weekend);
    }
    // The last case leaves an offset of -7200 behind. Without this reset the local times expected
    // in the log below would be two hours off.
    engine::WallClock::SetUtcOffsetSeconds(0);

    engine::WallClock::SetVirtual(Midnight(2027, 1, 1));
    // The server counts seconds from the start of 2010, so this is the present moment on its
    // scale. An argument above it lies in the future and gives a positive result.
    const int64_t now = (Midnight(2027, 1, 1) - Midnight(2010, 1, 1)) / 1000;
    EXPECT_EQ(h.SecondsFromStart(now + 60), 60);
    EXPECT_EQ(h.SecondsFromStart(now - 1), -1);
    EXPECT_TRUE(w.Log().Contains("Start time:2027-01-01 00:01:00"));
    EXPECT_TRUE(w.Log().Contains("now time:2027-01-01 00:00:00"));
    // From here the clock stands between two whole seconds. The differences are 0.5 and -1.5, and
    // rounding down would turn the second into -2. Cutting toward zero also means that a result of
    // 0 covers almost a second on either side of now.
    engine::WallClock::Advance(0.5);
    EXPECT_EQ(h.SecondsFromStart(now + 1), 0);   // half a second ahead: cut toward zero
    EXPECT_EQ(h.SecondsFromStart(now - 1), -1);  // a second and a half behind
}

// ---- MD5, lamps, pointer ----

TEST(SceneHelperOther, Md5OfFilesAsLowerCaseHex) {
    HelperWorld w;
    auto& h = w.H();
    // 200000 bytes are enough to make a reader that works in blocks carry its digest state from
    // one block to the next.
    std::string big(200 * 1000, '\0');
    // The pattern repeats only every 251 bytes, which fits no power-of-two block size, so a
    // skipped or repeated block changes the digest. It also holds zero bytes and values above 127,
    // which text handling would damage.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    // The first two digests are fixed values for MD5. The third comes from the content packer, so
    // the helper and the packer have to agree on the same bytes.
    struct Case {
        std::string name, bytes, digest;
    } cases[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"big", big, engine::ContentPacker::Md5Hex(big)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = w.Dir().Write(c.name + ".bin", c.bytes);
        EXPECT_EQ(h.CalMD5(path.string()), c.digest);
        EXPECT_TRUE(w.Log().Contains(c.digest));
    }
    // Failure is reported as the string "0", not as an empty string or an exception. Callers must
    // test for it before they compare digests.
    EXPECT_EQ(h.CalMD5(w.Dir().Str() + "/missing.bin"), "0");
    EXPECT_EQ(h.CalMD5(w.Dir().Str()), "0");  // a folder is no file
    EXPECT_TRUE(w.Log().Contains("cannot be read"));
}

TEST(SceneHelperOther, LampsNamedDGSwitchOnAtNightIncludingInactiveOnes) {
    HelperWorld w;
    auto& root = SceneObject::Create("Lamps");
    auto& dg = SceneObject::Create("DG", &root.transform());
    auto& dg1 = SceneObject::Create("DG_1", &root.transform());
    auto& off = SceneObject::Create("Off", &root.transform());
    // Sits below an inactive parent, so the search has to go through inactive branches. Its own
    // flag is switched on, but it stays dark in the scene because Off itself is not touched.
    auto& deep = SceneObject::Create("DG_deep_2", &off.transform());
    auto& dgx = SceneObject::Create("DGX", &root.transform());
    auto& other = SceneObject::Create("Lamp_DG", &root.transform());
    off.SetActive(false);
    // Everything starts switched off, so a lamp found on afterwards was switched by the call. Only
    // "DG" itself and names that begin with "DG_" match; "DGX" and "Lamp_DG" do not.
    for (auto* o : {&dg, &dg1, &deep, &dgx, &other}) o->SetActive(false);

    w.H().SetLightObjState(root.transform(), WorkType::night);
    EXPECT_TRUE(dg.ActiveSelf());
    EXPECT_TRUE(dg1.ActiveSelf());
    EXPECT_TRUE(deep.ActiveSelf());
    EXPECT_FALSE(dgx.ActiveSelf());
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    w.H().SetLightObjState(root.transform(), WorkType::daytime);
    EXPECT_FALSE(dg.ActiveSelf());
    EXPECT_FALSE(deep.ActiveSelf());
}

TEST(SceneHelperOther, PointerOrAnyTouchOverTheUserInterface) {
    HelperWorld w;
    engine::Screen::SetSize(1000, 800);
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& button = SceneObject::Create("Button", &canvas.transform());
    // The points below rely on this rectangle lying around the centre of the 1000 x 800 screen. It
    // then covers 450 to 550 by 350 to 450, which holds (500, 400) and (520, 410) but not (10,
    // 10).
    button.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    button.AddComponent<engine::Image>();
    w.Step();

    engine::InputInjector::PointerMove({500, 400});
    w.Step();
    EXPECT_TRUE(w.H().IsPointerOnUI());
    engine::InputInjector::PointerMove({10, 10});
    w.Step();
    EXPECT_FALSE(w.H().IsPointerOnUI());
    // The mouse still rests at (10, 10) and the first touch is there too. Only the second touch,
    // with id 3, is over the button, so checking just the mouse or the first touch would give the
    // wrong answer.
    engine::InputInjector::TouchBegin(7, {10, 10});
    engine::InputInjector::TouchBegin(3, {520, 410});
    w.Step();
    EXPECT_TRUE(w.H().IsPointerOnUI());
}

// ---- highlight ----

TEST(SceneHelperHighlight, GlowingCopiesReplaceOwnMaterialsUntilTheNextHighlight) {
    HelperWorld w;
    auto& h = w.H();
    auto stone = std::make_shared<Material>("Standard", "stone");
    stone->SetTexture("_EmissionMap", "dirt");
    auto led = std::make_shared<Material>("Custom/LEDScreen", "screen");
    // Three kinds of slot in one model: a material to copy, an empty slot and the LED screen. The
    // stone is shared with B, so it must not be altered itself.
    SceneObject& a = Model("A", {stone, nullptr, led});
    SceneObject& b = Model("B", {stone});
    SceneObject& bare = SceneObject::Create("NoRenderer");
    // Keeps the pointers, not just the properties, since restoring has to bring back the very same
    // materials.
    const auto aOwn = a.GetComponent<engine::Renderer>()->sharedMaterials();

    // The doubled model counts once, and the object without a renderer and the null entry are
    // passed over. A second pass over the same model would record its glowing copies as its own
    // materials, and they would then be restored in place of the real ones.
    h.EnableHighLight({&a, &a, &bare, nullptr}, 7);
    EXPECT_EQ(h.m_prevId, 7);
    ASSERT_EQ(h.m_prevObjs.size(), 1u);
    auto slots = a.GetComponent<engine::Renderer>()->sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_TRUE(slots[0]);
    EXPECT_NE(slots[0], stone);
    EXPECT_EQ(slots[0]->shaderName, "Build_In/Standard");
    EXPECT_TRUE(slots[0]->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(slots[0]->GetTexture("_EmissionMap"), "");
    EXPECT_EQ(slots[0]->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FALSE(slots[1]);
    EXPECT_FALSE(slots[2]);  // the LED screen gets no copy
    EXPECT_EQ(stone->shaderName, "Standard");
    // Three slots give one tween, because only the stone was copied.
    EXPECT_EQ(h.m_hightLightTweenList.size(), 1u);

    // The glow runs on unscaled time: at time scale 0 it still climbs, to 0.7 at 0.8 s
    // (26 frames of 1/32 s pass it by a hair).
    engine::Time::SetTimeScale(0);
    // 12 frames of 1/32 s are 0.375 s, about halfway up the climb, hence the wide bounds.
    w.Step(12);
    float r = slots[0]->GetColor("_EmissionColor").r;
    EXPECT_GT(r, 0.1f);
    EXPECT_LT(r, 0.7f);
    w.Step(14);
    EXPECT_NEAR(slots[0]->GetColor("_EmissionColor").r, 0.7f, 1e-3);
    // 39 frames in all are about 1.22 s, well past the peak at 0.8 s, so a lower value shows that
    // the glow turns round instead of staying at its top.
    w.Step(13);  // and back
    EXPECT_LT(slots[0]->GetColor("_EmissionColor").r, 0.69f);
    engine::Time::SetTimeScale(1);

    // The next highlight first restores the models of this one.
    h.EnableHighLight({&b}, 1);
    EXPECT_EQ(a.GetComponent<engine::Renderer>()->sharedMaterials(), aOwn);
    // The local slots vector still holds the copy after the renderer has let go of it, which makes
    // it possible to see whether anything goes on changing its colour.
    Color frozen = slots[0]->GetColor("_EmissionColor");
    w.Seconds(0.3);
    EXPECT_EQ(slots[0]->GetColor("_EmissionColor"), frozen);  // its tween was killed
    ASSERT_EQ(h.m_prevObjs.size(), 1u);
    EXPECT_EQ(h.m_prevObjs[0].Get(), &b);

    // A model destroyed while highlighted is skipped at the end.
    SceneObject::DestroyImmediate(&b);
    h.DisableHightLight();
    EXPECT_TRUE(h.m_prevObjs.empty());
    EXPECT_TRUE(h.m_matDic.empty());
    EXPECT_TRUE(h.m_hightLightTweenList.empty());
}

TEST(SceneHelperHighlight, ChangeMatDelayGlowsARendererAfterASecondOfGameTime) {
    HelperWorld w;
    auto& h = w.H();
    auto stone = std::make_shared<Material>("Standard", "stone");
    SceneObject& a = Model("A", {stone});
    auto* renderer = a.GetComponent<engine::Renderer>();
    w.Engine().StartRoutine(h.ChangeMatDelay({stone, stone}, engine::Ref<engine::Renderer>(renderer)));
    // Stops at 0.9 s, just short of the delay, and the next wait goes to 1.1 s, just past it.
    w.Seconds(0.9);
    EXPECT_EQ(renderer->sharedMaterials()[0], stone);
    w.Seconds(0.2);
    // The renderer began with one slot and ends with two: the list that was passed in decides the
    // number of slots. The same stone given twice yields two copies with a tween each.
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[1]->shaderName, "Build_In/Standard");
    EXPECT_EQ(h.m_hightLightTweenList.size(), 2u);
    h.DisableHightLight();
    EXPECT_EQ(renderer->sharedMaterials()[1]->shaderName, "Build_In/Standard");  // not recorded for restoring
}

TEST(SceneHelperHighlight, TranslucentPreviewUsesTheBuiltInMaterialAndIsDestroyedAtTheEnd) {
    HelperWorld w;
    // The shipped material is copied into the test's own folder and packed there into a bundle.
    // Packing has to succeed before Open, since the bundle is its output.
    w.Dir().Write("content/Builtin/AlphaMat.material",
                  testsupport::ReadFile(std::string(RESORT_SOURCE_DIR) + "/content/Builtin/AlphaMat.material"));
    engine::ContentPacker::Options o{w.Dir().Str() + "/content", w.Dir().Str() + "/streaming",
                                     w.Dir().Str() + "/builtin.bundle"};
    ASSERT_TRUE(engine::ContentPacker::Pack(o).ok);
    ASSERT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
    auto& h = w.H();

    SceneObject& preview = Model("Preview", {std::make_shared<Material>("Standard"), nullptr});
    SceneObject& empty = SceneObject::Create("Holder");
    h.EnableAlphaHighLight({&preview, &empty}, 3);
    EXPECT_TRUE(h.m_isAlpha);
    ASSERT_TRUE(h.m_highLightMat);
    auto slots = preview.GetComponent<engine::Renderer>()->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    // Unlike the glowing highlight, which makes a copy per material, the preview puts one shared
    // material into every slot, including the one that was empty. A change of its colour therefore
    // shows on the whole preview.
    EXPECT_EQ(slots[0], h.m_highLightMat);
    EXPECT_EQ(slots[1], h.m_highLightMat);
    Color main = h.m_highLightMat->color();
    EXPECT_NEAR(main.r, 0.988f, 1e-6);
    EXPECT_NEAR(main.a, 0.3f, 1e-6);
    w.Step(26);
    EXPECT_NEAR(h.m_highLightMat->GetColor("_EmissionColor").b, 0.3f, 1e-3);

    // The plain references are unusable once the objects are destroyed, so these Refs are taken
    // beforehand. The holder has no renderer and still goes: objects handed to the alpha highlight
    // do not outlive it.
    engine::Ref<SceneObject> a(&preview), b(&empty);
    h.DisableHightLight();
    EXPECT_FALSE(a);  // at once, not at the end of the frame
    EXPECT_FALSE(b);
    EXPECT_FALSE(h.m_isAlpha);
}

TEST(SceneHelperHighlight, PreviewWithoutTheBuiltInMaterialLogsAndStillEnds) {
    HelperWorld w;
    auto& h = w.H();
    SceneObject& preview = Model("Preview", {std::make_shared<Material>("Standard")});
    engine::Ref<SceneObject> ref(&preview);
    // No built-in bundle is opened in this test, so the material cannot be found. The object must
    // be recorded all the same, or nothing would remove the preview later.
    h.EnableAlphaHighLight({&preview}, 3);
    EXPECT_TRUE(w.Log().Contains("\"AlphaMat\" is missing"));
    h.DisableHightLight();
    EXPECT_FALSE(ref);
}

TEST(SceneHelperHighlight, RegionBoxFitsTheColliderOrHighlightsTheRegionModels) {
    HelperWorld w;
    auto& h = w.H();
    h.SetRegionHighLight("A1", true);  // no box in the scene: nothing
    EXPECT_FALSE(h.m_regionHighLightObj);

    auto boxMat = std::make_shared<Material>("Standard", "box");
    SceneObject& box = Model("SelectRegion", {boxMat});
    box.SetActive(false);
    h.SetRegionHighLight("A1", true);  // only active objects are found
    EXPECT_FALSE(h.m_regionHighLightObj);
    box.SetActive(true);

    // No scene builder in this scene: the box is switched on and stays where it was.
    h.SetRegionHighLight("A1", true);
    ASSERT_EQ(h.m_regionHighLightObj.Get(), &box);
    EXPECT_TRUE(box.ActiveSelf());
    h.SetRegionHighLight("A1", false);
    EXPECT_FALSE(box.ActiveSelf());

    // What the region highlight does with a region marked by a box collider.
    box.SetActive(true);
    auto& region = SceneObject::Create("A1");
    auto& collider = region.AddComponent<engine::BoxCollider>();
    collider.size = {4, 2, 6};
    h.HighLightRegionCollider(region, {1, 0, 3});
    // Width and depth are taken over from the collider, while a collider 2 high gives a box 2.5
    // high. The position is the one passed in; the region itself was never moved.
    EXPECT_EQ(box.transform().LocalScale(), (engine::Vector3{4, 2.5f, 6}));
    EXPECT_EQ(box.transform().Position(), (engine::Vector3{1, 0, 3}));
    auto own = box.GetComponent<engine::Renderer>()->sharedMaterials()[0];
    // The box glows on a copy of its own, which keeps the shared material unchanged for other
    // users.
    EXPECT_NE(own, boxMat);
    EXPECT_EQ(own->GetColor("_EmissionColor"), Color(0.2f, 0.45f, 1, 1));
    EXPECT_TRUE(h.m_regionTween.IsActive());
    w.Step(26);
    // After 26 frames, about 0.81 s, green has gone from 0.45 down to 0.2.
    EXPECT_NEAR(own->GetColor("_EmissionColor").g, 0.2f, 1e-3);
    h.SetRegionHighLight("A1", false);
    EXPECT_FALSE(h.m_regionTween.IsActive());

    // Without a box collider: the models below it light up, except '|' markers and hidden ones.
    box.SetActive(true);
    auto& node = SceneObject::Create("B2");
    auto stone = std::make_shared<Material>("Standard");
    SceneObject& bed = Model("Bed", {stone}, &node.transform());
    Model("Tips|icon", {stone}, &node.transform());
    SceneObject& hidden = Model("Hidden", {stone}, &node.transform());
    hidden.SetActive(false);
    // Lies below Bed, not directly below the region, so the search has to reach deeper levels. It
    // is expected after its parent in the list.
    SceneObject& lamp = Model("Lamp", {stone}, &bed.transform());
    h.HighLightRegionCollider(node, {});
    EXPECT_FALSE(box.ActiveSelf());
    ASSERT_EQ(h.m_prevObjs.size(), 2u);
    EXPECT_EQ(h.m_prevObjs[0].Get(), &bed);
    EXPECT_EQ(h.m_prevObjs[1].Get(), &lamp);
    EXPECT_EQ(h.m_prevId, 0);

    // The box of a scene that is gone is looked up again in the next one.
    w.Engine().Scenes().Register("Next", [](engine::Scene&) {
        Model("SelectRegion", {std::make_shared<Material>("Standard")});
    });
    ASSERT_TRUE(w.Engine().Scenes().LoadScene("Next"));
    w.Step();
    h.SetRegionHighLight("A1", true);
    ASSERT_TRUE(h.m_regionHighLightObj);
    // Both boxes are called SelectRegion, so the scene's name is what tells the new one from the
    // old.
    EXPECT_EQ(h.m_regionHighLightObj->GetScene()->Name(), "Next");
}
