#include "devtools/Template.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(Template);

void Template::Awake() {
    // The patch layer's start without a resource loader finds nothing to run: no interpreter
    // for downloaded code exists here.
    engine::Log::Info("Template: the patch layer has no code to run");
    Test<std::string>("strdsfd");
    Test<int>(11323);
    std::string refValue = "refValue1111", value;
    int iV = 0;
    TestResult<std::string>(refValue, value, iV);
}
