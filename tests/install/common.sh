# Shared by the install tests: headless runs of a program in an environment that neither the
# network nor the build tree can reach, and checks of what a run left.

# isolated HIDE... -- COMMAND...: becomes (exec) COMMAND, so call it in a subshell, with the folders HIDE covered by empty ones and no
# network but the loopback, where the system allows a mount and network namespace (as root);
# elsewhere it runs plainly and sets isolation=no, and runs take --offline instead, so that in
# neither case can a promotion server's reply, which arrives at a moment of the wall clock, land
# in a frame.
isolation=unknown
check_isolation() {
  if unshare --mount --net true 2>/dev/null; then isolation=yes; else isolation=no; fi
}
isolated() {
  local hide=()
  while [ "$1" != "--" ]; do hide+=("$1"); shift; done
  shift
  if [ "$isolation" = yes ]; then
    exec unshare --mount --net bash -c '
      while [ "$1" != "--" ]; do mount -t tmpfs -o size=1m,mode=755 none "$1"; shift; done
      shift
      exec "$@"' isolated "${hide[@]}" -- "$@"
  else
    exec "$@" --offline
  fi
}

# The script of every compared run: the logo, the opening, the title after the opening, and the
# title's share button, whose call reaches the Java side one second later ("Call Method Finish").
compared_script() {
  local out=$1
  echo "wait 1; shot $out/logo.png; wait 4; shot $out/opening.png; wait 60; shot $out/title.png; tap 260 693; wait 1.5; shot $out/share.png"
}
compared_shots=(logo opening title share)

# same_shots A B: every compared shot of run folder B equals A's, byte for byte.
same_shots() {
  local shot
  for shot in "${compared_shots[@]}"; do
    cmp -s "$1/$shot.png" "$2/$shot.png" || { echo "$shot.png of $2 differs from $1's"; return 1; }
  done
}
