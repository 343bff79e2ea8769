#pragma once
// Internal to engine/nav (it includes the library's headers): a built mesh with its query and
// the filters of the area masks in use.
//
// The library filters polygons by 16 flag bits, too few for 32 areas, so each mask in use gets
// a flag bit set on the polygons of its areas (bit 15 is on every polygon and serves a mask of
// every area the mesh holds). Each mask also keeps which polygons it joins, so a destination
// that cannot be reached is known without a search.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <deque>
#include <memory>
#include <vector>

namespace engine {

struct NavMeshData {
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    float extents[3] = {1, 2, 1};  // how far from the mesh a point may be and still count as on it
    float boundsMin[3] = {}, boundsMax[3] = {};
    unsigned areasPresent = 0;
    int polygonCount = 0;

    // Call once the tiles are in.
    void Index();
    const dtQueryFilter& Filter(int areaMask);
    // Whether the polygons are joined through polygons of the mask.
    bool Connected(int areaMask, dtPolyRef a, dtPolyRef b);
    // The area of a polygon (0 when the reference is not valid).
    int Area(dtPolyRef ref) const;

private:
    static constexpr unsigned short kEveryPolygon = 0x8000;
    static constexpr int kMaskBits = 15;
    struct Mask {
        unsigned areas = 0;
        unsigned short bit = 0;
        dtQueryFilter filter;
        std::vector<int> islands;  // per polygon; -1 for polygons the mask excludes
        long lastUse = 0;
    };
    Mask& Find(int areaMask);
    void Flag(Mask& m, bool on);
    void Label(Mask& m);
    int Index(dtPolyRef ref) const;

    std::deque<Mask> masks_;  // stable addresses: filters are handed out by reference
    std::vector<int> tileBase_;
    long uses_ = 0;
};

}  // namespace engine
