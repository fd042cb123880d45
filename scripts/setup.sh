#!/bin/sh
# Installs every Debian package the build, the program and the tests need.
# Quick when everything is already there.
set -e
PKGS="build-essential cmake pkg-config git \
libwxgtk3.2-dev libgtk-3-dev libhidapi-dev \
libgtest-dev libgmock-dev googletest libbenchmark-dev \
clang libclang-rt-14-dev acl \
xvfb xauth xdotool imagemagick x11-utils fonts-dejavu-extra"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "setup: installing:$missing"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
