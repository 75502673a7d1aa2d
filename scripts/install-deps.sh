#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing KESTRA need.
# Runs apt-get only for packages that are missing; uses sudo when not root.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libinih-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unifont console-setup-linux
  xvfb xauth libxtst6 imagemagick python3 python3-pil socat
  ghostscript hp2xx python3-ezdxf
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
