#!/bin/sh
# How long the real program takes to end in the middle of its start-up
# upload, from SIGTERM or from the window's close box, under Xvfb with
# openbox. The end is the main process's exit as strace sees it; SIGTERM
# is timed from its delivery, the close box from the moment it is asked
# for (wmctrl -c, as a click on it does through the window manager).
#
#   bench/quit_bench.sh [PROGRAM [SIM]] [ROUNDS]
#
# Units (qmx-sim at 1200 bit/s): "plain"; "slow", whose reply comes a
# character at a time, 200 ms apart; "stream", which sends text without end; "mute",
# which stops answering. SIGTERM comes in the middle of the start-up upload
# ("RO", or the 13th request, the one the fault hits); the close box, which
# only the shown window has, while the position is polled (the first "RD",
# or the 33rd request).
set -eu

PROGRAM=${1:-build/src/gui/qmx-tervane}
SIM=${2:-build/sim/qmx-sim}
ROUNDS=${3:-3}
DISPLAY_NO=${QUIT_BENCH_DISPLAY:-:97}
WORK=$(mktemp -d)
trap 'kill $XVFB_PID $WM_PID 2>/dev/null || true; rm -rf "$WORK"' EXIT

Xvfb "$DISPLAY_NO" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1
DISPLAY=$DISPLAY_NO openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1

sim_args() { # case, how
    if [ "$2" = SIGTERM ]; then code=RO n=12; else code=RD n=32; fi
    case $1 in
    plain) echo "" ;;
    slow) echo "--fault-code $code --fault-times 1 --pieces 40 --piece-gap 200" ;;
    stream) echo "--runaway-after $n" ;;
    mute) echo "--mute-after $n" ;;
    esac
}

# The unit has the request the program is ended at.
reached() { # case, how
    if [ "$2" = SIGTERM ]; then code=RO n=13; else code=RD n=33; fi
    case $1 in
    plain | slow) grep -q "^\\\$1$code " "$WORK/sim.err" ;;
    *) [ "$(grep -c '^\$' "$WORK/sim.err")" -ge $n ] ;;
    esac
}

ms_between() { # two strace -tt times, HH:MM:SS.micro
    python3 -c "import sys
def s(t):
    h, m, x = t.split(':'); return int(h) * 3600 + int(m) * 60 + float(x)
print(round((s(sys.argv[2]) - s(sys.argv[1])) * 1000))" "$1" "$2"
}

one_round() { # case, how
    # shellcheck disable=SC2046
    "$SIM" --ignore-stdin --baud 1200 --verbose --model RR-LA-LIN $(sim_args "$1" "$2") \
        >"$WORK/sim.out" 2>"$WORK/sim.err" &
    sim=$!
    sleep 0.3
    pty=$(head -1 "$WORK/sim.out")
    DISPLAY=$DISPLAY_NO strace -f -tt -qq -e trace=exit_group -o "$WORK/trace" \
        "$PROGRAM" --port "$pty" --baud 1200 >/dev/null 2>&1 &
    tracer=$!
    n=0
    until reached "$1" "$2"; do
        n=$((n + 1))
        [ $n -lt 3000 ] || { echo "$1 $2: never reached"; kill $sim; return; }
        sleep 0.01
    done
    pid=$(pgrep -P $tracer -n)
    if [ "$2" = SIGTERM ]; then
        kill -TERM "$pid"
        from=$(grep -m1 -- '--- SIGTERM' "$WORK/trace" 2>/dev/null | awk '{print $2}' || true)
    else
        from=$(date +%H:%M:%S.%N | cut -c1-15)
        DISPLAY=$DISPLAY_NO wmctrl -c "QMX Tervane - "
    fi
    wait $tracer || true
    [ -n "$from" ] || from=$(grep -m1 -- '--- SIGTERM' "$WORK/trace" | awk '{print $2}')
    to=$(grep "^$pid .*exit_group" "$WORK/trace" | awk '{print $2}')
    echo "$1 $2: $(ms_between "$from" "$to") ms"
    kill $sim 2>/dev/null || true
    wait $sim 2>/dev/null || true
}

for unit in plain slow stream mute; do
    for how in SIGTERM close; do
        r=0
        while [ $r -lt "$ROUNDS" ]; do
            one_round $unit $how
            r=$((r + 1))
        done
    done
done
