#!/usr/bin/env bash
# Brings a Debian 12 or 13 machine to where Pelora builds and runs, or builds and is tested:
# installs the packages that are missing (only those), then configures and builds.
#   setup.sh show    what building and running the show need; builds the program (build/show)
#   setup.sh tests   that and the test tools; builds everything with the tests (build/release),
#                    then the arm64 cross build (build/arm64), whose checks the tests run too
#   setup.sh bench   that and the measuring tools of bench/ that the tests do without (valgrind);
#                    builds as tests does
#   setup.sh <show|tests|bench> --packages-only   installs and builds nothing (CI's checks that need
#                    no build run before the build)
# Quick and harmless when everything is already there.
set -euo pipefail

mode=${1:-}
packages_only=false
[[ ${2:-} == --packages-only ]] && packages_only=true
# The few packages whose names or presence differ between the releases are chosen by the
# machine's release, as /etc/os-release names it, never by what apt happens to offer.
release=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
case $release in
debian:12)
    release_test_packages=()
    # qemu's user mode as a static program (qemu-aarch64-static), the emulator the cross build
    # starts: a package of its own in Debian 12, whose qemu-user is linked against shared
    # libraries.
    qemu_package=qemu-user-static
    ;;
debian:13)
    release_test_packages=(
        labwc                            # a second wlroots desktop, a stacking one with
                                         # window decorations (not in Debian 12)
    )
    # Debian 13's qemu-user is itself the static build (qemu-aarch64); its qemu-user-static is
    # only a transitional package of the old names, which also pulls in qemu-user-binfmt, the
    # kernel's registration of every emulator, that the tests do without.
    qemu_package=qemu-user
    ;;
*)
    echo "Pelora: Debian 12 or 13 is needed; /etc/os-release says '$release'" >&2
    exit 1
    ;;
esac
show_packages=(
    cmake ninja-build g++ pkg-config     # the build
    qt6-base-dev libgl-dev               # the window, painting, text, timers (Qt 6)
    libxcb1-dev                          # the window's frame asked of the X11 window manager
    libfontconfig-dev                    # fontconfig started beside Qt's start-up
    libxcb-screensaver0-dev              # the X saver held off while the show is on the screen
    qt6-wayland-dev wayland-protocols    # the screen held through a Wayland compositor's
                                         # idle-inhibit protocol (code generated at build time)
    qt6-wayland                          # the show on a Wayland desktop itself
    qt6-base-private-dev                 # the window's Wayland surface, asked of Qt's platform
    fonts-open-sans                      # the bundled face, embedded at build time
)
test_packages=(
    libgtest-dev libgmock-dev            # unit and whole-show tests
    libbenchmark-dev                     # benchmarks
    xvfb openbox xdotool x11-utils wmctrl   # end-to-end tests in a real window
    xfwm4                                # placement under a second window manager
    kwin-x11                             # placement under a manager that cannot be asked for the
                                         # frame before the window shows
    kwin-style-breeze                    # KWin's Breeze frame, as on a KDE desktop (and under a
                                         # KDE user's kiosk rule, which removes it)
    weston xwayland                      # end-to-end tests on a Wayland desktop
    sway swayidle                        # the wlroots desktop of the small boards, and its idle
                                         # daemon: the compositor's hold tested end to end
    wayland-utils                        # wayland-info: what a test compositor offers
    grim                                 # screenshots of the sway desktop (its screencopy)
    cage                                 # a wlroots kiosk compositor: one program, full
                                         # screen, as a dedicated screen runs it
    wlr-randr                            # a wlroots output's mode, set as a user sets it: from
                                         # labwc's autostart (its configuration has no output),
                                         # and changed under cage while the show runs
    dbus-daemon x11-xserver-utils        # private session buses (xfwm4's settings, a stand-in
                                         # idle service), xset for the saver's timeout, xsetroot
                                         # for the dedicated session's screen
    dbus-bin                             # dbus-monitor: the show's calls seen on the test bus
    unclutter-xfixes                     # the dedicated session's idle pointer hidden
    xserver-xephyr                       # an X server whose screen changes size while the
                                         # dedicated session runs (-resizeable, inside Xvfb)
    imagemagick tesseract-ocr tesseract-ocr-fra   # screenshots and reading text off them
    dpkg-dev desktop-file-utils file lintian appstream man-db   # the Debian package and its checks
    systemd                              # systemd-analyze verify of the user service; a
                                         # journald of the test's own, systemd-cat and journalctl
                                         # for the dedicated session's journal
    util-linux                           # unshare, nsenter: that journald in a mount namespace
                                         # of its own
    clang-format                         # the formatting check
    xrestop                              # X resources in the long real-time run (bench/)
    git                                  # the package's date from its commit, and the
                                         # reproducibility check's clean clone
    "${release_test_packages[@]}"
)
# The arm64 cross build and its checks: Debian's cross compiler, the arm64 libraries beside the
# machine's own (multiarch), and qemu's user mode to run the arm64 programs here.
arm64_packages=(
    crossbuild-essential-arm64           # the cross compiler and binutils (strip, objdump)
    qt6-base-dev:arm64 libgl-dev:arm64 libxcb1-dev:arm64 libfontconfig-dev:arm64
    libxcb-screensaver0-dev:arm64 qt6-wayland-dev:arm64 qt6-base-private-dev:arm64
                                         # the show's libraries, for arm64
    qt6-wayland:arm64                    # its Wayland platform, whose plug-ins the arm64 Qt
                                         # Wayland CMake files list
    libgtest-dev:arm64 libgmock-dev:arm64   # its unit and stage tests
    "$qemu_package"                      # running them, and the show, under emulation
)
bench_packages=(
    valgrind                             # instructions counted by callgrind
                                         # (bench/measure_instructions.sh)
    libxcb-damage0-dev                   # a window's repaints seen from the X server
                                         # (bench/measure_repaints.sh)
)
case $mode in
show) packages=("${show_packages[@]}") preset=show ;;
tests) packages=("${show_packages[@]}" "${test_packages[@]}" "${arm64_packages[@]}") preset=release ;;
bench)
    packages=("${show_packages[@]}" "${test_packages[@]}" "${arm64_packages[@]}" "${bench_packages[@]}")
    mode=tests preset=release
    ;;
*)
    echo "usage: $0 show|tests|bench" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
# The arm64 packages are found only once dpkg knows the architecture (and apt has its lists).
if [[ $mode == tests ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Pelora: adding the arm64 architecture for the cross build"
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi

if ((${#missing[@]} > 0)); then
    echo "Pelora: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

$packages_only && exit 0

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The cross build runs the tools of the build just made (PELORA_HOST_TOOLS_DIR).
if [[ $mode == tests ]]; then
    cmake --preset arm64 >/dev/null
    cmake --build --preset arm64
fi
