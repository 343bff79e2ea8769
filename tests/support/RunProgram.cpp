/*
 * Runs the command line with both output streams redirected into the folder and reads the two
 * files back once the command has ended.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

Outcome Execute(const std::string& commandLine, const TempDir& dir) {
    // The names are fixed, so a second run in the same folder overwrites the first one's output.
    std::filesystem::path out = dir.Path() / "stdout.txt", err = dir.Path() / "stderr.txt";
    std::string cmd = commandLine + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

}  // namespace testsupport
