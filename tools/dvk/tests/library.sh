#!/bin/sh
# dvk list, pack, extract and show on libraries made here byte by byte with
# printf (the layout is public), on libraries dvk packs, and on damaged ones.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

# Little-endian words and longs, blank-padded texts, zero bytes.
byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
word() { byte "$1"; byte $(($1 >> 8)); }
long() { word $(($1 & 65535)); word $((($1 >> 16) & 65535)); }
text() { printf "%-$1s" "$2"; }
zeros() { i=0; while [ $i -lt "$1" ]; do printf '\000'; i=$((i + 1)); done; }
# record KIND ROW LEFT RIGHT DATALEN NAME BOTTOM ATTR SMALLSTEP FIRSTWORD:
# a 66-byte field record with zero steps, limits and texts.
record() {
  word "${10}"; word "$2"; word "$3"; word "$4"; word "$5"; word "$1"
  text 8 ""; word 0; word "$9"; text 8 "$6"; word 0; word 0; word 0; word "$7"
  zeros 16; text 8 ""; word "$8"
}

# DEMODVX.DVK: DEMO.FRM (two fields, a help and a formula section) and
# DEMO.PCX. 0x81 is u-umlaut in code page 437.
{
  record 0 0 1 0 0 "" 0 5 14 2
  record 8 3 10 15 2 QTY 0 15 0 0
  record 18 4 10 20 8 TOTAL 12 0 0 0
  printf 'HHow many\r\nQuantity \201ber alles\r\nF\r\nQTY*2\r\n'
} > demo.frm
printf '\012\005\001\001' > demo.pcx
frm_size=$(wc -c < demo.frm)
{
  word 2
  text 12 DEMO.FRM; long "$frm_size"; long 42
  text 12 DEMO.PCX; long 4; long $((42 + frm_size))
  cat demo.frm demo.pcx
} > DEMODVX.DVK

# Listing, in any case and with any extension.
expected="DEMO.FRM            240         42
DEMO.PCX              4        282"
out=$("$dvk" list demodvx.lib) || fail "list exit $?"
[ "$out" = "$expected" ] || fail "list printed: $out"

expected='DEMO.FRM: 2 fields, record length 10, screen mode 5, character height 14, image top 0, image left 1
field 1: integer
  DataPos 1, Row 3, LeftCol 10, RightCol 15, DataLen 2, Kind 8
  FormatText "", LargeStep 0, SmallStep 0, Name "QTY", Decimals 0, ThumbPos 0
  Skip 0, Bottom 0, MinValue 0, MaxValue 0, CurrencyText "", Attr 15
  help: How many
field 2: calculated
  DataPos 3, Row 4, LeftCol 10, RightCol 20, DataLen 8, Kind 18
  FormatText "", LargeStep 0, SmallStep 0, Name "TOTAL", Decimals 0, ThumbPos 0
  Skip 0, Bottom 12, MinValue 0, MaxValue 0, CurrencyText "", Attr 0
  help: Quantity über alles
  formula: F 1                    *2'
out=$("$dvk" show DemoDVX demo) || fail "show exit $?"
[ "$out" = "$expected" ] || fail "show printed: $out"

json=$("$dvk" show DEMODVX.DVK DEMO.FRM --json) || fail "show --json exit $?"
for line in '"form": "DEMO.FRM",' '"fieldCount": 2,' '"recordLength": 10,' '"screenMode": 5,' \
    '"charHeight": 14,' '"imageLeft": 1,' '"name": "TOTAL",' '"kind": 18,' '"dataPos": 3,' \
    '"help": "Quantity über alles",' '"formula": "F 1                    *2"' '"formatText": "",'; do
  printf '%s\n' "$json" | grep -qF -- "$line" || fail "show --json lacks $line"
done

"$dvk" extract DEMODVX DEMO.PCX > got.pcx || fail "extract exit $?"
cmp -s got.pcx demo.pcx || fail "extract to standard output differs"
"$dvk" extract DEMODVX demo.frm -o got.frm || fail "extract -o exit $?"
cmp -s got.frm demo.frm || fail "extract -o differs"

# A form member whose directory size counts no line ends (as some writers
# record it) is extracted as loading reads it, so packed again it loads the same.
{
  word 1
  text 12 DEMO.FRM; long $((frm_size - 8)); long 22
  cat demo.frm
} > RUNNING.DVK
"$dvk" extract RUNNING DEMO.FRM -o running.frm || fail "extract of a running-count member exit $?"
cmp -s running.frm demo.frm || fail "extract cut a running-count form member short"
rm -f running.frm RUNNING.DVK

# Pack what was extracted and compare the library byte for byte.
mkdir sub && cp demo.frm sub/Demo.frm && cp demo.pcx sub/demo.PCX
"$dvk" pack NEW.DVK sub/Demo.frm sub/demo.PCX || fail "pack exit $?"
cmp -s NEW.DVK DEMODVX.DVK || fail "pack made a different library"
# LIB names the same file for every command: pack writes what list reads.
"$dvk" pack lower sub/Demo.frm sub/demo.PCX || fail "pack lower exit $?"
[ -f lower.DVK ] && [ ! -e lower ] || fail "pack lower wrote: $(ls)"
"$dvk" list lower > /dev/null || fail "list of the packed lower exit $?"
"$dvk" pack LOWER.dvk sub/demo.PCX || fail "pack LOWER.dvk exit $?"
[ "$(ls lower* LOWER* 2>/dev/null)" = lower.DVK ] || fail "pack beside a name in another case: $(ls)"
[ "$("$dvk" list lower | wc -l)" = 1 ] || fail "pack did not replace lower.DVK whole"
rm lower.DVK

# Errors: one "dvk: " line on standard error, exit 1, nothing on standard output.
refused "no member NONE.FRM in DEMODVX.DVK" show DEMODVX NONE
refused "nolib.DVK: File not found" list nolib
refused "nodir/nolib.DVK: Path not found" show nodir/nolib DEMO
refused "sub/THIRTEEN.CHAR: a member name has 1 to 12 characters" pack X.DVK sub/THIRTEEN.CHAR
refused "sub/missing: File not found" pack X.DVK sub/missing
refused "out/: a library needs a name before its extension" pack out/ sub/demo.PCX
refused "sub/demo.PCX: a second member named DEMO.PCX" pack X.DVK demo.pcx sub/demo.PCX
# A name code page 437 cannot hold would lose characters (日本.txt as .TXT).
cp demo.pcx "sub/日本.txt" && cp demo.pcx "$(printf 'sub/a\377.txt')"
refused "sub/日本.txt: a member name holds characters code page 437 lacks" pack X.DVK "sub/日本.txt"
refused "$(printf 'sub/a\377.txt'): a member name holds characters code page 437 lacks" \
  pack X.DVK "$(printf 'sub/a\377.txt')"
[ -e X.DVK ] && fail "a failed pack left X.DVK"

# A member name is never a path: nothing is written outside standard output.
for name in ../DEMO.PCX sub/DEMO.PCX ..; do
  out=$("$dvk" extract DEMODVX "$name" 2>/dev/null)
  [ $? = 1 ] && [ -z "$out" ] || fail "extract $name"
done
[ "$(ls)" = "$(printf 'DEMODVX.DVK\nNEW.DVK\ndemo.frm\ndemo.pcx\ngot.frm\ngot.pcx\nsub')" ] || fail "extract made files: $(ls)"

# Damaged libraries.
{ word -1; text 12 DEMO.FRM; long 1; long 22; printf x; } > NEG.DVK
refused "NEG.DVK: Input past end" list NEG
refused "NEG.DVK: Input past end" show NEG DEMO
{ word 3; text 12 A; long 1; long 22; printf 'xyz'; } > SHORT.DVK
out=$("$dvk" list SHORT 2>/dev/null)
[ $? = 1 ] && [ "$out" = "A                     1         22" ] || fail "short directory listed '$out'"
{ word 1; text 12 CUT.PCX; long 100; long 22; printf 'abc'; } > CUT.DVK
out=$("$dvk" extract CUT cut.pcx 2>err)
[ $? = 1 ] && [ "$out" = abc ] && [ "$(cat err)" = "dvk: CUT.DVK: Input past end" ] || fail "member past the end"
{
  word 1; text 12 BIG.FRM; long 132; long 22
  record 0 0 0 0 0 "" 0 0 0 9
  record 1 1 1 1 1 A 0 0 0 0
} > BIG.DVK
refused "BIG.DVK: Input past end" show BIG BIG

# Help lists every command and every option.
help=$("$dvk" --help) || fail "--help exit $?"
for c in list pack extract show eval build decompile view render picture; do
  printf '%s\n' "$help" | grep -q "^  $c " || fail "--help lacks $c"
done
"$dvk" show --help | grep -q -- "--json" || fail "show --help lacks --json"
"$dvk" extract --help | grep -q -- "--output" || fail "extract --help lacks --output"
refused 'no command "bogus" (dvk --help lists them)' bogus
# LIB and FORM read the same in every command that takes them.
# run takes a form source in their place, and says so after the words.
for c in list pack extract show decompile view run render records print serve; do
  "$dvk" $c --help | grep -q "^  LIB .* the form library (the extension becomes \.DVK)\($\|, or a form source\)" ||
    fail "$c --help words LIB otherwise"
done
for c in show decompile view run render records print; do
  "$dvk" $c --help | grep -q "^  FORM .* the form, in any case (\.FRM is added when it has no extension)\($\|; or more sources\)" ||
    fail "$c --help words FORM otherwise"
done

exit $failed
