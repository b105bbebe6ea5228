# A fresh minimal Debian 12 in a chroot, for the scripts that check what a new machine needs
# (scripts/fresh-system, scripts/package --fresh). Sourced, not run.
# The packages downloaded for it (debootstrap's and apt's) are kept under the cache folder, so
# that a second run downloads only what the archive changed since.

FRESH_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brackenholt/fresh-debian"
FRESH_MIRROR="http://deb.debian.org/debian"

# Prints why this machine cannot make one, or nothing when it can (installing debootstrap
# first if it is missing).
fresh_unavailable_reason() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root (debootstrap, mount and chroot need root)"
    elif ! command -v chroot >/dev/null || ! command -v mount >/dev/null || ! command -v findmnt >/dev/null; then
        echo "chroot, mount or findmnt is missing"
    elif ! command -v debootstrap >/dev/null; then
        if ! command -v apt-get >/dev/null; then
            echo "debootstrap is not installed and there is no apt-get to install it"
        elif ! { DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null 2>&1 ||
            { apt-get update -q >/dev/null 2>&1 &&
                DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null 2>&1; }; }; then
            echo "debootstrap is not installed and apt-get cannot install it"
        fi
    fi
}

# The mounts under ROOT, deepest first.
fresh_mounts_under() {
    local root
    root="$(realpath -m "$1")"
    findmnt -rn -o TARGET | awk -v r="$root/" 'index($0 "/", r) == 1' | sort -r
}

# The processes running inside ROOT (the ones the checks there started).
fresh_processes_inside() {
    local root proc
    root="$(realpath -m "$1")"
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && echo "${proc#/proc/}"
    done
    return 0
}

# Ends what still runs inside ROOT: asked first, killed after 5 s.
fresh_stop_processes() {
    local pids
    pids="$(fresh_processes_inside "$1")"
    [ -n "$pids" ] || return 0
    kill -TERM $pids 2>/dev/null
    for _ in $(seq 50); do
        [ -n "$(fresh_processes_inside "$1")" ] || return 0
        sleep 0.1
    done
    pids="$(fresh_processes_inside "$1")"
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
    return 0
}

# Unmounts everything under ROOT; fails when something stays mounted.
fresh_unmount() {
    local root="$1" mounts m
    for _ in 1 2 3; do
        mapfile -t mounts < <(fresh_mounts_under "$root")
        [ "${#mounts[@]}" -gt 0 ] || return 0
        for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; done
    done
    mapfile -t mounts < <(fresh_mounts_under "$root")
    [ "${#mounts[@]}" -eq 0 ] || { echo "still mounted: ${mounts[*]}" >&2; return 1; }
}

# Removes ROOT, but only once nothing is mounted under it: a mounted /proc or /dev inside must
# never be emptied by rm.
fresh_remove() {
    local root="$1"
    [ -e "$root" ] || return 0
    fresh_stop_processes "$root"
    fresh_unmount "$root" || { echo "left $root in place, since it could not be unmounted" >&2; return 1; }
    rm -rf --one-file-system "$root"
}

# fresh_make ROOT LOG: a minimal Debian 12 in ROOT (which must not exist), with the archive's
# updates and security suites as an installed system has them, and DNS. What debootstrap made
# is kept as a tar for a week: unpacking it takes seconds, debootstrap minutes even with
# every package at hand. FRESH_MADE says which of the two it was.
FRESH_BASE_DAYS=7
FRESH_MADE=""
fresh_make() {
    local root="$1" log="$2" base="$FRESH_CACHE/bookworm-minbase.tar"
    mkdir -p "$FRESH_CACHE/debootstrap" "$(dirname "$root")"
    if [ -f "$base" ] && [ -z "$(find "$base" -mtime +$((FRESH_BASE_DAYS - 1)))" ] &&
        mkdir "$root" && tar -C "$root" --numeric-owner -xpf "$base" >>"$log" 2>&1; then
        FRESH_MADE="unpacked the debootstrap result of $(date -r "$base" +%F) kept in $base"
    else
        rm -rf --one-file-system "$root"
        debootstrap --variant=minbase --cache-dir="$FRESH_CACHE/debootstrap" bookworm "$root" "$FRESH_MIRROR" \
            >>"$log" 2>&1 || return 1
        tar -C "$root" --numeric-owner -cpf "$base.tmp.$$" . >>"$log" 2>&1 && mv -f "$base.tmp.$$" "$base" ||
            rm -f "$base.tmp.$$"
        FRESH_MADE="debootstrap, packages cached in $FRESH_CACHE/debootstrap"
    fi
    echo "fresh-debian: $FRESH_MADE" >>"$log"
    cat >"$root/etc/apt/sources.list" <<SOURCES
deb $FRESH_MIRROR bookworm main
deb $FRESH_MIRROR bookworm-updates main
deb ${FRESH_MIRROR}-security bookworm-security main
SOURCES
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The system is thrown away afterwards: dpkg need not sync every file it unpacks.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/brackenholt-unsafe-io"
}

# What programs inside need of the kernel: /proc, /sys, ptys and shared memory.
fresh_mount() {
    local root="$1"
    mount -t proc proc "$root/proc" &&
        mount -t sysfs sysfs "$root/sys" &&
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" &&
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
}

# fresh_seed_apt_cache ROOT NAME: the .debs kept under NAME (one set per use), linked into
# ROOT's apt archive before apt runs there.
fresh_seed_apt_cache() {
    local archives="$1/var/cache/apt/archives" cache="$FRESH_CACHE/apt-$2" deb
    mkdir -p "$cache" "$archives"
    for deb in "$cache"/*.deb; do
        [ -f "$deb" ] || continue
        ln -f "$deb" "$archives/" 2>/dev/null || cp -f "$deb" "$archives/"
    done
}

# fresh_keep_apt_cache ROOT NAME [complete]: after apt ran in ROOT, its new .debs join the set
# NAME. After a complete run the set holds exactly what that run used, so that it does not grow
# with every point release. A copy goes in under a temporary name first: an interrupted run
# leaves no half-written package behind.
fresh_keep_apt_cache() {
    local archives="$1/var/cache/apt/archives" cache="$FRESH_CACHE/apt-$2" complete="${3:-}" deb name
    mkdir -p "$cache"
    compgen -G "$archives/*.deb" >/dev/null || return 0
    for deb in "$archives"/*.deb; do
        name="$(basename "$deb")"
        [ -f "$cache/$name" ] && continue
        { ln -f "$deb" "$cache/.$name.tmp" 2>/dev/null || cp -f "$deb" "$cache/.$name.tmp"; } &&
            mv -f "$cache/.$name.tmp" "$cache/$name"
    done
    if [ "$complete" = complete ]; then
        for deb in "$cache"/*.deb; do
            [ -f "$deb" ] && [ ! -f "$archives/$(basename "$deb")" ] && rm -f "$deb"
        done
    fi
    return 0
}
