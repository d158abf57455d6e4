# Sourced by the shell tests of dvk and demodvx: a scratch folder $tmp,
# removed at the end, `fail MESSAGE` (the test then exits 1 through
# `exit $failed`), `await` (await.sh) and, with `dvk` set (the program),
# `refused EXPECTED ARGS...`: dvk ARGS must exit 1 printing "dvk: EXPECTED".
. "$DVX_SOURCE_DIR/tests/support/await.sh"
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
