#!/bin/sh
# dvk run --headless on the control fields of the examples: the contact
# card's notes (row 15, columns 18 to 73, 8 rows) and its web address (120
# characters in a 30-column box on row 24), the order's priority bar (1 to
# 10, x 104 to 303, y 300 to 316), checked by the JSON texts and values,
# where the focus went, and screenshots.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
cd "$tmp" || exit 1

# run NAME FORM SCRIPT [OPTIONS...]: the JSON result in NAME.json.
run() {
  name="$1" form="$2"
  printf '%s\n' "$3" > "$name.txt"
  shift 3
  "$dvk" run "$lib" "$form" --headless --script "$name.txt" --json "$@" > "$name.json" 2> "$name.err" ||
    fail "$name: exit $?: $(cat "$name.err")"
}
# field NAME FIELD MEMBER: the member ("text" or "value") of FIELD as JSON.
field() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(json.dumps([f[sys.argv[3]] for f in d["fields"] if f["name"] == sys.argv[2]][0]))' "$1.json" "$2" "$3"
}
# expect NAME FIELD MEMBER JSON: the member is exactly that JSON.
expect() {
  got=$(field "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2's $3 is $got, not $4"
}
# focus NAME FIELD: the run ended with the focus on field number FIELD.
focus() {
  grep -qF "\"curField\": $2," "$1.json" || fail "$1: the focus is not on field $2: $(grep curField "$1.json")"
}
notes='click 200 250
key Ins'

# A paragraph typed wraps at the last blank before the window's edge; the
# text comes back as the one paragraph typed, its wraps not line ends.
run wrap CONTACT "$notes
type \"The quick brown fox jumps over the lazy dog and keeps running far beyond the hills.\"
shot wrap.png
key Tab"
expect wrap NOTES text '"The quick brown fox jumps over the lazy dog and keeps running far beyond the hills.\n"'
focus wrap 12
cmp -s wrap.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_notes_wrap.png" ||
  fail "wrap.png is not tests/golden/run_notes_wrap.png"

# A word put in front pushes the last word of a full line onto the next.
run push CONTACT "$notes
type \"Fifty-five characters wide is the wrap width of notes.\"
key Home
type \"A \"
key Tab"
expect push NOTES text '"A Fifty-five characters wide is the wrap width of notes.\n"'

# Enter splits a paragraph; Backspace at the start of the second joins them.
run join CONTACT "$notes
type \"One paragraph\"
key Enter
type \"and its end.\"
key Home
key Backspace
key Tab"
expect join NOTES text '"One paragraph and its end.\n"'

# Ctrl+Y deletes the line (it flashes for a tick), Shift+Ins puts it back.
run undelete CONTACT "$notes
type \"first\"
key Enter
type \"second\"
key Enter
type \"third\"
key Up
key Ctrl+Y
wait 2
key Down
key Shift+Ins
wait 1
key Tab"
expect undelete NOTES text '"first\nthird\nsecond\n"'

# The mouse puts the cursor where it points: row 15 column 21 is the
# fourth character.
run mouse CONTACT "$notes
type \"abcdef\"
click 160 232
type \"X\"
key Tab"
expect mouse NOTES text '"abcXdef\n"'

# Ten lines in an eight-row window: it scrolls down to keep the cursor in
# view. A 55-character line ending in a full stop: End goes two blanks past
# it, beyond the window's right edge, and the window scrolls across.
run down CONTACT "$notes
type \"1\"
key Enter
type \"2\"
key Enter
type \"3\"
key Enter
type \"4\"
key Enter
type \"5\"
key Enter
type \"6\"
key Enter
type \"7\"
key Enter
type \"8\"
key Enter
type \"9\"
key Enter
type \"10\"
shot down.png
key Tab"
expect down NOTES text '"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"'
cmp -s down.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_notes_down.png" ||
  fail "down.png is not tests/golden/run_notes_down.png"
cat > across-values.json <<'JSON'
{"NOTES": "Fifty-five characters wide is the wrap width of notes.\nNext."}
JSON
run across CONTACT "$notes
key End
shot across.png
key Tab" --values across-values.json
expect across NOTES text '"Fifty-five characters wide is the wrap width of notes.\nNext."'
cmp -s across.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_notes_across.png" ||
  fail "across.png is not tests/golden/run_notes_across.png"

# A text preset with line ends is kept, mark for mark, by a field left
# without a change.
cat > kept-values.json <<'JSON'
{"NOTES": "one\n\ntwo\n"}
JSON
run kept CONTACT "$notes
key Right
key Tab" --values kept-values.json
expect kept NOTES text '"one\n\ntwo\n"'

# Each exit key of the notes: Tab, Shift+Tab, Ctrl+Home, Ctrl+End and Up
# on the first line (to the field above in the cursor's column: the birthday).
for exit in Tab:12 Shift+Tab:10 Ctrl+Home:1 Ctrl+End:14 Up:7; do
  run "notes-${exit%%:*}" CONTACT "$notes
type \"x\"
key ${exit%%:*}"
  focus "notes-${exit%%:*}" "${exit##*:}"
  expect "notes-${exit%%:*}" NOTES text '"x\n"'
done

# The web address: 120 characters in 30 columns; the box shows the end of
# what is typed, Home its start, and leaving keeps the whole text.
address="https://www.example.com/catalogue/2026/spring/garden-furniture/teak-benches/three-seater?colour=natural&finish=oiled#top"
web='click 200 375
key Home
key Ins'
run web CONTACT "$web
type \"$address\"
shot web-end.png
key Home
shot web-start.png
key Shift+Tab"
expect web WEB text "\"$address\""
focus web 13
cmp -s web-end.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_web_end.png" ||
  fail "web-end.png is not tests/golden/run_web_end.png"
cmp -s web-start.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_web_start.png" ||
  fail "web-start.png is not tests/golden/run_web_start.png"

# A press on another field leaves the box for it, with the text kept.
run web-press CONTACT "$web
type \"abc\"
click 150 70
type \"Q\"
key Tab"
expect web-press WEB text '"abc'"$(printf '%117s' '')"'"'
expect web-press FIRST text '"Q                   "'

# Each exit key of the scrolling text; a second Left at its start steps
# into the field before it.
for exit in Up:11 Shift+Tab:13 Ctrl+Home:1 PgUp:1 Left+Left:13; do
  keys=$(printf '%s' "${exit%%:*}" | sed 's/+Left/\nkey Left/')
  run "web-${exit%%:*}" CONTACT "$web
key Home
$(printf 'key %s' "$keys")"
  focus "web-${exit%%:*}" "${exit##*:}"
done

# The priority bar starts at 5 with its thumb at x 187.
run drag ORDER 'move 195 308
press
move 240 308
move 280 308
shot drag.png
release
key Tab'
expect drag PRIORITY value 10
expect drag PRIORITY text '"10"'
cmp -s drag.png "$DVX_SOURCE_DIR/tools/dvk/tests/golden/run_bar_drag.png" ||
  fail "drag.png is not tests/golden/run_bar_drag.png"
# A press on the track pages by 3 towards the pointer, no further than it.
run page ORDER 'click 260 308
key Tab'
expect page PRIORITY value 8
run page-back ORDER 'click 130 308
key Tab'
expect page-back PRIORITY value 2
# An arrow held steps once a pass, a pass a tick: four steps in three ticks.
run held ORDER 'move 296 308
press
wait 3
release
key Tab'
expect held PRIORITY value 9
# The keys: End to the maximum, Left a step, PgUp a page; and after a press
# outside that hit no field, the bar keeps the focus and its keys.
run keys ORDER 'click 195 308
key End
key Left
key PgUp
click 200 340
key Right
key Tab'
expect keys PRIORITY value 7
# A press on a text field takes the focus from the bar, which keeps its value.
run bar-press ORDER 'click 195 308
key Right
click 150 49
type "Z"
key Tab'
expect bar-press PRIORITY value 6
expect bar-press CUSTOMER value '"Z"'
# A preset value puts the thumb where it belongs, and the keys go on from it.
printf '{"PRIORITY": 9}' > priority-values.json
run preset-bar ORDER 'key Ctrl+End
key Left
key Tab' --values priority-values.json
expect preset-bar PRIORITY value 8
# Shift+Tab leaves the bar for the field before it, the Close button.
run bar-back ORDER 'click 195 308
key Right
key Shift+Tab'
focus bar-back 23
expect bar-back PRIORITY value 6
exit $failed
