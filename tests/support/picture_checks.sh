# Sourced by the dvk tests that check pictures with netpbm. Before sourcing,
# set `dvk` (the program) and `netpbm` (the netpbm programs the test runs):
# a missing one skips the test. Then gives what checks.sh gives.
for program in $netpbm; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "SKIP: $program (netpbm) is not installed"
    exit 0
  fi
done
. "$DVX_SOURCE_DIR/tests/support/checks.sh"
