#!/bin/bash
# The installed Windows program shown under Wine on a virtual screen, each
# step with a screenshot: a demonstration for a developer, not a test.
#
#   scripts/windows-show.sh [OUT]      (OUT: build-windows/show by default)
#
# Needs the installer of `scripts/kladomer.sh windows`
# (build-windows/dist/kladomer-<version>-setup.exe), and xvfb-run, xdotool,
# ImageMagick's import, wine64, cupsd with cups-pdf (printer-driver-cups-pdf)
# and pdftoppm.  Printing needs root (cups-pdf runs as root).
#
#  1. installs silently (/S) into a fresh Wine prefix under
#     build-windows/show-work and lists the Start-menu entries;
#  2. types a point into the input panel with the keyboard, ticks the large
#     scale series and computes with the mouse (the toolbar button);
#  3. opens the Czech overview map (the toolbar button);
#  4. prints the report through Windows' print dialog (Soubor → Tisk) to a
#     PDF queue of a CUPS daemon of its own; the PDF as PNG;
#  5. saves the report as "Zkouška měření.txt" through Save As, ends the
#     program, starts it again and opens the file through Otevřít; the
#     folder must hold that one file and nothing beside it;
#  6. with only the DejaVu fonts visible to Wine (Wine's own Tahoma not
#     installed): the input fields with the font engine the program picks
#     under Wine, and with Qt's GDI engine forced, which leaves them empty.
#
# The screenshots, the PDF and show.log go to OUT; the saved report stays in
# build-windows/show-work/reports, the Wine prefixes go at the end unless
# KLADOMER_SHOW_KEEP=1.  Everything it started (Xvfb through xvfb-run,
# cupsd, the Wine servers) ends with it.  Mouse positions are those of the
# window as laid out with this machine's fonts; a screenshot named
# failed-<step>.png shows where a step went wrong, and the exit status is 1.
set -euo pipefail

TREE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=$(mkdir -p "${1:-$TREE/build-windows/show}" && cd "${1:-$TREE/build-windows/show}" && pwd)

# The Debian packages are named in scripts/kladomer.sh (windows_show_packages).
for tool in xvfb-run:xvfb xdotool:xdotool import:imagemagick pdftoppm:poppler-utils cupsd:cups lpadmin:cups; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "windows-show: ${tool%%:*} is missing (apt-get install ${tool#*:})" >&2; exit 2; }
done

# Everything below runs on the virtual screen of xvfb-run, which ends the
# X server when the script ends.
if [ -z "${KLADOMER_SHOW_SCREEN:-}" ]; then
  exec env KLADOMER_SHOW_SCREEN=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$OUT"
fi

WINE=${KLADOMER_WINE:-/usr/lib/wine/wine64}
[ -x "$WINE" ] || WINE=$(command -v wine64 || true)
[ -n "$WINE" ] || { echo "windows-show: wine64 is missing" >&2; exit 2; }
WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
SETUP=$(ls -t "$TREE"/build-windows/dist/kladomer-*-setup.exe 2>/dev/null | head -n1 || true)
[ -n "$SETUP" ] || { echo "windows-show: no installer; build it with scripts/kladomer.sh windows" >&2; exit 2; }

WORK=$TREE/build-windows/show-work
rm -rf "$WORK"; mkdir -p "$WORK/reports"
LOG=$OUT/show.log
: >"$LOG"
rm -f "$OUT"/failed-*.png
log() { printf '%s\n' "$*" | tee -a "$LOG" >&2; }

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
PROGRAM='C:\Program Files\Kladomer\bin\kladomer.exe'
CUPSD_PID=
PREFIXES=()

cleanup() {
  local p
  for p in "${PREFIXES[@]}"; do
    WINEPREFIX=$p "$WINESERVER" -k 2>/dev/null || true
    WINEPREFIX=$p timeout 30 "$WINESERVER" -w 2>/dev/null || true
    # A Wine prefix takes some 700 MB; KLADOMER_SHOW_KEEP=1 keeps it to look into.
    [ "${KLADOMER_SHOW_KEEP:-0}" = 1 ] || rm -rf "$p"
  done
  [ -n "$CUPSD_PID" ] && kill "$CUPSD_PID" 2>/dev/null && wait "$CUPSD_PID" 2>/dev/null
  [ -n "${PDF_QUEUE_LOG:-}" ] && rm -f "$PDF_QUEUE_LOG"
  true
}
trap cleanup EXIT

shot() { import -window root "$OUT/$1.png"; log "  screenshot $1.png"; }
fail() { shot "failed-$1"; log "FAILED: $1: $2"; FAILED=1; }
FAILED=0

# A fresh Wine prefix with the program installed silently.
install_into() {
  export WINEPREFIX=$1
  PREFIXES+=("$1")
  "$WINE" wineboot --init >/dev/null 2>&1 || true
  "$WINE" "$SETUP" /S || { log "the installer failed"; exit 1; }
}

# A window's place and size: GX GY GW GH.
geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  GX=$X; GY=$Y; GW=$WIDTH; GH=$HEIGHT
}

# The main window's id once it is mapped (timeout in seconds).
main_window() {
  local t=0 id
  while [ "$t" -lt "${1:-60}" ]; do
    id=$(xdotool search --onlyvisible --name ' — Kladomer$' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 1; t=$((t + 1))
  done
  return 1
}

start_program() {
  ("$WINE" "$PROGRAM" "$@" >>"$WORK/program.out" 2>&1 &)
  WINDOW=$(main_window 60) || { fail start "the main window did not appear"; return 1; }
  sleep 2
  geometry "$WINDOW"; WX=$GX; WY=$GY; WH=$GH
}

# A click on the status bar, so that the main window has the focus again
# after another window closed (there is no window manager to give it back).
focus_main() { click 400 $((WH - 8)); }

# A click at a place of the main window (its own coordinates).
click() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; sleep "${3:-0.7}"; }
# Places in the window as laid out here: the menu Soubor and its items,
# the toolbar buttons, the Y field and the large scale series' box.
SOUBOR=(26 11); MENU_OPEN=(53 57); MENU_SAVE_AS=(66 101); MENU_PRINT=(46 154); MENU_EXIT=(51 238)
COMPUTE_BUTTON=(249 37); MAP_BUTTON=(279 37); Y_FIELD=(271 73); LARGE_SCALES_BOX=(204 142)

# An item of the menu Soubor, with the mouse.
soubor() { focus_main; sleep 1; click "${SOUBOR[@]}" 1.2; click "$@"; }

# Another window of the program, by its title (timeout in seconds).
window_named() {
  local t=0 id
  while [ "$t" -lt "${2:-30}" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 1; t=$((t + 1))
  done
  return 1
}

title() { xdotool getwindowname "$WINDOW"; }

# 1. Install.
log "== installing $(basename "$SETUP") silently into a fresh Wine prefix"
install_into "$WORK/wine"
log "  Start menu: $(cd "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" && find . -path '*Kladomer*' -name '*.lnk' | sort | tr '\n' ' ')"

# A CUPS daemon of this script's own, on a socket in the work folder, with
# one PDF queue; Wine lists CUPS's printers in Windows' print dialog.
PRINTING=1
if [ "$(id -u)" != 0 ]; then
  log "== printing left out: cups-pdf writes its files only when the daemon runs as root"
  PRINTING=0
else
  C=$WORK/cups
  mkdir -p "$C/etc/ppd" "$C/spool" "$C/cache" "$C/state" "$C/log" "$C/tmp"
  chmod 755 "$C/spool"; chmod 1777 "$C/tmp"
  cat >"$C/etc/cupsd.conf" <<EOF
Listen $C/cups.sock
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$C/etc/cups-files.conf" <<EOF
ServerRoot $C/etc
RequestRoot $C/spool
CacheDir $C/cache
StateDir $C/state
TempDir $C/tmp
AccessLog $C/log/access_log
ErrorLog $C/log/error_log
PageLog $C/log/page_log
User lp
Group lp
SystemGroup root
EOF
  cupsd -f -c "$C/etc/cupsd.conf" -s "$C/etc/cups-files.conf" >"$C/cupsd.out" 2>&1 &
  CUPSD_PID=$!
  export CUPS_SERVER=$C/cups.sock
  # lpstat answers 0 before the daemon listens; its words say whether it does.
  for _ in $(seq 40); do
    [ -S "$C/cups.sock" ] && LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.5
  done
  PPD=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null || true)
  if [ -z "$PPD" ] || ! lpadmin -p Kladomer_PDF -E -v cups-pdf:/ -P "$PPD" 2>>"$WORK/lpadmin.err" ||
     ! lpadmin -d Kladomer_PDF 2>>"$WORK/lpadmin.err"; then
    cat "$WORK/lpadmin.err" >>"$LOG"
    log "== printing left out: no cups-pdf queue (printer-driver-cups-pdf installed?)"
    PRINTING=0
  fi
  # Where cups-pdf puts the files of a job of this user.
  PDF_DIR=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n1)
  PDF_DIR=${PDF_DIR:-'${HOME}/PDF'}; PDF_DIR=${PDF_DIR//'${HOME}'/$HOME}; PDF_DIR=${PDF_DIR//'${USER}'/$(id -un)}
  PDF_DIR_WAS_THERE=0; [ -d "$PDF_DIR" ] && PDF_DIR_WAS_THERE=1
  # cups-pdf's log of the queue, gone again at the end unless it was there.
  PDF_QUEUE_LOG=/var/log/cups/cups-pdf-Kladomer_PDF_log
  [ -e "$PDF_QUEUE_LOG" ] && PDF_QUEUE_LOG=
  ls "$PDF_DIR" 2>/dev/null | sort >"$WORK/pdfs-before" || true
fi

# 2. A point typed and computed.
log "== a point typed into the panel and computed with the mouse"
start_program || exit 1
shot 01-installed-window-started
click "${Y_FIELD[@]}"
xdotool type --delay 60 "743000"; xdotool key Tab; xdotool type --delay 60 "1043000"
click "${LARGE_SCALES_BOX[@]}"
shot 02-point-typed-into-the-panel
click "${COMPUTE_BUTTON[@]}" 2
shot 03-point-computed-with-the-mouse

# 3. The Czech overview map.
log "== the Czech overview map"
click "${MAP_BUTTON[@]}" 3
if MAP=$(window_named 'Přehledná mapa' 20); then
  shot 04-czech-overview-map
  # OK, bottom right of the map window.
  geometry "$MAP"
  xdotool mousemove $((GX + GW - 202)) $((GY + GH - 25)) click 1
  sleep 1
else
  fail overview-map "no window Přehledná mapa České republiky"
fi

# 4. Print to PDF through the print dialog.
if [ "$PRINTING" = 1 ]; then
  log "== Soubor → Tisk to the CUPS PDF queue"
  # The dialog (Wine asks CUPS for the printers first), by its title and
  # size: a small window of the same title stands beside it.  The first
  # click after the map window closed can go to the window's activation,
  # so the menu is tried a second time when no dialog comes.
  DIALOG=
  for try in $(seq 24); do
    case $try in 1|13) [ "$try" = 13 ] && log "  the menu once more"; soubor "${MENU_PRINT[@]}" 2 ;; esac
    for id in $(xdotool search --onlyvisible --name '^(Print|Tisk)$' 2>/dev/null); do
      geometry "$id"
      [ "$GW" -gt 300 ] && DIALOG=$id
    done
    [ -n "$DIALOG" ] && break
    sleep 1
  done
  [ -n "$DIALOG" ] || log "  windows: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do xdotool getwindowname "$id"; done | tr '\n' '|')"
  if [ -z "$DIALOG" ]; then
    fail print-dialog "no print dialog"
  else
    shot 05-print-dialog-with-the-cups-pdf-queue
    # OK, bottom right of the dialog.
    geometry "$DIALOG"
    xdotool mousemove $((GX + GW - 152)) $((GY + GH - 25)) click 1
    NEW=
    for _ in $(seq 60); do
      NEW=$(comm -13 "$WORK/pdfs-before" <(ls "$PDF_DIR" 2>/dev/null | sort) | grep '\.pdf$' | head -n1 || true)
      [ -n "$NEW" ] && [ -s "$PDF_DIR/$NEW" ] && break
      sleep 1
    done
    if [ -n "$NEW" ]; then
      sleep 1
      mv "$PDF_DIR/$NEW" "$OUT/printed-report.pdf"
      log "  cups-pdf wrote $PDF_DIR/$NEW ($(stat -c %s "$OUT/printed-report.pdf") bytes), moved to printed-report.pdf"
      pdftoppm -r 80 -png -singlefile "$OUT/printed-report.pdf" "$OUT/06-printed-report-pdf-page"
      log "  screenshot 06-printed-report-pdf-page.png (the PDF's page)"
    else
      fail print "no PDF from cups-pdf in $PDF_DIR within 60 s"
    fi
    [ "$PDF_DIR_WAS_THERE" = 0 ] && rmdir "$PDF_DIR" 2>/dev/null || true
  fi
fi

# 5. Save As and Otevřít with a Czech name.
log "== Save As 'Zkouška měření.txt', end, start again, Otevřít"
NAME='Zkouška měření.txt'
WINDIR="Z:${WORK//\//\\}\\reports"
soubor "${MENU_SAVE_AS[@]}" 3
xdotool type --delay 40 "$WINDIR\\$NAME"
sleep 0.5
shot 07-save-as-dialog-with-the-czech-name
xdotool key Return; sleep 3
log "  title: $(title)"
log "  folder after the save: $(ls -A "$WORK/reports" | tr '\n' '|')"
[ "$(ls -A "$WORK/reports")" = "$NAME" ] || fail save "the folder does not hold exactly '$NAME'"
shot 08-saved-under-the-czech-name
soubor "${MENU_EXIT[@]}" 3
if xdotool search --onlyvisible --name ' — Kladomer$' >/dev/null 2>&1; then fail exit "the window is still there after Konec"; fi
start_program || exit 1
soubor "${MENU_OPEN[@]}" 3
xdotool type --delay 40 "$WINDIR\\$NAME"
sleep 0.5
shot 09-open-dialog-with-the-czech-name
xdotool key Return; sleep 3
log "  title: $(title)"
case $(title) in "$NAME — Kladomer") ;; *) fail open "the window's title is not '$NAME — Kladomer'" ;; esac
shot 10-reopened-from-the-czech-name
log "  folder after the open: $(ls -A "$WORK/reports" | tr '\n' '|')"
[ "$(ls -A "$WORK/reports")" = "$NAME" ] || fail reopen "something beside '$NAME' in the folder"
soubor "${MENU_EXIT[@]}" 2
WINEPREFIX=$WORK/wine timeout 30 "$WINESERVER" -w 2>/dev/null || true

# 6. The input fields with only the DejaVu fonts: Wine then substitutes a
# mathematical font for the dialog font.
log "== input fields with only the DejaVu fonts visible to Wine"
FC=$WORK/fonts-dejavu.conf
cat >"$FC" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$WORK/fontconfig-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
if [ -d /usr/share/fonts/truetype/dejavu ]; then
  export FONTCONFIG_FILE=$FC
  install_into "$WORK/wine-dejavu"
  for engine in chosen native; do
    if [ "$engine" = chosen ]; then start_program || continue; else start_program -platform windows:fontengine=native || continue; fi
    # The Y field has the focus when the window opens (the fields stand
    # elsewhere with these fonts).
    xdotool type --delay 60 "743000"; xdotool key Tab; xdotool type --delay 60 "1043000"; sleep 1
    case $engine in
      chosen) shot 11-dejavu-fonts-fields-drawn-with-the-engine-chosen-under-wine ;;
      native) shot 12-dejavu-fonts-fields-empty-with-the-gdi-engine-forced ;;
    esac
    WINEPREFIX=$WORK/wine-dejavu "$WINESERVER" -k 2>/dev/null || true
    sleep 1
  done
  unset FONTCONFIG_FILE
else
  log "  left out: no /usr/share/fonts/truetype/dejavu"
fi

log "== done, screenshots in $OUT$([ "$FAILED" = 1 ] && echo ' (some steps FAILED, see above)')"
exit "$FAILED"
