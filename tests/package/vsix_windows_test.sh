#!/usr/bin/env bash
# The VS Code extension's Windows package: tests/package/vsix_windows_test.sh WORDS SERVER
# VERSION. Makes plindo-VERSION-win32-x64.vsix around SERVER (a plindo-lsp.exe) with the
# grammar from WORDS (a host build's plindo-words), checks its contents with the extension's
# package test, and runs the server it carries under Wine (WINEPREFIX as the caller set it).
set -euo pipefail
if (($# != 3)); then
  echo "usage: tests/package/vsix_windows_test.sh WORDS SERVER VERSION" >&2
  exit 2
fi
words=$(realpath "$1")
server=$(realpath "$2")
version=$3
cd "$(dirname "$0")/../.."

fail() {
  echo "vsix_windows_test: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
vsix=$tmp/plindo-$version-win32-x64.vsix
editors/vscode/tools/package-vsix "$words" "$version" "$vsix" win32-x64 "$server" >/dev/null
(cd editors/vscode && PLINDO_VSIX=$vsix PLINDO_VERSION=$version node --test out/test/vsix.test.js)

# The server as the extension finds it, run where VS Code would run it.
mkdir "$tmp/unpacked"
(cd "$tmp/unpacked" && cmake -E tar xf "$vsix")
bundled=$tmp/unpacked/extension/server/plindo-lsp.exe
[[ -f $bundled ]] || fail "the package carries no extension/server/plindo-lsp.exe"
answer=$(wine "$bundled" --version | tr -d '\r') || fail "the bundled server does not run"
[[ $answer == "plindo-lsp $version" ]] || fail "the bundled server says '$answer'"
echo "vsix_windows_test: $(basename "$vsix") carries a plindo-lsp.exe that runs"
