#!/usr/bin/env bash
# Starts the real desktop program with --flow on a virtual X display with a settings store
# that holds only an editor command, in a copy of the blinky example; finds its window by
# title, runs the example's main.asm with a click and Enter, opens the result window with
# Ctrl+H and finds it by its title, double-clicks a routine there and opens its source with F4,
# closes both the way a window manager does, and checks that the editor command was given the
# line of a label in main.asm (the line the source pane shows) and that the settings file then
# holds the six keys, Flow Analysis ticked, and the result window's place.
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

# The "editor" notes the file and line it is asked to open.
mkdir -p "$XDG_CONFIG_HOME/Tolvar"
cat > "$home/editor.sh" <<'END'
#!/bin/sh
printf '%s\n%s\n' "$1" "$2" > "$HOME/opened.txt"
END
chmod +x "$home/editor.sh"
printf '[Config]\nEditorCommand=%s {file} {line}\n' "$home/editor.sh" \
  > "$XDG_CONFIG_HOME/Tolvar/Tolvar.ini"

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
opened_file=$(sed -n 1p "$home/opened.txt" 2>/dev/null || true)
opened_line=$(sed -n 2p "$home/opened.txt" 2>/dev/null || true)
if [[ $(basename "$opened_file") != main.asm || ! $opened_line =~ ^[0-9]+$ ]]; then
  echo "the editor was not asked for a line of main.asm: '$opened_file' '$opened_line'" >&2
  status=1
elif ! sed -n "${opened_line}p" main.asm | grep -q '^[A-Za-z_]'; then
  echo "line $opened_line of main.asm holds no label: $(sed -n "${opened_line}p" main.asm)" >&2
  status=1
fi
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
