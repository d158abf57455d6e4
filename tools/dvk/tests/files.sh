#!/bin/sh
# How dvk treats the files it is given: only regular files are read, every
# output is written whole or not at all, an output that is one of the
# inputs is refused before anything is written, and library names keep all
# but their last extension.
dvk="$1"
examples="$DVX_SOURCE_DIR/examples"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1

"$dvk" build "$examples/contact.form.toml" -o E.DVK || fail "building CONTACT"
cp E.DVK before.DVK

# An output that is one of the inputs: refused, the input left as it was.
refused "E.DVK: is also an input; nothing written" extract E.DVK CONTACT.PCX -o E.DVK
refused "./E.DVK: is also an input; nothing written" render E.DVK CONTACT -o ./E.DVK
ln -s E.DVK link.DVK
refused "link.DVK: is also an input; nothing written" pack link.DVK E.DVK
"$dvk" extract E.DVK CONTACT.PCX -o c.pcx || fail "extract CONTACT.PCX"
refused "c.pcx: is also an input; nothing written" picture c.pcx c.pcx
mkdir src && ln -s ../E.DVK src/CONTACT.pcx
refused "src/CONTACT.pcx: is also an input; nothing written" decompile E.DVK CONTACT -o src
[ -e src/CONTACT.form.toml ] && fail "a refused decompile wrote its source"
cp "$examples/contact.form.toml" CONTACT.form.toml
ln -s CONTACT.form.toml SRC.DVK
refused "SRC.DVK: is also an input; nothing written" build CONTACT.form.toml -o SRC
cmp -s E.DVK before.DVK || fail "a refused output changed the library"
cmp -s CONTACT.form.toml "$examples/contact.form.toml" || fail "a refused build changed its source"

# A write the system stops part way (the file size limit standing in for a
# full disk) leaves the old file, and says why.
echo old > out.pcx
echo old > out.png
mkdir back && echo old > back/CONTACT.pcx
limited() { (trap '' XFSZ; ulimit -f 1; "$dvk" "$@"); }
for args in "extract E.DVK CONTACT.PCX -o out.pcx" "render E.DVK CONTACT -o out.png" \
    "decompile E.DVK CONTACT -o back"; do
  # shellcheck disable=SC2086
  err=$(limited $args 2>&1 >/dev/null)
  [ $? = 1 ] || fail "dvk $args under a size limit did not fail"
  case "$err" in *": Disk is full") ;; *) fail "dvk $args under a size limit said '$err'" ;; esac
done
[ "$(cat out.pcx)" = old ] && [ "$(cat out.png)" = old ] && [ "$(cat back/CONTACT.pcx)" = old ] ||
  fail "a failed write did not leave the old file"
[ "$(ls | grep -c XXXX)" = 0 ] || fail "a failed write left a temporary file"
limited picture c.pcx out.png 2>/dev/null && fail "picture under a size limit did not fail"
[ "$(cat out.png)" = old ] || fail "a failed picture write did not leave the old file"

# Only regular files are read: a FIFO, a folder or an endless device is
# refused at once with the reason.
mkfifo fifo.DVK fifo.pcx fifo.txt
printf 'wait 1\n' > wait.txt
mkdir dir.DVK dir.txt
refused "fifo.DVK: not a regular file" list fifo
refused "dir.DVK: a folder, not a file" show dir CONTACT
refused "fifo.pcx: not a regular file" picture fifo.pcx x.png
refused "fifo.txt: not a regular file" view E.DVK CONTACT --headless --script fifo.txt
refused "dir.txt: a folder, not a file" view E.DVK CONTACT --headless --script dir.txt
refused "missing.pcx: File not found" picture missing.pcx x.png
refused "--values: fifo.txt: not a regular file" run E.DVK CONTACT --headless --script wait.txt --values fifo.txt
refused "dir.DVK: a folder, not a file" records dir CONTACT --db r.db
err=$(timeout 20 "$dvk" build /dev/zero -o Z.DVK 2>&1)
[ "$err" = "/dev/zero: not a regular file
dvk: nothing written: the messages above are for /dev/zero" ] || fail "build of /dev/zero said '$err'"
sed 's/^background = .*/base = "fifo.pcx"/' "$examples/contact.form.toml" > fifo.form.toml
err=$(timeout 20 "$dvk" build fifo.form.toml -o F.DVK 2>&1 | head -1)
[ "$err" = "fifo.form.toml:11: base picture fifo.pcx cannot be read: not a regular file" ] ||
  fail "a FIFO as base picture said '$err'"

# A script saved with a UTF-8 byte-order mark runs.
printf '\357\273\277shot bom.png\n' > bom.txt
"$dvk" view E.DVK CONTACT --headless --script bom.txt || fail "a script with a byte-order mark"
[ -f bom.png ] || fail "the script with a byte-order mark did not run"

# Library names: only the last extension is replaced; no name is refused.
"$dvk" build "$examples/contact.form.toml" -o v1.2.dvk || fail "building v1.2.dvk"
[ -f v1.2.DVK ] || fail "v1.2.dvk was not written as v1.2.DVK: $(ls)"
"$dvk" list v1.2.DVK >/dev/null || fail "listing v1.2.DVK"
mkdir out
refused "out/: a library needs a name before its extension" build "$examples/contact.form.toml" -o out/
refused ".dvk: a library needs a name before its extension" list .dvk
[ -z "$(ls -A out)" ] || fail "build -o out/ wrote $(ls -A out)"

# Damaged input: each command gives what it can, then says what is wrong
# and exits 1; decompile warns.
cp c.pcx NOLIB.DVK
out=$("$dvk" list NOLIB 2>err.txt)
[ $? = 1 ] && [ -n "$out" ] || fail "list of a picture as a library gave '$out'"
case "$(cat err.txt)" in "dvk: NOLIB.DVK is damaged or no library: "*" entries point past its "*) ;;
  *) fail "list of a picture as a library said '$(cat err.txt)'" ;; esac
size=$(wc -c < E.DVK)
head -c $((size - 300)) E.DVK > CUT.DVK
out=$("$dvk" list CUT 2>err.txt)
[ $? = 1 ] && [ "$(printf '%s\n' "$out" | wc -l)" = 2 ] || fail "list of a library cut short gave '$out'"
[ "$(cat err.txt)" = "dvk: CUT.DVK is damaged or no library: 1 of its 2 entries point past its $((size - 300)) bytes or into its directory (the first: CONTACT.PCX)" ] ||
  fail "list of a library cut short said '$(cat err.txt)'"
rm -f cut.png
refused "CONTACT.PCX in CUT.DVK ends before its last line" render CUT CONTACT -o cut.png
[ -s cut.png ] || fail "render of a picture cut short wrote no PNG"
head -c $(($(wc -c < c.pcx) - 300)) c.pcx > cut.pcx
refused "cut.pcx ends before its last line" picture cut.pcx cut2.png
[ -s cut2.png ] || fail "picture of a picture cut short wrote no PNG"
err=$("$dvk" decompile CUT CONTACT -o cut 2>&1) || fail "decompile of a picture cut short failed: $err"
[ "$err" = "dvk: warning: CONTACT.PCX in CUT.DVK ends before its last line; dvk build refuses the source until it is replaced" ] ||
  fail "decompile of a picture cut short said '$err'"
[ -s cut/CONTACT.pcx ] || fail "decompile of a picture cut short wrote no picture"
# A picture header no reader takes: the source written would be refused.
offset=$("$dvk" list E.DVK | awk '$1 == "CONTACT.PCX" {print $3}')
{ head -c $((offset + 2)) E.DVK; printf '\011'; tail -c +$((offset + 4)) E.DVK; } > BADPIC.DVK
err=$("$dvk" decompile BADPIC CONTACT -o bad 2>&1) || fail "decompile of a damaged picture failed: $err"
[ "$err" = "dvk: warning: CONTACT.PCX in BADPIC.DVK is not run-length encoded (its encoding is 9, not 1); dvk build refuses the source until it is replaced" ] ||
  fail "decompile of a damaged picture said '$err'"

# One lookup for every command: a form named outside ASCII (as pack stores
# it) is found by show, render, view and decompile alike, in any ASCII case
# and with or without .FRM; messages quote it as UTF-8.
"$dvk" extract E.DVK CONTACT.FRM -o ÄB.frm && "$dvk" extract E.DVK CONTACT.PCX -o ÄB.pcx || fail "extracting"
"$dvk" pack U.DVK ÄB.frm ÄB.pcx || fail "packing ÄB"
"$dvk" show U.DVK Äb >/dev/null || fail "show found no ÄB"
"$dvk" render U.DVK ÄB.frm -o u.png || fail "render found no ÄB"
printf 'shot v.png\n' > shot.txt
"$dvk" view U.DVK Äb --headless --script shot.txt || fail "view found no ÄB"
# Found, though no source can name it.
refused "cannot describe ÄB: name 'ÄB' must be upper-case letters, digits and the punctuation of file names" \
  decompile U.DVK ÄB -o u
refused "no member ÖB.FRM in U.DVK" show U.DVK ÖB
refused "no form ÖB in U.DVK" render U.DVK ÖB -o u.png

# Control characters from a library never reach the terminal raw: names,
# help texts and messages show them escaped.
cp c.pcx "$(printf 'a\033b')"
"$dvk" pack C.DVK "$(printf 'a\033b')" || fail "packing a name with ESC"
case "$("$dvk" list C.DVK)" in 'A\x1BB '*) ;; *) fail "list printed '$("$dvk" list C.DVK)'" ;; esac
refused 'no member X\x07.PCX in C.DVK' extract C.DVK "$(printf 'x\007.pcx')"
sed 's/^help = .*/help = "bell\\u0007 esc\\u001b]0;title\\u0007"/' "$examples/contact.form.toml" > esc.form.toml
grep -q '^help = "bell' esc.form.toml || fail "the fixture has no help line"
"$dvk" build esc.form.toml -o ESC.DVK || fail "building a help text with ESC"
out=$("$dvk" show ESC.DVK CONTACT)
printf '%s' "$out" | tr -d '\n' | LC_ALL=C grep -q "$(printf '[\001-\037]')" && fail "show printed a control character"
printf '%s\n' "$out" | grep -qF 'help: bell\x07 esc\x1B]0;title\x07' || fail "show printed no escaped help text"

# Messages: the version, and no display without the Wayland library's own
# complaint about XDG_RUNTIME_DIR.
"$dvk" --version | grep -qE '^dvk [0-9]+\.[0-9]+\.[0-9]+$' || fail "dvk --version printed '$("$dvk" --version)'"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$dvk" view E.DVK CONTACT 2>&1)
[ "$err" = "dvk: cannot open a window: no display (DISPLAY is not set)" ] || fail "view without a display said '$err'"

exit $failed
