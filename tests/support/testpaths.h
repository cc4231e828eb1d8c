// The folders the tests and benchmarks read and write: the project's sources
// and the build folder. cmake/TarvenTest.cmake includes this header first in
// every source of a test program or benchmark (-include), so the names below
// need no #include of their own.
//
// The folders are found at run time, from the one object that is compiled
// with them (testpaths.cpp, the library tarven_test_paths): the test objects
// themselves name no folder of their clone, so ccache serves them to a build
// of the same sources in any other folder. A test program run by hand, e.g.
// build/bin/unifac_tests from anywhere, finds its data just as under ctest:
// the folders are those its build folder was configured with.
#pragma once

namespace tarven::testing {

// <project folder><rest> and <build folder><rest>, the folders written without
// a closing slash (so rest "" is the folder itself, rest "/data/" a subfolder).
// The text lives until the program ends.
const char* sourcePath(const char* rest);
const char* buildPath(const char* rest);
// The built trnk program, and its folder with a closing slash.
const char* trnkProgram();
const char* trnkFolder();

} // namespace tarven::testing

// Source folders (those ending in a slash end in one here too).
#define TARVEN_EXAMPLES_DIR ::tarven::testing::sourcePath("/examples/")
#define TARVEN_DATA_SOURCE_DIR ::tarven::testing::sourcePath("/data/src/")
#define TARVEN_FACILITY_FIXTURES ::tarven::testing::sourcePath("/tests/app/facilities/")
#define TARVEN_EXCHANGE_FIXTURES ::tarven::testing::sourcePath("/tests/exchange/")
#define TRNK_EXAMPLE_DIR ::tarven::testing::sourcePath("/examples/trnk/")
// The test program's own folder of tests/ (TARVEN_TEST_FOLDER, "/tests/<name>",
// is set by tarven_add_test).
#ifdef TARVEN_TEST_FOLDER
#define TARVEN_TEST_SOURCE_DIR ::tarven::testing::sourcePath(TARVEN_TEST_FOLDER)
#endif

// Build folders: the build itself, the data files it made, the tests' font setups.
#define TARVEN_BINARY_DIR ::tarven::testing::buildPath("")
#define TARVEN_BUILD_DATA_DIR ::tarven::testing::buildPath("/data/")
#define TARVEN_TEST_FONT_DIR ::tarven::testing::buildPath("/tests/fonts/")
#define TARVEN_TRNK_DIR ::tarven::testing::trnkFolder()
#define TRNK_PROGRAM ::tarven::testing::trnkProgram()
