#!/usr/bin/env bash
# install-deps.sh [LIST...]: installs the Debian packages named in the lists (default
# tools/packages.txt) when any is missing. A name may carry an architecture (libfoo:armhf);
# that architecture is added to dpkg first when it is not there yet. As root it runs
# apt-get itself; otherwise it prints the commands to run and stops.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ $# -gt 0 ]] || set -- "$here/packages.txt"
mapfile -t wanted < <(grep -hvE '^\s*(#|$)' "$@")
native="$(dpkg --print-architecture)"

# dpkg-query prints one line per installed architecture of a name; only the one asked
# for counts: the native one (or "all") for a plain name, the named one otherwise.
installed() {
  local name="${1%%:*}" arch="${1#*:}" line
  [[ "$1" == *:* ]] || arch="$native"
  while read -r line; do
    case "$line" in
      "$arch ii"* | "all ii"*) return 0 ;;
    esac
  done < <(dpkg-query -W -f='${Architecture} ${db:Status-Abbrev}\n' "$name" 2>/dev/null || true)
  return 1
}

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

foreign=()
for pkg in "${missing[@]}"; do
  [[ "$pkg" == *:* ]] || continue
  arch="${pkg#*:}"
  [[ "$arch" == "$native" ]] && continue
  dpkg --print-foreign-architectures | grep -qx "$arch" || [[ " ${foreign[*]-} " == *" $arch "* ]] || foreign+=("$arch")
done

echo "modshelf: missing Debian packages: ${missing[*]}"
if [[ "$(id -u)" -ne 0 ]]; then
  echo "modshelf: run this as root, then try again:"
  for arch in "${foreign[@]}"; do echo "  sudo dpkg --add-architecture $arch"; done
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
for arch in "${foreign[@]}"; do dpkg --add-architecture "$arch"; done
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
