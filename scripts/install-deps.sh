#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config git \
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev \
  libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev \
  libgl-dev libglx-dev libegl-dev \
  libsqlite3-dev sqlite3 libpugixml-dev libgcab-dev \
  libgtest-dev libgmock-dev \
  fonts-dejavu-core xdg-utils shared-mime-info desktop-file-utils \
  clang libclang-rt-14-dev \
  poppler-utils \
  libical-dev tzdata
