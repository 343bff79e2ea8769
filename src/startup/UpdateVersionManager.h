#pragma once
// Compares the app's version with the version text on the asset server. Nothing starts it.
#include <functional>
#include <string>
#include <vector>

#include "core/ComponentSingleton.h"
#include "engine/core/Routine.h"

class UpdateVersionManager : public Brindle::ComponentSingleton<UpdateVersionManager> {
public:
    // Dotted numbers ("1.2.3"); empty when the text is no such version.
    using Version = std::vector<int>;

    Version curVersion;
    Version onlineVersion;
    bool IsNeedUpdate = false;

    void CheckVersion(std::function<void(bool)> onComplate);

    static Version ParseVersion(const std::string& text);
    static std::string VersionText(const Version& version);

private:
    engine::Routine progress(std::function<void(bool)> onComplate);
};
