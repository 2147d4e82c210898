#!/usr/bin/env bash
# Builds Snack Stand for the browser and serves the page on this machine only:
#
#   bash tools/serve-web.sh [--build-only] [--port N]
#
# then open the address it prints (http://127.0.0.1:8080/snackstand.html by
# default; SNACK_WEB_PORT or --port choose another port). The first run builds
# SDL2 and its libraries for the browser into build-web-deps/ (about five
# minutes); later runs reuse them. The page is built in build-web/web/.
# Needs tools/install-web-deps.sh first. Ctrl-C stops the server.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
port=${SNACK_WEB_PORT:-8080}
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --port=*) port=${1#--port=} ;;
    -h|--help) sed -n 2,11p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve-web: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in
  ''|*[!0-9]*) echo "serve-web: the port must be a number, not \"$port\"" >&2; exit 2 ;;
esac

deps=${SNACK_WEB_DEPS:-$root/build-web-deps}
build=${SNACK_WEB_BUILD:-$root/build-web}
bash "$root/tools/web-deps.sh" "$deps"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web-toolchain.cmake" -DSNACK_WEB_DEPS="$deps/prefix" >/dev/null
cmake --build "$build" -j"${CI_JOBS:-$(nproc)}"

site=$build/web
printf 'serve-web: %-24s %9s %9s %9s\n' file bytes gzip brotli
for f in snackstand.html snackstand.js snackstand.wasm snackstand.data snackstand-sw.js; do
  size() { [ -f "$1" ] && stat -c %s "$1" || echo -; }
  printf 'serve-web: %-24s %9s %9s %9s\n' "$f" "$(size "$site/$f")" "$(size "$site/$f.gz")" "$(size "$site/$f.br")"
done
[ "$serve" -eq 1 ] || { echo "serve-web: built the page in $site"; exit 0; }

echo "serve-web: Snack Stand in the browser: open http://127.0.0.1:$port/snackstand.html"
echo "serve-web: (Ctrl-C stops the server)"
# Sends .wasm as application/wasm and the compressed copies with their
# Content-Encoding, as a static host should (see the README).
exec /usr/bin/python3 "$root/web/static_server.py" "$site" --port "$port" --bind 127.0.0.1
