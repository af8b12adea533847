#!/usr/bin/env bash
# The resources Windows reads from kelvanto.scr: string 1 is the name the
# Screen Saver Settings list shows, the icon Explorer shows, and the
# version information's description.
source "$(dirname "$0")/lib/common.sh"
wine "${KELVANTO_TEST_PROGRAMS:?}/resource_info.exe" "$(winepath -w "$KELVANTO_SCR")" 2> /dev/null | tr -d '\r' > "$work/info" ||
  fail "cannot read the resources"
[ "$(cat "$work/info")" = "$(printf 'name Kelvanto Dreams\nicon yes\ndescription Kelvanto Dreams')" ] ||
  fail "resources: $(cat "$work/info")"
echo ok
