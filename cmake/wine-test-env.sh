#!/bin/sh
# Wine sessions for running Windows test executables from ctest: one prepared prefix, and SLOTS
# sessions, each with a copy of it, its own wineserver and its own X display, so that tests in
# different sessions cannot see each other's windows.
#
#   wine-test-env.sh start <state-dir> SLOTS    prepare the prefix, start sessions 1 to SLOTS
#   wine-test-env.sh exec  <state-dir> prog...  run prog under wine64 in a session: the one ctest
#                                               gave the test (its resource group "wine"), else
#                                               session 1; one program at a time in a session
#                                               (usable as CROSSCOMPILING_EMULATOR; a
#                                               GoogleTest listing gets POSIX line ends)
#   wine-test-env.sh stop  <state-dir>          end every session's wineserver and Xvfb
#
# start writes <state-dir>/slot-N/env.sh (sourceable) for each session. HALVANE_WINEDEBUG and
# HALVANE_WINEDLLOVERRIDES, when set, are added to the session's WINEDEBUG and WINEDLLOVERRIDES
# for the program exec runs. Every long-lived process is started with stdio on /dev/null or a
# log file: anything holding ctest's pipes open makes ctest wait forever.
set -eu

cmd=${1:?usage: $0 start|exec|stop <state-dir> [prog args...]}
state=${2:?missing state dir}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
# The prepared prefix, which the sessions copy; a listing outside any session runs in it too.
template=$state/wineprefix
# Wine's messages off, but for its errors in setting up a process's memory: without them, a
# process that Wine fails to start ends with status 1 in a few milliseconds and says nothing.
export WINEARCH=win64 WINEDEBUG=-all,err+virtual
# No Mono/Gecko install prompts; no debugger, so that a crashing program fails instead of
# waiting in winedbg (which would also make it exit 0).
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# The session folder of slot $1.
slot_dir() { echo "$state/slot-$1"; }

start_xvfb() {
    rm -f "$session/display"
    # -displayfd picks a free display number and reports it once connectable.
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
        3>"$session/display" </dev/null >>"$log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    i=0
    while [ ! -s "$session/display" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || { echo "Xvfb did not start, see $log" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$session/display")
}

# Ends the wineserver of the prefix WINEPREFIX names, and the session's Xvfb if it has one.
stop_session() {
    if "$WINESERVER" -k </dev/null >>"$log" 2>&1; then "$WINESERVER" -w; fi
    if [ -f "$session/xvfb.pid" ]; then
        pid=$(cat "$session/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
        rm -f "$session/xvfb.pid"
    fi
    rm -f "$session/env.sh"
}

start_server() { setsid "$WINESERVER" -p </dev/null >>"$log" 2>&1; }
wine_quiet() { "$WINE" "$@" </dev/null >>"$log" 2>&1; }

# Ends every session, all at once.
stop_all() {
    for session in "$state"/slot-*; do
        [ -d "$session" ] || continue
        (
            log=$session/wine.log
            export WINEPREFIX="$session/wineprefix"
            stop_session
        ) &
    done
    wait
}

# Makes the template prefix once: Wine's own set-up and the virtual desktop.
prepare_template() {
    session=$state log=$state/wine.log
    export WINEPREFIX="$template"
    # A listing's wineserver may still be there: the copies are made of a prefix at rest.
    stop_session
    [ -f "$template/.halvane-configured" ] && return
    mkdir -p "$template"
    start_server
    wine_quiet wineboot.exe --init
    # Virtual desktop: Wine itself owns activation, so foreground changes
    # are deterministic without (or regardless of) an X window manager.
    wine_quiet reg.exe add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine_quiet reg.exe add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f
    "$WINESERVER" -k </dev/null >>"$log" 2>&1 || true
    "$WINESERVER" -w
    touch "$template/.halvane-configured"
}

# Starts session $1 from a fresh copy of the template.
start_slot() {
    session=$(slot_dir "$1")
    mkdir -p "$session"
    log=$session/wine.log
    : >"$log"
    export WINEPREFIX="$session/wineprefix"
    rm -rf "$WINEPREFIX"
    # Linked, not copied, but for the registry, which the session's wineserver writes: Wine
    # changes no other file of a prefix in place.
    cp -al "$template" "$WINEPREFIX"
    for hive in "$WINEPREFIX"/*.reg; do
        rm "$hive"
        cp -p "$template/${hive##*/}" "$hive"
    done
    if [ -n "${HALVANE_OUTER_DISPLAY:-}" ]; then DISPLAY=$HALVANE_OUTER_DISPLAY; else start_xvfb; fi
    export DISPLAY
    start_server
    # Bring up services and the desktop now, detached, not inside a test.
    wine_quiet wineboot.exe
    {
        for v in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES DISPLAY; do
            eval "printf \"export %s='%s'\\n\" $v \"\$$v\""
        done
        printf "export WINE='%s' WINESERVER='%s'\n" "$WINE" "$WINESERVER"
    } >"$session/env.sh"
    echo "session $1:"
    cat "$session/env.sh"
}

# What the session looked like after a run that printed nothing: Wine's messages and whether the
# session's processes are still there.
describe_session() {
    echo "wine-test-env.sh: the program ended with status $1 and printed nothing; its session" \
        "$session:"
    if [ -f "$session/env.sh" ]; then echo "  env.sh: $(tr '\n' ' ' <"$session/env.sh")"; else
        echo "  no env.sh: the session was not started, or was stopped"; fi
    if [ -f "$session/xvfb.pid" ] && kill -0 "$(cat "$session/xvfb.pid")" 2>/dev/null; then
        echo "  Xvfb $(cat "$session/xvfb.pid") is running"
    else
        echo "  no Xvfb of the session is running"
    fi
    if "$WINESERVER" -k0 </dev/null 2>/dev/null; then echo "  its wineserver is running"; else
        echo "  no wineserver is running for $WINEPREFIX"; fi
    echo "  the last lines of $session/wine.log:"
    tail -n 20 "$session/wine.log" 2>/dev/null | sed 's/^/    /'
}

# The slot ctest gave the test: CTEST_RESOURCE_GROUP_0_WINE="id:N,slots:1".
slot=1
if [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ]; then
    slot=${CTEST_RESOURCE_GROUP_0_WINE#id:}
    slot=${slot%%,*}
fi
session=$(slot_dir "$slot")
log=$session/wine.log

case $cmd in
start)
    slots=${1:?missing the number of sessions}
    HALVANE_OUTER_DISPLAY=${DISPLAY:-}
    stop_all
    prepare_template
    n=1
    while [ "$n" -le "$slots" ]; do
        start_slot "$n"
        n=$((n + 1))
    done
    ;;
exec)
    # Without a session (gtest discovery runs before fixtures) fall back to a
    # display-less run in the template prefix; Wine then spawns a short-lived wineserver itself.
    # shellcheck source=/dev/null
    if [ -f "$session/env.sh" ]; then . "$session/env.sh"; else export WINEPREFIX="$template"; fi
    if [ -n "${HALVANE_WINEDEBUG:-}" ]; then export WINEDEBUG="$WINEDEBUG,$HALVANE_WINEDEBUG"; fi
    if [ -n "${HALVANE_WINEDLLOVERRIDES:-}" ]; then
        export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$HALVANE_WINEDLLOVERRIDES"
    fi
    run=$(mktemp -d "${TMPDIR:-/tmp}/halvane-wine-run.XXXXXX")
    trap 'rm -rf "$run"' EXIT
    case " $* " in
    *" --gtest_list_tests "*)
        # GoogleTest's listing is read by ctest, which would take Windows line ends for part of
        # the names: it comes with POSIX ones.
        status=0
        "$WINE" "$@" >"$run/listing" || status=$?
        tr -d '\r' <"$run/listing"
        exit $status
        ;;
    esac
    mkdir -p "$session"
    # run_once: the program, its output as it comes, its standard error after it, and its status
    # in $run/status. One program at a time in a session: its desktop is the session's.
    run_once() {
        {
            ran=0
            flock -o "$session/lock" "$WINE" "$@" 2>"$run/errors" || ran=$?
            echo "$ran" >"$run/status"
        } | tee "$run/output"
        cat "$run/errors" >&2
    }
    run_once "$@"
    status=$(cat "$run/status")
    # Wine failing on its own Unix side, outside any Windows code, are the only failures started
    # once more: a process it could not set up (nothing printed: a program that printed anything
    # ran, and its failure is its own), and glibc's loader failing its check as Wine's process
    # ends, after a program that reported no failure of its own.
    if [ "$status" -ne 0 ]; then
        wine_failure=
        if [ ! -s "$run/output" ] && grep -q "failed to map the shared user data" "$run/errors"; then
            wine_failure="Wine could not start the process (\"failed to map the shared user data\")"
        elif grep -q "Inconsistency detected by ld.so: dl-fini.c" "$run/errors" &&
            ! grep -q "\[  FAILED  \]" "$run/output"; then
            wine_failure="Wine's process failed as it ended (\"Inconsistency detected by ld.so\")"
        fi
        if [ -n "$wine_failure" ]; then
            echo "wine-test-env.sh: $wine_failure; starting it once more" >&2
            run_once "$@"
            status=$(cat "$run/status")
        fi
    fi
    if [ "$status" -ne 0 ] && [ ! -s "$run/output" ]; then describe_session "$status" >&2; fi
    exit "$status"
    ;;
stop)
    stop_all
    ;;
*)
    echo "unknown command: $cmd" >&2
    exit 2
    ;;
esac
