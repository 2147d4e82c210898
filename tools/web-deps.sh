#!/usr/bin/env bash
# Builds the libraries the browser build of Snack Stand links against - SDL2,
# freetype, SDL2_image, SDL2_ttf and SDL2_mixer - as static Emscripten
# libraries from Debian's own source packages, into a cache folder:
#
#   bash tools/web-deps.sh [CACHE]      (default: $SNACK_WEB_DEPS, else ./build-web-deps)
#
# CACHE/prefix is what cmake/web-toolchain.cmake points at. Each library leaves
# a stamp named after its source version and build flags; a second run skips
# what is already built the same way, so only the first run takes long (SDL2's
# configure runs some 300 checks through emcc: about four minutes).
# Emscripten's own ports (-sUSE_SDL=2 and friends) download from the internet,
# so none of them may be triggered. Needs tools/install-web-deps.sh first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=$(realpath -m "${1:-${SNACK_WEB_DEPS:-$root/build-web-deps}}")
jobs=${CI_JOBS:-$(nproc)}
prefix=$cache/prefix
src=$cache/src
build=$cache/build
logs=$cache/logs
mkdir -p "$prefix" "$src" "$build" "$logs"

# Debian's emcc runs node with the acorn module from /usr/share/nodejs when it
# optimises; a node from outside Debian does not look there by itself.
export NODE_PATH=/usr/share/nodejs

for tool in emcmake apt-get dpkg-source cmake ninja; do
  command -v "$tool" >/dev/null || { echo "web-deps: $tool is missing; run tools/install-web-deps.sh" >&2; exit 1; }
done

step() { # NAME COMMAND...: runs it with its output in logs/NAME.log
  local name=$1; shift
  local t0=$SECONDS next=$((SECONDS + 10)) pid
  "$@" >"$logs/$name.log" 2>&1 &
  pid=$!
  # A line every ten seconds, so a long step (SDL2's configure) is seen working.
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.5
    if [ "$SECONDS" -ge "$next" ] && kill -0 "$pid" 2>/dev/null; then
      echo "web-deps: $name: $((SECONDS - t0)) s so far; $(tail -n 1 "$logs/$name.log" | tr -cd '[:print:]' | cut -c1-70)"
      next=$((SECONDS + 10))
    fi
  done
  if ! wait "$pid"; then
    echo "web-deps: $name failed (log: $logs/$name.log)" >&2
    tail -n 30 "$logs/$name.log" >&2
    exit 1
  fi
  echo "web-deps: $name ($((SECONDS - t0)) s)"
}

# Debian's source package, unpacked with Debian's patches; prints its folder.
fetch_source() { # PACKAGE
  local pkg=$1 dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source --download-only "$pkg" >>"$logs/sources.log" 2>&1) || {
      echo "web-deps: apt-get source $pkg failed (is there a deb-src entry? run tools/install-web-deps.sh)" >&2
      tail -n 5 "$logs/sources.log" >&2
      exit 1
    }
    local dsc
    dsc=$(find "$src" -maxdepth 1 -name "${pkg}_*.dsc" | sort | tail -n 1)
    (cd "$src" && dpkg-source -x "$dsc" >>"$logs/sources.log" 2>&1)
    dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)
  fi
  [ -n "$dir" ] || { echo "web-deps: no unpacked source of $pkg in $src" >&2; exit 1; }
  echo "$dir"
}

# The cache comes first on CMAKE_FIND_ROOT_PATH: Emscripten's sysroot has an
# SDL2 config of its own that turns SDL2::SDL2 into the downloading port.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

build_lib() { # NAME SOURCE_DIR EXTRA_STAMP CMAKE_FLAGS...
  local name=$1 dir=$2 extra=$3; shift 3
  local stamp
  stamp=$prefix/.stamp-$name-$(printf '%s\n' "$(basename "$dir")" "$(emcc --version | head -n 1)" "$extra" "$@" |
    sha1sum | cut -c1-12)
  if [ -e "$stamp" ]; then echo "web-deps: $name is cached"; return; fi
  rm -f "$prefix"/.stamp-"$name"-*
  rm -rf "${build:?}/$name"
  step "$name-configure" emcmake cmake -S "$dir" -B "$build/$name" "${common[@]}" "$@"
  step "$name-build" cmake --build "$build/$name" -j "$jobs"
  step "$name-install" cmake --install "$build/$name"
  touch "$stamp"
}

sdl2_src=$(fetch_source libsdl2)
freetype_src=$(fetch_source freetype)
image_src=$(fetch_source libsdl2-image)
ttf_src=$(fetch_source libsdl2-ttf)
mixer_src=$(fetch_source libsdl2-mixer)

# SDL2: the game is played with a mouse or a finger, so no joystick, haptic or
# sensor code. Emscripten already means no threads and no dynamic loading.
build_lib sdl2 "$sdl2_src" "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF

# freetype: no zlib, bzip2, PNG, HarfBuzz or Brotli from outside, and only the
# modules a TrueType font needs (the module table decides what is linked in).
cat >"$freetype_src/include/freetype/config/ftmodule.h" <<'MODULES'
/* Snack Stand's fonts are TrueType: outlines, hinting, anti-aliased drawing. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
/* EOF */
MODULES
build_lib freetype "$freetype_src" "$(cat "$freetype_src/include/freetype/config/ftmodule.h")" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL2_image: PNG through its own stb_image, SVG through its own nanosvg. VENDORED
# keeps its installed CMake config from asking for libpng.
build_lib sdl2_image "$image_src" "" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF

# SDL2_ttf: freetype from the cache, no HarfBuzz.
build_lib sdl2_ttf "$ttf_src" "" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# SDL2_mixer: the game's sounds are WAV files, read by the mixer itself.
build_lib sdl2_mixer "$mixer_src" "" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

echo "web-deps: ready in $prefix ($SECONDS s)"
