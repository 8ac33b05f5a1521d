#!/usr/bin/env bash
# Starts the real desktop program with --flow on a virtual X display with an empty settings
# store, in a copy of the blinky example; finds its window by title, runs the example's
# main.asm with a double-click, opens the result window with Ctrl+H and finds it by its title,
# closes both the way a window manager does, and checks that the settings file then holds the
# six keys, Flow Analysis ticked, and the result window's place.
# Usage: run_desktop_under_xvfb.sh PATH/TO/plindo
set -euo pipefail

plindo=$1
here=$(cd "$(dirname "$0")" && pwd)
title="Vemra Program Hierarchy v2.1"
result_title="main.asm - Hierarchy"

# Debian's own Python has the X library; another python3 earlier on PATH may not.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
if ! "$python" -c 'import Xlib' 2>/dev/null; then
  echo "python3-xlib is missing (scripts/install-deps installs it)" >&2
  exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# The window opens in the folder it starts in, the first time.
mkdir "$home/project"
cp "$here/../../examples/blinky/main.asm" "$here/../../examples/blinky/macros.inc" "$home/project/"
cd "$home/project"

xvfb-run -a bash -c '
  "$1" --flow & pid=$!
  if ! "$2" "$3/open_result_window.py" "$4" "$5" || ! "$2" "$3/close_window.py" "$4"; then
    kill "$pid"
    exit 1
  fi
  wait "$pid"
' _ "$plindo" "$python" "$here" "$title" "$result_title"

settings=$XDG_CONFIG_HOME/Tolvar/Tolvar.ini
folder=$(pwd -P)
status=0
for line in "[Config]" "AutoUpdate=True" "Main=mainline" "Int=intservice" "IntLow=lopriisr" \
  "IntHigh=hipriisr" "Path=$folder" "FlowAnalysis=True"; do
  if ! grep -qxF -- "$line" "$settings"; then
    echo "$settings lacks the line: $line" >&2
    status=1
  fi
done
if ! grep -q '^HierarchyWindow=.' "$settings"; then
  echo "$settings does not keep the result window's size and place" >&2
  status=1
fi
if ((status != 0)); then cat "$settings" >&2 || true; fi
exit "$status"
