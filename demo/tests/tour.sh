#!/bin/sh
# The tour of the demonstration runs to its end, and the README's pictures
# in docs/images/ are the screens it shows now (scripts/screenshots makes
# them anew).
demodvx="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
cd "$tmp" || exit 1
"$demodvx" --headless --script "$DVX_SOURCE_DIR/demo/tour.txt" --today 12-24-2026 > tour.out 2> tour.err ||
  fail "the tour ended with status $?: $(cat tour.err)"
for shot in banner showcase invoice; do
  [ -f $shot.png ] || { fail "the tour made no $shot.png"; continue; }
  cmp -s $shot.png "$DVX_SOURCE_DIR/docs/images/$shot.png" ||
    fail "docs/images/$shot.png is not what the tour shows now (scripts/screenshots makes it anew)"
done
exit $failed
