#!/usr/bin/env python3
"""The performance figures of the game, each beside its anchor measured in the same run, as one table.

Every figure is a ratio of ours to the anchor's number (lower is better), so that a noisy or slower machine
moves both sides alike. The Google benchmarks give the event, level-load and outline figures; the player
and bench/anchors/BareWindow.cpp (a bare SDL2 window) are run as programs for start-up, frame cost and memory.

  figures.py BUILD                          print the table (and BUILD/figures.json)
  figures.py BUILD --check expected.json    also fail when a ratio is more than 20 % worse than recorded
  figures.py BUILD --record expected.json   write the ratios of this run as the recorded ones
  figures.py BUILD --programs               only the figures of the programs (start-up, frame cost, memory)

Windowed figures need a display: DISPLAY, or Xvfb, which is started for the run when it is installed.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOLERANCE = 1.2  # a ratio may be this much worse than recorded before the check fails
REPEATS = 5  # start-up runs per program, of which the median counts


class Row:
    def __init__(self, key, figure, ours, anchor, ratio, goal):
        self.key, self.figure, self.ours, self.anchor, self.ratio, self.goal = key, figure, ours, anchor, ratio, goal


def google_benchmark(build, binary, pattern):
    """The medians over a few repetitions, by benchmark name: one repetition is at the mercy of a busy machine."""
    out = subprocess.run([os.path.join(build, "bench", binary), f"--benchmark_filter={pattern}",
                          "--benchmark_format=json", f"--benchmark_repetitions={REPEATS}",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    return {b["run_name"]: b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}


def event_rows(build):
    rows = []
    found = google_benchmark(build, "EventBench", "^GameEventRaise/")
    for listeners in (1, 10, 100):
        b = found[f"GameEventRaise/{listeners}"]
        allocations = b["allocs_per_raise"]
        rows.append(Row(f"raise_{listeners}", f"GameEvent::Raise, {listeners} listener{'s' if listeners > 1 else ''}",
                        f"{b['real_time']:.1f} ns, {allocations:g} allocs", f"{b['function_vector_ns']:.1f} ns",
                        b["ratio"], "≤ 1.25, 0 allocs"))
    return rows


def load_rows(build):
    largest = google_benchmark(build, "CandyGameBench", "^LoadLargestLevel$")["LoadLargestLevel"]
    assets = google_benchmark(build, "LevelBench", "^LoadLevelFromAssets/0$")["LoadLevelFromAssets/0"]
    return [
        Row("largest_level_load", "Largest level load (destroy, instantiate, first frame), anchor: parsing its JSON",
            f"{largest['real_time'] / 1000:.2f} ms", f"{largest['json_parse_us'] / 1000:.2f} ms",
            largest["real_time"] / largest["json_parse_us"], "≤ 2.0 ms on the reference machine"),
        Row("level_from_assets", "Level load from the assets, CPU, anchor: parsing its JSON",
            f"{assets['cpu_time'] / 1000:.2f} ms", f"{assets['json_parse_us'] / 1000:.2f} ms",
            assets["cpu_time"] / assets["json_parse_us"], "≤ 1.5 ms CPU on the reference machine"),
    ]


def outline_rows(build):
    b = google_benchmark(build, "CandyBench", "^LickedOutlineSetUp/")["LickedOutlineSetUp/20000"]
    return [Row("licked_outline_set_up", "Licked-outline set-up, 20,000-triangle band, anchor: the outline sampler",
                f"{b['set_up_us'] / 1000:.2f} ms", f"{b['sampler_us'] / 1000:.2f} ms", b["ratio"], "≤ 3")]


# ---- programs

def run_program(command, env, wait_for=None):
    """Runs a program to its end: (seconds from the start until a line matching `wait_for` came out,
    CPU seconds, peak resident megabytes)."""
    started = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    seen = None
    for line in process.stdout:
        if seen is None and wait_for and re.search(wait_for, line):
            seen = time.perf_counter() - started
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {process.returncode}")
    if wait_for and seen is None:
        raise RuntimeError(f"{' '.join(command)} never printed '{wait_for}'")
    return seen, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


class Programs:
    INTERACTIVE = r"^First interactive frame: "
    PRESENTED = r"^First frame presented: "

    def __init__(self, build, work):
        self.candy = os.path.join(build, "apps", "candy")
        self.bare = os.path.join(build, "bench", "bare-window")
        self.work = work
        self.env = dict(os.environ)

    def player(self, *arguments):
        return [self.candy, "--data-dir", os.path.join(self.work, "data"), *arguments]

    def screenshot(self):
        return os.path.join(self.work, "frame.png")

    def start_row(self, key, figure, ours, bare, goal):
        """Runs of ours and of the anchor alternate, so that a machine getting busier slows both alike; the
        median of the pairs' ratios counts."""
        run_program(ours, self.env, self.INTERACTIVE)  # warms the disk cache and the data folder
        run_program(bare, self.env, self.PRESENTED)
        pairs = [(run_program(ours, self.env, self.INTERACTIVE)[0] * 1000,
                  run_program(bare, self.env, self.PRESENTED)[0] * 1000) for _ in range(REPEATS)]
        ours_ms = statistics.median(o for o, _ in pairs)
        bare_ms = statistics.median(b for _, b in pairs)
        ratio = statistics.median(o / b for o, b in pairs)
        return Row(key, figure, f"{ours_ms:.0f} ms", f"{bare_ms:.0f} ms", ratio, goal)

    def cpu_per_frame(self, make_command, frames=600, baseline=60, runs=3):
        """CPU milliseconds per frame past start-up: the run of `frames` less the run of `baseline` (median)."""
        def once():
            long_cpu = run_program(make_command(frames), self.env)[1]
            short_cpu = run_program(make_command(baseline), self.env)[1]
            return (long_cpu - short_cpu) / (frames - baseline) * 1000
        return statistics.median(once() for _ in range(runs))

    def offscreen_rows(self):
        shot = self.screenshot()
        rows = [self.start_row("start_offscreen", "Process start to first interactive frame, offscreen",
                               self.player("--headless", "--screenshot", shot, "--frames", "10"),
                               [self.bare, "--offscreen", "--frames", "1"], "≤ 1.5")]
        peak = {frames: run_program(self.player("--headless", "--screenshot", shot, "--frames", str(frames)),
                                    self.env)[2] for frames in (100, 2400)}
        bare = run_program([self.bare, "--offscreen", "--frames", "2400"], self.env)[2]
        rows.append(Row("memory_growth_offscreen", "Peak memory offscreen, 2,400 frames against 100",
                        f"{peak[2400]:.0f} MB", f"{peak[100]:.0f} MB", peak[2400] / peak[100], "≤ 1.1"))
        rows.append(Row("memory_offscreen", "Peak memory offscreen, 2,400 frames, anchor: bare offscreen window",
                        f"{peak[2400]:.0f} MB", f"{bare:.0f} MB", peak[2400] / bare, "≤ 1.5"))
        return rows

    def window_rows(self):
        rows = [self.start_row("start_window", "Process start to first interactive frame, in a window",
                               self.player("--frames", "10"), [self.bare, "--frames", "1"], "≤ 1.3")]
        ours = self.cpu_per_frame(lambda frames: self.player("--frames", str(frames)))
        bare = self.cpu_per_frame(lambda frames: [self.bare, "--frames", str(frames)])
        rows.append(Row("cpu_per_frame_window", "CPU per frame, windowed, 600 frames (software GL)",
                        f"{ours:.2f} ms", f"{bare:.2f} ms", ours / bare, "≤ 3"))
        return rows


class Display:
    """DISPLAY as it is, else a private Xvfb for the length of the run, else none."""

    def __init__(self, env):
        self.env, self.server = env, None

    def __enter__(self):
        if self.env.get("DISPLAY") or self.env.get("WAYLAND_DISPLAY"):
            return True
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            return False
        for number in range(90, 100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.server = subprocess.Popen([xvfb, f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    self.env["DISPLAY"] = f":{number}"
                    return True
                time.sleep(0.05)
            self.server.terminate()
            self.server.wait()
            self.server = None
        return False

    def __exit__(self, *_):
        if self.server:
            self.server.terminate()
            self.server.wait()
            self.env.pop("DISPLAY", None)


# ---- the table

def print_table(rows, skipped):
    header = ("Figure", "Ours", "Anchor, same run", "Ratio", "Goal")
    lines = [(r.figure, r.ours, r.anchor, f"{r.ratio:.2f}", r.goal) for r in rows]
    widths = [max(len(str(cell)) for cell in column) for column in zip(header, *lines)]
    def show(cells):
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |")
    show(header)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for line in lines:
        show(line)
    for reason in skipped:
        print(f"(not measured: {reason})")


def check(rows, expected_file):
    with open(expected_file) as f:
        expected = json.load(f)["ratios"]
    failures = []
    for row in rows:
        if row.key not in expected:
            failures.append(f"{row.key}: no recorded ratio in {expected_file}")
        elif row.ratio > expected[row.key] * TOLERANCE:
            failures.append(f"{row.figure}: ratio {row.ratio:.2f}, recorded {expected[row.key]:.2f} "
                            f"(more than {round((TOLERANCE - 1) * 100)} % worse)")
    for failure in failures:
        print("SLOWER: " + failure, file=sys.stderr)
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the release build folder (build/bench)")
    parser.add_argument("--check", metavar="EXPECTED", help="fail when a ratio is >20 %% worse than recorded")
    parser.add_argument("--record", metavar="EXPECTED", help="write this run's ratios as the recorded ones")
    parser.add_argument("--programs", action="store_true",
                        help="only the program figures (start-up, frame cost, memory), not the benchmarks")
    arguments = parser.parse_args()
    if arguments.programs and arguments.record:
        parser.error("--record writes every ratio: it cannot be given with --programs")
    build = os.path.abspath(arguments.build)

    rows, skipped = [], []
    if not arguments.programs:
        rows += event_rows(build)
        rows += load_rows(build)
        rows += outline_rows(build)
    with tempfile.TemporaryDirectory(prefix="velmora-figures-") as work:
        programs = Programs(build, work)
        rows += programs.offscreen_rows()
        with Display(programs.env) as display:
            if display:
                rows += programs.window_rows()
            else:
                skipped.append("the windowed figures: no DISPLAY and no Xvfb")

    print_table(rows, skipped)
    with open(os.path.join(build, "figures.json"), "w") as f:
        json.dump({r.key: {"figure": r.figure, "ours": r.ours, "anchor": r.anchor, "ratio": r.ratio} for r in rows},
                  f, indent=2)
    if arguments.record:
        with open(arguments.record, "w") as f:
            json.dump({"note": "Ratios of ours to the anchor measured in the same run (lower is better); "
                               "written by bench/figures.py --record, checked by make bench-check.",
                       "ratios": {r.key: round(r.ratio, 3) for r in rows}}, f, indent=2)
            f.write("\n")
    if arguments.check and not check(rows, arguments.check):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
