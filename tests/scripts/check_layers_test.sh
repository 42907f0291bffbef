#!/usr/bin/env bash
# scripts/check-layers on a small tree: every kind of include that runs the wrong way is
# named with its file, line and rule, the right ones are not, and a clean tree passes.
set -uo pipefail
check=${1:?the check-layers script}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "${@:2}" > "$tree/$1"; }
fail=0
expect() { grep -qF -- "$1" <<<"$out" || { echo "missing: $1"; fail=1; }; }
absent() { ! grep -qF -- "$1" <<<"$out" || { echo "unexpected: $1"; fail=1; }; }

for r in rooms/alpha rooms/beta rooms/others/pi rooms/others/rubik; do put "$r/CMakeLists.txt" "zelm_add_room(x)"; done
put engine/core/a.cpp '#include <vector>' '#include "engine/core/ok.hpp"' '#include "frame/input/x.hpp"'
put frame/b.cpp '#include "engine/core/ok.hpp"' '#include "services/music/x.hpp"'
put frame/c.cpp '#include "rooms/alpha/x.hpp"'
put frame/d.hpp '#pragma once' '#include "app/app.hpp"'
put services/e.cpp '#include "frame/ok.hpp"' '#include "rooms/alpha/x.hpp"'
put services/f.cpp '#include "app/build_list.hpp"'
put rooms/alpha/g.cpp '#include "rooms/alpha/own.hpp"' '#include "services/ok.hpp"' '#include "rooms/beta/x.hpp"'
put rooms/alpha/h.cpp '#include "editions/pelvo/x.hpp"'
put rooms/alpha/i.cpp '#include "app/app.hpp"'
put rooms/others/pi/k.cpp '#include "rooms/others/pi/own.hpp"' '#include "rooms/others/rubik/x.hpp"'
put editions/pelvo/j.cpp '#include "rooms/alpha/x.hpp"' '#include "app/app.hpp"'
put app/ok.cpp '#include "rooms/alpha/x.hpp"' '#include "editions/pelvo/x.hpp"'
put tests/frame_x/t.cpp '#include "frame/ok.hpp"' '#include "rooms/alpha/x.hpp"'
put tests/alpha/u.cpp '#include "rooms/alpha/x.hpp"' '#include "rooms/beta/x.hpp"'

out=$("$check" "$tree" 2>&1); rc=$?
[[ $rc -eq 1 ]] || { echo "exit code $rc, not 1"; fail=1; }
expect 'engine/core/a.cpp:3: #include "frame/input/x.hpp": engine/ includes only engine/'
expect 'frame/b.cpp:2: #include "services/music/x.hpp": frame/ includes only engine/ and frame/'
expect 'frame/c.cpp:1: #include "rooms/alpha/x.hpp": frame/'
expect 'frame/d.hpp:2: #include "app/app.hpp": frame/'
expect 'services/e.cpp:2: #include "rooms/alpha/x.hpp": services/'
expect 'services/f.cpp:1: #include "app/build_list.hpp": services/'
expect 'rooms/alpha/g.cpp:3: #include "rooms/beta/x.hpp": a room (rooms/alpha/) never includes another room'
expect 'rooms/alpha/h.cpp:1: #include "editions/pelvo/x.hpp": a room never includes an edition'
expect 'rooms/alpha/i.cpp:1: #include "app/app.hpp": nothing but app/ includes app/'
expect 'rooms/others/pi/k.cpp:2: #include "rooms/others/rubik/x.hpp": a room (rooms/others/pi/) never includes another room'
expect 'editions/pelvo/j.cpp:2: #include "app/app.hpp": nothing but app/ includes app/'
expect 'tests/frame_x/t.cpp:2: #include "rooms/alpha/x.hpp": frame/'
expect 'tests/alpha/u.cpp:2: #include "rooms/beta/x.hpp": a room (rooms/alpha/) never includes another room'
expect 'check-layers: 13 include(s) run the wrong way'
absent 'a.cpp:2'
absent 'g.cpp:1'
absent 'g.cpp:2'
absent 'k.cpp:1'
absent 'j.cpp:1'
absent 'app/ok.cpp'
absent 'u.cpp:1'

# The same tree without its wrong includes passes.
for f in engine/core/a.cpp frame/b.cpp services/e.cpp rooms/alpha/g.cpp rooms/others/pi/k.cpp editions/pelvo/j.cpp \
         tests/frame_x/t.cpp tests/alpha/u.cpp; do sed -i '$d' "$tree/$f"; done
rm "$tree"/frame/c.cpp "$tree"/frame/d.hpp "$tree"/services/f.cpp "$tree"/rooms/alpha/h.cpp "$tree"/rooms/alpha/i.cpp
out=$("$check" "$tree" 2>&1); rc=$?
[[ $rc -eq 0 ]] || { echo "clean tree: exit code $rc: $out"; fail=1; }
[[ $fail -eq 0 ]] && echo "check-layers names every wrong include and passes a clean tree"
exit $fail
