#!/usr/bin/env bash
# Runs a command as root inside the Debian 13 tree that scripts/debian-tree.sh makes (and brings
# up to date first), with this repository at /src: the build and the tests on Debian 13 from
# this machine, whatever its own release.
#   in-debian-tree.sh CMD [ARG...]              e.g. in-debian-tree.sh scripts/setup.sh tests
#   in-debian-tree.sh --tree DIR CMD [ARG...]   in the tree at DIR, taken as it is
# The command starts in /src; this script exits with its status. Run as root.
#
# The tree's builds go to build-debian13/ in the checkout, mounted over /src/build: the presets
# build in build/<preset> and would otherwise overwrite the machine's own builds, with another
# compiler and Qt, under the same names. A folder of the checkout's own (git ignores /build*/)
# keeps a tree's build beside the sources it was made from, as build/ is, and a second checkout
# never shares it.
#
# Everything runs in a mount namespace and a process namespace of its own: the mounts below are
# never seen by the machine, and when the command ends, by itself, on a failure or on Ctrl+C,
# whatever it left running in the tree (a test's X server or bus, a daemon) is stopped with it
# and every mount is undone, so nothing keeps the tree busy. /run and /tmp are new and empty for
# each command, as after a boot; /proc is the namespace's own; /sys and /dev (with /dev/pts and
# /dev/shm) are the machine's.
#
# A chroot rather than systemd-nspawn: where the machine's init is not systemd (a container, a
# VM with an init of its own), nspawn starts only told not to register with it (--register=no
# --keep-unit), it needs one more package on the machine (systemd-container), and it lays out
# /dev and the capabilities in its own way; a chroot in namespaces of its own needs only
# util-linux and is the same on every machine.
set -euo pipefail

usage() {
    echo "usage: $0 [--tree DIR] CMD [ARG...]" >&2
    exit 2
}

if [[ ${1:-} == --in-namespace ]]; then
    # The second half, inside the new namespaces (started below): the process with id 1 there.
    tree=$2 root=$3 build=$4
    shift 4
    mounted=()
    undo() {
        local status=$? i
        # Whatever the command left running, so that no process keeps a mount busy.
        kill -KILL -1 2>/dev/null || true
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" ||
                echo "Pelora: could not unmount ${mounted[i]}" >&2
        done
        exit "$status"
    }
    trap undo EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mount_in() {
        mount "$@"
        mounted+=("${*: -1}")
    }
    # The tree's root a mount point of its own, as a system's root is: without it, no mount
    # namespace can be made inside (unshare -m, a test's journald), since changing the
    # propagation of a root that is no mount point fails.
    mount_in --bind "$tree" "$tree"
    mount_in -t proc -o nosuid,nodev,noexec proc "$tree/proc"
    mount_in --rbind /sys "$tree/sys"
    mount_in --rbind /dev "$tree/dev"
    mount_in -t tmpfs -o mode=755,nosuid,nodev tmpfs "$tree/run"
    mount_in -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$tree/tmp"
    mkdir -p "$tree/src"
    mount_in --bind "$root" "$tree/src"
    mount_in --bind "$build" "$tree/src/build"
    # The machine's name resolution, as it is now (debootstrap copied it once).
    if [[ -f /etc/resolv.conf && -f $tree/etc/resolv.conf && ! -L $tree/etc/resolv.conf ]]; then
        mount_in --bind /etc/resolv.conf "$tree/etc/resolv.conf"
    fi
    # A clean environment, as a login would give: the machine's own (its PATH above all, with
    # folders the tree does not have) means nothing in the tree. CI and the project's own
    # variables go through.
    environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        LANG=C.UTF-8 "TERM=${TERM:-dumb}")
    while IFS= read -r name; do
        environment+=("$name=${!name}")
    done < <(compgen -e | grep -E '^(CI|SOURCE_DATE_EPOCH|PELORA_.*|CTEST_.*)$' || true)
    status=0
    chroot "$tree" /usr/bin/env -i "${environment[@]}" \
        /bin/sh -c 'cd /src && exec "$@"' in-debian-tree "$@" || status=$?
    exit "$status"
fi

tree=${PELORA_DEBIAN_TREE:-/var/cache/pelora/debian-13}
given_tree=false
if [[ ${1:-} == --tree ]]; then
    (($# >= 2)) || usage
    tree=$2 given_tree=true
    shift 2
fi
(($# > 0)) || usage
if [[ $(id -u) -ne 0 ]]; then
    echo "Pelora: the tree's chroot and mounts need root: run $0 as root" >&2
    exit 1
fi
script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
root=$(cd "$(dirname "$script")/.." && pwd)
tree=${tree%/}

if ! $given_tree; then
    "$root/scripts/debian-tree.sh"
    # Held while the command runs: a refresh of the tree (debian-tree.sh) waits for it to end.
    exec {lock}>"$tree.lock"
    flock -s "$lock"
fi
if [[ ! -x $tree/usr/bin/env ]]; then
    echo "Pelora: no Debian tree at $tree" >&2
    exit 1
fi
build=$root/build-debian13
mkdir -p "$build" "$root/build"

# --propagation private: no mount made inside reaches the machine, nor the other way. --pid with
# --fork: the command's processes live in a namespace of their own, all ended with it;
# --kill-child: and with this script, should it be killed.
exec unshare --mount --propagation private --pid --fork --kill-child \
    bash "$script" --in-namespace "$tree" "$root" "$build" "$@"
