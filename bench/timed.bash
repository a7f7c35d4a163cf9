# Sourced by the speed scripts.
# timed FILE COMMAND...: runs the command with its standard output in FILE
# and prints "WALL CPU" in seconds (CPU: user + system, children included).
timed() {
  local out=$1 times
  shift
  times=$( { TIMEFORMAT="%R %U %S"; time "$@" > "$out"; } 2>&1 )
  awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f %.3f\n", f[1], f[2] + f[3] }'
}
