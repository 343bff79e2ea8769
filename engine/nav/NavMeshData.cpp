/*
 * Keeps, beside the Detour mesh, a running number for each polygon and a small cache of area
 * masks. Index() must run once the tiles are in place, since the other lookups use its tile bases
 * and polygon count. Filter and Connected both go through Find, which returns the cached entry for
 * a mask or makes one: a polygon flag, a filter that accepts it, and island labels that answer
 * reachability without a path search.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>

namespace engine {

void NavMeshData::Index() {
    const dtNavMesh& m = *mesh;
    tileBase_.assign(static_cast<size_t>(m.getMaxTiles()), 0);
    int total = 0;
    areasPresent = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // Bases count the polygons of earlier slots: slots with 10, none and 4 polygons get 0, 10
        // and 10. Empty slots get a base too, so the table can be indexed by slot.
        tileBase_[static_cast<size_t>(i)] = total;
        if (!t->header) continue;
        total += t->header->polyCount;
        for (int p = 0; p < t->header->polyCount; ++p) areasPresent |= 1u << t->polys[p].getArea();
    }
    polygonCount = total;
    // Cached labels are sized and numbered for the former polygons, so they go.
    masks_.clear();
}

// The reference must be valid, as nothing is checked here; Connected tests that first.
int NavMeshData::Index(dtPolyRef ref) const {
    unsigned salt, it, ip;
    mesh->decodePolyId(ref, salt, it, ip);
    return tileBase_[it] + static_cast<int>(ip);
}

int NavMeshData::Area(dtPolyRef ref) const {
    unsigned char area = 0;
    if (dtStatusFailed(mesh->getPolyArea(ref, &area))) return 0;
    return area;
}

// With on set, the bit is also cleared on polygons outside the mask's areas, so a reused bit ends
// up exact.
void NavMeshData::Flag(Mask& m, bool on) {
    dtNavMesh& nm = *mesh;
    const dtNavMesh& view = nm;
    for (int i = 0; i < view.getMaxTiles(); ++i) {
        const dtMeshTile* t = view.getTile(i);
        if (!t->header) continue;
        dtPolyRef base = view.getPolyRefBase(t);
        for (int p = 0; p < t->header->polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            bool in = on && ((m.areas >> poly.getArea()) & 1u);
            nm.setPolyFlags(base | static_cast<dtPolyRef>(p),
                            static_cast<unsigned short>(in ? poly.flags | m.bit : poly.flags & ~m.bit));
        }
    }
}

// Islands by flood fill over the polygon links, in tile and polygon order.
void NavMeshData::Label(Mask& m) {
    m.islands.assign(static_cast<size_t>(polygonCount), -1);
    std::vector<dtPolyRef> open;
    int island = 0;
    const dtNavMesh& nm = *mesh;
    for (int i = 0; i < nm.getMaxTiles(); ++i) {
        const dtMeshTile* t = nm.getTile(i);
        if (!t->header) continue;
        dtPolyRef base = nm.getPolyRefBase(t);
        for (int p = 0; p < t->header->polyCount; ++p) {
            dtPolyRef start = base | static_cast<dtPolyRef>(p);
            if (!(t->polys[p].flags & m.bit) || m.islands[static_cast<size_t>(Index(start))] >= 0) continue;
            m.islands[static_cast<size_t>(Index(start))] = island;
            open.assign(1, start);
            while (!open.empty()) {
                dtPolyRef ref = open.back();
                open.pop_back();
                const dtMeshTile* tile = nullptr;
                const dtPoly* poly = nullptr;
                nm.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
                for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                    dtPolyRef next = tile->links[l].ref;
                    if (!next) continue;
                    const dtMeshTile* nt = nullptr;
                    const dtPoly* np = nullptr;
                    nm.getTileAndPolyByRefUnsafe(next, &nt, &np);
                    int& label = m.islands[static_cast<size_t>(Index(next))];
                    if (!(np->flags & m.bit) || label >= 0) continue;
                    // Labelled before it is pushed, so a polygon reached by several links enters
                    // the list once.
                    label = island;
                    open.push_back(next);
                }
            }
            ++island;
        }
    }
}

NavMeshData::Mask& NavMeshData::Find(int areaMask) {
    // Bits of areas the mesh does not have are dropped, so with areas 0 and 2 present the masks -1
    // and 5 share one entry.
    unsigned areas = static_cast<unsigned>(areaMask) & areasPresent;
    ++uses_;
    for (auto& m : masks_)
        if (m.areas == areas) {
            m.lastUse = uses_;
            return m;
        }
    Mask* slot = nullptr;
    // All areas or none need no flag bit of their own; for none, bit 0 gives a filter that passes
    // nothing and the islands stay empty.
    if (areas == areasPresent || areas == 0) {
        masks_.emplace_back();
        slot = &masks_.back();
        slot->bit = areas ? kEveryPolygon : 0;
    } else {
        // A flag bit of its own: a free one, else the one used longest ago.
        unsigned short taken = 0;
        Mask* oldest = nullptr;
        int partial = 0;
        for (auto& m : masks_) {
            if (m.bit == kEveryPolygon || m.bit == 0) continue;
            taken |= m.bit;
            ++partial;
            if (!oldest || m.lastUse < oldest->lastUse) oldest = &m;
        }
        if (partial >= kMaskBits) {
            Flag(*oldest, false);
            slot = oldest;
            slot->islands.clear();
        } else {
            // Finds the lowest free bit: with 1, 2 and 8 taken it stops at 4.
            unsigned short bit = 1;
            while (taken & bit) bit = static_cast<unsigned short>(bit << 1);
            masks_.emplace_back();
            slot = &masks_.back();
            slot->bit = bit;
        }
    }
    slot->areas = areas;
    slot->lastUse = uses_;
    slot->filter = dtQueryFilter();
    slot->filter.setIncludeFlags(slot->bit);
    slot->filter.setExcludeFlags(0);
    if (slot->bit != kEveryPolygon && slot->bit != 0) Flag(*slot, true);
    // Comes after flagging because the fill reads the flags.
    if (slot->bit != 0) Label(*slot);
    return *slot;
}

// A later call with another mask may recycle the entry and rewrite this filter, so fetch it right
// before use.
const dtQueryFilter& NavMeshData::Filter(int areaMask) { return Find(areaMask).filter; }

bool NavMeshData::Connected(int areaMask, dtPolyRef a, dtPolyRef b) {
    if (!a || !b || !mesh->isValidPolyRef(a) || !mesh->isValidPolyRef(b)) return false;
    Mask& m = Find(areaMask);
    if (m.islands.empty()) return false;
    int ia = m.islands[static_cast<size_t>(Index(a))];
    // Without the sign test two polygons outside the mask, both -1, would count as connected.
    return ia >= 0 && ia == m.islands[static_cast<size_t>(Index(b))];
}

}  // namespace engine
