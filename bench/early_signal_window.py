#!/usr/bin/env python3
"""The window after a program's start in which SIGTERM still ends it by the
signal's default action, before the program has held the termination
signals (from its pre-initialisation function, once the system has loaded
and relocated its libraries).

Measures, for a batch run of a solver (or any program of the suite):
- the time from the exec to the moment the main thread has SIGTERM blocked,
  read from /proc/<pid>/status in a tight loop (median, 90th percentile,
  largest), and the processor time the program had used by then
  (/proc/<pid>/schedstat: the window on a machine that is not loaded; the
  loop's own delay makes it a little longer);
- for each delay after the exec, the share of runs that SIGTERM sent then
  ends without a word (ended by the signal instead of the RESULT line).

Usage: early_signal_window.py [--realtime] program task.tpl [runs]
--realtime (as root): the program and this loop run with real-time
priority, so that other work on a loaded machine does not stretch the
figures.
Not a test: its figures depend on the machine and its load.
"""
import os
import shutil
import signal
import statistics
import sys
import tempfile
import time


def term_blocked(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("SigBlk:"):
                    return int(line.split()[1], 16) >> (signal.SIGTERM - 1) & 1
    except FileNotFoundError:
        pass
    return 0


def processor_ms(pid):
    with open(f"/proc/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0]) / 1e6


def spawn(program, task, folder):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    devnull = os.open(os.devnull, os.O_WRONLY)
    old = os.getcwd()
    os.chdir(folder)
    try:
        # posix_spawn returns once the exec is done: the dynamic linker's
        # work comes after.
        extra = {"scheduler": SCHEDULER} if SCHEDULER else {}
        pid = os.posix_spawn(program, [program, "/Ar", task], env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)],
                             setsigdef=(signal.SIGTERM, signal.SIGINT, signal.SIGHUP),
                             setsigmask=(), **extra)
    finally:
        os.chdir(old)
        os.close(devnull)
    return pid, time.perf_counter()


SCHEDULER = None


def main():
    global SCHEDULER
    args = sys.argv[1:]
    if args and args[0] == "--realtime":
        args = args[1:]
        # The program above this loop, both above everything else.
        os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(10))
        SCHEDULER = (os.SCHED_FIFO, os.sched_param(20))
    if len(args) < 2:
        sys.exit(__doc__)
    program = os.path.realpath(args[0])
    runs = int(args[2]) if len(args) > 2 else 40
    folder = tempfile.mkdtemp(prefix="early_signal_window.")
    task = os.path.basename(args[1])
    shutil.copy(args[1], os.path.join(folder, task))
    try:
        held, used = [], []
        for _ in range(runs):
            pid, started = spawn(program, task, folder)
            while not term_blocked(pid):
                pass
            held.append((time.perf_counter() - started) * 1000)
            used.append(processor_ms(pid))
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
        held.sort()
        used.sort()
        print(f"{os.path.basename(program)}: SIGTERM held {statistics.median(held):.2f} ms after the exec "
              f"(median of {runs}; 90%: {held[int(runs * 0.9) - 1]:.2f} ms, largest {held[-1]:.2f} ms)")
        print(f"  processor time used by then: median {statistics.median(used):.2f} ms, "
              f"least {used[0]:.2f} ms, 90%: {used[int(runs * 0.9) - 1]:.2f} ms")
        for delay_us in (0, 1000, 2000, 5000, 10000, 20000, 40000, 60000, 80000, 100000, 150000):
            ended = 0
            for _ in range(runs):
                pid, started = spawn(program, task, folder)
                while time.perf_counter() - started < delay_us / 1e6:
                    pass
                os.kill(pid, signal.SIGTERM)
                _, status = os.waitpid(pid, 0)
                ended += os.WIFSIGNALED(status)
            print(f"  SIGTERM {delay_us / 1000:5.2f} ms after the exec: {ended:3d} of {runs} runs "
                  f"ended by the signal")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
