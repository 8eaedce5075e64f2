#!/usr/bin/env python3
"""The shown 32-run global fit against the same fit unshown, whole processes.

Prepares the fit's files once (the `Prepare` entry of the bench executable:
one interference run stored as 32 runs, M and s free), then runs the `Shown`
entry (the fit from a script with the fit screen shown) and the `Unshown`
entry (the same fit on the fit's thread, no screen) in alternated whole
processes, each in a fresh profile. With --earlier, the `Shown` entry of an
earlier build's executable runs in the same alternation, on the same
prepared files. Prints the medians (with min-max) of wall and processor
seconds, the medians of the pairs' ratios and the load average before and
after.

  shown_fit_pairs.py --bench B [--earlier B2] [--pairs N] [--runs N] [--folder DIR]

--runs stores another number of data sets than 32 (a quicker stand-in on a
busy machine); a --folder already prepared keeps its own.

The platform is the caller's (QT_QPA_PLATFORM, DISPLAY); the executable runs
offscreen when neither is given.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def run(executable, entry, env):
    """Wall and processor seconds of one whole process running one entry."""
    began = time.perf_counter()
    child = subprocess.Popen([executable, f"--gtest_filter=ThirtyTwoRunFit.{entry}"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - began
    if status != 0 or b"[  PASSED  ] 1 test" not in output:
        raise SystemExit(f"{executable} {entry} failed (status {status}):\n{output.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime


def summary(values):
    return f"{statistics.median(values):.3f} ({min(values):.3f}-{max(values):.3f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", required=True, help="this build's brunvel_shown_fit_bench")
    parser.add_argument("--earlier", help="an earlier build's brunvel_shown_fit_bench, whose shown fit runs too")
    parser.add_argument("--pairs", type=int, default=10)
    parser.add_argument("--runs", type=int, default=32, help="data sets of the control file (default 32)")
    parser.add_argument("--folder", help="folder of the prepared files (default: a new temporary one)")
    args = parser.parse_args()

    folder = args.folder or tempfile.mkdtemp(prefix="brunvel-shown-fit-")
    try:
        measure(args, folder)
    finally:
        if not args.folder:
            shutil.rmtree(folder, ignore_errors=True)


def measure(args, folder):
    env = dict(os.environ, BRUNVEL_BENCH_FIT_FOLDER=folder, BRUNVEL_BENCH_FIT_RUNS=str(args.runs))
    commands = {"shown": (os.path.abspath(args.bench), "Shown"),
                "unshown": (os.path.abspath(args.bench), "Unshown")}
    if args.earlier:
        commands["earlier shown"] = (os.path.abspath(args.earlier), "Shown")
    if not os.path.exists(os.path.join(folder, "fit32.abc")):
        run(os.path.abspath(args.bench), "Prepare", env)
    for executable, entry in commands.values():  # one warm-up each
        run(executable, entry, env)

    load_before = os.getloadavg()[0]
    walls = {name: [] for name in commands}
    cpus = {name: [] for name in commands}
    ratios = {name: [] for name in commands if name != "shown"}
    names = list(commands)
    for i in range(args.pairs):
        # Each round starts with another command, so none always finds the caches warm.
        order = names[i % len(names):] + names[:i % len(names)]
        for name in order:
            wall, cpu = run(*commands[name], env)
            walls[name].append(wall)
            cpus[name].append(cpu)
        for name in ratios:
            ratios[name].append(walls["shown"][-1] / walls[name][-1])
    load_after = os.getloadavg()[0]

    print(f"platform {os.environ.get('QT_QPA_PLATFORM', '(offscreen)')}, {args.pairs} rounds, {args.runs} runs, "
          f"load {load_before:.1f} -> {load_after:.1f}")
    for name in names:
        print(f"{name:14} wall {summary(walls[name])} s, processor {summary(cpus[name])} s")
    for name, values in ratios.items():
        print(f"shown / {name} wall (median of the rounds) {summary(values)}")


if __name__ == "__main__":
    main()
