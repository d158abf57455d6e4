#!/bin/sh
# One picture, one answer: what other programs write (ImageMagick's and
# netpbm's 8-bit and 24-bit PCX, a picture too large, one that is only its
# header) is refused alike by dvk picture, dvk render, dvk run and dvk build
# as a base picture, each naming what is wrong. A picture with its origin
# elsewhere than 0,0 and Pillow's 2-colour one with no palette are drawn.
dvk="$1"
netpbm="pnmtopng pngtopnm ppmtopcx pnmtoplainpnm"
. "$DVX_SOURCE_DIR/tests/support/picture_checks.sh"
if ! command -v convert >/dev/null 2>&1; then
  echo "SKIP: convert (ImageMagick) is not installed"
  exit 0
fi
support="$DVX_SOURCE_DIR/tests/support"
cd "$tmp" || exit 1

"$dvk" build "$support/tiny.form.toml" -o TINY.DVK || fail "building TINY"
"$dvk" extract TINY.DVK TINY.FRM -o TINY.FRM || fail "extracting TINY.FRM"
printf 'P3 16 8 255\n' > two.ppm
i=0
while [ $i -lt 128 ]; do
  if [ $((i % 16)) -lt 8 ]; then echo "0 0 255" >> two.ppm; else echo "255 0 0" >> two.ppm; fi
  i=$((i + 1))
done
ppmtopcx two.ppm > whole.pcx 2>/dev/null
ppmtopcx -8bit two.ppm > netpbm8.pcx 2>/dev/null
ppmtopcx -24bit two.ppm > netpbm24.pcx 2>/dev/null
ppmtopcx -ypos=10 two.ppm > origin.pcx 2>/dev/null
pnmtopng two.ppm > two.png
convert two.png magick8.pcx
convert -size 2000x2000 xc:white big.pcx
head -c 128 whole.pcx > header.pcx

depths="; form pictures have 16 colours (1 bit, 4 planes) or 2"
# every PICTURE REASON: refused by each command with the same reason.
every() {
  picture="$1" reason="$2"
  refused "$picture $reason" picture "$picture" out.png
  cp "$picture" TINY.PCX
  rm -f P.DVK
  "$dvk" pack P.DVK TINY.FRM TINY.PCX || fail "packing $picture"
  refused "TINY.PCX in P.DVK $reason" render P.DVK TINY -o out.png
  printf 'key Escape\n' > esc.txt
  if [ "$reason" = "ends before its last line" ]; then
    # What there is shows, and the form can be filled in on it.
    err=$("$dvk" run P.DVK TINY --headless --script esc.txt 2>&1 >/dev/null) || fail "run refused $picture"
    [ "$err" = "dvk: warning: TINY.PCX in P.DVK $reason" ] || fail "run of $picture said '$err'"
  else
    refused "TINY.PCX in P.DVK $reason" run P.DVK TINY --headless --script esc.txt
  fi
  sed "s|^screen = \"vga\"|&\\n\\n[picture]\\nbase = \"$picture\"|" "$support/tiny.form.toml" > base.form.toml
  err=$("$dvk" build base.form.toml -o B.DVK 2>&1)
  [ $? = 1 ] || fail "build took the base picture $picture"
  [ "$(printf '%s\n' "$err" | head -1)" = "base.form.toml:7: base picture $picture $reason" ] ||
    fail "build of the base picture $picture said '$err'"
}
every netpbm8.pcx "is a 256-colour picture (8 bits, 1 plane)$depths"
every magick8.pcx "is a 256-colour picture (8 bits, 1 plane)$depths"
every netpbm24.pcx "has 3 planes of 8 bits (24-bit colour)$depths"
every big.pcx "is 2000 x 2000 pixels; a form picture is at most 640 x 480"
every header.pcx "ends before its last line"

# The origin is said and the picture drawn from the top-left corner, whole.
err=$("$dvk" picture origin.pcx origin.png 2>&1) || fail "origin.pcx refused: $err"
[ "$err" = "dvk: warning: origin.pcx has its origin at 0,10, not 0,0; it is drawn from the top-left corner" ] ||
  fail "origin.pcx said '$err'"
"$dvk" picture whole.pcx whole.png || fail "whole.pcx refused"
pngtopnm origin.png | pnmtoplainpnm > origin.plain
pngtopnm whole.png | pnmtoplainpnm > whole.plain
cmp -s origin.plain whole.plain || fail "origin.pcx is drawn otherwise than the same picture at 0,0"

# Pillow's 2-colour picture has an all-black palette: it shows black and white.
"$dvk" picture "$support/pillow_1bit.pcx" bw.png || fail "pillow_1bit.pcx refused"
# shellcheck disable=SC2046  # the plain picture's words: P2, width, height, maximum, pixels
set -- $(pngtopnm bw.png | pnmtoplainpnm)
[ "$1 $5 ${13}" = "P2 255 0" ] || fail "pillow_1bit.pcx does not show white, then black"
# Transparent pixels of a PNG go over black, or the colour --background names.
convert -size 3x1 xc:none -fill red -draw "point 0,0" clear.png
for background in "" white "#123456"; do
  "$dvk" picture clear.png clear.pcx ${background:+--background "$background"} || fail "clear.png $background refused"
  "$dvk" picture clear.pcx clear-back.png || fail "clear.pcx $background refused"
  # shellcheck disable=SC2046
  set -- $(pngtopnm clear-back.png | pnmtoplainpnm)
  case "$background" in
    "") want="0 0 0" ;;
    white) want="255 255 255" ;;
    *) want="18 52 86" ;;
  esac
  [ "$5 $6 $7|$8 $9 ${10}" = "255 0 0|$want" ] || fail "clear.png over '$background' gave $*"
done
refused "--background: no colour \"pink\" (a name such as white, or #RRGGBB)" picture clear.png c.pcx --background pink
exit $failed
