#!/bin/sh
# wine-test-env.sh exec, with a stand-in for Wine: a process that Wine failed to start ("failed to
# map the shared user data", nothing printed), or whose Wine failed as it ended after its program
# passed (glibc's "Inconsistency detected by ld.so"), is started once more, and the output says so;
# a program's own failure is never run again; a failure that printed nothing gets the session's
# state in its output.
#   check-wine-runner.sh <wine-test-env.sh> <work-dir>
set -eu
runner=${1:?missing the runner}
work=${2:?missing a work folder}
rm -rf "$work"
mkdir -p "$work"
failures=0

# stand_in NAME FIRST-RUN LATER-RUNS: a Wine stand-in that runs the shell text FIRST-RUN the first
# time, LATER-RUNS after; it counts its runs in NAME.runs.
stand_in() {
    cat >"$work/$1" <<STANDIN
#!/bin/sh
echo run >>"$work/$1.runs"
if [ "\$(wc -l <"$work/$1.runs")" -eq 1 ]; then $2; else $3; fi
STANDIN
    chmod +x "$work/$1"
}

# expect CASE STAND-IN STATUS RUNS TEXT: the runner with that stand-in ends with STATUS after RUNS
# runs, and its output holds TEXT.
expect() {
    status=0
    WINE=$work/$2 WINESERVER=/bin/false sh "$runner" exec "$work/state" program.exe \
        >"$work/$2.out" 2>&1 || status=$?
    runs=$(wc -l <"$work/$2.runs")
    if [ "$status" -ne "$3" ] || [ "$runs" -ne "$4" ] || ! grep -qF "$5" "$work/$2.out"; then
        echo "FAILED: $1: status $status after $runs runs (expected $3 after $4, with \"$5\"):"
        sed 's/^/  /' "$work/$2.out"
        failures=$((failures + 1))
    else
        echo "passed: $1"
    fi
}

signature="err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018"
stand_in not_started "echo '$signature' >&2; exit 1" "echo the program ran; exit 0"
expect "a process Wine failed to start is started once more" not_started 0 2 \
    "failed to map the shared user data\"); starting it once more"
stand_in never_starts "echo '$signature' >&2; exit 1" "echo '$signature' >&2; exit 1"
expect "and only once" never_starts 1 2 "the program ended with status 1 and printed nothing"
stand_in fails_itself "echo '[  FAILED  ] a case'; echo '$signature' >&2; exit 1" "exit 0"
expect "a program that printed anything is not run again" fails_itself 1 1 "[  FAILED  ] a case"
at_exit="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion failed!"
stand_in ends_badly "echo '[  PASSED  ] 1 test.'; echo '$at_exit' >&2; exit 127" \
    "echo the program ran; exit 0"
expect "a process whose Wine failed as it ended, its program passing, is started once more" \
    ends_badly 0 2 "(\"Inconsistency detected by ld.so\"); starting it once more"
stand_in fails_and_ends_badly "echo '[  FAILED  ] a case'; echo '$at_exit' >&2; exit 1" "exit 0"
expect "but not when its program failed" fails_and_ends_badly 1 1 "[  FAILED  ] a case"
stand_in silent "exit 3" "exit 0"
expect "a silent failure is not run again, and the session's state is shown" silent 3 1 \
    "no Xvfb of the session is running"
rm -rf "$work"
[ "$failures" -eq 0 ]
