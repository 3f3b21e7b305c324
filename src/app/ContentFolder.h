#pragma once
// Where the game reads its content folder (build list, scenes, templates, assets, publisher settings), first
// match:
//   1. the --content-dir option, else the TWINFORM_CONTENT_DIR environment variable (an empty one counts as
//      unset); either one, when relative, is taken from the working folder;
//   2. beside the program: <program's folder>/../share/twinform/content (an installed program, and the build
//      tree, which links it to the checkout's folder), else <program's folder>/../../content (a program built
//      in <checkout>/build/bin); a folder there counts only when it holds build.json;
//   3. the working folder's content/.
// Nothing of the build machine is compiled in, so an installed program runs from any folder.

#include <filesystem>
#include <string>

namespace app {

struct ContentSearch {
    static constexpr const char* kOverrideVariable = "TWINFORM_CONTENT_DIR";

    std::string option;                  // --content-dir, empty when not given
    std::string environment;             // $TWINFORM_CONTENT_DIR, empty when unset
    std::filesystem::path programDir;    // the running program's folder; empty when unknown
    std::filesystem::path workingDir;    // absolute

    // The search above over these facts; the result is absolute and lexically normal.
    std::filesystem::path find() const;

    // The facts of this process: the option given, the environment, /proc/self/exe, the working folder.
    static ContentSearch ofThisProcess(const std::string& option);
};

// ContentSearch::ofThisProcess(option).find().
std::filesystem::path resolveContentDir(const std::string& option);

}  // namespace app
