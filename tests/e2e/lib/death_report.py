"""Runs a command and writes how it ended to the file REPORT: "signal N" for a death by signal
N, "exit N" for an exit with status N; then exits as a shell reports it (128+N for a signal).

Usage: death_report.py REPORT command [arguments...]

It outlives the terminal it runs in (it ignores SIGHUP itself), so a closed window can be told
about. The command gets the signal dispositions this script was given, not the ones Python
sets for itself (SIGPIPE and SIGXFSZ ignored, its own SIGINT handler)."""
import os
import signal
import sys

report = sys.argv[1]
given_hangup = signal.getsignal(signal.SIGHUP)
signal.signal(signal.SIGHUP, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    signal.signal(signal.SIGHUP, given_hangup)
    for number in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT):
        signal.signal(number, signal.SIG_DFL)
    os.execvp(sys.argv[2], sys.argv[2:])
signal.signal(signal.SIGINT, signal.SIG_IGN)
_, status = os.waitpid(pid, 0)
if os.WIFSIGNALED(status):
    outcome, code = "signal %d" % os.WTERMSIG(status), 128 + os.WTERMSIG(status)
else:
    outcome, code = "exit %d" % os.WEXITSTATUS(status), os.WEXITSTATUS(status)
with open(report + ".tmp", "w") as out:
    out.write(outcome + "\n")
os.rename(report + ".tmp", report)
sys.exit(code)
