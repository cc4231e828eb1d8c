# Font setups of the tests: fontconfig files of their own
# (tests/support/fonts/<setup>.conf.in), each showing only the DejaVu folder,
# which fonts-dejavu-core and fonts-dejavu-extra fill (scripts/install-deps
# installs both). A test program sees the setup dejavu-only unless
# FONTCONFIG_FILE names another (see tests/support/qtapp.h), so what it shows
# and prints is the same on every machine, whatever else is installed there.
# scripts/check-system-files checks that every file a setup shows belongs to a
# package that install-deps names.
#
# Only the test programs need these fonts: without them the programs still
# configure and build, and building a test program stops, naming the package
# to install.
set(TARVEN_TEST_FONT_FILES
  DejaVuSans.ttf fonts-dejavu-core
  DejaVuSansMono.ttf fonts-dejavu-core
  DejaVuMathTeXGyre.ttf fonts-dejavu-extra)
find_path(TARVEN_DEJAVU_FONT_DIR NAMES DejaVuSansMono.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
        /usr/share/fonts/truetype /usr/local/share/fonts
  NO_DEFAULT_PATH)
set(TARVEN_TEST_FONTS_MISSING)
set(TARVEN_TEST_FONT_PACKAGES_MISSING)
set(font_files ${TARVEN_TEST_FONT_FILES})
while(font_files)
  list(POP_FRONT font_files font package)
  if(NOT TARVEN_DEJAVU_FONT_DIR OR NOT EXISTS ${TARVEN_DEJAVU_FONT_DIR}/${font})
    list(APPEND TARVEN_TEST_FONTS_MISSING ${font})
    list(APPEND TARVEN_TEST_FONT_PACKAGES_MISSING ${package})
  endif()
endwhile()
if(TARVEN_TEST_FONTS_MISSING)
  list(REMOVE_DUPLICATES TARVEN_TEST_FONT_PACKAGES_MISSING)
  list(JOIN TARVEN_TEST_FONTS_MISSING ", " fonts)
  list(JOIN TARVEN_TEST_FONT_PACKAGES_MISSING " and " packages)
  set(TARVEN_TEST_FONTS_MESSAGE
    "The tests need the fonts ${fonts} of ${packages}: run scripts/install-deps")
  message(WARNING "${TARVEN_TEST_FONTS_MESSAGE} (the programs build without them)")
  add_custom_target(tarven_test_fonts
    COMMAND ${CMAKE_COMMAND} -E echo "${TARVEN_TEST_FONTS_MESSAGE}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
else()
  add_custom_target(tarven_test_fonts)
endif()
set(TARVEN_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/tests/fonts)
foreach(setup dejavu-only tall-courier courier-substitute)
  set(template ${PROJECT_SOURCE_DIR}/tests/support/fonts/${setup}.conf.in)
  # A cache of its own per setup and version of it: fontconfig keeps what a
  # scan rule renamed in its cache.
  file(MD5 ${template} hash)
  set(TARVEN_FONT_CACHE_DIR ${TARVEN_TEST_FONT_DIR}/cache-${setup}-${hash})
  configure_file(${template} ${TARVEN_TEST_FONT_DIR}/${setup}.conf @ONLY)
endforeach()

# scripts/check-system-files, which scripts/test runs on every build, must
# notice a package that install-deps leaves out: without fonts-dejavu-extra,
# whose DejaVu Math TeX Gyre every font setup shows, it fails naming the file
# and the package (77: not a Debian system, skipped).
add_test(NAME setup.system_files_unnamed_package
  COMMAND bash -c [=[
out=$("$0" --without fonts-dejavu-extra "$1" 2>&1); status=$?
printf '%s\n' "$out"
[ $status -ne 77 ] || exit 77
[ $status -eq 1 ] && grep -q 'DejaVuMathTeXGyre.ttf (.*) belongs to fonts-dejavu-extra, which scripts/install-deps does not name' <<<"$out"
]=] ${PROJECT_SOURCE_DIR}/scripts/check-system-files ${CMAKE_BINARY_DIR})
set_tests_properties(setup.system_files_unnamed_package PROPERTIES SKIP_RETURN_CODE 77)

# The folders the tests and benchmarks read (the sources, the build, the
# built trnk) are found at run time: a program that links tarven_test_paths
# gets tests/support/testpaths.h included first in each of its sources, and
# only that library's one object is compiled with this build's folders. So the
# objects of the tests name no folder and hit ccache from a build of the same
# sources in another folder, and a test program run by hand still finds its
# data. Qt's QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR would name them
# again in every object that uses Qt Test; nothing uses QFINDTESTDATA, which
# reads them, so they are dropped.
add_library(tarven_test_paths STATIC ${PROJECT_SOURCE_DIR}/tests/support/testpaths.cpp)
target_include_directories(tarven_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(tarven_test_paths PRIVATE
  TARVEN_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
  TARVEN_BUILD_ROOT="${CMAKE_BINARY_DIR}"
  TARVEN_TRNK_PROGRAM="$<TARGET_FILE:trnk>"
  TARVEN_TRNK_FOLDER="$<TARGET_FILE_DIR:trnk>/")
target_compile_options(tarven_test_paths INTERFACE "SHELL:-include support/testpaths.h")
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")

# Registers the cases of a test program (those of `filter`, all when it is
# empty) to run in the font setup `setup`, their names ending in `suffix`.
function(tarven_discover_tests name setup filter suffix)
  set(extra)
  if(filter)
    list(APPEND extra TEST_FILTER ${filter})
  endif()
  if(suffix)
    list(APPEND extra TEST_SUFFIX ${suffix})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    ${extra}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "FONTCONFIG_FILE=set:${TARVEN_TEST_FONT_DIR}/${setup}.conf"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Options of the test programs' own sources, after the build type's (so an
# optimisation level here holds for them): the scripts build the code under
# test as the programs are built and the tests' own code, most of it the
# expansions of the test macros, at a level that compiles faster.
# With TARVEN_UNITY_TESTS a test program compiles its sources eight at a
# time, as one file each: the headers they share are read once for the eight,
# which makes the tests compile about three times faster. The helpers of one
# test source are then seen by the seven after it, so the helpers in the
# unnamed namespaces of one program's sources have names of their own (a
# helper of the same name with other parameters could otherwise be called in
# place of a later source's own).
# The combined files are written here, not by CMake's own unity builds: they
# name their sources by paths relative to themselves, so the same batch in
# another clone on this machine is the same file and hits the compiler cache
# (CMake's name the sources by absolute paths, which differ in every clone).
set(TARVEN_TEST_FLAGS "" CACHE STRING "Compile options of the test programs' own sources")
option(TARVEN_UNITY_TESTS "Compile the sources of each test program eight at a time" OFF)
set(TARVEN_TEST_BATCH_SIZE 8)
function(tarven_test_flags name)
  target_compile_options(${name} PRIVATE ${TARVEN_TEST_FLAGS})
  if(NOT TARVEN_UNITY_TESTS)
    return()
  endif()
  get_target_property(sources ${name} SOURCES)
  set(cpp)
  set(others)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.cpp$")
      list(APPEND cpp ${src})
    else()
      list(APPEND others ${src})
    endif()
  endforeach()
  list(LENGTH cpp count)
  if(count LESS 2)
    return()
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches)
  set(batches)
  set(text "")
  set(inbatch 0)
  set(index 0)
  foreach(src IN LISTS cpp)
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${folder} ${path})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR inbatch "${inbatch} + 1")
    if(inbatch EQUAL TARVEN_TEST_BATCH_SIZE)
      file(GENERATE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${text}")
      list(APPEND batches ${folder}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(text "")
      set(inbatch 0)
    endif()
  endforeach()
  if(inbatch GREATER 0)
    file(GENERATE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${text}")
    list(APPEND batches ${folder}/batch_${index}.cpp)
  endif()
  set_property(TARGET ${name} PROPERTY SOURCES ${batches} ${others})
  # A test's class may derive from a fixture in the unnamed namespace of
  # its source, which the compiler takes for a header in the combined file.
  # (a warning of gcc's own; clang has none such)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tarven_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with ctest one by one,
# in the font setup dejavu-only. Window tests run on Qt's offscreen platform,
# so no display is needed.
function(tarven_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tarven_test_flags(${name})
  add_dependencies(${name} tarven_test_fonts)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tarven_test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Its own folder of tests/, relative: TARVEN_TEST_SOURCE_DIR (testpaths.h).
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TARVEN_TEST_FOLDER="/${folder}")
  tarven_discover_tests(${name} dejavu-only "" "")
endfunction()

# tarven_add_font_setup_tests(<test program> <setup> <gtest filter>)
# Registers the cases of the filter once more, run in another font setup;
# their ctest names end in " [<setup>]".
function(tarven_add_font_setup_tests name setup filter)
  tarven_discover_tests(${name} ${setup} ${filter} " [${setup}]")
endfunction()
