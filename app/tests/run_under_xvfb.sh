#!/usr/bin/env bash
# Runs a window test on Qt's X11 platform under a virtual X server; 77 (skipped) without one.
#   run_under_xvfb.sh TEST [ARGUMENTS...]
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
export QT_QPA_PLATFORM=xcb
# -noreset: see start_under_xvfb.sh.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
