#!/bin/sh
# dvk view --headless: scripts drive the program, end it, and take
# screenshots that are the same on every run; mistakes are refused first.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/view_form.sh"
cd "$tmp" || exit 1

# The screen as the program shows it, at the start and after input.
cat > run.txt <<'SCRIPT'
# A comment, then a blank line.

shot first.png
key Tab
type "Zoë £5"
click 100 60
wait 18
key Shift+Tab
hold F5
letgo
shot second.png
SCRIPT
"$dvk" view VIEW.DVK VIEW --headless --script run.txt || fail "the script's end is a normal end"
cmp -s first.png view.png || fail "the first screenshot is not the form's picture"
cmp -s second.png view.png || fail "input changed the picture of a form that only shows it"

# Same script, same screenshots, byte for byte.
mv first.png first-before.png
"$dvk" view VIEW.DVK VIEW --headless --script run.txt
cmp -s first.png first-before.png || fail "a second run gave another screenshot"

# Escape ends the program: what comes after it never happens.
printf 'key Escape\nshot after.png\n' > escape.txt
"$dvk" view VIEW.DVK VIEW --headless --script escape.txt || fail "Escape is a normal end"
[ -e after.png ] && fail "the script went on after Escape"

# A mistake anywhere refuses the whole script: not even line 1 runs.
printf 'shot early.png\nwait 2\nkey F13\n' > bad.txt
refused 'bad.txt: line 3: unknown key "F13"' view VIEW.DVK VIEW --headless --script bad.txt
[ -e early.png ] && fail "a refused script ran"
refused 'missing.txt: File not found' view VIEW.DVK VIEW --headless --script missing.txt

# A screenshot that cannot be written fails the run.
printf 'shot no/such/folder/x.png\n' > unwritable.txt
err=$("$dvk" view VIEW.DVK VIEW --headless --script unwritable.txt 2>&1)
[ $? = 1 ] || fail "an unwritable screenshot gave exit 0"
case "$err" in
  "dvk: unwritable.txt: line 1: "*) ;;
  *) fail "unwritable screenshot: '$err'" ;;
esac

# The form must exist and fit the adapter; --headless goes with --script.
refused "no form NOPE in VIEW.DVK" view VIEW.DVK NOPE --headless --script run.txt
refused "the cga adapter cannot show VIEW" view VIEW.DVK VIEW --adapter cga --headless --script run.txt
refused "--headless requires --script" view VIEW.DVK VIEW --headless
refused "--script requires --headless" view VIEW.DVK VIEW --script run.txt

exit $failed
