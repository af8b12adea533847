# Sourced by the tests that run the real xscreensaver: its settings file
# for one hack, shown at once and never locking, fading or blanking.
#   write_xscreensaver_config FILE PROGRAMS_LINE
write_xscreensaver_config() {
  cat > "$1" << CONFIG
mode:		one
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
grabDesktopImages: False
timeout:	1:00:00
programs:								      \\
$2

CONFIG
}
