#!/usr/bin/env bash
# plindo-lsp ends by itself once the editor that started it is gone, although its input
# stays open: an editor that crashes sends no exit.
set -euo pipefail
server=$1
folder=$(mktemp -d)
sleep 1 &
editor=$!
mkfifo "$folder/in"
"$server" <"$folder/in" >"$folder/out" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
# Held open here, the input never ends while the server runs.
exec 3>"$folder/in"
body="{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"processId\":$editor,\"rootUri\":\"file://$folder\",\"capabilities\":{}}}"
printf 'Content-Length: %d\r\n\r\n%s' "${#body}" "$body" >&3
wait "$editor"
for _ in $(seq 1 100); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    grep -q '"serverInfo"' "$folder/out" || { echo "no answer to initialize" >&2; exit 1; }
    exit 0
  fi
  sleep 0.1
done
echo "plindo-lsp still runs 10 s after its editor ended" >&2
exit 1
