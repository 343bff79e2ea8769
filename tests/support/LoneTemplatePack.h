#pragma once
// A template document packed alone, for the tests of the packer's check that a template the
// game creates by name carries, at its root, the component its opener looks for.
#include <string>
#include <vector>

namespace testsupport {

// Packs a content folder holding only the template `name`, whose root has `rootComponents`
// (component objects, comma separated); the packer's error, empty once it packed.
std::string PackLoneTemplate(const std::string& name, const std::string& rootComponents);

struct RootComponentCase {
    const char* name;
    const char* components;
    const char* refused;  // nullptr: packed
};
// Packs each case's template alone and checks that the packer refused it with `refused` and
// the template's file named, or packed it.
void ExpectRootComponentChecks(const std::vector<RootComponentCase>& cases);

}  // namespace testsupport
