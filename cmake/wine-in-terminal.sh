#!/bin/bash
# Runs a command (a test program under wine) in a pseudo-terminal of its own, so that wine gives
# it a console. Its exit status is the command's.
set -euo pipefail
exec script --quiet --return --command "$(printf '%q ' "$@")" /dev/null </dev/null
