#pragma once
// Small helpers the pages share for the parts their templates give them.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace pageparts {

// The part at an index of a template's list, or null when the index is outside the list or
// the part is gone: pages address their lists by index.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Get() : nullptr;
}

// Sets only the height scale of a part (a page folded away or opened by its height).
inline void SetHeightScale(engine::Transform& t, float y) {
    engine::Vector3 s = t.LocalScale();
    s.y = y;
    t.SetLocalScale(s);
}

}  // namespace pageparts
