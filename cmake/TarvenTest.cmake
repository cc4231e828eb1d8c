# Font setups of the tests: fontconfig files of their own
# (tests/support/fonts/<setup>.conf.in), each showing only fonts of
# fonts-dejavu-core, which scripts/install-deps installs. A test program sees
# the setup dejavu-only unless FONTCONFIG_FILE names another (see
# tests/support/qtapp.h), so what it shows and prints is the same on every
# machine, whatever else is installed there.
find_path(TARVEN_DEJAVU_FONT_DIR NAMES DejaVuSansMono.ttf DejaVuMathTeXGyre.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
        /usr/share/fonts/truetype /usr/local/share/fonts
  NO_DEFAULT_PATH)
if(NOT TARVEN_DEJAVU_FONT_DIR OR NOT EXISTS ${TARVEN_DEJAVU_FONT_DIR}/DejaVuMathTeXGyre.ttf)
  message(FATAL_ERROR "The tests need the fonts of fonts-dejavu-core: run scripts/install-deps")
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

# tarven_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with ctest one by one,
# in the font setup dejavu-only. Window tests run on Qt's offscreen platform,
# so no display is needed.
function(tarven_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TARVEN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    TARVEN_BUILD_DATA_DIR="${CMAKE_BINARY_DIR}/data/"
    TARVEN_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TARVEN_TEST_FONT_DIR="${TARVEN_TEST_FONT_DIR}/")
  tarven_discover_tests(${name} dejavu-only "" "")
endfunction()

# tarven_add_font_setup_tests(<test program> <setup> <gtest filter>)
# Registers the cases of the filter once more, run in another font setup;
# their ctest names end in " [<setup>]".
function(tarven_add_font_setup_tests name setup filter)
  tarven_discover_tests(${name} ${setup} ${filter} " [${setup}]")
endfunction()
