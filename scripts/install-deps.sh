#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the demo and the tests need; quiet and idempotent.
# --wine also installs Wine (about 650 MB, 40 s), which only the Wine stage (scripts/wine-tests.sh) needs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qttest
  qt6-declarative-dev-tools
  qt6-svg-dev qt6-image-formats-plugins libqt6svg6 qt6-httpserver-dev qt6-websockets-dev
  libqt6sql6-sqlite
  libvlc-dev libvlc-bin vlc-plugin-base vlc-plugin-video-output
  libx11-dev libsodium-dev
  xvfb xauth x11-utils xdotool imagemagick ffmpeg fonts-dejavu-core fonts-symbola
  g++-mingw-w64-x86-64
  dbus-daemon desktop-file-utils appstream file playerctl
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  lintian devscripts man-db
  clang-14 libfuzzer-14-dev
)
[ "${1:-}" = --wine ] && packages+=(wine64 osslsigncode openssl)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
