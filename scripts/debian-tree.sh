#!/usr/bin/env bash
# Makes, or reuses, a Debian 13 ("trixie") tree in which Pelora is built and tested on the next
# Debian release as well as on the machine's own: a debootstrap tree whose packages the project's
# own set-up installs (scripts/setup.sh tests --packages-only, run inside it). The tree is made
# once per machine, in a folder that is kept between runs, and brought up to date when the
# set-up's packages change. scripts/in-debian-tree.sh runs a command inside it.
#   debian-tree.sh             makes the tree, or reuses it when it is up to date
#   debian-tree.sh --rebuild   makes it anew even so
# The folder is $PELORA_DEBIAN_TREE, /var/cache/pelora/debian-13 unless set. Run as root.
set -euo pipefail

release=trixie
release_number=13
tree=${PELORA_DEBIAN_TREE:-/var/cache/pelora/debian-$release_number}
rebuild=false
case ${1:-} in
"") ;;
--rebuild) rebuild=true ;;
*)
    echo "usage: $0 [--rebuild]" >&2
    exit 2
    ;;
esac
if [[ $(id -u) -ne 0 ]]; then
    echo "Pelora: debootstrap and the tree's chroot need root: run $0 as root" >&2
    exit 1
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${tree%/}

# The tree's packages come from the mirror this machine's own apt uses, so that it needs no other
# network than the machine's (and no mirror is written into the repository). apt_entries prints
# "URI SUITE COMPONENTS..." for each suite of each enabled "deb" entry, in the order apt reads
# them: sources.list, then the files of sources.list.d by name, one-line (*.list) and deb822
# (*.sources) alike.
apt_entries() {
    local file
    local files=()
    [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
    while IFS= read -r file; do
        files+=("$file")
    done < <(find /etc/apt/sources.list.d -maxdepth 1 -type f \
        \( -name '*.list' -o -name '*.sources' \) 2>/dev/null | LC_ALL=C sort)
    for file in "${files[@]}"; do
        if [[ $file == *.sources ]]; then
            # deb822: paragraphs of "Field: value" lines (a value may go on over lines that
            # start with a space), apart by blank lines.
            awk '
                function flush(   n, m, i, j, us, ss) {
                    if ((" " fields["types"] " ") ~ /[ \t]deb[ \t]/ && \
                        tolower(fields["enabled"]) !~ /^[ \t]*no[ \t]*$/) {
                        n = split(fields["uris"], us, /[ \t]+/)
                        m = split(fields["suites"], ss, /[ \t]+/)
                        for (i = 1; i <= n; i++) {
                            for (j = 1; j <= m; j++) {
                                if (us[i] != "" && ss[j] != "")
                                    print us[i], ss[j], fields["components"]
                            }
                        }
                    }
                    delete fields
                    field = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                /^[ \t]/ { if (field != "") fields[field] = fields[field] " " $0; next }
                {
                    field = tolower(substr($0, 1, index($0, ":") - 1))
                    fields[field] = substr($0, index($0, ":") + 1)
                }
                END { flush() }
            ' "$file"
        else
            # One-line: "deb [options] URI SUITE COMPONENTS...".
            sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 3 {
                line = $2 " " $3
                for (i = 4; i <= NF; i++) line = line " " $i
                print line
            }'
        fi
    done | awk '{ $1 = $1; print }'
}

host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# The Debian archive is the entry that serves the machine's own release (its plain suite, not
# -updates or -security); the security archive the one that serves its -security suite. A machine
# whose sources name no release this way (one that follows testing, say) is read by the archive's
# usual folder names instead.
mirror=
components=
security=
while read -r uri suite rest; do
    if [[ -z $mirror ]] && { [[ -n $host_release && $suite == "$host_release" ]] ||
        [[ -z $host_release && ${uri%/} == */debian ]]; }; then
        mirror=$uri components=$rest
    fi
    if [[ -z $security ]] && { [[ -n $host_release && $suite == "$host_release-security" ]] ||
        [[ -z $host_release && ${uri%/} == */debian-security ]]; }; then
        security=$uri
    fi
done < <(apt_entries)
if [[ -z $mirror ]]; then
    echo "Pelora: no Debian archive in this machine's apt sources (/etc/apt/sources.list," \
        "/etc/apt/sources.list.d): the tree's packages come from the same mirror" >&2
    exit 1
fi
components=${components:-main}

# What decides the tree's packages: the release, where they come from, the set-up's package
# lists (the whole of scripts/setup.sh, whose lists choose by release) and how this script lays
# the tree out. A tree made under another stamp is brought up to date.
stamp=$(
    {
        echo "$release $mirror $security $components"
        cat "$root/scripts/setup.sh" "${BASH_SOURCE[0]}"
    } | sha256sum | cut -d' ' -f1
)
stamp_file=.pelora-tree-stamp

mkdir -p "$(dirname "$tree")"
# The lock beside the tree: shared by each command run inside it (scripts/in-debian-tree.sh) and
# by a look at its stamp, taken whole to make or refresh it, which so waits for the commands
# running inside to end, and they for it.
exec {lock}>"$tree.lock"
up_to_date() {
    ! $rebuild && [[ -f $tree/$stamp_file && $(<"$tree/$stamp_file") == "$stamp" ]]
}
flock -s "$lock"
if up_to_date; then
    echo "Pelora: the Debian $release_number tree at $tree is up to date"
    exit 0
fi
flock -u "$lock"
if ! flock -n "$lock"; then
    echo "Pelora: waiting for the other runs in the Debian $release_number tree at $tree to end"
    flock "$lock"
fi
# Another run may have made it meanwhile.
if up_to_date; then
    echo "Pelora: the Debian $release_number tree at $tree is up to date"
    exit 0
fi

# What the tree has of its own beside its packages. Its apt sources: the machine's mirror for the
# release and its updates, and its security archive when the machine has one. arm64 is added by
# setup.sh (dpkg --add-architecture): the entries name no architecture, so apt fetches every
# architecture dpkg knows from them.
lay_out() {
    local target=$1
    rm -f "$target/etc/apt/sources.list"
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: %s\n' \
            "$mirror" "$release" "$release" "$components"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [[ -n $security ]]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: %s\n' \
                "$security" "$release" "$components"
            printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$target/etc/apt/sources.list.d/debian.sources"
    # The local names an installed system has (debootstrap writes none), for a test that goes
    # through localhost.
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' \
        >"$target/etc/hosts"
    # Packages install services that must not start in the tree (there is no init to own them);
    # the tests start what they need themselves.
    printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
    chmod 755 "$target/usr/sbin/policy-rc.d"
}

if [[ -d $tree ]] && ! $rebuild; then
    # Brought up to date in place, far quicker than a new tree. The stamp goes first, so that a
    # run stopped half way leaves a tree that the next run refreshes again, never one taken as
    # good.
    echo "Pelora: bringing the Debian $release_number tree at $tree up to date" \
        "(its set-up, or the way it is made, changed)"
    rm -f "$tree/$stamp_file"
    lay_out "$tree"
    "$root/scripts/in-debian-tree.sh" --tree "$tree" bash -c '
        set -euo pipefail
        export DEBIAN_FRONTEND=noninteractive
        dpkg --configure -a
        apt-get update -qq
        apt-get dist-upgrade -y -qq --no-install-recommends
        scripts/setup.sh tests --packages-only
        apt-get clean'
    echo "$stamp" >"$tree/$stamp_file"
    echo "Pelora: the Debian $release_number tree at $tree is up to date"
    exit 0
fi

# debootstrap from the machine's own packages, in a release recent enough to know this one.
if [[ ! -f /usr/share/debootstrap/scripts/$release ]]; then
    echo "Pelora: installing debootstrap"
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends debootstrap
fi
if [[ ! -f /usr/share/debootstrap/scripts/$release ]]; then
    echo "Pelora: this machine's debootstrap does not know Debian $release_number ($release)" >&2
    exit 1
fi

# Made beside its final place and renamed into it only once whole: a run stopped half way leaves
# a temporary folder, which the next run removes, never a tree taken as good. (The lock keeps
# another run's temporary folder from being removed while that run goes on.)
# remove FOLDER: a tree, with anything still mounted inside it undone first (none should be:
# debootstrap and the commands run inside mount in namespaces of their own).
remove() {
    local mount
    while IFS= read -r mount; do
        umount -l "$mount" 2>/dev/null || true
    done < <(findmnt -rn -o TARGET | awk -v folder="$1/" 'index($0, folder) == 1' | sort -r)
    rm -rf --one-file-system "$1"
}
for stale in "$tree".new.* "$tree".old.*; do
    if [[ -e $stale ]]; then
        remove "$stale"
    fi
done
new=$(mktemp -d "$tree.new.XXXXXX")
# The tree's root as any system's: the test accounts inside must get through it.
chmod 755 "$new"
# Removed on any exit; on Ctrl+C or a stop, only once the command running in it has ended and
# undone its mounts (a trapped signal waits for the command in the foreground).
trap 'remove "$new"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# minbase: essential packages and apt; everything else (dbus, systemd, the compilers, the test
# tools) is the set-up's to install, so that a package missing from its lists shows here. apt
# fetches over https only with the certificate authorities it can check the mirror against.
include=()
[[ $mirror == https:* || $security == https:* ]] && include=(--include=ca-certificates)
echo "Pelora: making a Debian $release_number tree at $tree (debootstrap from $mirror)"
start=$SECONDS
# In a mount namespace of its own, so that the /proc and /sys it mounts in the tree go with it
# even when it is killed.
unshare --mount --propagation private \
    debootstrap --variant=minbase --components="${components// /,}" "${include[@]}" \
    "$release" "$new" "$mirror" >"$new.debootstrap.log" 2>&1 || {
    tail -n 30 "$new.debootstrap.log" >&2
    echo "Pelora: debootstrap failed (whole log: $new.debootstrap.log)" >&2
    exit 1
}
rm -f "$new.debootstrap.log"
lay_out "$new"
"$root/scripts/in-debian-tree.sh" --tree "$new" bash -c '
    set -euo pipefail
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get dist-upgrade -y -qq --no-install-recommends
    scripts/setup.sh tests --packages-only
    apt-get clean'
echo "$stamp" >"$new/$stamp_file"

if [[ -d $tree ]]; then
    old=$(mktemp -d "$tree.old.XXXXXX")
    mv -T "$tree" "$old/tree"
    mv -T "$new" "$tree"
    remove "$old"
else
    mv -T "$new" "$tree"
fi
trap - EXIT
echo "Pelora: the Debian $release_number tree at $tree is made ($((SECONDS - start)) s)"
