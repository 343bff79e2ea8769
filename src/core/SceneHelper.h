#pragma once
// Scene utilities without an owner of their own: the glow highlight of facility models and
// the translucent preview, the region selection box, three independent sets of all-pairs
// shortest-path tables, pointer-over-UI, intervals against stamps in the preference store,
// lamps at night and the MD5 of a file.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "world/WorkType.h"

namespace Brindle::Utils {

class SceneHelper : public Singleton<SceneHelper> {
public:
    using Matrix = std::vector<std::vector<float>>;
    using NodeMatrix = std::vector<std::vector<int>>;
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

    // A weight of this or more is no edge.
    static constexpr float NoEdge = 10000;

    std::string _highLightKeyword = "_EMISSION";
    std::string _highLightColorName = "_EmissionColor";
    std::string _highLightTexName = "_EmissionMap";

    std::vector<engine::Tween> m_hightLightTweenList;
    std::vector<float> m_matAlphaList;
    ObjectList m_prevObjs;
    // Each highlighted object's own shared materials, by the object's instance id.
    std::map<int, MaterialList> m_matDic;
    int m_prevId = 0;
    bool m_isAlpha = false;
    std::shared_ptr<engine::Material> m_highLightMat;
    std::shared_ptr<engine::Material> m_normalHighLightMat;
    engine::Ref<engine::SceneObject> m_regionHighLightObj;
    engine::Tween m_regionTween;

    // Entry [v][w]: the shortest distance from v to w, and the first vertex after v on it.
    int m_vertexNum = 0;
    Matrix m_shortestDistArr;
    NodeMatrix m_prevNodeArr;
    int visitCar_m_vertexNum = 0;
    Matrix visitCar_m_shortestDistArr;
    NodeMatrix visitCar_m_prevNodeArr;
    int visit_m_vertexNum = 0;
    Matrix visit_m_shortestDistArr;
    NodeMatrix visit_m_prevNodeArr;

    // Highlight.
    void EnableHighLight(const ObjectList& objs, int id);
    void EnableAlphaHighLight(const ObjectList& objs, int id);
    void DisableHightLight();
    void SetRegionHighLight(const std::string& regionName, bool show);
    // What SetRegionHighLight does with the scene builder's answers: fits the box to the
    // region's box collider, or highlights the collider object's models.
    void HighLightRegionCollider(engine::SceneObject& colliderObj, engine::Vector3 centre);
    engine::Routine ChangeMatDelay(MaterialList mats, engine::Ref<engine::Renderer> renderer);

    // Shortest paths: edges[v][w] is the weight from v to w; NoEdge or more is none.
    void ShortestPath_Floyd(const Matrix& edges, int vertexNum);
    engine::Routine ShortestPath_FloydSyns(Matrix edges, int vertexNum);
    // The vertices after the start up to and including the end; empty without tables.
    std::vector<int> GetShortestPath(int start, int end);
    void PrintAllShortestPath();
    void visitCar_ShortestPath_Floyd(const Matrix& edges, int vertexNum);
    engine::Routine visitCar_ShortestPath_FloydSyns(Matrix edges, int vertexNum);
    std::vector<int> GetVisitCar_ShortestPath(int start, int end);
    void visit_ShortestPath_Floyd(const Matrix& edges, int vertexNum);
    engine::Routine visit_ShortestPath_FloydSyns(Matrix edges, int vertexNum);
    std::vector<int> GetVisit_ShortestPath(int start, int end);
    void PrintAllShortestPath1();

    // Pointer and time.
    bool IsPointerOnUI();
    void RecordCurTime(const std::string& key);
    void RecordCurDay(const std::string& key);
    int CalSecondInterval(const std::string& key);
    int CalMinuteInterval(const std::string& key, int secondToMinute);
    int CalHourInterval(const std::string& key, int minuteToHour);
    int CalDayInterval(const std::string& key);
    bool IsWeekend();
    // Seconds from now to the moment timeTicks seconds after 2010-01-01 00:00 (ahead: positive).
    int64_t SecondsFromStart(int64_t timeTicks);

    // Other.
    void SetLightObjState(engine::Transform& root, WorkType workType);
    // 32 lower-case hexadecimal digits; "0" for a file that does not exist.
    std::string CalMD5(const std::string& filePath);
    // Empty when the stream cannot be read to its end.
    static std::string GetMd5FromStream(std::istream& stream);

private:
    struct PathSet {
        int& vertexNum;
        Matrix& dist;
        NodeMatrix& next;
        int& generation;
    };
    PathSet Main() { return {m_vertexNum, m_shortestDistArr, m_prevNodeArr, mainGeneration_}; }
    PathSet VisitCar() { return {visitCar_m_vertexNum, visitCar_m_shortestDistArr, visitCar_m_prevNodeArr, visitCarGeneration_}; }
    PathSet Visit() { return {visit_m_vertexNum, visit_m_shortestDistArr, visit_m_prevNodeArr, visitGeneration_}; }
    static bool CheckEdges(const Matrix& edges, int vertexNum);
    static void BuildFloyd(PathSet set, const Matrix& edges, int vertexNum);
    static bool InitTables(PathSet set, const Matrix& edges, int vertexNum);
    engine::Routine FloydOverFrames(int setIndex, Matrix edges, int vertexNum);
    PathSet SetByIndex(int index);
    static std::vector<int> ReadPath(const PathSet& set, int start, int end);
    void PrintAll(PathSet set, bool visitTexts);

    // A glowing copy of a material slot, its tween joining the highlight's list.
    std::shared_ptr<engine::Material> GlowCopy(const std::shared_ptr<engine::Material>& own,
                                               const engine::Ref<engine::SceneObject>& owner);
    MaterialList GlowCopies(const MaterialList& own, const engine::Ref<engine::SceneObject>& owner);

    // A build or a new size makes running routine builds of that set stop.
    int mainGeneration_ = 0;
    int visitCarGeneration_ = 0;
    int visitGeneration_ = 0;
};

}  // namespace Brindle::Utils
