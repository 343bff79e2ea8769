// The object layers the map scenes use, named before any document is read so that templates
// and scenes may name them.
#include "engine/physics/Layers.h"

namespace {

const bool g_layers = [] {
    engine::Layers::Define(8, "Model");
    engine::Layers::Define(9, "Region");
    engine::Layers::Define(10, "Outdoor");
    engine::Layers::Define(11, "Point");
    engine::Layers::Define(12, "Mesh");
    return true;
}();

}  // namespace
