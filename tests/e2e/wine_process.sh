# Sourced by the scripts that watch a Windows program from Linux.

# The Linux process of a running Windows program: it carries the path it was started by (the
# Windows path when a Windows program started it, the Linux path when wine did) as the first
# word of its command line; the launcher that was handed the path has it later. Prints the
# pid; fails when none appears within about 5 s.
#   linux_pid_of 'Z:\path\to\program.exe'
linux_pid_of() {
  local wanted=$1 pid first
  for _ in $(seq 500); do
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      first=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n1) || continue
      [ "$first" = "$wanted" ] && { echo "$pid"; return 0; }
    done
    sleep 0.01
  done
  return 1
}
