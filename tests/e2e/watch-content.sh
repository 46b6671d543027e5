#!/bin/sh
# koboru --level KEY --watch under edits of a copied pack's sheet and catalogue. The common sheet's texture is
# painted magenta: the coin of the heads-up display turns magenta. Then the bush's catalogue entry takes the coin
# picture: a magenta coin stands where the bush was. A catalogue that no longer reads is named over the level in
# red while the level runs on with the last good entry; the original written back brings the bush back. A broken
# body-shape file is named and refused the same way.
#   watch-content.sh KOBORU PACK DIR KEY CLOCK_URL KOBORU_PIXELS KOBORU_PACK ARCHIVE_KEY
set -u
koboru=$1 pack=$2 dir=$3 key=$4 clock=$5 pixels=$6 packer=$7 archive=$8
name=watch-content
. "$(dirname "$0")/watch-support.sh"

sheet="$dir/assets/images/mirrowen/common/common.pvr.ccz"
catalogue="$dir/assets/misc/physical.json"
cp "$catalogue" "$dir/good.json"
grep -q '"picture": "tapir-bush.png"' "$catalogue" || fail "the pack has no bush entry to edit"

# Magenta pixels (the painted sheet) in the heads-up coin and where the bush stands (screenshot pixels, top
# left); red ones (the problem text, Label colour 200 30 30) in the band under the heads-up display.
coin() { "$pixels" count "$dir/$1" 36 16 48 48 255 0 255; }
bush() { "$pixels" count "$dir/$1" 960 525 130 70 255 0 255; }
red() { "$pixels" count "$dir/$1" 0 110 1280 90 200 30 30; }
expect() { # WHAT VALUE OP BOUND
    [ "$2" -"$3" "$4" ] || fail "$1: $2 pixels, wanted -$3 $4"
    echo "$name: $1: $2 pixels"
}

await "level: watching"
snap start.png
expect "coin at the start" "$(coin start.png)" lt 100
expect "problem text at the start" "$(red start.png)" lt 20

# Modification times may be as coarse as a second: each edit waits it out.
sleep 1.1
"$packer" --key "$archive" --unpack "$sheet" "$dir/sheet.png" &&
    "$pixels" paint "$dir/sheet.png" "$dir/magenta.png" 255 0 255 &&
    "$packer" --key "$archive" "$dir/magenta.png" "$sheet" || fail "cannot paint the sheet"
await "level: the texture of images/mirrowen/common/common.plist changed"
await "level: \"$key\" reloaded" 1
snap sheet.png
expect "coin after the sheet" "$(coin sheet.png)" ge 1000
expect "bush after the sheet" "$(bush sheet.png)" lt 200

sleep 1.1
sed 's/"picture": "tapir-bush.png"/"picture": "coin-g-1.png"/' "$dir/good.json" >"$catalogue"
await "level: \"$key\" reloaded" 2
snap entry.png
expect "bush as a coin" "$(bush entry.png)" ge 1000

sleep 1.1
head -c 300 "$dir/good.json" >"$catalogue"
await "level: misc/physical.json not reloaded: it no longer reads"
snap broken.png
expect "bush as a coin with the broken catalogue" "$(bush broken.png)" ge 1000
expect "problem text" "$(red broken.png)" ge 200
[ "$(grep -c -F "level: \"$key\" reloaded" "$dir/log")" -eq 2 ] || fail "the level was rebuilt from a broken catalogue"

sleep 1.1
cp "$dir/good.json" "$catalogue"
await "level: \"$key\" reloaded" 3
snap fixed.png
expect "bush with the original catalogue" "$(bush fixed.png)" lt 200
expect "problem text after the fix" "$(red fixed.png)" lt 20

# A body-shape file that no longer reads is refused the same way; written back, it is taken in again.
shapes=images/mirrowen/kingdom-of-tapir/object-phy.plist
cp "$dir/assets/$shapes" "$dir/good-phy.plist"
sleep 1.1
head -c 200 "$dir/good-phy.plist" >"$dir/assets/$shapes"
await "level: $shapes not reloaded: it no longer reads"
snap shapes.png
expect "problem text for the body shapes" "$(red shapes.png)" ge 200
sleep 1.1
cp "$dir/good-phy.plist" "$dir/assets/$shapes"
await "level: \"$key\" reloaded" 4
snap shapes-fixed.png
expect "problem text after the body shapes' fix" "$(red shapes-fixed.png)" lt 20

stop
echo "$name: the sheet and the catalogue entry showed, the broken catalogue and body shapes were named and kept"
grep "level:" "$dir/log"
