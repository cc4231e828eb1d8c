# Sourced by the scripts of scripts/ and by .ci/run: what their builds share.
#   step <name> <command...>  runs the command, then prints how long it took
#                             (or that it failed, and after how long)
#   TARVEN_JOBS               parallel jobs of builds and tests: the processors
#                             this process may use (nproc, which taskset limits)
#   configure <folder> <options...>
#                             configures a build folder with the options every
#                             build of the scripts shares (below)

TARVEN_JOBS=${TARVEN_JOBS:-$(nproc 2>/dev/null || echo 2)}

# ccache keys on paths relative to the project folder and not on the folder
# compiled in, so that a build of the same sources in another clone on this
# machine hits what this one cached (test programs too: they find their
# folders at run time, tests/support/testpaths.h). The cost: debug information
# may name the folder of the clone that filled the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

step() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "==== $name: started $(date +%H:%M:%S)"
  "$@" || status=$?
  local took=$((SECONDS - start))
  if [ $status -eq 0 ]; then
    printf '==== %s: %d min %02d s\n' "$name" $((took / 60)) $((took % 60))
  else
    printf '==== %s: FAILED (exit %d) after %d min %02d s\n' "$name" $status $((took / 60)) $((took % 60))
  fi
  return $status
}

# What every build of the scripts shares:
# - Ninja, where installed, for a folder configured anew (a folder configured
#   before keeps its generator, which cmake cannot change);
# - line tables only (-g1): a failing test or a sanitizer report still names
#   file and line, and the objects compile about a quarter faster than with
#   full debug information;
# - the test programs' own sources at TARVEN_TEST_FLAGS (-O0 here): the code
#   they test is built as the program is, and their own code, most of it the
#   expansions of the test macros, is not optimised: it compiles in a quarter
#   less time than at -O1 and well under half that of -O2.
configure() {
  local folder=$1
  shift
  local generator=()
  if [ ! -f "$folder/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S . -B "$folder" "${generator[@]}" "$@"
}
normal_build_options=(
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "-DTARVEN_TEST_FLAGS=-O0;-g1"
  -DTARVEN_UNITY_TESTS=ON
)
