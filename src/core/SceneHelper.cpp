/*
 * Collects scene and system helpers: pulsing highlights, shortest paths between numbered vertices,
 * time stamps in the preferences, and MD5 digests. Highlighting swaps renderer materials and
 * remembers the old ones until DisableHightLight, which each new highlight calls first. Path
 * queries read tables that must have been built before, either at once by BuildFloyd or spread
 * over frames by FloydOverFrames; there are three separate sets of tables. The interval functions
 * compare the local clock with a stamp that RecordCurTime or RecordCurDay stored under the same
 * key.
 */
#include "core/SceneHelper.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/ExtensionString.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "world/ModelManager.h"

using engine::Log;

namespace Brindle::Utils {

namespace {

constexpr const char* kGlowShader = "Build_In/Standard";
constexpr const char* kLedShader = "Custom/LEDScreen";
constexpr float kGlowSeconds = 0.8f;

// Calendar arithmetic on the local wall clock, in 100-nanosecond ticks since 0001-01-01.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// 719,162 days from 0001-01-01 to 1970-01-01, times 864,000,000,000 ticks per day.
constexpr int64_t kTicksAt1970 = 621'355'968'000'000'000;

int64_t LocalMillis() {
    return engine::WallClock::NowMillis() + static_cast<int64_t>(engine::WallClock::UtcOffsetSeconds()) * 1000;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The counting year starts in March, so January and February belong to the year before. For
    // 2010-01-01 this gives year 2009, day 306 of that year, and in the end 14610.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

int64_t LocalDays() { return FloorDiv(LocalMillis(), 86'400'000); }

std::string FormatLocalMillis(int64_t millis) {
    // Rounding down keeps the rest of the day non-negative for times before 1970.
    int64_t days = FloorDiv(millis, 86'400'000);
    int64_t ms = millis - days * 86'400'000;
    Civil c = CivilFromDays(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02lld:%02lld:%02lld", static_cast<long long>(c.year), c.month,
                  c.day, static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                  static_cast<long long>(ms / 1000 % 60));
    return buf;
}

// The span from the stamp under the key to now, in ticks; false when the key is absent.
bool SpanSince(const std::string& key, int64_t& span) {
    if (!engine::Prefs::HasKey(key)) return false;
    int64_t stored = ExtensionString::ToLong(engine::Prefs::GetString(key));
    // One millisecond is 10,000 ticks. The span is negative when the clock now stands before the
    // stored stamp.
    span = LocalMillis() * 10'000 + kTicksAt1970 - stored;
    return true;
}

std::string Number(float v) {
    char buf[32];
    // to_chars without a precision writes the shortest text that reads back as the same float, and
    // adds no terminating zero, hence the explicit end pointer.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The object and its descendants that are active in the scene.
void CollectActive(engine::SceneObject& obj, SceneHelper::ObjectList& out) {
    // An inactive object ends the walk here, because its descendants cannot be active in the scene
    // either.
    if (!obj.ActiveInHierarchy()) return;
    // An object with '|' in its name is left out itself, but its children are still visited.
    if (obj.Name().find('|') == std::string::npos) out.emplace_back(&obj);
    for (int i = 0; i < obj.transform().ChildCount(); ++i) CollectActive(obj.transform().GetChild(i)->gameObject(), out);
}

engine::Tween ColorTween(const std::shared_ptr<engine::Material>& mat, const std::string& property, engine::Color to) {
    // The tween holds the material weakly, so an endless tween does not keep a discarded material
    // alive; once it is gone, the getter answers black and the setter does nothing.
    std::weak_ptr<engine::Material> weak = mat;
    return engine::Tweens::To(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetColor(property) : engine::Color::Black();
        },
        [weak, property](engine::Color c) {
            if (auto m = weak.lock()) m->SetColor(property, c);
        },
        to, kGlowSeconds);
}

}  // namespace

// ---- highlight ----

std::shared_ptr<engine::Material> SceneHelper::GlowCopy(const std::shared_ptr<engine::Material>& own,
                                                        const engine::Ref<engine::SceneObject>& owner) {
    // An empty slot or an LED screen material gets no glow copy and yields nullptr.
    if (!own || own->shaderName == kLedShader) return nullptr;
    // The glow changes shader, keyword, color and texture, so it works on a copy and leaves the
    // original material fit for restoring.
    auto glow = std::make_shared<engine::Material>(*own);
    glow->shaderName = kGlowShader;
    glow->EnableKeyword(_highLightKeyword);
    glow->SetColor(_highLightColorName, engine::Color::Black());
    glow->SetTexture(_highLightTexName, "");
    engine::Tween tween = ColorTween(glow, _highLightColorName, engine::Color(0.7f, 0.7f, 0.7f, 1));
    // Runs back and forth without end, in unscaled time, so the pulse does not depend on the
    // game's time scale. The tween is kept in the list below so that DisableHightLight can stop
    // it.
    tween.SetLoops(-1, engine::LoopType::Yoyo).SetUnscaledTime();
    if (owner) tween.SetTarget(engine::Ref<engine::Object>(owner));
    m_hightLightTweenList.push_back(tween);
    return glow;
}

SceneHelper::MaterialList SceneHelper::GlowCopies(const MaterialList& own, const engine::Ref<engine::SceneObject>& owner) {
    MaterialList out;
    out.reserve(own.size());
    // Null results are kept too, so that each copy stays at the index of its original.
    for (auto& m : own) out.push_back(GlowCopy(m, owner));
    return out;
}

void SceneHelper::EnableHighLight(const ObjectList& objs, int id) {
    // Restores the previous highlight first; otherwise its glow copies would be saved below as the
    // original materials.
    DisableHightLight();
    m_prevId = id;
    for (const auto& ref : objs) {
        engine::SceneObject* obj = ref.Get();
        if (!obj) continue;
        auto* renderer = obj->GetComponent<engine::Renderer>();
        // An object listed twice is skipped the second time, since by then its renderer already
        // carries the glow copies.
        if (!renderer || m_matDic.count(obj->InstanceId())) continue;
        m_prevObjs.emplace_back(obj);
        m_matDic[obj->InstanceId()] = renderer->sharedMaterials();
        renderer->SetMaterials(GlowCopies(renderer->sharedMaterials(), engine::Ref<engine::SceneObject>(obj)));
    }
}

void SceneHelper::EnableAlphaHighLight(const ObjectList& objs, int id) {
    DisableHightLight();
    // Has to follow DisableHightLight, which reads the flag for the previous highlight and then
    // clears it. While it is set, the next DisableHightLight destroys the given objects instead of
    // restoring them, so pass previews here, not objects that must stay.
    m_isAlpha = true;
    m_prevId = id;
    if (!m_highLightMat) m_highLightMat = engine::BuiltinResources::Load<engine::Material>("AlphaMat");
    if (m_highLightMat) {
        m_highLightMat->SetColor(engine::Color(0.988f, 0.76f, 0.4f, 0.3f));
        // The material is loaded once and reused, so the color where the last pulse stopped is put
        // back to black before the new tween starts.
        m_highLightMat->SetColor(_highLightColorName, engine::Color::Black());
        engine::Tween tween = ColorTween(m_highLightMat, _highLightColorName, engine::Color(0.7f, 0.7f, 0.3f, 1));
        tween.SetLoops(-1, engine::LoopType::Yoyo).SetUnscaledTime();
        m_hightLightTweenList.push_back(tween);
    } else {
        Log::Error("SceneHelper: the built-in material \"AlphaMat\" is missing; the preview keeps its materials");
    }
    for (const auto& ref : objs) {
        engine::SceneObject* obj = ref.Get();
        if (!obj) continue;
        // Recorded even without a renderer, so that the object is destroyed with the others.
        m_prevObjs.emplace_back(obj);
        auto* renderer = obj->GetComponent<engine::Renderer>();
        // One shared material fills all slots. The old materials are not saved, because these
        // objects are never restored.
        if (renderer && m_highLightMat)
            renderer->SetSharedMaterials(MaterialList(renderer->sharedMaterials().size(), m_highLightMat));
    }
}

void SceneHelper::DisableHightLight() {
    for (const auto& ref : m_prevObjs) {
        engine::SceneObject* obj = ref.Get();
        // Objects destroyed in the meantime are passed over; their saved materials go with the
        // clear below.
        if (!obj) continue;
        if (m_isAlpha) {
            engine::SceneObject::DestroyImmediate(obj);
            continue;
        }
        auto saved = m_matDic.find(obj->InstanceId());
        auto* renderer = obj->GetComponent<engine::Renderer>();
        if (saved != m_matDic.end() && renderer) renderer->SetSharedMaterials(saved->second);
    }
    // Cleared after the loop, which still needs it to choose between destroying and restoring.
    m_isAlpha = false;
    m_prevObjs.clear();
    m_matDic.clear();
    for (auto& tween : m_hightLightTweenList) tween.Kill(false);
    m_hightLightTweenList.clear();
    m_matAlphaList.clear();
}

void SceneHelper::SetRegionHighLight(const std::string& regionName, bool show) {
    // The box is looked up by name on first use and then kept; without it in the scene the call
    // does nothing.
    if (!m_regionHighLightObj) {
        engine::SceneObject* found = engine::SceneObject::Find("SelectRegion");
        if (!found) return;
        m_regionHighLightObj = engine::Ref<engine::SceneObject>(found);
    }
    engine::SceneObject& box = *m_regionHighLightObj;
    if (!show) {
        box.SetActive(false);
        m_regionTween.Kill(false);
        return;
    }
    DisableHightLight();
    // Stops the pulse of the region shown before, so that two tweens do not write the same color.
    m_regionTween.Kill(false);
    box.SetActive(true);
    ModelManager* builder = ModelManager::Instance.Get();
    if (!builder) return;
    engine::SceneObject* colliderObj = builder->GetRegionColliderByName(regionName);
    if (!colliderObj) return;
    HighLightRegionCollider(*colliderObj, builder->GetRegionCentreByName(regionName));
}

void SceneHelper::HighLightRegionCollider(engine::SceneObject& colliderObj, engine::Vector3 centre) {
    engine::SceneObject* box = m_regionHighLightObj.Get();
    if (!box) return;
    if (auto* collider = colliderObj.GetComponent<engine::BoxCollider>()) {
        // The box takes the collider's size and stands half a unit taller.
        box->transform().SetLocalScale({collider->size.x, collider->size.y + 0.5f, collider->size.z});
        box->transform().SetPosition(centre);
        auto* renderer = box->GetComponent<engine::Renderer>();
        std::shared_ptr<engine::Material> mat = renderer ? renderer->material() : nullptr;
        if (!mat) return;
        mat->SetColor(_highLightColorName, engine::Color(0.2f, 0.45f, 1, 1));
        m_regionTween = ColorTween(mat, _highLightColorName, engine::Color(0.1f, 0.2f, 0.4f, 1));
        m_regionTween.SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine)
            .SetUnscaledTime()
            .SetTarget(engine::Ref<engine::Object>(box));
        return;
    }
    // Without a box collider the region is shown through its models instead: the box is hidden,
    // and the active objects below the collider object glow.
    box->SetActive(false);
    m_regionTween.Kill(false);
    ObjectList models;
    CollectActive(colliderObj, models);
    EnableHighLight(models, 0);
}

// A coroutine goes on after its caller has returned, so the material list and the reference are
// taken by value.
engine::Routine SceneHelper::ChangeMatDelay(MaterialList mats, engine::Ref<engine::Renderer> renderer) {
    co_yield engine::WaitSeconds{1};
    // The renderer may have been destroyed during the one second wait.
    if (!renderer) co_return;
    engine::Ref<engine::SceneObject> owner(&renderer->gameObject());
    renderer->SetMaterials(GlowCopies(mats, owner));
}

// ---- shortest paths ----

bool SceneHelper::CheckEdges(const Matrix& edges, int vertexNum) {
    // A larger matrix is accepted; the first vertexNum rows and columns are the ones read.
    bool ok = vertexNum >= 0 && edges.size() >= static_cast<size_t>(vertexNum);
    for (int v = 0; ok && v < vertexNum; ++v) ok = edges[v].size() >= static_cast<size_t>(vertexNum);
    if (!ok)
        Log::Error("SceneHelper: the edge matrix does not hold " + std::to_string(vertexNum) + " x " +
                   std::to_string(vertexNum) + " weights; the path tables are kept");
    return ok;
}

bool SceneHelper::InitTables(PathSet set, const Matrix& edges, int vertexNum) {
    if (!CheckEdges(edges, vertexNum)) return false;
    // Tells a FloydOverFrames still running on this set that its tables were replaced. BuildFloyd
    // passes the set by value and then continues with the filled tables, so the members of PathSet
    // have to refer to the shared tables rather than copy them.
    ++set.generation;
    set.vertexNum = vertexNum;
    set.dist.assign(vertexNum, std::vector<float>(vertexNum));
    set.next.assign(vertexNum, std::vector<int>(vertexNum));
    for (int v = 0; v < vertexNum; ++v)
        for (int w = 0; w < vertexNum; ++w) {
            set.dist[v][w] = edges[v][w];
            // next holds the first step from v toward w, which at the start is the direct step to
            // w.
            set.next[v][w] = w;
        }
    return true;
}

void SceneHelper::BuildFloyd(PathSet set, const Matrix& edges, int vertexNum) {
    // Tables already built for this number of vertices are kept, and the new weights are not
    // looked at.
    if (vertexNum == set.vertexNum) return;
    if (!InitTables(set, edges, vertexNum)) return;
    auto& dist = set.dist;
    auto& next = set.next;
    // The intermediate vertex k must be the outermost loop: each round relies on paths through all
    // smaller k being finished.
    for (int k = 0; k < vertexNum; ++k)
        for (int v = 0; v < vertexNum; ++v) {
            if (dist[v][k] >= NoEdge) continue;
            for (int w = 0; w < vertexNum; ++w) {
                if (dist[k][w] >= NoEdge) continue;
                // With 0 to 1 costing 2, 1 to 2 costing 3 and 0 to 2 costing 10, k = 1 lowers 0 to
                // 2 to 5, and next[0][2] becomes next[0][1], which is 1.
                float through = dist[v][k] + dist[k][w];
                if (dist[v][w] > through) {
                    dist[v][w] = through;
                    next[v][w] = next[v][k];
                }
            }
        }
}

SceneHelper::PathSet SceneHelper::SetByIndex(int index) {
    switch (index) {
        case 1: return VisitCar();
        case 2: return Visit();
        default: return Main();
    }
}

engine::Routine SceneHelper::FloydOverFrames(int setIndex, Matrix edges, int vertexNum) {
    PathSet set = SetByIndex(setIndex);
    // Unlike BuildFloyd, this rebuilds even when the number of vertices is unchanged.
    if (!InitTables(set, edges, vertexNum)) co_return;
    const int generation = set.generation;
    for (int k = 0; k < vertexNum; ++k)
        for (int v = 0; v < vertexNum; ++v) {
            // Another build replaced the tables: this one has nothing left to fill.
            if (set.generation != generation) co_return;
            for (int w = 0; w < vertexNum; ++w) {
                float through = set.dist[v][k] + set.dist[k][w];
                if (set.dist[v][w] > through) {
                    set.dist[v][w] = through;
                    set.next[v][w] = set.next[v][k];
                }
            }
            // One frame per pair of k and v: 10 vertices take 100 frames. Until then the tables
            // can be read but may hold longer paths than the final ones.
            co_yield engine::NextFrame{};
        }
}

std::vector<int> SceneHelper::ReadPath(const PathSet& set, int start, int end) {
    std::vector<int> path;
    const int n = set.vertexNum;
    // Tables that were never built give an empty path without a log line.
    if (n <= 0 || set.next.size() != static_cast<size_t>(n)) return path;
    if (start < 0 || start >= n || end < 0 || end >= n) {
        Log::Error("SceneHelper: no vertex " + std::to_string(start < 0 || start >= n ? start : end) + " in " +
                   std::to_string(n) + " vertices");
        return path;
    }
    // The result leaves out start and ends with end: with next[0][2] = 1 and next[1][2] = 2 the
    // path from 0 to 2 is 1, 2. A pair that BuildFloyd found no connection for still has next
    // equal to end and reads as a single step.
    int x = set.next[start][end];
    while (x != end) {
        // A path without repeated vertices has fewer than n steps before end, so reaching n means
        // a loop; the steps gathered so far are returned.
        if (static_cast<int>(path.size()) >= n) {
            Log::Error("SceneHelper: the path from " + std::to_string(start) + " to " + std::to_string(end) +
                       " does not end; the tables are being built");
            return path;
        }
        path.push_back(x);
        x = set.next[x][end];
    }
    path.push_back(end);
    return path;
}

void SceneHelper::PrintAll(PathSet set, bool visitTexts) {
    const int n = set.vertexNum;
    for (int v = 0; v < n; ++v)
        for (int w = v + 1; w < n; ++w) {
            Log::Info(std::to_string(v) + (visitTexts ? "visit_->" : "->") + std::to_string(w) +
                      (visitTexts ? " visit_权值: " : " 权值: ") + Number(set.dist[v][w]));
            Log::Info((visitTexts ? " visit_路径：" : " 路径：") + std::to_string(v));
            std::vector<int> hops = ReadPath(set, v, w);
            for (size_t i = 0; i < hops.size(); ++i) {
                // The test against w tells a completed path from one that ReadPath broke off.
                bool last = i + 1 == hops.size() && hops[i] == w;
                const char* prefix = !visitTexts ? " -> " : last ? " visit_-> " : "visit_ -> ";
                Log::Info(prefix + std::to_string(hops[i]));
            }
        }
}

void SceneHelper::ShortestPath_Floyd(const Matrix& edges, int vertexNum) { BuildFloyd(Main(), edges, vertexNum); }

engine::Routine SceneHelper::ShortestPath_FloydSyns(Matrix edges, int vertexNum) {
    return FloydOverFrames(0, std::move(edges), vertexNum);
}

std::vector<int> SceneHelper::GetShortestPath(int start, int end) { return ReadPath(Main(), start, end); }

void SceneHelper::PrintAllShortestPath() { PrintAll(Main(), false); }

void SceneHelper::visitCar_ShortestPath_Floyd(const Matrix& edges, int vertexNum) {
    Log::Info("find path!!!!!!1111111");
    BuildFloyd(VisitCar(), edges, vertexNum);
}

engine::Routine SceneHelper::visitCar_ShortestPath_FloydSyns(Matrix edges, int vertexNum) {
    Log::Info("find path!!!!!!1111111");
    return FloydOverFrames(1, std::move(edges), vertexNum);
}

std::vector<int> SceneHelper::GetVisitCar_ShortestPath(int start, int end) {
    Log::Error(" 路径：" + std::to_string(start) + "," + std::to_string(end));
    return ReadPath(VisitCar(), start, end);
}

void SceneHelper::visit_ShortestPath_Floyd(const Matrix& edges, int vertexNum) {
    Log::Info("find path!!!!!!1111111");
    if (vertexNum == visit_m_vertexNum) return;
    Log::Info("find path!!!!!!22222222");
    BuildFloyd(Visit(), edges, vertexNum);
}

engine::Routine SceneHelper::visit_ShortestPath_FloydSyns(Matrix edges, int vertexNum) {
    Log::Info("find path!!!!!!1111111");
    Log::Info("find path!!!!!!22222222");
    return FloydOverFrames(2, std::move(edges), vertexNum);
}

std::vector<int> SceneHelper::GetVisit_ShortestPath(int start, int end) { return ReadPath(Visit(), start, end); }

void SceneHelper::PrintAllShortestPath1() { PrintAll(Visit(), true); }

// ---- pointer and time ----

bool SceneHelper::IsPointerOnUI() {
    // The general pointer is asked first, then each touch by its finger id.
    if (engine::EventSystem::IsPointerOverUI()) return true;
    for (const engine::Touch& t : engine::Input::Touches())
        if (engine::EventSystem::IsPointerOverUI(t.fingerId)) return true;
    return false;
}

void SceneHelper::RecordCurTime(const std::string& key) {
    // Stored as text because the tick count is far beyond 32 bits; SpanSince reads it back with
    // ToLong.
    engine::Prefs::SetString(key, std::to_string(LocalMillis() * 10'000 + kTicksAt1970));
}

void SceneHelper::RecordCurDay(const std::string& key) { engine::Prefs::SetInt(key, CivilFromDays(LocalDays()).day); }

int SceneHelper::CalSecondInterval(const std::string& key) {
    int64_t span = 0;
    if (!SpanSince(key, span)) return 0;
    // Part seconds are dropped; a missing stamp gives 0, the same as a stamp just made.
    return static_cast<int>(span / kTicksPerSecond);
}

int SceneHelper::CalMinuteInterval(const std::string& key, int secondToMinute) {
    int64_t span = 0;
    if (!SpanSince(key, span)) return 0;
    int minutes = static_cast<int>(span / kTicksPerMinute);
    int seconds = static_cast<int>(span / kTicksPerSecond % 60);
    // secondToMinute is the number of left-over seconds from which a minute counts as full: 150
    // seconds give 3 with a threshold of 30 and 2 with 31.
    return minutes + (seconds >= secondToMinute ? 1 : 0);
}

int SceneHelper::CalHourInterval(const std::string& key, int minuteToHour) {
    int64_t span = 0;
    if (!SpanSince(key, span)) return 0;
    int days = static_cast<int>(span / kTicksPerDay);
    int hours = static_cast<int>(span / kTicksPerHour % 24);
    int minutes = static_cast<int>(span / kTicksPerMinute % 60);
    // 1 day, 2 hours and 45 minutes with a threshold of 30 give 24 + 2 + 1 = 27.
    return days * 24 + hours + (minutes >= minuteToHour ? 1 : 0);
}

int SceneHelper::CalDayInterval(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return -1;
    // Both numbers are days of the month as RecordCurDay stores them: the 5th recorded and the 7th
    // now give 2.
    return CivilFromDays(LocalDays()).day - engine::Prefs::GetInt(key);
}

bool SceneHelper::IsWeekend() {
    // Day 0 gives 4, Thursday. The second remainder brings days before 1970 into 0 to 6 as well.
    int64_t weekday = ((LocalDays() + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
    return weekday == 0 || weekday == 6;
}

int64_t SceneHelper::SecondsFromStart(int64_t timeTicks) {
    // Despite its name, timeTicks counts seconds since 2010-01-01: 86400 means 2010-01-02 00:00,
    // read as local time. The result is positive while that moment lies ahead and negative once it
    // has passed.
    const int64_t startMillis = (DaysFromCivil(2010, 1, 1) * 86'400 + timeTicks) * 1000;
    const int64_t nowMillis = LocalMillis();
    Log::Info("Start time:" + FormatLocalMillis(startMillis));
    Log::Info("now time:" + FormatLocalMillis(nowMillis));
    return (startMillis - nowMillis) / 1000;
}

// ---- other ----

void SceneHelper::SetLightObjState(engine::Transform& root, WorkType workType) {
    engine::SceneObject& obj = root.gameObject();
    const std::string& name = obj.Name();
    // Compares the part of the name before the first '_'; a name without one is compared whole. So
    // "DG_01" and "DG" are switched, "DG01" is not.
    if (name.substr(0, name.find('_')) == "DG") obj.SetActive(workType == WorkType::night);
    for (int i = 0; i < root.ChildCount(); ++i) SetLightObjState(*root.GetChild(i), workType);
}

std::string SceneHelper::GetMd5FromStream(std::istream& stream) {
    // The smart pointer frees the digest context on each of the early returns.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return "";
    std::vector<char> buffer(64 * 1024);
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the end flag, yet its bytes still count,
        // so gcount decides and not the stream state.
        if (stream.gcount() > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(stream.gcount())) != 1)
            return "";
    }
    // Tells a read error from a normal end of the stream; an empty stream still gets a digest.
    if (stream.bad()) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f", and an MD5 has 32 characters in total.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string SceneHelper::CalMD5(const std::string& filePath) {
    std::error_code ec;
    // "0" stands for a missing or unreadable file and cannot be mistaken for a digest, which is 32
    // characters long; a missing file is not logged.
    if (!std::filesystem::exists(filePath, ec)) return "0";
    std::ifstream in(filePath, std::ios::binary);
    // A folder also passes the existence test, so it is turned away here and ends in the error
    // below.
    std::string digest = std::filesystem::is_regular_file(filePath, ec) && in ? GetMd5FromStream(in) : "";
    if (digest.empty()) {
        Log::Error("SceneHelper: " + filePath + " cannot be read for its MD5");
        return "0";
    }
    Log::Info("MD5 of " + filePath + ": " + digest);
    return digest;
}

}  // namespace Brindle::Utils
