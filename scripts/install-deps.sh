#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Packages already installed
# are not touched: when none is missing the script needs no root and no network.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  # The window tests queue input as the window system does, through an interface of Qt's private headers.
  qt6-base-private-dev
  libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev
  libgl-dev libglx-dev libegl-dev
  libsqlite3-dev sqlite3 libpugixml-dev libgcab-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core xdg-utils shared-mime-info desktop-file-utils
  # The free stand-ins for the Windows fonts the windows and the printout name (the metrics of Arial,
  # Arial Narrow, Courier New and Times New Roman), and the other fonts the font tests draw with.
  fonts-liberation2 fonts-liberation
  fonts-noto-mono fonts-urw-base35
  clang libclang-rt-14-dev
  poppler-utils
  # xmllint: the tests read the XML backup with a conforming XML parser.
  libxml2-utils
  libical-dev tzdata
  # The tests make the C library's locales they read calendar and mail files under (Turkish, Russian,
  # English) from its locale sources with localedef.
  locales
  libgmime-3.0-dev
  # The HTML standard's character references in HTML mail.
  libgumbo-dev
  libicu-dev libuchardet-dev
  # The third set of names the code-page detection is measured on: countries, regions, languages and
  # currencies as each language names them.
  iso-codes
  # The fourth set, free text: notes and mail lines of running text from Debian's translated manual pages
  # (and English ones), and for Croatian, Slovene, Lithuanian, Latvian, Korean and Bulgarian, which none
  # covers, the translated help of the desktop.
  manpages manpages-fr manpages-de manpages-es manpages-it manpages-pt-br manpages-sv manpages-da
  manpages-nl manpages-nb manpages-fi manpages-pl manpages-cs manpages-hu manpages-ro manpages-tr
  manpages-vi manpages-ru manpages-uk manpages-el manpages-zh manpages-ja gnome-user-docs gedit-common
  # The manual pages are compressed: the corpus reads them through zlib.
  zlib1g-dev
  # The input hold asks the X server for its clock (libxcb). The tests of the menus' keys and of which
  # window comes up on top run on an X server of their own (Xvfb) with a window manager (openbox), through
  # Qt's xcb platform.
  libxcb1-dev xvfb xauth openbox qt6-qpa-plugins
  # Some of them click with the X server's own pointer (XTest).
  libxcb-xtest0-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
