#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) Ashgrove needs,
# only when some are missing. apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libcli11-dev libsqlite3-dev
          libgtest-dev libgmock-dev libbenchmark-dev)
# The desktop client: window, text and sound libraries and the two fonts it draws with.
packages+=(libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core fonts-noto-color-emoji)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(sqlite3)
    # The client's end-to-end test runs the window on a virtual display.
    packages+=(xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
