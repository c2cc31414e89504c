#!/usr/bin/env bash
# unpacked_package.sh BUILD_DIR: packs BUILD_DIR with CPack, unpacks the .deb into a scratch
# root (never installed on the system), checks its files and dependencies, then runs the
# unpacked executable from / with no --assets: the validator, then the guided tour.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# dpkg-shlibdeps' share: the libraries the executable links, with versions.
for library in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libcurl4 libzip4 libfontconfig1 libturbojpeg0; do
  [[ "$depends" == *"$library (>="* ]] || fail "Depends lacks $library (>= ...)"
done
# What the executable opens or reads without linking it.
for package in fonts-dejavu-core; do
  [[ "$depends" =~ (^|, )$package( |,|$) ]] || fail "Depends lacks $package"
done

# apt resolves every dependency against this system's archive; simulated, so nothing changes.
apt-get -o DPkg::Lock::Timeout=120 install --simulate "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install --simulate"; }
grep -q '^Inst modshelf ' "$work/apt.log" || { cat "$work/apt.log"; fail "apt would not install modshelf"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/modshelf usr/share/modshelf/scenes/Startup.scene.json usr/share/modshelf/scripts/tour.script \
            usr/share/applications/modshelf.desktop usr/share/icons/hicolor/256x256/apps/modshelf.png \
            usr/share/mime/packages/modshelf.xml; do
  [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/modshelf.desktop" || fail "the desktop entry"
fi
# The MIME entry as the desktop reads it: a cache built from the package's file alone.
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/usr/share/mime" || fail "update-mime-database"
  for glob in 'application/x-mcaddon:\*\.mcaddon' 'application/x-mcpack:\*\.mcpack'; do
    grep -q "^$glob$" "$root/usr/share/mime/globs" || fail "no MIME glob $glob"
  done
fi

# From /, with a scratch home: nothing of the checkout or the build tree is in reach.
run() { (cd / && env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_AUDIODRIVER=dummy "$root/usr/bin/modshelf" "$@"); }
run validate | tee "$work/validate.log"
grep -q "under $root/usr/share/modshelf is valid" "$work/validate.log" || fail "validate did not find the installed assets"
run --headless --data "$work/data" --pictures "$work/pictures" --screenshots "$work/shots" --opener true \
    --script "$root/usr/share/modshelf/scripts/tour.script" >"$work/tour.log" 2>&1 || { cat "$work/tour.log"; fail "the tour"; }
# The start-up line is an info line: the log file keeps it (the console shows warnings only).
grep "assets $root/usr/share/modshelf" "$work/data/modshelf.log" >/dev/null || { cat "$work/tour.log"; fail "the tour ran on other assets"; }
[[ -f "$work/data/lumberjack.mcaddon" && -f "$work/pictures/Skins Minecraft/diver.png" ]] || fail "the tour's files"
# Its summary names what it left and where.
for line in "  18 screenshots in $work/shots" "  installed: $work/data/lumberjack.mcaddon" \
            "  saved: $work/pictures/Skins Minecraft/diver.png" "  handed over: \"$work/data/lumberjack.mcaddon\" to true"; do
  grep -qxF -- "$line" "$work/tour.log" || { cat "$work/tour.log"; fail "the tour's summary lacks: $line"; }
done
echo "ok   the unpacked package validates and plays the tour from /"
