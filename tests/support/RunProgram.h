#pragma once
// Runs a program of the build (the packer, the game) through the shell, its output captured in
// files of a test's folder.
#include <string>

#include "support/TempDir.h"

namespace testsupport {

struct Outcome {
    int code = -1;  // the exit code; -1 when it did not exit normally
    std::string out, err;
};

Outcome Execute(const std::string& commandLine, const TempDir& dir);

}  // namespace testsupport
