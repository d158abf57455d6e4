# Sourced by the dvk view tests, with `dvk` set: a scratch folder $tmp
# (removed at the end), `fail MESSAGE` (the test then exits 1 through
# `exit $failed`), `refused EXPECTED ARGS...` (dvk ARGS must exit 1 printing
# "dvk: EXPECTED"), and $tmp/VIEW.DVK holding the form VIEW, built from
# source, whose picture $tmp/view.png is as dvk render saves it: an EGA
# screen, blue, with a green top-left quarter, a yellow bottom-right one, a
# white title in row 2 and the white well of a text field in row 20.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

refused() {
  expected="$1"
  shift
  err=$("$dvk" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" != 1 ] || [ "$err" != "dvk: $expected" ]; then
    fail "dvk $* gave exit $status and '$err', expected 'dvk: $expected'"
  fi
}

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
