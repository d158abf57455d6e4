#!/bin/sh
# dvk run --headless on the order form's choice field (SHIPVIA), check box
# (GIFT, key G) and push buttons (Print, F5; Close, Escape): choices made by
# keys, first letters, clicks and a double click, Escape keeping the value,
# and buttons pressed by Enter, their own key and the mouse, checked by what
# the run prints and by screenshots: the list over the form, the screen put
# back after it, a button drawn pressed.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
lib="$(dirname "$dvk")/../examples/EXAMPLES.DVK"
choices="$DVX_SOURCE_DIR/examples/order.choices.json"
golden="$DVX_SOURCE_DIR/tools/dvk/tests/golden"
cd "$tmp" || exit 1

# run NAME SCRIPT [OPTIONS...]: the order form with its carriers, the plain
# result in NAME.out and the JSON one in NAME.json.
run() {
  name="$1"
  printf '%s\n' "$2" > "$name.txt"
  shift 2
  "$dvk" run "$lib" ORDER --headless --script "$name.txt" --choices "$choices" "$@" > "$name.out" 2> "$name.err" ||
    fail "$name: exit $?: $(cat "$name.err")"
  "$dvk" run "$lib" ORDER --headless --script "$name.txt" --choices "$choices" --json "$@" > "$name.json" 2>/dev/null
}
has() {
  name="$1"
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$name.out" || fail "$name: no line '$line' in: $(tr '\n' '|' < "$name.out")"
  done
}
same() {
  cmp -s "$1" "$2" || fail "$1 and $2 differ"
}
# The focus on SHIPVIA: the last field is the PRIORITY bar; Close, Print,
# GIFT and SHIPVIA come before it.
to_ship='key Ctrl+End
key Shift+Tab
key Shift+Tab
key Shift+Tab
key Shift+Tab'

# By keys: the list opens beside the field on its first choice (the field
# is blank), Down twice and Enter take Air. Escape first closes it with every
# pixel put back and the run goes on.
run keys "$to_ship
shot before.png
key Enter
wait 1
key Down
key Down
shot list.png
key Escape
wait 1
shot escaped.png
key Enter
key Down
key Down
key Enter
wait 1
shot chosen.png
key Tab"
has keys "SHIPVIA: Air"
grep -qF '"value": "Air"' keys.json || fail "keys: no value Air in the JSON result"
same before.png escaped.png
cmp -s list.png "$golden/run_choice_list.png" || fail "list.png is not tests/golden/run_choice_list.png"
cmp -s before.png chosen.png && fail "chosen.png does not show the choice"

# A letter opens the list on the next choice that starts with it, going
# round from the last: c gives Courier, r then Road and Rail.
run letter "$to_ship
type \"c\"
wait 1
type \"r\"
type \"r\"
key Enter
key Tab"
has letter "SHIPVIA: Rail"

# Escape keeps a preset value, and is not the host's Escape: the run goes
# on and Tab, Enter check GIFT.
printf '{"SHIPVIA": "Sea"}' > sea.json
run escape "$to_ship
key Enter
wait 1
key Up
key Escape
key Tab
key Enter
key Tab" --values sea.json
has escape "SHIPVIA: Sea" "GIFT: X"

# The mouse: a press on the field gives it the focus, a second opens the
# list, a click on Sea chooses it and Enter takes it; a double click on
# Rail chooses and takes it at once.
run mouse 'click 150 203
wait 1
click 150 203
wait 1
click 220 245
wait 10
key Enter
key Tab'
has mouse "SHIPVIA: Sea"
run double 'click 150 203
wait 1
click 150 203
wait 1
click 220 217
click 220 217
wait 1
shot double.png
key Tab'
has double "SHIPVIA: Rail"
# The list is gone: where it was, the screen is as before it opened.
if command -v convert >/dev/null 2>&1; then
  for shot in before double; do convert "$shot.png" -crop 90x75+188+192 +repage "$shot-list.ppm"; done
  same before-list.ppm double-list.ppm
fi

# The check box: Enter, its own key (G, and g) and a click each flip it; a
# key that is not its own does nothing. Its value in the JSON is true/false.
run box "$to_ship
key Tab
key Enter
wait 1
shot checked.png
type \"x\"
type \"g\"
type \"G\"
key Tab"
has box "GIFT: X"
grep -qF '"value": true' box.json || fail "box: GIFT is not true in the JSON result"
cmp -s checked.png "$golden/run_check_box.png" || fail "checked.png is not tests/golden/run_check_box.png"
run unchecked "$to_ship
key Tab
key Enter
key Enter
key Tab"
has unchecked "GIFT: "
grep -qF '"value": false' unchecked.json || fail "unchecked: GIFT is not false in the JSON result"
run click_box 'click 35 231
wait 1
key Tab'
has click_box "GIFT: X"

# Push buttons: Print drawn pressed while the mouse holds it and by Enter
# and F5, and each press prints once (its message stays over the form
# meanwhile); Close by Enter or a click ends the run like Escape, so the
# keys after it never arrive.
run print "$to_ship
key Tab
key Tab
key Enter
shot enter.png
wait 1
key F5
shot f5.png
wait 1
move 480 312
press
wait 1
shot held.png
release
wait 1
shot released.png"
# The buttons' corner of the screen: Print pressed by Enter as by F5.
convert enter.png -crop 200x40+430+292 +repage enter_buttons.ppm
convert f5.png -crop 200x40+430+292 +repage f5_buttons.ppm
same enter_buttons.ppm f5_buttons.ppm
# Both runs of the script (plain, then --json) print three times.
for n in 1 2 3 4 5 6; do
  [ -s "INVOICE-000$n.pdf" ] || fail "print: Enter, F5 and the mouse did not print INVOICE-000$n.pdf"
done
[ -e INVOICE-0007.pdf ] && fail "print: a press printed twice"
cmp -s held.png "$golden/run_button_held.png" || fail "held.png is not tests/golden/run_button_held.png"
cmp -s held.png released.png && fail "released.png still shows Print pressed"
run close_enter 'key Ctrl+End
key Shift+Tab
key Enter
key Shift+Tab
key Shift+Tab
key Enter
key Tab'
has close_enter "GIFT: "
run close_click 'click 575 312
wait 1
click 35 231
wait 1
key Tab'
has close_click "GIFT: "

exit $failed
