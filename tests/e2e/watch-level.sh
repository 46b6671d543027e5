#!/bin/sh
# koboru --level KEY --watch under edits of a copied pack's map: a map that no longer reads is refused and the
# level runs on; the good map written back is reloaded. Every wait is bounded.
#   watch-level.sh KOBORU PACK DIR KEY CLOCK_URL
set -u
koboru=$1 pack=$2 dir=$3 key=$4 clock=$5
rm -rf "$dir" && mkdir -p "$dir/data" && cp -R "$pack" "$dir/assets" || exit 1
map="$dir/assets/level/mirrowen/$key.tmx"
cp "$map" "$dir/good.tmx"
printf 'repeat 1000\nwait 216000\nend\n' >"$dir/long.script"
"$koboru" --headless --level "$key" --watch --script "$dir/long.script" --draw-only-shots --assets "$dir/assets" \
    --data "$dir/data/" --clock-url "$clock" --seed 0 >"$dir/log" 2>&1 &
pid=$!
# Waits up to 60 s for a line of the log.
await() {
    i=0
    while ! grep -q "$1" "$dir/log"; do
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
            echo "watch-level: no \"$1\" in the log:"; cat "$dir/log"; kill $pid 2>/dev/null; exit 1
        fi
        sleep 0.1
    done
}
await "level: watching"
# Modification times may be as coarse as a second: each edit waits it out.
sleep 1.1
printf '<map version="1.0"><layer' >"$map"
await "not reloaded: it no longer reads"
sleep 1.1
cp "$dir/good.tmx" "$map" && touch "$map"
await "level: \"$key\" reloaded"
kill -TERM $pid
wait $pid
echo "watch-level: refused the broken map, reloaded the good one"
grep "level:" "$dir/log"
