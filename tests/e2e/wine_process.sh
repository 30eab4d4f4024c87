# Sourced by the scripts that watch a Windows program from Linux.

# The Linux process of a running Windows program: it carries the path it was started by (the
# Windows path when a Windows program started it, the Linux path when wine did) as the first
# word of its command line; the launcher that was handed the path has it later. Prints the
# pid; fails when none appears within about 5 s.
#   linux_pid_of 'Z:\path\to\program.exe'
linux_pid_of() {
  local wanted=$1 pid first deadline=$((SECONDS + 5)) entry
  while :; do
    for entry in /proc/[0-9]*; do
      # read, not a pipe of two programs per process: on a busy machine the forks alone made
      # one pass over the processes take seconds.
      first=""
      IFS= read -r -d '' first 2>/dev/null <"$entry/cmdline"
      [ "$first" = "$wanted" ] && { echo "${entry#/proc/}"; return 0; }
    done
    ((SECONDS < deadline)) || return 1
    sleep 0.01
  done
}
