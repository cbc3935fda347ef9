"""Runs a command as a job in its own process group in the foreground of the terminal, as a
job-control shell does, so that SIGTSTP really stops it (a process group whose parent is
outside it is never stopped by SIGTSTP). Unlike a shell, it leaves the terminal alone while the
job is stopped, so a test can see what the job itself gave back. Exits with the job's status."""
import os
import signal
import sys

tty = os.open("/dev/tty", os.O_RDWR)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(tty, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvp(sys.argv[1], sys.argv[1:])
os.setpgid(pid, pid) if os.getpgid(pid) != pid else None
while True:
    _, status = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
    if os.WIFEXITED(status):
        sys.exit(os.WEXITSTATUS(status))
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
