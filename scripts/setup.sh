#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# The single place to add a package. Idempotent and quiet when all is there.
set -euo pipefail

PACKAGES=(
  g++
  cmake
  clang-format
  clang
  # The linker of both trees.
  lld
  libclang-rt-14-dev
  make
  pkg-config
  googletest
  libgtest-dev
  libgmock-dev
  libgd-dev
  libgif-dev
  libsqlite3-dev
  sqlite3
  # The repository on a server is a libpq client; the tests start a
  # PostgreSQL server of their own (scripts/pgserver.sh).
  libpq-dev
  postgresql
  # The test server's self-signed certificate for the TLS test (scripts/pgserver.sh).
  openssl
  python3
  zlib1g
  tzdata
  git
  universal-ctags
  # The class web's benchmark runs Doxygen over the same headers beside it.
  doxygen
  libwxgtk3.2-dev
  # FLTK's headers: the capture tests and benchmark read them as real code.
  libfltk1.3-dev
  # FOX 1.6's headers: the capture's and the intake's benchmarks read them as real code.
  libfox-1.6-dev
  qt6-base-dev
  fonts-dejavu-core
  xvfb
  xauth
  scrot
  # The editor-kit demo test types into a window under Xvfb.
  xdotool
  # The fleet intake's hand tests read what the program put on the clipboard.
  xclip
  # Program tests run under a window manager with real input from the XTest
  # extension; the programs' probe counts the input events it takes through
  # XInput 2 (its event layouts).
  openbox
  libxtst-dev
  libxcb-xinput-dev
  bison
  libqscintilla2-qt6-dev
  # LibreOffice without its GUI: the documentation tests read the RTF documents
  # with it (headless conversion to text and PDF).
  libreoffice-writer-nogui
  # Headless Chromium: the documentation tests load the generated class web.
  chromium
  # The file-type registration tests check the exported desktop entries and
  # ask xdg-mime for the default application and a file's type; registration
  # rebuilds the user's MIME database with update-mime-database.
  desktop-file-utils
  xdg-utils
  shared-mime-info
  libfile-mimeinfo-perl
  # The IDE tool-definition tests check the Qt Creator files with xmllint.
  libxml2-utils
  # The user-interface library's pictures: SVGs of the Breeze icon theme,
  # rendered by rsvg-convert and read back with libpng by the build.
  breeze-icon-theme
  librsvg2-bin
  libpng-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
