// The one object of the tests compiled with the folders of its build (see
// testpaths.h): TARVEN_SOURCE_ROOT, TARVEN_BUILD_ROOT, TARVEN_TRNK_PROGRAM
// and TARVEN_TRNK_FOLDER come from cmake/TarvenTest.cmake.
#include "support/testpaths.h"

#include <mutex>
#include <set>
#include <string>

namespace tarven::testing {

namespace {

// Each joined path once, kept until the program ends (never freed, so a
// static object of a test may still read it while the program exits).
const char* joined(const char* root, const char* rest) {
    static std::mutex guard;
    static auto* paths = new std::set<std::string>;
    const std::lock_guard<std::mutex> lock(guard);
    return paths->insert(std::string(root) + rest).first->c_str();
}

} // namespace

const char* sourcePath(const char* rest) { return joined(TARVEN_SOURCE_ROOT, rest); }
const char* buildPath(const char* rest) { return joined(TARVEN_BUILD_ROOT, rest); }
const char* trnkProgram() { return TARVEN_TRNK_PROGRAM; }
const char* trnkFolder() { return TARVEN_TRNK_FOLDER; }

} // namespace tarven::testing
