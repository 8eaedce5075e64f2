#!/usr/bin/env python3
"""Whole-process start-up of the program against a bare Qt window, in pairs.

Each start runs to the first paint of its window (the main menu, CMainMenu; a
640x480 QMainWindow) and ends there through the preloaded first-paint filter.
The program starts in a profile of its own, made by one unattended first start.
Prints the medians (with min-max) of both, the median of the pairs' ratios, the
minor page faults of each and the load average before and after.

  startup_pairs.py --program P --bare B --filter F [--pairs N] [--profile DIR]

The platform is the caller's (QT_QPA_PLATFORM, DISPLAY).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def start(command, env):
    """Wall seconds and minor page faults of one start."""
    began = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - began
    if status != 0:
        raise SystemExit(f"{command[0]} ended with status {status}")
    return seconds, usage.ru_minflt


def summary(values):
    return f"{statistics.median(values):.3f} s ({min(values):.3f}-{max(values):.3f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--filter", required=True, help="the first-paint filter library to preload")
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--warm-ups", type=int, default=2)
    parser.add_argument("--profile", help="home folder of the program's profile (default: a new temporary one)")
    args = parser.parse_args()

    home = args.profile or tempfile.mkdtemp(prefix="brunvel-startup-")
    try:
        measure(args, home)
    finally:
        if not args.profile:
            shutil.rmtree(home, ignore_errors=True)


def measure(args, home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               LD_PRELOAD=os.path.abspath(args.filter))
    program_env = dict(env, BRUNVEL_FIRST_PAINT_CLASS="CMainMenu")
    bare_env = dict(env, BRUNVEL_FIRST_PAINT_CLASS="QMainWindow")
    program, bare = [os.path.abspath(args.program)], [os.path.abspath(args.bare)]

    # The first start makes the profile: it asks before making the preferences file.
    start(program, dict(program_env, BRUNVEL_FIRST_PAINT_ANSWER="1"))
    for _ in range(args.warm_ups):
        start(program, program_env)
        start(bare, bare_env)

    load_before = os.getloadavg()[0]
    program_times, bare_times, ratios = [], [], []
    program_faults = bare_faults = 0
    for i in range(args.pairs):
        # Each pair in turn starts with the other, so neither always finds the caches warm.
        if i % 2 == 0:
            p, program_faults = start(program, program_env)
            b, bare_faults = start(bare, bare_env)
        else:
            b, bare_faults = start(bare, bare_env)
            p, program_faults = start(program, program_env)
        program_times.append(p)
        bare_times.append(b)
        ratios.append(p / b)
    load_after = os.getloadavg()[0]

    print(f"platform {os.environ.get('QT_QPA_PLATFORM', '(default)')}, {args.pairs} pairs, "
          f"load {load_before:.1f} -> {load_after:.1f}")
    print(f"program (main menu)  {summary(program_times)}, {program_faults} minor page faults")
    print(f"bare window          {summary(bare_times)}, {bare_faults} minor page faults")
    print(f"ratio (median of the pairs) {statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")


if __name__ == "__main__":
    main()
