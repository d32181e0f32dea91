#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev libgl-dev libgtest-dev libgmock-dev
  pxlib-dev libsecret-1-dev poppler-utils lhasa jlha-utils default-jre-headless xvfb xauth
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n libboost-dev libssl-dev
  libpolyclipping-dev lld)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
