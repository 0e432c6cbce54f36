# Shared build settings of scripts/run and scripts/test (sourced).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${NORVALT_BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/norvalt-ccache}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# Extra CMake settings for a new build folder (scripts/test --sanitize sets them).
NORVALT_CMAKE_ARGS=()

norvalt_build() {
  "$ROOT/scripts/setup-deps"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${NORVALT_CMAKE_ARGS[@]}"
  fi
  cmake --build "$BUILD_DIR" --parallel "${NORVALT_JOBS:-$(nproc)}" "$@"
}
