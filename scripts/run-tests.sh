#!/usr/bin/env bash
# Builds Pelora with its tests (installing what is missing, test tools included) and runs every
# test. Arguments go to ctest: `scripts/run-tests.sh -L unit` runs one layer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" tests
cd "$root"
# As many tests at once as there are cores: most of them wait on a real window far more than they
# compute, and those that keep the processors busy run alone (tests/CMakeLists.txt).
ctest --preset release --parallel "$(nproc)" "$@"
