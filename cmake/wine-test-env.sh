#!/bin/sh
# Wine session for running Windows test executables from ctest.
#
#   wine-test-env.sh start <state-dir>          prefix, X display, wineserver
#   wine-test-env.sh exec  <state-dir> prog...  run prog under wine64 in that session
#                                               (usable as CROSSCOMPILING_EMULATOR; a
#                                               GoogleTest listing gets POSIX line ends)
#   wine-test-env.sh stop  <state-dir>          end wineserver and our Xvfb
#
# start writes <state-dir>/env.sh (sourceable) and prints the same variables.
# Every long-lived process is started with stdio on /dev/null or a log file:
# anything holding ctest's pipes open makes ctest wait forever.
set -eu

cmd=${1:?usage: $0 start|exec|stop <state-dir> [prog args...]}
state=${2:?missing state dir}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)
log=$state/wine.log

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
export WINEPREFIX="$state/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono/Gecko install prompts; no debugger, so that a crashing program fails instead of
# waiting in winedbg (which would also make it exit 0).
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

start_xvfb() {
    rm -f "$state/display"
    # -displayfd picks a free display number and reports it once connectable.
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
        3>"$state/display" </dev/null >>"$log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    i=0
    while [ ! -s "$state/display" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || { echo "Xvfb did not start, see $log" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$state/display")
}

stop_session() {
    if "$WINESERVER" -k </dev/null >>"$log" 2>&1; then "$WINESERVER" -w; fi
    if [ -f "$state/xvfb.pid" ]; then
        pid=$(cat "$state/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
        rm -f "$state/xvfb.pid"
    fi
    rm -f "$state/env.sh"
}

start_server() { setsid "$WINESERVER" -p </dev/null >>"$log" 2>&1; }
wine_quiet() { "$WINE" "$@" </dev/null >>"$log" 2>&1; }

case $cmd in
start)
    stop_session
    : >"$log"
    if [ -n "${DISPLAY:-}" ]; then :; else start_xvfb; fi
    export DISPLAY
    mkdir -p "$WINEPREFIX"
    start_server
    if [ ! -f "$WINEPREFIX/.halvane-configured" ]; then
        wine_quiet wineboot.exe --init
        # Virtual desktop: Wine itself owns activation, so foreground changes
        # are deterministic without (or regardless of) an X window manager.
        wine_quiet reg.exe add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
        wine_quiet reg.exe add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f
        # The desktop already running predates the setting.
        "$WINESERVER" -k; "$WINESERVER" -w
        start_server
        touch "$WINEPREFIX/.halvane-configured"
    fi
    # Bring up services and the desktop now, detached, not inside a test.
    wine_quiet wineboot.exe
    {
        for v in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES DISPLAY; do
            eval "printf \"export %s='%s'\\n\" $v \"\$$v\""
        done
        printf "export WINE='%s' WINESERVER='%s'\n" "$WINE" "$WINESERVER"
    } >"$state/env.sh"
    cat "$state/env.sh"
    ;;
exec)
    # Without a session (gtest discovery runs before fixtures) fall back to a
    # display-less prefix; Wine then spawns a short-lived wineserver itself.
    # shellcheck source=/dev/null
    if [ -f "$state/env.sh" ]; then . "$state/env.sh"; fi
    case " $* " in
    *" --gtest_list_tests "*)
        # GoogleTest's listing is read by ctest, which would take Windows line ends for part of
        # the names: it comes with POSIX ones.
        status=0
        "$WINE" "$@" >"$state/listing" || status=$?
        tr -d '\r' <"$state/listing"
        exit $status
        ;;
    esac
    exec "$WINE" "$@"
    ;;
stop)
    stop_session
    ;;
*)
    echo "unknown command: $cmd" >&2
    exit 2
    ;;
esac
