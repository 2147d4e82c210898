#!/usr/bin/env bash
# The include check itself: a tree that keeps the rule passes, and each kind of
# include that breaks it fails the check and is named in its report.
set -euo pipefail

check="$(cd "$(dirname "$0")/.." && pwd)/tools/check-includes.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

# case NAME EXPECTED(pass|fail) FILE LINE: a tree of sound files plus FILE holding LINE.
case_() {
    local name="$1" expected="$2" file="$3" line="$4" dir="$tmp/$1" out rc
    mkdir -p "$dir/engine" "$dir/kitchen" "$dir/scenes"
    printf '#include "engine/world.h"\n#include <vector>\n' >"$dir/engine/ok.h"
    printf '#include "engine/world.h"\n#include "core/vocabulary.h"\n' >"$dir/kitchen/ok.cpp"
    printf '#include "kitchen/ok.h"\n#include "audio/audio.h"\n' >"$dir/scenes/ok.cpp"
    mkdir -p "$dir/$(dirname "$file")"
    printf '%s\n' "$line" >>"$dir/$file"
    rc=0
    out="$(bash "$check" "$dir" 2>&1)" || rc=$?
    if [ "$expected" = pass ] && [ "$rc" -ne 0 ]; then
        echo "FAIL $name: a sound tree was refused: $out"; failures=$((failures + 1))
    elif [ "$expected" = fail ] && { [ "$rc" -eq 0 ] || ! grep -qF "$file" <<<"$out"; }; then
        echo "FAIL $name: the bad include in $file was not reported: $out"; failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

case_ sound_tree          pass engine/ok.h            '// nothing more'
case_ engine_gameplay     fail engine/sprite.h        '#include "presentation/font_my.h"'
case_ engine_scene        fail engine/world.cpp       '#include "scenes/scenes.h"'
case_ engine_sdl          fail engine/audio.cpp       '#include <SDL2/SDL_mixer.h>'
case_ engine_sdl_spaced   fail engine/input.h         '  #  include "SDL.h"'
case_ gameplay_scene      fail kitchen/trash.cpp      '#include "scenes/stand_layout.h"'
case_ gameplay_app        fail customers/serve.cpp    '#include "app/game_loop.h"'
case_ gameplay_backend    fail audio/audio.cpp        '#include "platform/sdl/sdl_mixer.h"'
case_ scene_may_use_all   pass scenes/test2d.cpp      '#include "presentation/font_my.h"'
case_ comment_is_no_include pass engine/log.h         '// see kitchen/container.h'

[ "$failures" -eq 0 ]
