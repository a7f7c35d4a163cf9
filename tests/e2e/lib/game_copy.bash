# Shared by the end-to-end scripts: a scratch copy of the game folder to run
# the real programs in, and a reader for army records.

fail() { echo "FAIL: $*"; exit 1; }

# Copies the game folder $1 into a fresh directory (removed on exit) and enters it.
enter_game_copy() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -a "$1"/. "$work"/
  cd "$work"
}

# Battles recorded in an army file: wins + losses (singles at bytes 14017 and 14217).
games() {
  echo $(( $(od -An -tf4 -j14017 -N4 "$1" | awk '{print int($1)}') + \
           $(od -An -tf4 -j14217 -N4 "$1" | awk '{print int($1)}') ))
}
