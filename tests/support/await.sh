# `await SECONDS COMMAND [ARG...]`: runs COMMAND (a program or a shell
# function) every tenth of a second until it succeeds, and answers 0; or
# 1 once SECONDS have passed without. Tests wait so for what they need (a
# file, a line, a window, a screen) and never for a time: the bound is only
# there so that a condition that never comes fails the test.
await() {
  await_until=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$await_until" ] || return 1
    sleep 0.1
  done
}
