#!/usr/bin/env bash
# A packager's build: a plain configure of the source tree, tests off, with GoogleTest and Google
# Benchmark unfindable, builds and installs the program, hardened as in the project's presets; no
# warning is made an error there. In a git checkout with nothing uncommitted, that build is the
# clean clone that scripts/check-reproducible.sh builds under another umask, folder, time zone and
# files' times, and whose package it compares byte for byte with the one of the tests' own build:
# building the program is the slow part, so the two checks share one build.
#   packager_build_test.sh <cmake> <source folder> <committed icon.png> [<tests' build folder>]
# Without a git checkout there is no commit to clone: the source folder itself is built, and only
# the packager's checks run. With uncommitted changes, the packager's checks run on the source
# folder as it is, and the commit's package is built twice for the comparison.
set -u
cmake=$1
source=$2
icon_source=$3
tests_build=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
reproducible=$(cd "$here/../../scripts" && pwd)/check-reproducible.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

step() {
    local name=$1
    shift
    if ! log=$("$@" 2>&1); then
        printf 'FAIL: %s failed:\n%s\n' "$name" "$log"
        exit 1
    fi
}

against=()
[[ -n $tests_build ]] && against=(--against "$tests_build")
build=
if git -C "$source" rev-parse --verify HEAD >/dev/null 2>&1; then
    if [[ -z $(git -C "$source" status --porcelain --untracked-files=no) ]]; then
        # The comparison's second build is the packager's build checked below.
        bash "$reproducible" "${against[@]}" --keep-second "$work/second" "$source" ||
            fail "the commit's package is not reproducible (above)"
        build=$work/second/checkout/pelora/build
        [[ -f $build/CMakeCache.txt ]] || {
            echo "FAIL: the packager's build of the clean clone did not configure"
            exit 1
        }
    else
        bash "$reproducible" "${against[@]}" "$source" ||
            fail "the commit's package is not reproducible (above)"
    fi
fi
if [[ -z $build ]]; then
    build=$work/build
    step configure "$cmake" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    step build "$cmake" --build "$build" --parallel "$(nproc)"
fi

if grep -q -- '-Werror' "$build/compile_commands.json"; then
    fail "a plain configure makes warnings errors"
fi
if grep -Eq '^(pelora_test_support|show_bench|motion_bench)' <(
    "$cmake" --build "$build" --target help 2>/dev/null | sed 's/^\.\.\. //'); then
    fail "a configure without tests still builds test support or benchmarks"
fi

step install "$cmake" --install "$build" --prefix "$work/prefix"
bash "$here/check_installed_tree.sh" "$work/prefix" "$icon_source" || failures=$((failures + 1))
bash "$here/check_hardening.sh" "$work/prefix/games/pelora" || failures=$((failures + 1))

((failures == 0)) && echo "configured, built and installed without tests or benchmarks"
exit $((failures > 0))
