#!/bin/sh
# dvk render: the screen a form's picture makes, as PNG, on each adapter.
dvk="$1"
netpbm="pnmtopng pngtopnm pamcut pnmtoplainpnm"
. "$DVX_SOURCE_DIR/tests/support/picture_checks.sh"

# Bytes written with printf's octal escapes.
byte() { printf "\\$(printf %03o "$1")"; }
word32() { byte $(($1 & 255)); byte $(($1 >> 8 & 255)); byte $(($1 >> 16 & 255)); byte $(($1 >> 24 & 255)); }

# A form definition of no fields: the 66-byte page header alone, with
# CharHeight (offset 22) and ScreenMode (offset 64).
form() {
  head -c 22 /dev/zero
  byte "$2"; byte 0
  head -c 40 /dev/zero
  byte "$1"; byte 0
}

# library FILE NAME.FRM FRMFILE NAME.PCX PCXFILE
library() {
  frm_size=$(wc -c < "$3")
  pcx_size=$(wc -c < "$5")
  {
    byte 2; byte 0
    printf '%-12s' "$2"; word32 "$frm_size"; word32 42
    printf '%-12s' "$4"; word32 "$pcx_size"; word32 $((42 + frm_size))
    cat "$3" "$5"
  } > "$1"
}

# A 24 x 2 picture in colours that 6-bit DAC and 2-bit EGA levels both show
# exactly. All four are standard colours, so none of them is colour 0: the
# screen around the picture stays black.
cat > "$tmp/picture.ppm" <<'PPM'
P3 24 2 255
0 0 170  255 255 255  170 0 0  85 255 85  255 255 255  170 0 0  85 255 85  255 255 255
170 0 0  85 255 85  255 255 255  170 0 0  85 255 85  255 255 255  170 0 0  85 255 85
255 255 255  170 0 0  85 255 85  255 255 255  170 0 0  85 255 85  255 255 255  170 0 0
85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85
85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85
85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  85 255 85  0 0 170
PPM
pnmtopng -force "$tmp/picture.ppm" > "$tmp/picture.png"
"$dvk" picture "$tmp/picture.png" "$tmp/picture.pcx" || fail "dvk picture"
form 8 0 > "$tmp/vga.frm"
form 5 14 > "$tmp/ega.frm"
library "$tmp/FORMS.DVK" VGAFORM.FRM "$tmp/vga.frm" VGAFORM.PCX "$tmp/picture.pcx"
library "$tmp/EGAFORMS.DVK" EGAFORM.FRM "$tmp/ega.frm" EGAFORM.PCX "$tmp/picture.pcx"
pnmtoplainpnm "$tmp/picture.ppm" | sed 1,3d | tr -s ' \n' '\n\n' | sed '/^$/d' > "$tmp/want"

# rendered PNG WIDTH HEIGHT: the screen's size and its top-left corner.
rendered() {
  [ "$(pngtopnm "$1" | pnmtoplainpnm | sed -n 2p)" = "$2 $3" ] || fail "$1 is not $2 x $3"
  pngtopnm "$1" | pamcut -left 0 -top 0 -width 24 -height 2 | pnmtoplainpnm | sed 1,3d |
    tr -s ' \n' '\n\n' | sed '/^$/d' > "$tmp/got"
  cmp -s "$tmp/want" "$tmp/got" || fail "$1 does not show the picture"
  around=$(pngtopnm "$1" | pamcut -left 639 -top 100 -width 1 -height 1 | pnmtoplainpnm | sed 1,3d | tr -d ' \n')
  [ "$around" = 000 ] || fail "$1: the screen around the picture is not black ($around)"
}

"$dvk" render "$tmp/FORMS.DVK" VGAFORM -o "$tmp/vga.png" || fail "dvk render VGAFORM"
rendered "$tmp/vga.png" 640 480
"$dvk" render "$tmp/forms.xyz" vgaform -o "$tmp/named.png" --adapter vga || fail "dvk render forms.xyz vgaform"
rendered "$tmp/named.png" 640 480
for adapter in vga ega; do
  "$dvk" render "$tmp/EGAFORMS.DVK" EGAFORM -o "$tmp/ega-$adapter.png" --adapter $adapter ||
    fail "dvk render EGAFORM --adapter $adapter"
  rendered "$tmp/ega-$adapter.png" 640 350
done


refused "the ega adapter cannot show VGAFORM" render "$tmp/FORMS.DVK" VGAFORM -o "$tmp/x.png" --adapter ega
for adapter in ega-mono cga hercules mono; do
  refused "the $adapter adapter cannot show EGAFORM" render "$tmp/EGAFORMS.DVK" EGAFORM -o "$tmp/x.png" --adapter $adapter
done
refused "no form NOFORM in $tmp/FORMS.DVK" render "$tmp/FORMS.DVK" NOFORM -o "$tmp/x.png"
refused "$tmp/MISSING.DVK: File not found" render "$tmp/MISSING.DVK" VGAFORM -o "$tmp/x.png"
# The message names the file the library name stands for, as list and show do.
refused "$tmp/missing.DVK: File not found" render "$tmp/missing.lib" VGAFORM -o "$tmp/x.png"
err=$("$dvk" render "$tmp/FORMS.DVK" VGAFORM -o "$tmp/x.png" --adapter vga16 2>&1 >/dev/null)
[ $? = 1 ] && [ -n "$err" ] || fail "an unknown adapter is not refused"
[ -e "$tmp/x.png" ] && fail "a refused render left a file behind"

exit $failed
