#!/bin/sh
# Runs a Windows test program in a Wine session of wine-test-env.sh against Microsoft's own
# Visual C++ runtime, which lies beside the program, in place of Wine's builtin one:
#
#   wine-microsoft-runtime.sh <state-dir> <log> prog args...
#
# Wine's report of every DLL it loads goes to <log>; the run fails unless it shows vcruntime140,
# vcruntime140_1 and msvcp140 loaded as native DLLs, and never as Wine's builtin ones. The
# program's own standard error follows its run.
set -eu

state=${1:?missing state dir}
log=${2:?missing log file}
shift 2
status=0
HALVANE_WINEDEBUG=+loaddll HALVANE_WINEDLLOVERRIDES="vcruntime140,vcruntime140_1,msvcp140=n,b" \
    sh "$(dirname "$0")/wine-test-env.sh" exec "$state" "$@" 2>"$log" || status=$?
grep -v ':trace:loaddll:' "$log" >&2 || true
for dll in vcruntime140 vcruntime140_1 msvcp140; do
    if ! grep -qi "loaded L\".*[\\\\]$dll\\.dll\" at [0-9a-f]*: native" "$log"; then
        echo "$dll.dll was not loaded as Microsoft's native DLL (see $log)" >&2
        status=1
    fi
    if grep -qi "loaded L\".*[\\\\]$dll\\.dll\" at [0-9a-f]*: builtin" "$log"; then
        echo "Wine's builtin $dll.dll was loaded (see $log)" >&2
        status=1
    fi
done
exit $status
