/*
 * Turns triangles into a tiled Detour mesh by voxelizing them with Recast. Build has Prepare judge
 * each triangle's slope once, derives bounds and voxel settings, then runs BuildTile over a grid
 * and adds the results to one mesh. Each tile is built with a border of neighbouring geometry so
 * that its edges meet those of the next tile. The polygon index comes after the last tile because
 * it numbers polygons across all of them. On failure Build returns nullptr with a reason, and
 * owning pointers release what was made so far.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshData.h"

namespace engine {
namespace {

// Recast objects must go back through their own free functions, so each one is bound into the
// pointer type and every early return releases them.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(unsigned v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

struct Triangles {
    std::vector<float> corners;        // 9 floats per walkable-or-not triangle
    std::vector<unsigned char> areas;  // Recast areas: navigation area + 1, or none when too steep
    std::vector<float> boxes;          // x and z extents per triangle: minX, maxX, minZ, maxZ
};

Triangles Prepare(const NavBuildInput& in) {
    Triangles t;
    // A face is walkable when the vertical share of its normal is at least this cosine, about
    // 0.707 for 45 degrees; a triangle without area has no normal and is not walkable.
    float walkableY = std::cos(in.agentSlope * kDeg2Rad);
    size_t n = in.corners.size() / 3;
    t.corners.reserve(n * 9);
    for (size_t i = 0; i < n; ++i) {
        const Vector3* c = &in.corners[i * 3];
        Vector3 normal = Vector3::Cross(c[1] - c[0], c[2] - c[0]);
        float len = normal.Magnitude();
        // Either face may be the top: the voxels do not care about winding.
        bool walkable = len > 0 && std::fabs(normal.y) / len >= walkableY - 1e-6f;
        // Area 0 would collide with Recast's null area, which is also 0, so areas are stored one
        // higher and lowered again in BuildTile. Triangles that are too steep are kept, as they
        // still block the space they fill.
        t.areas.push_back(walkable ? static_cast<unsigned char>(in.areas[i] + 1) : RC_NULL_AREA);
        for (int k = 0; k < 3; ++k) {
            t.corners.push_back(c[k].x);
            t.corners.push_back(c[k].y);
            t.corners.push_back(c[k].z);
        }
        t.boxes.push_back(std::min({c[0].x, c[1].x, c[2].x}));
        t.boxes.push_back(std::max({c[0].x, c[1].x, c[2].x}));
        t.boxes.push_back(std::min({c[0].z, c[1].z, c[2].z}));
        t.boxes.push_back(std::max({c[0].z, c[1].z, c[2].z}));
    }
    return t;
}

// One tile's polygons, in the library's tile format (nullptr when the tile has none).
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Builds one tile and leaves its data in out, owned by the caller. Returns true with no data when
// the tile has nothing walkable, which is not an error; false comes with a reason in error.
bool BuildTile(rcContext& ctx, const rcConfig& base, const Triangles& tris, int tx, int ty, const float* bmin,
               const float* bmax, const NavBuildInput& in, TileData& out, std::string& error) {
    rcConfig cfg = base;
    float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The tile is widened by the border on its four sides. With 128 voxels of 0.125 and a border
    // of 7, tile 1 covers 16 to 32 from bmin and is voxelized from 15.125 to 32.875.
    cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - pad;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld - pad;
    cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + pad;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tileWorld + pad;

    std::vector<float> corners;
    std::vector<unsigned char> areas;
    size_t n = tris.areas.size();
    for (size_t i = 0; i < n; ++i) {
        const float* b = &tris.boxes[i * 4];
        // Triangles that merely touch the padded tile are kept; height is not tested because every
        // tile spans the full height.
        if (b[1] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[2] > cfg.bmax[2]) continue;
        corners.insert(corners.end(), &tris.corners[i * 9], &tris.corners[i * 9] + 9);
        areas.push_back(tris.areas[i]);
    }
    if (areas.empty()) return true;

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, corners.data(), areas.data(), static_cast<int>(areas.size()), *hf,
                              cfg.walkableClimb)) {
        error = "the voxels of a tile could not be made";
        return false;
    }
    // Order matters: the first filter can make low steps walkable, and the other two then take
    // away spans at ledges or without headroom, including those just admitted.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    Compact chf(rcAllocCompactHeightfield());
    // Erosion comes before the regions so that the outlines bound where the agent's centre may be,
    // a radius away from walls; the regions need the distance field.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the regions of a tile could not be made";
        return false;
    }
    hf.reset();
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the outlines of a tile could not be made";
        return false;
    }
    if (cset->nconts == 0) return true;
    PolyMesh pmesh(rcAllocPolyMesh());
    DetailMesh dmesh(rcAllocPolyMeshDetail());
    if (!pmesh || !dmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "the polygons of a tile could not be made";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Voxels round a surface up to the next voxel height, one whole voxel for flat ground that
    // lies on one, and the detail builder lifts its points by one more: both are taken off, so
    // flat ground on a whole number of voxel heights comes out at its own height.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= 2 * cfg.ch;
    // Polygons hold 16-bit corner indices, and 0xffff marks an unused corner.
    if (pmesh->nverts >= 0xffff) {
        error = "a tile has too many corners; use a smaller tile size";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift made in Prepare, so polygons carry areas 0 to 31 again.
        pmesh->areas[i] = static_cast<unsigned char>(pmesh->areas[i] - 1);
        // Detour's default filter rejects a polygon with no flags set; the bits for single masks
        // are set later by NavMeshData.
        pmesh->flags[i] = 0x8000;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon corners are stored as voxel steps from bmin, so lowering the bounds by one voxel
    // lowers them too; the detail points hold world heights and were corrected above.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "a tile's mesh data could not be made";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavBuildInput& in, std::string& error) {
    if (in.corners.empty()) {
        error = "no walkable geometry";
        return nullptr;
    }
    Triangles tris = Prepare(in);
    // Bounds on whole voxels, so that flat ground at a whole number of voxel heights is met
    // exactly.
    float bmin[3] = {in.corners[0].x, in.corners[0].y, in.corners[0].z};
    float bmax[3] = {bmin[0], bmin[1], bmin[2]};
    for (const Vector3& c : in.corners) {
        bmin[0] = std::min(bmin[0], c.x), bmin[1] = std::min(bmin[1], c.y), bmin[2] = std::min(bmin[2], c.z);
        bmax[0] = std::max(bmax[0], c.x), bmax[1] = std::max(bmax[1], c.y), bmax[2] = std::max(bmax[2], c.z);
    }
    float cs = in.voxelSize, ch = in.voxelHeight;
    bmin[0] = std::floor(bmin[0] / cs) * cs;
    bmin[2] = std::floor(bmin[2] / cs) * cs;
    // One spare voxel below and above: ground at height 1 with voxels of 0.0625 gives a floor of
    // 0.9375. The top also adds the agent's height for headroom.
    bmin[1] = (std::floor(bmin[1] / ch) - 1) * ch;
    bmax[1] = (std::ceil(bmax[1] / ch) + 1) * ch + in.agentHeight;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = in.agentSlope;
    // Rounded against the agent: height 2 takes 32 voxels of 0.0625, climb 0.4 drops from 6.4 to
    // 6, and radius 0.5 takes 4 voxels of 0.125.
    cfg.walkableHeight = static_cast<int>(std::ceil(in.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(in.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = in.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;

    float tileWorld = static_cast<float>(in.tileSize) * cs;
    int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    unsigned tileCount = static_cast<unsigned>(tilesX) * static_cast<unsigned>(tilesZ);
    // Tile and polygon indices share 22 bits of a 32-bit reference, leaving Detour the 10 salt
    // bits it demands. For example, 21 tiles round up to 32, which takes 5 bits and leaves 17, or
    // 131072 polygons per tile.
    int tileBits = std::min(Log2(NextPow2(tileCount)), 14);
    if (static_cast<unsigned>(1 << tileBits) < tileCount) {
        error = "the area needs more than 16384 tiles; use a larger tile size";
        return nullptr;
    }
    int polyBits = 22 - tileBits;

    auto data = std::make_unique<NavMeshData>();
    data->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams np{};
    rcVcopy(np.orig, bmin);
    np.tileWidth = tileWorld;
    np.tileHeight = tileWorld;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    if (!data->mesh || dtStatusFailed(data->mesh->init(&np))) {
        error = "the mesh could not be set up";
        return nullptr;
    }
    rcContext ctx(false);
    for (int ty = 0; ty < tilesZ; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            TileData tile;
            if (!BuildTile(ctx, cfg, tris, tx, ty, bmin, bmax, in, tile, error)) return nullptr;
            if (!tile.data) continue;
            // With this flag the mesh owns the data once addTile succeeds; after a failure it is
            // still ours to free.
            if (dtStatusFailed(data->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                error = "a tile could not be added to the mesh";
                return nullptr;
            }
        }
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 8192))) {
        error = "the mesh query could not be set up";
        return nullptr;
    }
    data->Index();
    if (data->polygonCount == 0) {
        error = "no walkable surface is left once the agent's size is taken off";
        return nullptr;
    }
    rcVcopy(data->boundsMin, bmin);
    rcVcopy(data->boundsMax, bmax);
    // Half sizes of the box that path queries search around a point: 1 sideways and 2 up and down
    // for the default agent, and no less than two voxels.
    data->extents[0] = data->extents[2] = std::max(2 * in.agentRadius, 2 * cs);
    data->extents[1] = std::max(in.agentHeight, 2 * ch);
    return data;
}

}  // namespace engine
