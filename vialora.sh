#!/usr/bin/env bash
# Set-up and entry point for a fresh Debian machine.
#   ./vialora.sh play   installs what is missing, builds a release and starts the game
#   ./vialora.sh test   installs what is missing, builds and runs every test
set -euo pipefail
cd "$(dirname "$0")"

JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and the tests need.
PACKAGES=(cmake make g++ clang libclang-rt-14-dev pkg-config
          nlohmann-json3-dev libglm-dev libstb-dev libtweeny-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev)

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
    build fuzz fuzz_level fuzz_preferences
    local seconds="${FUZZ_SECONDS:-20}"
    for f in build/fuzz/tests/fuzz/fuzz_*; do
        [ -x "$f" ] || continue
        echo "== $(basename "$f") for ${seconds}s"
        local corpus; corpus="$(mktemp -d)"
        "$f" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
        rm -rf "$corpus"
    done
}

case "${1:-}" in
    play)
        ensure_packages
        build release vialora-sim
        echo "Playing level 3 on the headless game (the window comes with the desktop build)."
        printf 'play Undefined 3\nstate\nhint\nsettle\nhint\nsettle\nstate\n' | build/release/app/vialora-sim
        ;;
    test)
        ensure_packages
        build asan
        ctest --preset asan -j "$JOBS"
        build debug
        ctest --preset debug -j "$JOBS"
        run_fuzzers
        echo "All tests passed."
        ;;
    *)
        echo "usage: $0 play|test" >&2
        exit 2
        ;;
esac
