# Starts an X server of the script's own, for the scripts that run the program on a real display
# (sourced by the package tests, the end-to-end test and the start-up benchmark).
#
#   start_xvfb FOLDER [XVFB_OPTION...]
#
# Xvfb (1280 x 1024 x 24, no window manager, no TCP) picks a free display and writes its number to
# FOLDER/display once it accepts clients; its messages go to FOLDER/xvfb.log. On return DISPLAY
# names it, xvfb_pid is its process id (the caller ends it), and QT_QPA_PLATFORM and
# WAYLAND_DISPLAY are unset, so that a Qt program takes the X server. When Xvfb has not started
# within ten seconds, its messages go to standard error and the status is 1.
start_xvfb() {
  local folder=$1
  shift
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$folder/display" ]; then
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  DISPLAY=:$(head -n 1 "$folder/display")
  export DISPLAY
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
