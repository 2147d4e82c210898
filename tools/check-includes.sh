#!/usr/bin/env bash
# The include rule: arrows point down only.
#  - engine/ includes no gameplay, scene, app, backend or SDL header;
#  - a gameplay folder includes neither scenes/ nor app/, nor a backend
#    (platform/) or SDL header; nor does autoplay/.
# Usage: tools/check-includes.sh [source root]. Prints every include that
# breaks the rule, with its file and line, and exits 1 if there is one.
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
cd "$root"

gameplay="core customers kitchen levelflow progress menus tutorial presentation audio analytics"
gameplay_alt="${gameplay// /|}"
found=0

# check FOLDER PATTERN WHY: every include line of FOLDER's sources that matches PATTERN.
check() {
    local folder="$1" pattern="$2" why="$3" hits
    [ -d "$folder" ] || return 0
    hits="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$folder" || true)"
    if [ -n "$hits" ]; then
        while IFS= read -r line; do echo "$line   <- $why"; done <<<"$hits"
        found=1
    fi
}

check engine "($gameplay_alt|scenes|app|platform|autoplay)/" "engine/ knows no gameplay, scene, app or backend"
check engine "SDL" "engine/ knows no SDL"
for folder in $gameplay; do
    check "$folder" "(scenes|app)/" "gameplay does not include scenes/ or app/"
    check "$folder" "(platform/|SDL)" "gameplay does not include a backend"
done
# The autoplay sees the stand as a player does and acts through the pointer:
# the gameplay folders, never the scene builders, the app or a backend.
check autoplay "(scenes|app)/" "the autoplay does not include scenes/ or app/"
check autoplay "(platform/|SDL)" "the autoplay does not include a backend"

if [ "$found" -ne 0 ]; then
    echo "check-includes: includes that point up or sideways (see the README's layout section)" >&2
    exit 1
fi
echo "check-includes: every include points down"
