#!/usr/bin/env bash
# Builds the Debian package with scripts/package, unpacks it into a temporary folder and checks
# what a user gets: the programs run from there and give the example's hierarchy, lintian finds
# no errors, the manual pages render without warnings and name every option of --help, and
# the bash completion offers the options, the values and the files it should.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() {
  echo "package_test: $*" >&2
  exit 1
}
step_start=$SECONDS
step() {
  echo "package_test: $* ($((SECONDS - step_start)) s so far)"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

scripts/package deb
step "package built"
version=$(sed -n 's/.*kVersionText = "\(.*\)";/\1/p' build-package/generated/plindo/version.h)
deb=dist/plindo_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "$deb was not made"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/plindo usr/bin/plindo-cli usr/bin/plindo-lsp \
  usr/share/man/man1/plindo.1.gz usr/share/man/man1/plindo-cli.1.gz \
  usr/share/man/man1/plindo-lsp.1.gz \
  usr/share/bash-completion/completions/plindo-cli usr/share/doc/plindo/copyright \
  usr/share/applications/plindo.desktop usr/share/icons/hicolor/64x64/apps/plindo.png; do
  [[ -f $root/$file ]] || fail "the package has no /$file"
done
grep -q "Permission is hereby granted, free of charge" "$root/usr/share/doc/plindo/copyright" ||
  fail "the copyright file lacks the license text"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Qt is not among the dependencies"
# The result window draws the call graph with Graphviz and shows it with Qt's SVG widgets.
[[ $depends == *libgvc6* ]] || fail "Graphviz is not among the dependencies"
[[ $depends == *libqt6svgwidgets6* ]] || fail "Qt's SVG widgets are not among the dependencies"
[[ $(dpkg-deb -f "$deb" Recommends) == *gputils* ]] || fail "gputils is not recommended"

# The unpacked program, on a copy of the example.
cli=$root/usr/bin/plindo-cli
[[ $("$cli" --version) == "plindo-cli $version" ]] || fail "plindo-cli --version is wrong"
mkdir "$tmp/blinky"
cp examples/blinky/main.asm examples/blinky/macros.inc "$tmp/blinky/"
expected='; mainline
;   init
;     init_timer
;     init_uart
;   poll_button
;     delay_ms
;       delay_1ms
;   delay_long
;     delay_ms
;       delay_1ms
;   delay_ms
;     delay_1ms
; lopriisr
;   echo_byte
; hipriisr
;   reload_timer'
actual=$("$cli" --include-dir /usr/share/gputils/header/ "$tmp/blinky/main.asm") ||
  fail "the unpacked plindo-cli failed on the example"
if [[ $actual != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "the unpacked plindo-cli gave another hierarchy"
fi
cmp -s examples/blinky/main.asm "$tmp/blinky/main.asm" || fail "printing changed the source"
step "the unpacked plindo-cli gives the example's hierarchy"

lsp=$root/usr/bin/plindo-lsp
[[ $("$lsp" --version) == "plindo-lsp $version" ]] || fail "plindo-lsp --version is wrong"
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
# The server analyses on a thread of its own: the session ends once the example's diagnostics
# have come (or ten seconds have passed), so that they are there to check.
mkfifo "$tmp/lsp-in"
"$lsp" <"$tmp/lsp-in" >"$tmp/lsp-out" &
lsp_pid=$!
exec 3>"$tmp/lsp-in"
frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file://'"$tmp/blinky"'"}}' >&3
frame '{"jsonrpc":"2.0","method":"initialized","params":{}}' >&3
for _ in $(seq 100); do
  grep -q '"uri":"file://'"$tmp/blinky/main.asm"'"' "$tmp/lsp-out" && break
  sleep 0.1
done
frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}' >&3
frame '{"jsonrpc":"2.0","method":"exit"}' >&3
exec 3>&-
wait "$lsp_pid" || fail "the unpacked plindo-lsp did not end with 0"
answers=$(<"$tmp/lsp-out")
[[ $answers == *'"name":"plindo-lsp"'* ]] || fail "the unpacked plindo-lsp did not answer initialize"
[[ $answers == *'"uri":"file://'"$tmp/blinky/main.asm"'"'* ]] ||
  fail "the unpacked plindo-lsp did not analyse the example"
cmp -s examples/blinky/main.asm "$tmp/blinky/main.asm" || fail "plindo-lsp changed the source"
step "the unpacked plindo-lsp answers an editor and analyses the example"

lintian --fail-on error "$deb" || fail "lintian reports errors"
step "lintian reports no errors"

for page in plindo plindo-cli plindo-lsp; do
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns about $page(1): $warnings"
done
options=$("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "plindo-cli --help names no option"
page_text=$(zcat "$root/usr/share/man/man1/plindo-cli.1.gz" | sed 's/\\-/-/g')
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$page_text" ||
    fail "plindo-cli(1) does not describe $option"
done
step "the manual pages render without warnings; plindo-cli(1) names every option"

# The completion, as bash runs it: the words typed so far, the last one being completed.
bash_completion=/usr/share/bash-completion/bash_completion
if [[ -f $bash_completion ]]; then
  complete_words() {
    (cd "$tmp/blinky" && PATH=$root/usr/bin:$PATH bash -c '
      source "$1"
      source "$2"
      shift 2
      COMP_WORDS=("$@")
      COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"
      COMP_POINT=${#COMP_LINE}
      _plindo_cli plindo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$bash_completion" \
      "$root/usr/share/bash-completion/completions/plindo-cli" "$@")
  }
  mkdir "$tmp/blinky/headers"
  [[ $(complete_words plindo-cli --) == "$options" ]] ||
    fail "the completion does not offer the options of --help"
  [[ $(complete_words plindo-cli --format '') == $'dot\njson\ntree' ]] ||
    fail "the completion does not offer the values of --format"
  for option in --include-dir -I --project; do
    [[ $(complete_words plindo-cli "$option" '') == headers ]] ||
      fail "the completion does not offer folders after $option"
  done
  [[ $(complete_words plindo-cli --include-dir=h) == headers ]] ||
    fail "the completion does not offer folders after --include-dir="
  [[ $(complete_words plindo-cli --flow '') == $'headers\nmain.asm' ]] ||
    fail "the completion does not offer the .asm files for FILE"
  if [[ -f /usr/share/gputils/header/p18f452.inc ]]; then
    complete_words plindo-cli --processor 18f45 | grep -qx 18f452 ||
      fail "the completion does not offer the processors"
  fi
  step "the completion offers options, values, folders and sources"
fi

echo "package_test: passed in $((SECONDS - step_start)) s"
