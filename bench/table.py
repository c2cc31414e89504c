#!/usr/bin/env python3
"""Runs every benchmark and its baselines, pinned to a few cores and repeated, and prints one
table of medians and ratios (markdown). `make bench` runs it on the release build.

    bench/table.py [--build build/release] [--before OTHER_BUILD] [--repeat 5] [--cpus 2,3]
                   [--mib 256] [--idle-seconds 10] [--out FILE] [--only idle-window|start]

With --before, every row is measured for both builds in the same session, one build after
the other, against the same baselines; the start rows take the builds and the bare program
in turn, 25 rounds. `--only idle-window` measures that row alone (each build in turn, 3
runs), `--only start` the start rows. On a shared machine CPU time is the column to
trust for work that computes; wall time is given where the disk is the work (writes).
"""
import argparse
import json
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


class Runner:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.pin = ["taskset", "-c", args.cpus] if shutil.which("taskset") and args.cpus else []

    def process(self, command, env=None, check=True):
        """One whole-process run: wall ms, CPU ms (user + system), peak resident MiB."""
        start = time.perf_counter()
        child = subprocess.Popen(self.pin + [str(c) for c in command], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        wall = (time.perf_counter() - start) * 1000
        errors = child.stderr.read().decode(errors="replace")
        child.stderr.close()
        if check and status != 0:
            raise RuntimeError(f"{command[0]} failed ({status}): {errors[-400:]}")
        return {"wall": wall, "cpu": (usage.ru_utime + usage.ru_stime) * 1000, "rss": usage.ru_maxrss / 1024}

    def processes(self, command, repeat=None, env=None):
        runs = [self.process(command, env) for _ in range(repeat or self.args.repeat)]
        return {key: median(r[key] for r in runs) for key in runs[0]}

    def gbench(self, program, pattern, repeat=None):
        """Medians of a Google Benchmark program's cases matching `pattern`, by case name."""
        if not Path(program).exists():
            return {}
        out = self.work / "gbench.json"
        out.unlink(missing_ok=True)
        env = dict(os.environ, MODSHELF_BENCH_MIB=str(self.args.mib))
        subprocess.run(self.pin + [program, f"--benchmark_filter={pattern}",
                                   # Medians need at least two repetitions.
                                   f"--benchmark_repetitions={max(2, repeat or self.args.repeat)}",
                                   "--benchmark_report_aggregates_only=true", f"--benchmark_out={out}",
                                   "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
        found = {}
        text = out.read_text() if out.exists() else ""
        for case in json.loads(text)["benchmarks"] if text.strip() else []:
            if case.get("aggregate_name") == "median":
                found[case["run_name"]] = case
        return found


def app_command(build, work, script, headless=True):
    data = work / "data"
    return [build / "src/modshelf", "--assets", ROOT / "assets", "--data", data, "--pictures", work / "pictures",
            "--seed", "1"] + (["--headless", "--script", script] if headless else [])


def write_script(work, name, lines):
    path = work / name
    path.write_text("\n".join(lines) + "\n")
    return path


LAND = ["wait 4.5", "expect-scene MainSkins", "ads ready interstitial off"]
SWITCHES = 10


def switch_lines():
    lines = []
    for _ in range(SWITCHES // 2):
        lines += ["tap MainSkins/Canvas/Header/ModsButton", "wait 0.5", "expect-scene Mods",
                  "tap Mods/Canvas/Header/SkinsButton", "wait 0.5", "expect-scene MainSkins"]
    return lines


IDLE_FRAMES = 10000


def road_lines():
    """The mods catalogue opened, scrolled, and three mods' screenshots opened and left."""
    lines = ["tap MainSkins/Canvas/Header/ModsButton", "wait 1", "expect-scene Mods"]
    for index, entry in enumerate(("Lumberjack", "Farmstead", "Lanterns")):
        if index == 2:
            lines += ["scroll Mods/Canvas/Scroll 3", "wait 0.5"]
        lines += [f"tap Mods/Canvas/Scroll/Grid/{entry}/Button", "wait 1.5", "expect-scene Screenshots",
                  "back", "wait 1.5", "expect-scene Mods"]
    return lines + ["tap Mods/Canvas/Header/SkinsButton", "wait 1", "expect-scene MainSkins"]


def free_display():
    for number in range(140, 200):
        if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
            return number
    raise RuntimeError("no free X display number")


def idle_window(runner, build, work, seconds):
    """The app's share of one core over `seconds` of idling in a window under Xvfb, measured
    after it has landed on the catalogue (5 s after start)."""
    if not shutil.which("Xvfb"):
        return None
    number = free_display()
    server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if Path(f"/tmp/.X11-unix/X{number}").exists():
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=f":{number}")
        env.pop("WAYLAND_DISPLAY", None)
        app = subprocess.Popen(runner.pin + [str(c) for c in app_command(build, work, None, headless=False)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            time.sleep(5)
            def cpu():
                # Nanoseconds on a CPU of every thread (schedstat), not the stat file's clock
                # ticks: an idle window uses less than one 10 ms tick in 10 s.
                total = 0
                for task in Path(f"/proc/{app.pid}/task").iterdir():
                    try:
                        total += int((task / "schedstat").read_text().split()[0])
                    except (OSError, ValueError, IndexError):
                        pass
                return total / 1e9

            before, start = cpu(), time.perf_counter()
            time.sleep(seconds)
            share = (cpu() - before) / (time.perf_counter() - start) * 100
        finally:
            app.send_signal(signal.SIGTERM)
            try:
                app.wait(timeout=5)
            except subprocess.TimeoutExpired:
                app.kill()
                app.wait()
        return share
    finally:
        server.terminate()
        server.wait()


def measure(runner, build, work, big):
    """Every row for one build: {row key: value}."""
    build = Path(build)
    bench = build / "bench"
    rows = {}
    rows["libs_cpu"] = runner.processes([build / "src/modshelf", "--version"])["cpu"]

    land = write_script(work, "land.script", LAND)
    idle = write_script(work, "idle.script", LAND + [f"frames {IDLE_FRAMES}"])
    switch = write_script(work, "switch.script", LAND + switch_lines())
    road = write_script(work, "road.script", LAND + road_lines())
    landed_run = runner.processes(app_command(build, work, land))
    landed, rows["land_rss"] = landed_run["cpu"], landed_run["rss"]
    rows["road_rss"] = runner.processes(app_command(build, work, road))["rss"]
    rows["catalogue_idle_us"] = (runner.processes(app_command(build, work, idle))["cpu"] - landed) * 1000 / IDLE_FRAMES
    rows["switch_ms"] = (runner.processes(app_command(build, work, switch))["cpu"] - landed) / SWITCHES

    idle_frames = runner.gbench(bench / "bench_idle_frame", "IdleFrame/(100|10000)$")
    if idle_frames:
        rows["idle10k_us"] = idle_frames["IdleFrame/10000"]["cpu_time"]
        rows["idle100_us"] = idle_frames["IdleFrame/100"]["cpu_time"]

    if (bench / "bench_stream_read").exists():
        for mode, key in (([], "read"), (["touch"], "read_touch")):
            run = runner.processes([bench / "bench_stream_read", big] + mode)
            rows[key + "_cpu"], rows[key + "_wall"], rows[key + "_rss"] = run["cpu"], run["wall"], run["rss"]
    webrequest = runner.gbench(bench / "bench_webrequest", "BM_WebRequestFile")
    if webrequest:
        rows["read_inproc_ms"] = webrequest["BM_WebRequestFile/real_time"]["real_time"]

    install = runner.gbench(bench / "bench_mod_install", "BM_(InstallMod|InstallHalves|DdConvFsync)", repeat=3)
    for name, case in install.items():
        if name.startswith("BM_InstallMod"):
            rows["install_ms"], rows["install_anon"] = case["real_time"], case["peak_anon_MiB"]
        elif name.startswith("BM_InstallHalves"):
            rows["read_half_ms"], rows["write_half_ms"] = case["read_ms"], case["write_ms"]
        elif name.startswith("BM_DdConvFsync"):
            rows["dd_ms"] = case["real_time"]

    render = runner.gbench(bench / "bench_render", "BM_Frame_(60Images60Labels|Unchanged)")
    for name, case in render.items():
        rows["render_change_ms" if "60Images" in name else "render_unchanged_us"] = case["cpu_time"]
    screens = runner.gbench(bench / "bench_render", "(FullRedraw|BarGlides|LabelText|ImageRecoloured)/")
    for name, case in screens.items():
        change, screen = name.split("/")[:2]
        rows[f"render_{change}_{screen}_ms"] = case["cpu_time"]
    scroll = runner.gbench(bench / "bench_scroll", "BM_Scroll_20Of200Visible")
    for name, case in scroll.items():
        rows["scroll200_720_ms" if "1280x720" in name else "scroll200_ms"] = case["cpu_time"]
    engine = runner.gbench(bench / "bench_engine", "FrameWithDueTimers/1000/1")
    for case in engine.values():
        rows["timers1000_us"] = case["cpu_time"] / 1000

    rows["idle_window_pct"] = median(idle_window(runner, build, work, runner.args.idle_seconds)
                                     for _ in range(min(3, runner.args.repeat)))
    return rows


def baselines(runner, work, big, build):
    cat = runner.processes(["sh", "-c", f"exec cat '{big}' >/dev/null"])
    return {"cat_cpu": cat["cpu"], "cat_wall": cat["wall"]}


START_ROUNDS = 25


def start_rows(runner, builds, work, base):
    """Start to the first frame of each build and of the bare SDL program, taken in turn, round
    after round: a start is a few tens of milliseconds, and this machine's speed drifts by more
    than the difference between builds over the minutes that separate the other rows."""
    first = write_script(work, "first.script", ["frames 1"])
    bare = Path(builds[-1]) / "bench/bench_bare_sdl"
    runs = {build: [] for build in builds}
    bare_runs = []
    for _ in range(max(START_ROUNDS, runner.args.repeat)):
        for build in builds:
            runs[build].append(runner.process(app_command(Path(build), work, first)))
        bare_runs.append(runner.process([bare]))
    for key in ("cpu", "wall", "rss"):
        base[f"bare_{key}"] = median(r[key] for r in bare_runs)
    return {build: {f"start_{key}": median(r[key] for r in runs[build]) for key in ("cpu", "wall", "rss")}
            for build in builds}


def fmt(value, digits=1):
    if value is None:
        return "—"
    if abs(value) >= 100:
        return f"{value:.0f}"
    return f"{value:.{digits}f}" if abs(value) >= 1 else f"{value:.{max(digits, 2)}f}"


def ratio(value, base):
    return f"{value / base:.2f}×" if value is not None and base else "—"


def table(after, before, base, mib, start_only=False):
    b = before or {}
    lines = ["| what | before | after | baseline | after ÷ baseline |", "|---|---|---|---|---|"]

    def row(label, key, baseline_label="—", baseline=None, unit=""):
        lines.append(f"| {label} | {fmt(b.get(key))}{unit if key in b else ''} | {fmt(after.get(key))}{unit} | "
                     f"{baseline_label} | {ratio(after.get(key), baseline)} |")

    row("start to first frame, whole process, CPU ms", "start_cpu", f"bare SDL {fmt(base['bare_cpu'])}",
        base["bare_cpu"])
    row("start to first frame, whole process, wall ms", "start_wall", f"bare SDL {fmt(base['bare_wall'])}",
        base["bare_wall"])
    row("start to first frame, peak resident MiB", "start_rss", f"bare SDL {fmt(base['bare_rss'])}", base["bare_rss"])
    if start_only:
        return "\n".join(lines)
    row("of which loading libraries (`--version`), CPU ms", "libs_cpu")
    row("landed on the skins catalogue, peak resident MiB", "land_rss")
    row("mods catalogue and three mods' screenshots, peak resident MiB", "road_rss",
        f"skins catalogue {fmt(after.get('land_rss'))}", after.get("land_rss"))
    row("idle frame, 10,000 objects, CPU µs", "idle10k_us", f"catalogue {fmt(after.get('catalogue_idle_us'))}",
        after.get("catalogue_idle_us"))
    row("idle frame, 100 objects, CPU µs", "idle100_us")
    row("idle frame, bundled catalogue, CPU µs", "catalogue_idle_us")
    row("idle window over 10 s under Xvfb, % of a core", "idle_window_pct", "goal 0.5", 0.5)
    row("scene switch (skins ⇄ mods), CPU ms", "switch_ms")
    row("one image recoloured, 60 images + 60 labels, CPU ms", "render_change_ms")
    row("unchanged frame, same screen, CPU µs", "render_unchanged_us")
    for screen, label in (("MainSkins", "skins catalogue"), ("Mods", "mods catalogue"), ("Loading", "loading screen")):
        full = f"render_FullRedraw_{screen}_ms"
        row(f"{label}, 1280×720: whole screen drawn, CPU ms", full)
        if screen == "Loading":
            row(f"{label}: the bar's fill glides one step, CPU ms", f"render_BarGlides_{screen}_ms",
                "whole screen", after.get(full))
        row(f"{label}: a label's text changes, CPU ms", f"render_LabelText_{screen}_ms", "whole screen",
            after.get(full))
        row(f"{label}: one image recoloured, CPU ms", f"render_ImageRecoloured_{screen}_ms", "whole screen",
            after.get(full))
    row("scroll, 20 of 200 entries shown, 1920×1080, CPU ms", "scroll200_ms")
    row("scroll, 20 of 200 entries shown, 1280×720, CPU ms", "scroll200_720_ms")
    row("1,000 timers due every frame, CPU µs", "timers1000_us")
    row(f"read {mib} MiB, streaming reader, whole process, wall ms", "read_wall", f"cat {fmt(base['cat_wall'])}",
        base["cat_wall"])
    row(f"read {mib} MiB, streaming reader, whole process, CPU ms", "read_cpu", f"cat {fmt(base['cat_cpu'])}",
        base["cat_cpu"])
    row(f"read {mib} MiB and sum every byte, whole process, CPU ms", "read_touch_cpu", f"cat {fmt(base['cat_cpu'])}",
        base["cat_cpu"])
    row(f"read {mib} MiB, peak resident MiB (file pages included)", "read_rss")
    row(f"read {mib} MiB and sum every byte, peak resident MiB (file pages included)", "read_touch_rss")
    row(f"read {mib} MiB, WebRequest in process, wall ms", "read_inproc_ms")
    row(f"atomic durable write {mib} MiB, wall ms", "write_half_ms", f"dd {fmt(after.get('dd_ms'))}", after.get("dd_ms"))
    row(f"install (read + write) {mib} MiB, wall ms", "install_ms", f"dd {fmt(after.get('dd_ms'))}", after.get("dd_ms"))
    row("install, peak anonymous MiB above the process's own", "install_anon", "goal 64", 64)
    row("`dd bs=4M conv=fsync` in the same run, wall ms", "dd_ms")
    return "\n".join(lines)


def machine():
    cpu = "unknown CPU"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    memory = int(Path("/proc/meminfo").read_text().split()[1]) // 1024 // 1024
    load = os.getloadavg()
    fs = subprocess.run(["df", "-T", str(ROOT)], capture_output=True, text=True).stdout.splitlines()[-1].split()[1]
    return (f"{cpu}, {os.cpu_count()} cores, {memory} GiB, Linux {platform.release()}, {fs} on the build's disk; "
            f"load average {load[0]:.1f} / {load[1]:.1f} / {load[2]:.1f} when the run began")


def idle_window_only(args):
    with tempfile.TemporaryDirectory(prefix="modshelf-bench-idle-") as folder:
        work = Path(folder)
        runner = Runner(args, work)
        header = machine()
        builds = ([("before", args.before)] if args.before else []) + [("after", args.build)]
        lines = []
        for name, build in builds:
            runs = [idle_window(runner, Path(build), work, args.idle_seconds) for _ in range(min(3, args.repeat))]
            shown = ", ".join("—" if r is None else f"{r:.2f}" for r in runs)
            lines.append(f"| idle window over {args.idle_seconds:g} s, {name} | {shown} | {fmt(median(runs), 2)} |")
    text = (f"Measured {time.strftime('%Y-%m-%d %H:%M')} on {header}. Pinned to cores {args.cpus}.\n\n"
            "| % of a core | runs | median |\n|---|---|---|\n" + "\n".join(lines))
    print(text)
    if args.out:
        Path(args.out).write_text(text + "\n")


def start_only(args):
    with tempfile.TemporaryDirectory(prefix="modshelf-bench-start-") as folder:
        work = Path(folder)
        runner = Runner(args, work)
        header = machine()
        base = {}
        builds = [b for b in (args.before, args.build) if b]
        starts = start_rows(runner, builds, work, base)
    text = (f"Measured {time.strftime('%Y-%m-%d %H:%M')} on {header}. Pinned to cores {args.cpus}; medians of "
            f"{max(START_ROUNDS, args.repeat)} runs, the builds and the bare program taken in turn.\n\n"
            + table(starts[args.build], starts.get(args.before), base, args.mib, start_only=True))
    print(text)
    if args.out:
        Path(args.out).write_text(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build/release"))
    parser.add_argument("--before", help="a second build to measure in the same session")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--cpus", default="2,3", help="cores to pin every run to (taskset -c)")
    parser.add_argument("--mib", type=int, default=256)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--out", help="also write the table to this file")
    parser.add_argument("--only", choices=["idle-window", "start"], help="measure only these rows")
    args = parser.parse_args()
    if args.only == "idle-window":
        return idle_window_only(args)
    if args.only == "start":
        return start_only(args)

    with tempfile.TemporaryDirectory(prefix="modshelf-bench-table-") as folder:
        work = Path(folder)
        streaming = work / "assets/streaming"
        streaming.mkdir(parents=True)
        big = streaming / "big.mcaddon"
        chunk = bytes((i * 131 + 7) & 0xFF for i in range(1 << 20))
        with open(big, "wb") as out:
            for _ in range(args.mib):
                out.write(chunk)
            out.flush()
            os.fsync(out.fileno())
        runner = Runner(args, work)
        header = machine()
        base = baselines(runner, work, big, args.build)
        before = measure(runner, args.before, work, big) if args.before else None
        after = measure(runner, args.build, work, big)
        starts = start_rows(runner, [b for b in (args.before, args.build) if b], work, base)
        if before is not None:
            before.update(starts[args.before])
        after.update(starts[args.build])
        text = (f"Measured {time.strftime('%Y-%m-%d %H:%M')} on {header}. Pinned to cores {args.cpus}; "
                f"medians of {args.repeat} runs (the start: {max(START_ROUNDS, args.repeat)} runs, the builds and the bare "
                f"program taken in turn; installs: 3 runs of 5; the idle window: 3 runs).\n\n" + table(after, before, base, args.mib))
    print(text)
    if args.out:
        Path(args.out).write_text(text + "\n")


if __name__ == "__main__":
    sys.exit(main())
