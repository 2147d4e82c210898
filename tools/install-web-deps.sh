#!/usr/bin/env bash
# Installs what the browser build of Snack Stand needs on Debian 12, on top of
# tools/install-deps.sh: Emscripten, the tools that fetch and unpack Debian's
# source packages of the SDL stack (tools/web-deps.sh builds them), what
# finishes the page (fontTools cuts the font, rsvg-convert draws the icons,
# brotli compresses), and the headless Chromium and Python modules the
# browser test drives it with.
# Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  emscripten cmake ninja-build dpkg-dev
  chromium python3 python3-websocket python3-pil
  fonts-dejavu-core
  python3-fonttools librsvg2-bin brotli
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_source_entry=0
apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources || need_source_entry=1

if [ ${#missing[@]} -eq 0 ] && [ "$need_source_entry" -eq 0 ]; then
  echo "install-web-deps: everything is already installed"
  exit 0
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then as_root=(sudo); else
    echo "install-web-deps: need root (or sudo) to install: ${missing[*]:-a deb-src entry}" >&2; exit 1
  fi
fi

# `apt-get source` needs a deb-src entry. Without one, add one for the archive
# and release the binary packages already come from.
if [ "$need_source_entry" -eq 1 ]; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  site=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' |
    awk -v c="$codename" '$2 == c { print $1; exit }')
  if [ -z "$site" ]; then
    echo "install-web-deps: no Debian archive for $codename found to take the source packages from" >&2
    exit 1
  fi
  echo "install-web-deps: adding a deb-src entry for $site $codename"
  "${as_root[@]}" tee /etc/apt/sources.list.d/snackstand-src.sources >/dev/null << SRC
Types: deb-src
URIs: $site
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
