#!/usr/bin/env bash
# Proves that one commit always gives the same Debian package: builds the package of the commit
# twice, in two different folders, and compares the two .deb files byte for byte. The second build
# is a clean clone that differs from the first in all that a build must not depend on: its path,
# its files' times, the umask (077, as root and hardened machines often have) and the time zone.
# On a difference it says what differs. lintian must find neither an error nor a warning in the
# package built under umask 077: its folders and files keep the modes Debian expects.
#   scripts/check-reproducible.sh [--against <build folder>] [--keep-second <folder>]
#                                 [<repository> [<commit>]]
# By default both builds are clean clones of the commit (this checkout's HEAD unless named), built
# as a packager does (a plain Release configure without the tests and with the test tools
# unfindable, everything built, then cpack). With --keep-second, the second clone is made in
# <folder>/checkout/pelora and kept with its build (build/), whatever the outcome: the packaging
# tests check that packager's build further instead of building the program once more. With --against,
# the first package is made by cpack from that existing build folder (the tests' build, whose
# program is already built) and the clean clone is configured with the same build type: one build
# instead of two. That holds only when the folder was built from the commit itself, so when the
# checkout has changes of its own, or another commit is named, both are clean clones again.
# Exits 0 when the packages are identical, 1 when they differ or a build fails, 77 when the
# repository is not a git checkout. Needs no network.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
against=
keep_second=
while [[ ${1:-} == --* ]]; do
    case $1 in
    --against) against=$(cd "$2" && pwd) ;;
    --keep-second) keep_second=$(mkdir -p "$2" && cd "$2" && pwd) ;;
    *)
        echo "check-reproducible: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
repository=${1:-$root}
if ! commit=$(git -C "$repository" rev-parse --verify "${2:-HEAD}^{commit}" 2>/dev/null); then
    echo "check-reproducible: $repository is not a git checkout with ${2:-HEAD}: nothing to compare"
    exit 77
fi
# The package takes its dates from the commit, never from a caller's SOURCE_DATE_EPOCH here.
unset SOURCE_DATE_EPOCH
epoch=$(git -C "$repository" log -1 --format=%ct "$commit")

build_type=Release
if [[ -n $against ]]; then
    head=$(git -C "$repository" rev-parse HEAD)
    changes=$(git -C "$repository" status --porcelain --untracked-files=no)
    configured_from=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$against/CMakeCache.txt")
    if [[ $head != "$commit" || -n $changes ||
        $(cd "$configured_from" && pwd) != $(cd "$repository" && pwd) ]]; then
        echo "check-reproducible: $against was not built from $commit alone (changes in the" \
            "checkout, or another commit): building two clean clones instead"
        against=
    else
        build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$against/CMakeCache.txt")
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pelora-reproducible.XXXXXX")
# Kept when the packages differ, for a closer look.
identical=false
trap '$identical && rm -rf "$work"' EXIT

# build_package <clone folder> <umask> <time zone> <files' time or "">: prints the .deb's path.
build_package() {
    local clone=$1 mask=$2 zone=$3 files_time=$4
    local log=$work/$(basename "$(dirname "$clone")").log
    git clone --quiet --no-checkout --no-hardlinks "$repository" "$clone"
    (umask "$mask" && git -C "$clone" checkout --quiet --detach "$commit")
    if [[ -n $files_time ]]; then
        find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "$files_time" {} +
    fi
    if ! (
        umask "$mask" && export TZ=$zone &&
            cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
                -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
                -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON &&
            cmake --build "$clone/build" --parallel "$(nproc)" &&
            cd "$clone/build" && cpack -G DEB
    ) >"$log" 2>&1; then
        echo "FAIL: building the package in $clone failed:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    local packages=("$clone"/build/pelora_*.deb)
    [[ -f ${packages[0]} ]] || {
        echo "FAIL: no package in $clone/build" >&2
        exit 1
    }
    echo "${packages[0]}"
}

# package_of_build_folder <folder>: prints the path of the package cpack makes from it.
package_of_build_folder() {
    local folder=$1 log=$work/against.log
    if ! (umask 022 && cpack -G DEB --config "$folder/CPackConfig.cmake" -B "$work/against") \
        >"$log" 2>&1; then
        echo "FAIL: cpack failed in $folder:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    local packages=("$work"/against/pelora_*.deb)
    echo "${packages[0]}"
}

if [[ -n $against ]]; then
    echo "check-reproducible: the package of $against against a clean clone of $commit" \
        "($build_type, dates from $epoch)"
    first=$(package_of_build_folder "$against")
else
    echo "check-reproducible: building the package of $commit twice (dates from $epoch)"
    first=$(build_package "$work/one/pelora" 022 UTC "")
fi
second_folder=${keep_second:-$work/second-build}
second=$(build_package "$second_folder/checkout/pelora" 077 Pacific/Auckland "2001-02-03 04:05:06")

failures=0
for package in "$first" "$second"; do
    echo "  $(sha256sum "$package" | cut -d' ' -f1)  ${package#"$work"/}"
    # Every archive member and every file is dated from the commit.
    stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
    other=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv | grep -vF " $stamp " || true)
    if [[ -n $other ]]; then
        echo "FAIL: files not dated from the commit ($stamp UTC) in ${package#"$work"/}:"
        echo "$other"
        failures=$((failures + 1))
    fi
done

report=$(lintian --no-cfg "$second" 2>&1)
if grep -Eq '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian on the package built under umask 077:"
    echo "$report"
    failures=$((failures + 1))
fi

if cmp -s "$first" "$second"; then
    identical=true
    ((failures == 0)) && echo "reproducible: the two packages are byte-identical"
    exit $((failures > 0))
fi

echo "FAIL: the two packages differ; both builds are kept in $work"
if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -n 200 || true
    exit 1
fi
# Without diffoscope: the archive members, the file lists with their metadata, then each file.
for package in "$first" "$second"; do
    folder=${package%.deb}.contents
    mkdir -p "$folder/ar" "$folder/control"
    (cd "$folder/ar" && ar x "$package")
    dpkg-deb -e "$package" "$folder/control"
    dpkg-deb -x "$package" "$folder/files"
    dpkg-deb -c "$package" >"$folder/listing"
done
a=${first%.deb}.contents
b=${second%.deb}.contents
for member in "$a"/ar/*; do
    cmp "$member" "$b/ar/$(basename "$member")" || true
done
diff "$a/listing" "$b/listing" || true
diff -r "$a/control" "$b/control" || true
diff -rq "$a/files" "$b/files" || true
program=usr/games/pelora
if ! cmp -s "$a/files/$program" "$b/files/$program"; then
    echo "the program's sections whose bytes differ:"
    diff <(readelf -SW "$a/files/$program") <(readelf -SW "$b/files/$program") || true
    diff <(readelf -nW "$a/files/$program") <(readelf -nW "$b/files/$program") || true
fi
exit 1
