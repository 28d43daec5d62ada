#!/usr/bin/env bash
# The Debian package as a user meets it: built with cpack from this build tree, installed with
# apt-get, the installed program started from its menu entry's command line on a virtual X
# display until its main window shows, the installed scriblog-convert run on a fixture log,
# and the package removed again. Installing needs root: others get a skip.
#
# InstalledPackageTest.sh BUILD_DIR SOURCE_DIR VERSION
# SCRIBLOG_PACKAGE_SHOT=FILE keeps the screenshot of the window.
set -euo pipefail

build=$1
source=$2
version=$3
skipped=77

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the package needs root (make test as root, as CI runs it, builds,"
    echo "installs, starts and removes it)"
    exit $skipped
fi
if dpkg-query -W -f='${Status}' scriblog 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIPPED: a scriblog package is installed on this machine; this test would remove it"
    exit $skipped
fi

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# One run at a time on a machine: several checkouts may run their tests at once.
exec 9>/var/lock/scriblog-package-test.lock
flock -w 1200 9 || fail "another package test holds /var/lock/scriblog-package-test.lock"

work=$(mktemp -d)
installed=no
cleanup() {
    if [ "$installed" = yes ]; then
        apt-get purge -y -q -o DPkg::Lock::Timeout=600 scriblog >"$work/purge.log" 2>&1 ||
            cat "$work/purge.log" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The package, from what this tree has built.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$work/package/scriblog_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/package")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 qt6-qpa-plugins libjs-leaflet; do
    [[ ", $depends" == *", $needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Its files: the programs, every shipped language file and template, the menu entry, the icons.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(/usr/bin/scriblog /usr/bin/scriblog-convert /usr/share/applications/scriblog.desktop
    /usr/share/icons/hicolor/scalable/apps/scriblog.svg
    /usr/share/icons/hicolor/48x48/apps/scriblog.png
    /usr/share/icons/hicolor/128x128/apps/scriblog.png)
for file in "$source"/data/*.lng; do expected+=("/usr/share/scriblog/$(basename "$file")"); done
for file in "$source"/data/Cabrillo/*; do expected+=("/usr/share/scriblog/Cabrillo/$(basename "$file")"); done
for file in "${expected[@]}"; do
    grep -qx "$file" "$work/contents" || fail "the package lacks $file"
done

export DEBIAN_FRONTEND=noninteractive
installed=yes
apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install"; }
dpkg -L scriblog | sort >"$work/owned"

entry=/usr/share/applications/scriblog.desktop
desktop-file-validate "$entry" || fail "the menu entry does not validate"
for line in "Name=Scriblog" "Icon=scriblog" "Comment=.+" "Categories=(.*;)?HamRadio;.*"; do
    grep -Eqx "$line" "$entry" || fail "the menu entry has no line $line"
done

# A user of his own: settings and the user's templates in the per-user folders.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME/.config/Scriblog/Cabrillo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$source/tests/data/cli/station.ini" "$HOME/.config/Scriblog/Scriblog.ini"
cp "$source/data/Cabrillo/ARRL-VHF.txt" "$HOME/.config/Scriblog/Cabrillo/Own-VHF.txt"
cd "$HOME"

help=$(/usr/bin/scriblog-convert --help)
[[ "$help" == *"Version $version,"* ]] || fail "scriblog-convert --help shows no version $version"
for template in ARRL-VHF Own-VHF; do
    rm -f UA3ABC.cbr
    /usr/bin/scriblog-convert cabrillo "$source/tests/data/cli/vhf_144.csv" --template "$template" \
        --contest ARRL-VHF-SEP --category-band 2m --category-operator single-op \
        --category-time 6-HOURS --category-mode mixed --category-power qrp \
        --category-station portable --location DX --operators "UA3ABC RA3XYZ" \
        --club "Russian Contest Club" --claimed-score 30 --call UA3ABC \
        --soapbox "Paper log typed" >"$work/convert.out" \
        2>"$work/convert.err" || fail "scriblog-convert with $template: $(cat "$work/convert.err")"
    [ "$(cat "$work/convert.out")" = "vhf_144.csv: 6 QSO(s) written to UA3ABC.cbr" ] ||
        fail "scriblog-convert with $template said: $(cat "$work/convert.out")"
    cmp UA3ABC.cbr "$source/tests/data/cli/vhf_144_arrl_vhf.cbr" ||
        fail "the Cabrillo file of template $template differs from the expected one"
done

# The program as the menu starts it: the entry's command line without its field codes.
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[a-zA-Z]//g')
[ -n "$command" ] || fail "the menu entry has no Exec line"
shot="$work/window.png"
# The tests run on Qt's offscreen platform; this one needs the X display of a desktop.
unset QT_QPA_PLATFORM
# Started, its window waited for and photographed, then closed as a user does: Ctrl+Q, Yes to
# quitting, No to posting the QSO the new log has begun.
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    set -u
    $1 >"$2/program.log" 2>&1 &
    program=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Scriblog  - $3\$" | head -n1)
    if [ -z "$window" ]; then
        kill "$program"
        echo "no window" >"$2/outcome"
        exit 1
    fi
    sleep 2
    xdotool getwindowgeometry --shell "$window" >"$2/geometry"
    import -window "$window" "$4"
    xdotool windowfocus --sync "$window" key ctrl+q sleep 1 key Return sleep 1 key alt+n
    for _ in $(seq 1 40); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$program" 2>/dev/null; then
        import -window root "$4"
        kill "$program"
        echo "not closed" >"$2/outcome"
        exit 1
    fi
    wait "$program"
    echo "closed with status $?" >"$2/outcome"
' window "$command" "$work" "$version" "$shot" || true
outcome=$(cat "$work/outcome" 2>/dev/null || echo "xvfb-run failed")
if [ -n "${SCRIBLOG_PACKAGE_SHOT:-}" ] && [ -f "$shot" ]; then
    cp "$shot" "$SCRIBLOG_PACKAGE_SHOT"
fi
[ "$outcome" != "no window" ] || { cat "$work/program.log" >&2; fail "no main window titled 'Scriblog  - $version' within 60 s"; }
[ "$outcome" = "closed with status 0" ] || { cat "$work/program.log" >&2; fail "the program was $outcome after Ctrl+Q"; }
# shellcheck disable=SC1091
. "$work/geometry"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ] || fail "the main window is ${WIDTH}x${HEIGHT}"
[ "$(identify -format '%wx%h' "$shot")" = "${WIDTH}x${HEIGHT}" ] || fail "the screenshot is not of the window"
# A drawn window (menu, toolbar icons, grid) has many colours; a blank one has one or two.
colours=$(identify -format '%k' "$shot")
[ "$colours" -ge 50 ] || fail "the window shows $colours colours: it was not drawn"
# It kept its window placement in the user's settings file.
grep -q '^NormPos=' "$HOME/.config/Scriblog/Scriblog.ini" ||
    fail "the program did not keep its settings in $HOME/.config/Scriblog/Scriblog.ini"

# The programs wrote nothing beside the installed files, though root could; the user's
# folder holds the program's files.
find /usr/share/scriblog | sort | comm -23 - "$work/owned" >"$work/added"
[ ! -s "$work/added" ] || fail "files were added to /usr/share/scriblog: $(cat "$work/added")"

apt-get purge -y -q -o DPkg::Lock::Timeout=600 scriblog >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt-get purge"; }
installed=no
! dpkg-query -W -f='${Status}' scriblog 2>/dev/null | grep -q "install ok installed" ||
    fail "scriblog is still installed"
for file in /usr/bin/scriblog /usr/bin/scriblog-convert /usr/share/scriblog; do
    [ ! -e "$file" ] || fail "$file is left after the removal"
done
echo "scriblog_${version}_amd64.deb built, installed, started (window ${WIDTH}x${HEIGHT}, $colours colours), closed and removed"
