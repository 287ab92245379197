#!/usr/bin/env bash
# Installs the Debian packages that are missing and builds Kerbside into build/.
# Sourced by ./play and ./test; PRESET picks the build (release by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/scripts/packages.txt"

if ((${#missing[@]})); then
    echo "Installing ${#missing[@]} missing packages: ${missing[*]}" >&2
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        echo "This needs administrator rights, so sudo will ask for your password." >&2
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

preset="${PRESET:-release}"
dir="$root/build"
[[ "$preset" == release ]] || dir="$root/build-$preset"
if [[ ! -f "$dir/build.ninja" || "${RECONFIGURE:-}" == 1 ]]; then
    cmake --preset "$preset" -S "$root" >&2
fi
cmake --build --preset "$preset" -j "$(nproc)" >&2
