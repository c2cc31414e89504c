#!/usr/bin/env bash
# install-deps.sh [LIST...]: installs the Debian packages named in the lists (default
# tools/packages.txt) when any is missing. A name may carry an architecture (libfoo:armhf);
# that architecture is added to dpkg first when it is not there yet. As root it runs
# apt-get itself; otherwise it prints the commands to run and stops. A package manager busy
# with another install (its lock held) is waited for, up to LOCK_WAIT seconds (default 300).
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

# apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), but `update` takes the lists'
# lock and `dpkg --add-architecture` the dpkg one, which that does not cover: a command that
# still fails on a busy lock is tried again every 5 s until the wait is used up.
wait_seconds="${LOCK_WAIT:-300}"
waiting_for_lock() {
  local deadline=$((SECONDS + wait_seconds)) errors status
  errors="$(mktemp)"
  while :; do
    status=0
    "$@" 2>"$errors" || status=$?
    cat "$errors" >&2
    if [[ $status -eq 0 ]]; then rm -f "$errors"; return 0; fi
    if ! grep -qE 'Could not get lock|lock was locked' "$errors" || ((SECONDS >= deadline)); then
      rm -f "$errors"
      echo "modshelf: $* failed" >&2
      return "$status"
    fi
    echo "modshelf: another apt-get or dpkg holds the package manager's lock; waiting (up to $wait_seconds s)"
    sleep 5
  done
}
echo "modshelf: installing them; a busy package manager is waited for, up to $wait_seconds s"
for arch in "${foreign[@]}"; do waiting_for_lock dpkg --add-architecture "$arch"; done
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout="$wait_seconds")
waiting_for_lock "${apt[@]}" update
waiting_for_lock "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
