#!/usr/bin/env bash
# The program as a user starts it: under a virtual X server, with a private home, the demo song
# from the program folder. It must load the song, keep a second start out (which exits 0 after its
# message), play the song a few seconds, close on SIGTERM with exit code 0 and its settings
# written, end with 0 on SIGTERM while a box is open, refuse to start (1, after saying why) where a
# link or a folder stands in place of its lock file, and leave no sanitizer report.
#   start_under_xvfb.sh PROGRAM
set -u
prog=$1
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed"; exit 77; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run SONAVELL_DEBUG=1
# The sanitizer build reports leaks; those of the system's libraries are not the program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../../program/tests" && pwd)/lsan_program.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A desktop opener that only notes what it was asked to show: the first start opens the version
# notes, and without an opener it would say so in a box of its own (tested with the windows).
mkdir -p "$home/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$home" > "$home/bin/xdg-open"
chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"

cat > "$home/session.sh" <<'SESSION'
#!/usr/bin/env bash
prog=$1 home=$2
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.1; done
}
"$prog" > "$home/first.log" 2>&1 &
first=$!
wait_for 120 grep -q "Song opened:.*33H_R&P.mid" "$home/first.log" || { echo "the demo song did not open"; kill -9 $first; exit 1; }

# A second start shows its message in the information box and ends with 0.
"$prog" > "$home/second.log" 2>&1 &
second=$!
wait_for 60 xdotool search --onlyvisible --name "^Information$" > "$home/box" 2>/dev/null || { echo "no message from the second start"; kill -9 $first $second; exit 1; }
box=$(head -n1 "$home/box")
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
wait_for 30 bash -c "! kill -0 $second 2>/dev/null" || { echo "the second start did not end"; kill -9 $first $second; exit 1; }
wait $second; echo "second=$?"
kill -0 $first 2>/dev/null || { echo "the first instance ended"; exit 1; }
[ -e "$XDG_RUNTIME_DIR/SonavellHandle.lock" ] || { echo "the first instance's marker is gone"; kill -9 $first; exit 1; }

# A few seconds of the demo song (Home plays), then the window is closed as a logout closes it.
win=$(xdotool search --onlyvisible --name " - Version " | head -n1)
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" Home
wait_for 30 grep -q "Playback started" "$home/first.log" || { echo "the demo song did not play"; kill -9 $first; exit 1; }
sleep 3
kill -TERM $first
wait $first; echo "first=$?"

# A file named on the command line that does not open says why in an error box, and
# SIGTERM while that box is open ends the program with 0 all the same.
mkfifo "$home/pipe.mid"
"$prog" "$home/pipe.mid" > "$home/third.log" 2>&1 &
third=$!
wait_for 60 xdotool search --onlyvisible --name "^Error$" > /dev/null 2>&1 || { echo "no message for the FIFO"; kill -9 $third; exit 1; }
kill -TERM $third
wait_for 30 bash -c "! kill -0 $third 2>/dev/null" || { echo "SIGTERM did not end the program while its box was open"; kill -9 $third; exit 1; }
wait $third; echo "third=$?"

# A link or a folder in place of the lock file: the start says why in an error box, opens no
# window over the files of another start, and ends with 1.
lock=$XDG_RUNTIME_DIR/SonavellHandle.lock
for kind in link folder; do
  if [ $kind = link ]; then ln -s /nonexistent "$lock"; else mkdir "$lock"; fi
  "$prog" > "$home/lock-$kind.log" 2>&1 &
  pid=$!
  wait_for 60 xdotool search --all --onlyvisible --pid $pid --name "^Error$" > "$home/box" 2>/dev/null || { echo "no message for the $kind"; kill -9 $pid; exit 1; }
  if xdotool search --all --onlyvisible --pid $pid --name " - Version " > /dev/null 2>&1; then echo "a window over the $kind"; kill -9 $pid; exit 1; fi
  # OK, by the mouse: the box's button lies centred at its foot.
  box=$(head -n1 "$home/box")
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 24)) click 1
  wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || { echo "the start over the $kind did not end"; kill -9 $pid; exit 1; }
  wait $pid; echo "lock-$kind=$?"
  rm -rf "$lock"
done
SESSION

# Without -noreset the server starts over when its last client leaves: a program started in that
# moment (the third one here, after the first has closed) finds no display.
out=$(xvfb-run -a -e "$home/xvfb.log" -s "-screen 0 1280x1024x24 -noreset" bash "$home/session.sh" "$prog" "$home" 2>&1)
echo "$out"
echo "--- X server"; cat "$home/xvfb.log" 2>/dev/null
echo "--- first instance"; cat "$home/first.log"
echo "--- second instance"; cat "$home/second.log"
echo "--- third instance"; cat "$home/third.log" 2>/dev/null
for kind in link folder; do echo "--- start over a lock $kind"; cat "$home/lock-$kind.log" 2>/dev/null; done
fail() { echo "FAILED: $*"; exit 1; }
grep -q "^second=0$" <<<"$out" || fail "the second start did not exit with 0"
grep -q "^first=0$" <<<"$out" || fail "the program did not exit with 0 on SIGTERM"
grep -q "^third=0$" <<<"$out" || fail "the program did not exit with 0 on SIGTERM while a box was open"
for kind in link folder; do
  grep -q "^lock-$kind=1$" <<<"$out" || fail "a start over a lock $kind did not end with 1"
  grep -q "SonavellHandle.lock\" is a $kind, not a file" "$home/lock-$kind.log" || fail "a start over a lock $kind did not say why"
done
ini=$XDG_CONFIG_HOME/Sonavell/Sonavell.ini
[ -f "$ini" ] || fail "no settings written"
grep -q "^\[Files\]" "$ini" && grep -q "^\[Options\]" "$ini" || fail "settings incomplete"
[ "$(stat -c %a "$ini")" = 600 ] || fail "settings file is not private"
[ ! -e "$XDG_RUNTIME_DIR/SonavellHandle.lock" ] || fail "the marker was left behind"
if grep -E "ERROR: (Address|Leak|Thread)Sanitizer|runtime error:" "$home"/*.log; then fail "sanitizer report"; fi
echo "passed"
