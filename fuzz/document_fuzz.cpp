// Template and scene documents: parse, check, build. Oracle: nothing crashes, and building
// inside a running engine leaves no object behind once it is destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = engine::DocumentAsset::Parse("fuzz", json, &error);
    if (!doc) return 0;
    engine::Engine eng;
    eng.Scenes().LoadScene("");
    doc->Validate();
    if (engine::SceneObject* obj = doc->Instantiate()) engine::SceneObject::Destroy(obj);
    for (engine::SceneObject* o : doc->BuildScene()) engine::SceneObject::Destroy(o);
    eng.Step(1.0 / 32);
    eng.Step(1.0 / 32);
    return 0;
}
