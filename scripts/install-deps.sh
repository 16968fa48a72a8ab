#!/usr/bin/env bash
# install-deps.sh [--desktop]: installs every Debian 12 package Torvane needs to build and test, and with
# --desktop what shows its reports on the desktop. Safe to run again, in either form, in any order.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config git qt6-base-dev qt6-base-private-dev libxlsxwriter-dev
      libgtest-dev libgmock-dev libbenchmark-dev clang-format python3 python3-openpyxl python3-pil locales xvfb
      fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-crosextra-carlito poppler-utils
      libsqlite3-dev libssl-dev)
# libsqlite3-dev: one of Larkspur's test hosts is a program linked with the system's SQLite. libssl-dev:
# Larkspur links SQLCipher's own object in, which calls OpenSSL's libcrypto.
# python3-pil: openpyxl reads a written report's pictures only with it. DejaVu Sans Condensed is the face
# the windows are laid out for. Liberation and Carlito share Arial's and Calibri's measures, so
# LibreOffice lays the report's pages out as a spreadsheet reader sees them when they are turned into PDF
# (pdftoppm makes pictures of the pages to look at).
# LibreOffice Calc: its desktop build opens reports (registered for workbooks, through xdg-open); the
# tests need only its headless build. The two cannot be installed together and the desktop build also
# runs headless, so either one serves the tests and --desktop replaces the headless one.
if [ "${1:-}" = --desktop ]; then
  pkgs+=(libreoffice-calc xdg-utils desktop-file-utils shared-mime-info file)
elif ! dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null | grep -q 'install ok installed'; then
  pkgs+=(libreoffice-calc-nogui)
fi
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
# SQLCipher 4 (SQLite 3.46) from Debian 12's backports: bookworm's own 3.4.1 is SQLite 3.15, whose schema
# parser a crafted file can crash. The backports suite is added on the mirror the machine's own sources
# name, so the project names no package host.
sqlcipher_pkgs=(libsqlcipher-dev libsqlcipher1 sqlcipher)
sqlcipher_current() {
  for p in "${sqlcipher_pkgs[@]}"; do
    v=$(dpkg-query -W -f='${Status} ${Version}' "$p" 2>/dev/null) || return 1
    case $v in "install ok installed 4."*) ;; *) return 1 ;; esac
  done
}
if ! sqlcipher_current; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || { echo "install-deps: no Debian mirror found in this machine's apt sources" >&2; exit 1; }
  if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "deb $mirror bookworm-backports main" | $SUDO tee /etc/apt/sources.list.d/bookworm-backports.list >/dev/null
  fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends -t bookworm-backports \
    "${sqlcipher_pkgs[@]}"
  sqlcipher_current || { echo "install-deps: SQLCipher 4 could not be installed from bookworm-backports" >&2; exit 1; }
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The program refuses to start outside the en_GB locale.
if ! locale -a 2>/dev/null | grep -qi '^en_GB\.utf-\?8$'; then
  $SUDO sed -i 's/^# *en_GB.UTF-8 UTF-8/en_GB.UTF-8 UTF-8/' /etc/locale.gen || true
  grep -q '^en_GB.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'en_GB.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
