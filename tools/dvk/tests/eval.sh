#!/bin/sh
# dvk eval: a formula's value on standard output with exit status 0; a
# failure named on standard error with exit status 1.
dvk="$1"
. "$DVX_SOURCE_DIR/tests/support/checks.sh"

value() {
  expected="$1"
  shift
  out=$("$dvk" eval "$@" 2>/dev/null)
  status=$?
  if [ "$status" != 0 ] || [ "$out" != "$expected" ]; then
    fail "dvk eval $* printed '$out' (exit $status), expected '$expected'"
  fi
}

fails() {
  err=$("$dvk" eval "$1" 2>&1 >/dev/null)
  status=$?
  out=$("$dvk" eval "$1" 2>/dev/null)
  if [ "$status" != 1 ] || [ "$err" != "dvk: cannot evaluate: $1" ] || [ -n "$out" ]; then
    fail "dvk eval $1 gave exit $status, stderr '$err', stdout '$out'"
  fi
}

value 7 "1+2*3"
value 9 "(1+2)*3"
value 64 "2^3^2"
value 4 -- "-2^2"
value -5 -- "-(2+3)"
# A formula starting with a minus is taken as written, with or without --.
value -3 "-(3)"
value 2 "-5+7"
value 4 "-2^2"
value .5 "2^-1"
value .9999999999999999 "1/3*3"
value 3 "7\\2"
value 120 "5!"
value 1 "SIN(PI/2)"
value 3 "CLG 1000"
value -1 '"abc" = "ABC"'
value 0 '"AB " = "AB"'
value -1 "(3>2) AND (1<2)"
value 1D+20 "10^20"
value 0 ""
value 1500 "1.5E3"

fails "1/0"
fails "171!"
fails "SQR -4"
fails "(1+2"
fails "ARCSIN(1)"

[ "$failed" = 0 ] && echo "dvk eval: all cases passed"
exit $failed
