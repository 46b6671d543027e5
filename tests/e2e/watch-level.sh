#!/bin/sh
# koboru --level KEY --watch under edits of a copied pack's map: a map that no longer reads is refused, named over
# the level in red, and the level runs on; a good map that names a new far-row picture (painted magenta) is
# reloaded and shows it; the picture repainted cyan is reloaded on its own; a broken tileset is refused and named as
# the map is. Every wait is bounded.
#   watch-level.sh KOBORU PACK DIR KEY CLOCK_URL KOBORU_PIXELS
set -u
koboru=$1 pack=$2 dir=$3 key=$4 clock=$5 pixels=$6
name=watch-level
. "$(dirname "$0")/watch-support.sh"

map="$dir/assets/level/mirrowen/$key.tmx"
picture=images/background/watch-far.png
cp "$map" "$dir/good.tmx"
far=$(sed -n 's/.*<property name="bg-far" value="\([^"]*\)".*/\1/p' "$map")
[ -n "$far" ] || fail "the map names no far row to edit"

# Pixels of a colour on the whole screen, and red ones (the problem text) under the heads-up display.
screen() { "$pixels" count "$dir/$1" 0 0 1280 720 $2; }
red() { "$pixels" count "$dir/$1" 0 110 1280 90 200 30 30; }
expect() { # WHAT VALUE OP BOUND
    [ "$2" -"$3" "$4" ] || fail "$1: $2 pixels, wanted -$3 $4"
    echo "$name: $1: $2 pixels"
}

await "level: watching"
snap start.png
expect "magenta at the start" "$(screen start.png "255 0 255")" lt 100

# Modification times may be as coarse as a second: each edit waits it out.
sleep 1.1
printf '<map version="1.0"><layer' >"$map"
await "not reloaded: it no longer reads"
snap broken.png
expect "problem text" "$(red broken.png)" ge 200

sleep 1.1
"$pixels" paint "$dir/assets/$far" "$dir/assets/$picture" 255 0 255 || fail "cannot paint the far row"
sed "s|<property name=\"bg-far\" value=\"[^\"]*\"|<property name=\"bg-far\" value=\"$picture\"|" "$dir/good.tmx" >"$map"
await "level: \"$key\" reloaded"
snap far.png
expect "magenta far row" "$(screen far.png "255 0 255")" ge 20000
expect "problem text after the fix" "$(red far.png)" lt 20

sleep 1.1
"$pixels" paint "$dir/assets/$picture" "$dir/cyan.png" 0 255 255 && cp "$dir/cyan.png" "$dir/assets/$picture" ||
    fail "cannot repaint the far row"
await "level: $picture changed"
await "level: \"$key\" reloaded" 2
snap cyan.png
expect "cyan far row" "$(screen cyan.png "0 255 255")" ge 20000
expect "magenta after the repaint" "$(screen cyan.png "255 0 255")" lt 100

# The map's external tileset (the kinds of its tiles) broken, then written back.
tileset=$(sed -n 's/.*<tileset firstgid="[0-9]*" source="\([^"]*\)".*/\1/p' "$map" | head -n 1)
if [ -n "$tileset" ]; then
    tilesetFile="$(dirname "$map")/$tileset"
    cp "$tilesetFile" "$dir/good.tsx"
    sleep 1.1
    printf '<tileset' >"$tilesetFile"
    await "$tileset not reloaded: it no longer reads"
    snap tileset.png
    expect "problem text for the tileset" "$(red tileset.png)" ge 200
    sleep 1.1
    cp "$dir/good.tsx" "$tilesetFile"
    await "level: \"$key\" reloaded" 3
    snap tileset-fixed.png
    expect "problem text after the tileset's fix" "$(red tileset-fixed.png)" lt 20
fi

stop
echo "$name: refused the broken map, showed the good one's far row its repainted picture and the tileset's fix"
grep "level:" "$dir/log"
