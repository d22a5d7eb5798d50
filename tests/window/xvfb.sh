# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window scripts: a private Xvfb display for this run, and the
# program started on it with its test trace. Source it; call start_xvfb DIR first.

# Starts Xvfb on a free display, reported by the server itself, and exports DISPLAY;
# the screen is WIDTHxHEIGHTxDEPTH when given as the second argument.
start_xvfb() {
  local dir=$1
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 "${2:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$dir/display")"
}

stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null || true
}

# Starts the program in the current directory with its trace going to $trace.
start_program() {
  local program=$1
  trace=$2
  PACKETPLAN_TRACE=1 "$program" 2>"$trace" &
  program_pid=$!
}

waits_so_far() { grep -c 'trace: waiting for a key' "$trace" || true; }

# Waits until the program waits for a key more often than $1 times.
wait_until_waiting() {
  local before=$1
  for _ in $(seq 400); do
    [ "$(waits_so_far)" -gt "$before" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early" >&2; return 1; }
    sleep 0.025
  done
  echo "the program did not come to wait for a key" >&2
  return 1
}

# The framebuffer as the window shows it: the letterbox cropped, scaled back to 640 x 480.
screenshot() {
  local out=$1 shot="$1.full.png" w h scale
  import -window root "$shot"
  read -r w h < <(identify -format '%w %h\n' "$shot")
  scale=$(( w / 640 < h / 480 ? w / 640 : h / 480 ))
  convert "$shot" -crop "$((640 * scale))x$((480 * scale))+$(( (w - 640 * scale) / 2 ))+$(( (h - 480 * scale) / 2 ))" \
    +repage -sample 640x480 -type TrueColor "$out"
  rm -f "$shot"
}
