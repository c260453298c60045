#!/usr/bin/env bash
# Set-up and entry point for a fresh Debian machine.
#   ./vialora.sh play         installs what is missing, builds a release and starts the game
#   ./vialora.sh play --web   the same for the browser build, served on http://127.0.0.1:8080
#   ./vialora.sh test         installs what is missing, builds and runs every test
set -euo pipefail
cd "$(dirname "$0")"

JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and the tests need: the compilers and libraries (libvorbis-dev is the
# content tools' Ogg Vorbis encoder), the game's two type faces (the content tools cut them down into the
# assets), the window, sound and GL stack, Xvfb for the pixel tests, and
# Emscripten with Chromium for the browser build and its test.
PACKAGES=(cmake make g++ clang libclang-rt-14-dev pkg-config python3
          nlohmann-json3-dev libglm-dev libstb-dev libtweeny-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          libglfw3-dev libgles-dev libimgui-dev libopenal-dev libvorbis-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 fonts-dejavu-core
          fonts-comfortaa fonts-quicksand
          xvfb xauth emscripten node-acorn chromium clang-format)
# Node.js and npm may come from elsewhere than Debian; ask for Debian's only when there are none.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Some packages are missing. Run this once, then try again:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

build() {  # build PRESET [targets...]
    local preset="$1"; shift
    cmake --preset "$preset" >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" -j "$JOBS" --target "$@"
    else
        cmake --build --preset "$preset" -j "$JOBS"
    fi
}

run_fuzzers() {
    # Each parser of outside input gets a short run on every test pass; crashes fail the run.
    build fuzz fuzz_level fuzz_preferences fuzz_level_text fuzz_daily_save
    local seconds="${FUZZ_SECONDS:-20}"
    for f in build/fuzz/tests/fuzz/fuzz_*; do
        [ -x "$f" ] || continue
        echo "== $(basename "$f") for ${seconds}s"
        local corpus; corpus="$(mktemp -d)"
        "$f" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
        rm -rf "$corpus"
    done
}

check_format() {
    # The code is written in the style .clang-format describes; a file that drifts fails the run.
    local files; mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
    if ! clang-format --dry-run -Werror "${files[@]}"; then
        echo "Unformatted code: run clang-format -i on the files above." >&2
        exit 1
    fi
}

build_web() {
    export NODE_PATH=/usr/share/nodejs
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$JOBS"
}

case "${1:-}" in
    play)
        ensure_packages
        if [ "${2:-}" = "--web" ]; then
            build_web
            echo "Serving the browser build on http://127.0.0.1:8080 (Ctrl+C to stop)"
            exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/app
        fi
        build release vialora vialora-sim
        if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            shift
            exec build/release/app/vialora "$@"
        fi
        echo "No display here: playing level 3 on the headless game instead of opening a window."
        printf 'play Undefined 3\nstate\nhint\nsettle\nhint\nsettle\nstate\n' | build/release/app/vialora-sim
        ;;
    test)
        ensure_packages
        check_format
        # The browser test drives Chromium with playwright-core from npm; the web build is what it loads.
        npm ci --prefix web --no-audit --no-fund >/dev/null
        build_web
        build asan
        ctest --preset asan -j "$JOBS"
        run_fuzzers
        echo "All tests passed."
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
