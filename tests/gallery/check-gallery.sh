#!/usr/bin/env bash
# Builds the gallery with scripts/gallery (passing its arguments on), opens the page in headless Chromium and
# checks that every picture on it loaded. Exits 77 (skipped) only when no chromium is installed.
#   check-gallery.sh --out DIR [scripts/gallery arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    [[ ${args[i]} == --out ]] && out=${args[i + 1]}
done
[[ -n $out ]] || { echo "check-gallery: --out DIR is needed" >&2; exit 2; }

"$here/../../scripts/gallery" "$@"
page=$out/index.html
expected=$(grep -c '<img ' "$page" || true)
if [[ $expected -eq 0 ]]; then
    echo "check-gallery: the page shows no picture" >&2
    exit 1
fi

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
    echo "check-gallery: SKIPPED, no chromium installed (scripts/setup installs it); the page was built, not opened"
    exit 77
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
# file:// only: every host name resolves to nothing, and the browser's own background traffic is off.
dom=$(timeout 120 "$browser" --headless "${sandbox[@]}" --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --host-resolver-rules="MAP * ~NOTFOUND" \
    --user-data-dir="$profile" --virtual-time-budget=10000 --dump-dom "file://$(cd "$out" && pwd)/index.html" \
    2>"$profile/stderr") || { cat "$profile/stderr" >&2; echo "check-gallery: chromium failed" >&2; exit 1; }
state=$(grep -o 'data-gallery="[^"]*"' <<<"$dom" | head -1)
if [[ $state != "data-gallery=\"loaded $expected\"" ]]; then
    echo "check-gallery: expected all $expected pictures loaded, the page says: ${state:-nothing}" >&2
    exit 1
fi
pairs=$(grep -c '<div class="pair"' "$page" || true)
echo "check-gallery: all $expected pictures of $page loaded in chromium, with $pairs before and after pairs"
