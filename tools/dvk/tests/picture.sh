#!/bin/sh
# dvk picture: PNG to form picture (PCX) and back, checked against netpbm's
# own readers; pictures that are no form pictures are refused.
dvk="$1"
netpbm="pnmtopng pngtopnm pcxtoppm ppmtopcx pnmtoplainpnm"
. "$DVX_SOURCE_DIR/tests/support/picture_checks.sh"

# A 21 x 3 picture of five colours: black, white and light grey of the
# standard sixteen, two others.
cat > "$tmp/five.ppm" <<'PPM'
P3 21 3 255
0 0 0  255 255 255  170 170 170  12 34 56  200 100 0  0 0 0  255 255 255
170 170 170  12 34 56  200 100 0  0 0 0  255 255 255  170 170 170  12 34 56
200 100 0  0 0 0  255 255 255  170 170 170  12 34 56  200 100 0  0 0 0
255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255
255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255
255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255  255 255 255
12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  12 34 56
12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  12 34 56
12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  12 34 56  200 100 0
PPM
pnmtoplainpnm "$tmp/five.ppm" > "$tmp/five.plain"
pnmtopng -force "$tmp/five.ppm" > "$tmp/rgb.png"
pnmtopng "$tmp/five.ppm" > "$tmp/indexed.png"

for kind in rgb indexed; do
  if ! "$dvk" picture "$tmp/$kind.png" "$tmp/$kind.pcx"; then
    fail "dvk picture $kind.png $kind.pcx"
    continue
  fi
  pcxtoppm "$tmp/$kind.pcx" | pnmtoplainpnm > "$tmp/$kind.netpbm"
  cmp -s "$tmp/five.plain" "$tmp/$kind.netpbm" || fail "pcxtoppm reads other pixels from $kind.pcx"
  "$dvk" picture "$tmp/$kind.pcx" "$tmp/$kind.back.PNG" || fail "dvk picture $kind.pcx $kind.back.PNG"
  pngtopnm "$tmp/$kind.back.PNG" | pnmtoplainpnm > "$tmp/$kind.back"
  cmp -s "$tmp/five.plain" "$tmp/$kind.back" || fail "$kind.pcx comes back as other pixels"
done

# Colours of the standard sixteen keep their index: white is 15 (palette
# entry 15 at header byte 61), light grey 7 (byte 37), black 0.
[ "$(od -An -tx1 -j61 -N3 "$tmp/rgb.pcx" | tr -d ' ')" = ffffff ] || fail "white is not colour 15"
[ "$(od -An -tx1 -j37 -N3 "$tmp/rgb.pcx" | tr -d ' ')" = aaaaaa ] || fail "light grey is not colour 7"
# The other two take the free indices from 1, in the order they first
# appear, so colour 0 (the screen around a small picture) stays black.
[ "$(od -An -tx1 -j16 -N9 "$tmp/rgb.pcx" | tr -d ' ')" = 0000000c2238c86400 ] || fail "colours 0 to 2 are not black and the others"
# An entry no colour takes keeps its standard colour (14, yellow, byte 58),
# so a field drawn in that colour still shows it.
[ "$(od -An -tx1 -j58 -N3 "$tmp/rgb.pcx" | tr -d ' ')" = ffff55 ] || fail "unused colour 14 is not yellow"

# A picture netpbm wrote becomes the same PNG.
ppmtopcx -planes=4 "$tmp/five.ppm" > "$tmp/netpbm.pcx" 2>/dev/null
"$dvk" picture "$tmp/netpbm.pcx" "$tmp/netpbm.png" || fail "dvk picture netpbm.pcx netpbm.png"
pngtopnm "$tmp/netpbm.png" | pnmtoplainpnm > "$tmp/netpbm.back"
cmp -s "$tmp/five.plain" "$tmp/netpbm.back" || fail "netpbm.pcx comes back as other pixels"


# Seventeen colours, and a picture one pixel too wide.
{
  echo "P3 17 1 255"
  i=0
  while [ $i -lt 17 ]; do echo "$((i * 15)) 0 0"; i=$((i + 1)); done
} | pnmtopng > "$tmp/seventeen.png"
refused "$tmp/seventeen.png has more than 16 colours; a form picture has at most 16" picture \
  "$tmp/seventeen.png" "$tmp/seventeen.pcx"
[ -e "$tmp/seventeen.pcx" ] && fail "a refused picture left a file behind"
echo "P3 641 1 255" > "$tmp/wide.ppm"
i=0
while [ $i -lt 641 ]; do echo "0 0 0" >> "$tmp/wide.ppm"; i=$((i + 1)); done
pnmtopng "$tmp/wide.ppm" > "$tmp/wide.png"
refused "$tmp/wide.png is 641 pixels wide; a form picture is at most 640" picture "$tmp/wide.png" "$tmp/wide.pcx"
# A picture taller than the 480-line screen could not be shown or read back.
{ echo "P3 1 481 255"; i=0; while [ $i -lt 481 ]; do echo "0 0 0"; i=$((i + 1)); done; } | pnmtopng > "$tmp/tall.png"
refused "$tmp/tall.png is 481 lines high; a form picture is at most 480" picture "$tmp/tall.png" "$tmp/tall.pcx"
echo "not a picture" > "$tmp/text.pcx"
refused "$tmp/text.pcx is no PCX picture: it has 14 bytes, fewer than a header's 128" picture "$tmp/text.pcx" "$tmp/text.png"
refused "$tmp/out.gif: give the output file the extension .pcx or .png" picture "$tmp/rgb.png" "$tmp/out.gif"

exit $failed
