# Sourced by the dvk view tests, with `dvk` set: what support/checks.sh
# gives ($tmp, fail, refused), and $tmp/VIEW.DVK holding the form VIEW, built from
# source, whose picture $tmp/view.png is as dvk render saves it: an EGA
# screen, blue, with a green top-left quarter, a yellow bottom-right one, a
# white title in row 2 and the white well of a text field in row 20.
. "$DVX_SOURCE_DIR/tests/support/checks.sh"

cat > "$tmp/VIEW.form.toml" <<'TOML'
[form]
name = "VIEW"
screen = "ega"

[picture]
background = "blue"

[[draw]]
fill = [0, 0, 319, 174]
colour = "green"

[[draw]]
fill = [320, 175, 639, 349]
colour = "yellow"

[[draw]]
text = "Darvex view"
row = 2
col = 3
colour = "white"

[[page]]

[[page.field]]
kind = "text"
name = "NAME"
row = 20
col = 10
width = 20
colour = "black"
background = "white"
TOML
"$dvk" build "$tmp/VIEW.form.toml" -o "$tmp/VIEW.DVK" >/dev/null || { echo "FAIL: dvk build"; exit 1; }
"$dvk" render "$tmp/VIEW.DVK" VIEW -o "$tmp/view.png" || { echo "FAIL: dvk render"; exit 1; }
