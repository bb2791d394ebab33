#!/bin/sh
# Packs the already-built tree into the Debian package (one cpack run, no new build), unpacks it
# into a scratch folder and checks it the way a desktop and dpkg would see it.
#   check_package.sh BUILD_DIR SCRATCH_DIR VERSION
set -eu
build=$1 scratch=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian hardening-check; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$scratch/out/zelkor2_${version}_amd64.deb
[ -f "$deb" ] || { ls "$scratch/out"; fail "no $deb"; }
root=$scratch/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$scratch/control"

# Layout
for f in usr/bin/zelkor2 usr/bin/zelkor2-sim usr/lib/udev/rules.d/99-zelkor2.rules \
    usr/share/applications/zelkor2.desktop usr/share/icons/hicolor/scalable/apps/zelkor2.svg \
    usr/share/metainfo/de.voltiga.zelkor2.metainfo.xml usr/share/man/man1/zelkor2.1.gz \
    usr/share/man/man1/zelkor2-sim.1.gz usr/share/doc/zelkor2/copyright \
    usr/share/doc/zelkor2/changelog.gz \
    usr/share/zelkor2/Help/M01-1-de.pdf usr/share/zelkor2/Help/M13-en.pdf usr/share/zelkor2/Help/ABS.pdf; do
    [ -f "$root/$f" ] || fail "missing /$f"
done
[ -d "$root/usr/share/zelkor2" ] || fail "missing /usr/share/zelkor2/"
for f in German English; do
    [ -s "$root/usr/share/zelkor2/language/$f.zlt" ] || fail "missing language file $f.zlt"
done
[ -x "$root/usr/bin/zelkor2" ] || fail "/usr/bin/zelkor2 is not executable"

# Menu entry and software-centre metadata
desktop-file-validate "$root/usr/share/applications/zelkor2.desktop" || fail "desktop entry"
grep -qx 'Exec=zelkor2' "$root/usr/share/applications/zelkor2.desktop" || fail "Exec"
grep -qx 'Icon=zelkor2' "$root/usr/share/applications/zelkor2.desktop" || fail "Icon"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.voltiga.zelkor2.metainfo.xml" ||
    fail "AppStream metadata"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/de.voltiga.zelkor2.metainfo.xml" ||
    fail "AppStream release version"

# Control data: computed library dependencies, section, the udev reload after install
control=$scratch/control/control
grep -q '^Depends:.*libqt6widgets6' "$control" || fail "Depends lacks Qt Widgets: $(grep Depends "$control")"
grep -q '^Depends:.*libftdi1' "$control" || fail "Depends lacks libftdi1"
grep -qx 'Section: electronics' "$control" || fail "Section"
for p in gstreamer1.0-plugins-good xdg-utils; do
    grep -q "^Recommends:.*$p" "$control" || fail "Recommends lacks $p"
done
grep -qx "Version: $version" "$control" || fail "Version"
[ -x "$scratch/control/postinst" ] || fail "postinst is not executable"
grep -q 'udevadm control --reload-rules' "$scratch/control/postinst" || fail "postinst reload"

# Manual pages: every option of the program with its exit status
for option in 'check\\-device' 'export\\-csv' 'fixed' 'EXIT STATUS'; do
    zcat "$root/usr/share/man/man1/zelkor2.1.gz" | grep -q -- "$option" ||
        fail "manual page lacks $option"
done
zcat "$root/usr/share/man/man1/zelkor2-sim.1.gz" | grep -q -- 'pseudo\\-terminal' ||
    fail "manual page of zelkor2-sim"

# Debian's hardening in both programs: PIE, stack protector, fortified functions, RELRO and
# bind-now. Control-flow protection is not asked for: Debian 12's start files and C++ library
# carry no IBT/SHSTK marks, so no program linked here can have them.
hardening-check --nocfprotection "$root/usr/bin/zelkor2" "$root/usr/bin/zelkor2-sim" \
    >"$scratch/hardening.log" 2>&1 || { cat "$scratch/hardening.log"; fail "hardening-check"; }

# lintian: no error and no hardening tag (notes shown too); the warnings and notes that stay are
# listed with their reasons in packaging/README.md
if ! lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    grep -q '^E: ' "$scratch/lintian.log"; then
    cat "$scratch/lintian.log"
    fail "lintian reports errors"
fi
if grep -q 'hardening-' "$scratch/lintian.log"; then
    grep 'hardening-' "$scratch/lintian.log"
    fail "lintian names missing hardening"
fi
grep '^W: ' "$scratch/lintian.log" || true

# The unpacked program runs
out=$("$root/usr/bin/zelkor2" --version) || fail "zelkor2 --version exit status"
[ "$out" = "zelkor2 $version" ] || fail "zelkor2 --version said: $out"
echo "ok: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB"
