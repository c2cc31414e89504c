#!/usr/bin/env python3
"""The catalogues at scale: for copies of the bundled assets with 26, 2,600, 10,000 and 100,000
mods (each with an icon of its own, see catalogue_copies.py) and with 30 and 3,000 skins, runs
`bench_large_catalogue` and `modshelf validate`, and prints one markdown table with each size
against the bundled 26 mods (or 30 skins). `make bench-large` runs it on the release build.

    bench/large_catalogue.py [--build build/release] [--mods 26,2600,10000,100000]
                             [--skins 30,3000] [--repeat 3] [--cpus 2,3] [--out FILE]

Every run is pinned with taskset, capped at --address-space-mb of address space and
--timeout seconds; a run that fails is reported as such in its column. Medians of --repeat.
"""
import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import catalogue_copies  # noqa: E402

ROOT = HERE.parent
BUNDLED_SKINS = 30


class Runner:
    def __init__(self, args):
        self.args = args
        self.pin = ["taskset", "-c", args.cpus] if shutil.which("taskset") and args.cpus else []

    def limits(self):
        cap = self.args.address_space_mb * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (cap, cap))


def measure_process(runner, command):
    """A whole process: wall ms, CPU ms and peak resident MiB through wait4."""
    start = time.perf_counter()
    child = subprocess.Popen(runner.pin + [str(c) for c in command], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, preexec_fn=runner.limits)
    deadline = start + runner.args.timeout
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        if time.perf_counter() > deadline:
            child.kill()
            os.wait4(child.pid, 0)
            return f"over {runner.args.timeout} s"
        time.sleep(0.01)
    wall = (time.perf_counter() - start) * 1000
    code = os.waitstatus_to_exitcode(status)
    # validate exits 1 when it found problems: a result all the same; a signal is not.
    if code < 0 or code > 1:
        return f"failed ({'signal ' + str(-code) if code < 0 else 'status ' + str(code)})"
    return {"wall_ms": wall, "cpu_ms": (usage.ru_utime + usage.ru_stime) * 1000, "rss_mib": usage.ru_maxrss / 1024,
            "status": code}


def in_process(runner, program, assets, mode):
    runs = []
    for _ in range(runner.args.repeat):
        child = subprocess.run(runner.pin + [str(program), str(assets), mode], capture_output=True,
                               preexec_fn=runner.limits, timeout=runner.args.timeout)
        if child.returncode != 0:
            tail = child.stderr.decode(errors="replace").strip().splitlines()[-1:] or [f"status {child.returncode}"]
            return f"failed: {tail[0][:400]}"
        runs.append(json.loads(child.stdout.decode().strip().splitlines()[-1]))
    return {key: statistics.median(run[key] for run in runs) for key in runs[0]}


def safely(what, call):
    try:
        return call()
    except subprocess.TimeoutExpired:
        return "over the time limit"
    except (OSError, ValueError, RuntimeError) as error:
        return f"failed: {what}: {error}"


def fmt(value, digits):
    if isinstance(value, str):
        return value
    if value is None:
        return "—"
    return f"{value:,.{digits}f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--mods", default="26,2600,10000,100000")
    parser.add_argument("--skins", default="30,3000")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--cpus", default="2,3")
    parser.add_argument("--timeout", type=int, default=240)
    parser.add_argument("--address-space-mb", type=int, default=8192)
    parser.add_argument("--keep", help="make the copies here and keep them (default: a temporary folder)")
    parser.add_argument("--out")
    args = parser.parse_args()
    build = Path(args.build)
    program = build / "bench" / "bench_large_catalogue"
    app = build / "src" / "modshelf"
    for path in (program, app):
        if not path.exists():
            sys.exit(f"large_catalogue.py: {path} is missing: build the release preset first")
    runner = Runner(args)
    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="modshelf-large-"))
    mods = [int(n) for n in args.mods.split(",") if n]
    skins = [int(n) for n in args.skins.split(",") if n]
    results = {}
    try:
        for count in mods:
            print(f"{count} mods ...", file=sys.stderr, flush=True)
            assets = catalogue_copies.make(work / f"mods-{count}", count, BUNDLED_SKINS)
            row = safely("bench", lambda: in_process(runner, program, assets, "mods"))
            validate = safely("validate", lambda: measure_process(runner, [app, "validate", "--assets", assets]))
            results[count] = (row, validate)
            if not args.keep:
                shutil.rmtree(work / f"mods-{count}", ignore_errors=True)
        skin_rows = {}
        for count in skins:
            print(f"{count} skins ...", file=sys.stderr, flush=True)
            assets = catalogue_copies.make(work / f"skins-{count}", 26, count)
            skin_rows[count] = safely("bench", lambda: in_process(runner, program, assets, "skins"))
            if not args.keep:
                shutil.rmtree(work / f"skins-{count}", ignore_errors=True)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    text = table(mods, results, skins, skin_rows)
    print(text)
    if args.out:
        Path(args.out).write_text(text)


MOD_ROWS = [
    ("switch to the mods catalogue, tap to first frame, wall ms", "bench", "switch_ms", 1),
    ("longest frame while it opens, wall ms", "bench", "open_longest_frame_ms", 1),
    ("resident memory once open, MiB", "bench", "rss_mib", 1),
    ("peak resident memory, MiB", "bench", "peak_mib", 1),
    ("idle frame, CPU µs", "bench", "idle_cpu_us", 2),
    ("scroll frame, wall ms", "bench", "scroll_ms", 2),
    ("scroll frame, CPU ms", "bench", "scroll_cpu_ms", 2),
    ("`validate`, wall s", "validate", "wall_ms", 2),
    ("`validate`, peak resident MiB", "validate", "rss_mib", 0),
]


def table(mods, results, skins, skin_rows):
    """The table, with each failure's reason once below it."""
    base = mods[0] if mods else None
    notes = []

    def failed(reason):
        if reason not in notes:
            notes.append(reason)
        return f"failed ({notes.index(reason) + 1})"

    lines = ["| what | " + " | ".join(f"{n:,} mods" for n in mods) + " |",
             "|---|" + "---:|" * len(mods)]
    for label, side, key, digits in MOD_ROWS:
        cells = []
        for count in mods:
            row = results[count][0 if side == "bench" else 1]
            if isinstance(row, str):
                cells.append(failed(f"{count:,} mods, {side}: {row.removeprefix('failed: ')}"))
                continue
            value = row[key] / 1000 if key == "wall_ms" else row[key]
            cell = fmt(value, digits)
            first = results[base][0 if side == "bench" else 1]
            if count != base and not isinstance(first, str) and first[key]:
                cell += f" ({row[key] / first[key]:.2f}×)"
            if row.get("status"):
                cell += " (problems listed)"
            cells.append(cell)
        lines.append(f"| {label} | " + " | ".join(cells) + " |")
    if skins:
        lines += ["", "| what | " + " | ".join(f"{n:,} skins" for n in skins) + " |",
                  "|---|" + "---:|" * len(skins)]
        cells = []
        for count in skins:
            row = skin_rows[count]
            cells.append(failed(f"{count:,} skins: {row.removeprefix('failed: ')}") if isinstance(row, str)
                         else fmt(row["skins_idle_cpu_us"], 2))
        lines.append("| skins catalogue's idle frame, CPU µs | " + " | ".join(cells) + " |")
    if notes:
        lines += [""] + [f"({number}) {reason}" for number, reason in enumerate(notes, 1)]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
