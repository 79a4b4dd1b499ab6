#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its contents and declared dependencies,
# that apt-get installs it, that the installed kestrum-cli runs from the PATH and writes exactly
# what the build tree's writes, and that removing it leaves none of its files behind.
# Usage: tools/test-package.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "${1:?usage: test-package.sh BUILD_FOLDER}")
examples=$(realpath "$(dirname "$0")/../examples")
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo

fail() {
    echo "test-package: $*" >&2
    exit 1
}

installed() { dpkg-query -W -f='${Status}' kestrum 2>/dev/null | grep -q "ok installed"; }

shopt -s nullglob
debs=("$build"/kestrum_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one kestrum_*.deb in $build, found ${#debs[@]}"
deb=${debs[0]}
! installed || fail "kestrum is installed already; remove it first (apt-get purge kestrum)"

work=$(mktemp -d)
cleanup() {
    if installed; then $sudo apt-get purge -y -q kestrum >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Contents: both programs, the menu entry with its icon, the documentation.
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '/$' | sort >"$work/files"
for file in /usr/bin/kestrum /usr/bin/kestrum-cli /usr/share/applications/kestrum.desktop \
    /usr/share/icons/hicolor/scalable/apps/kestrum.svg /usr/share/icons/hicolor/48x48/apps/kestrum.png \
    /usr/share/doc/kestrum/README.md /usr/share/doc/kestrum/docs/user-guide.md \
    /usr/share/doc/kestrum/examples/irregular-frame.json; do
    grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/kestrum.desktop" ||
    fail "the desktop entry is not valid"

# The dependencies come from the libraries the programs link, not from a hand-written list.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$library" ||
        fail "Depends lacks $library: $depends"
done

(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q \
    "./$(basename "$deb")" >"$work/install.log" 2>&1) || {
    cat "$work/install.log" >&2
    fail "apt-get could not install $deb"
}
installed || fail "kestrum is not installed after apt-get install"
for program in kestrum kestrum-cli; do
    [ "$(env -i PATH=/usr/local/bin:/usr/bin:/bin sh -c "command -v $program")" = "/usr/bin/$program" ] ||
        fail "$program is not on the PATH as /usr/bin/$program"
    ! ldd "/usr/bin/$program" | grep -q "not found" || fail "$program misses a library"
done

# The installed batch tool, run from the PATH in an empty folder, against the build tree's.
runs=("" "--version")
for frame in "$examples"/*.json; do
    for format in text csv json; do runs+=("$frame --format $format"); done
done
mkdir "$work/run"
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # each run is a list of arguments
    (cd "$work/run" && env -i PATH=/usr/bin:/bin kestrum-cli $run >"$work/installed.out")
    # shellcheck disable=SC2086
    "$build/cli/kestrum-cli" $run >"$work/built.out"
    cmp -s "$work/installed.out" "$work/built.out" ||
        fail "the installed kestrum-cli $run writes other bytes than the build tree's"
done

# Removal leaves none of the package's files.
$sudo apt-get purge -y -q kestrum >"$work/purge.log" 2>&1 || {
    cat "$work/purge.log" >&2
    fail "apt-get could not remove kestrum"
}
! installed || fail "kestrum is still installed after apt-get purge"
while read -r file; do
    [ ! -e "$file" ] || fail "$file is left after apt-get purge"
done <"$work/files"
[ ! -e /usr/share/doc/kestrum ] || fail "/usr/share/doc/kestrum is left after apt-get purge"

echo "test-package: $(basename "$deb") installs, runs from the PATH and uninstalls cleanly"
