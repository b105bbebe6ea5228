"""Plays the game headless with the built-in players and measures how the runs felt.

Every game runs in its own data folder, with a phone's 20:9 screen, and writes a report whose
`feel` section holds a once-a-second series of the run; the table and the charts are made
from those series.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIFFICULTIES = ["easy", "normal", "hard"]
PLAYERS = ["skilled", "simple", "careful"]
FPS = 60
# Frames for the screens around a run: the start screen, every choice looked at, the end.
SCREEN_FRAMES = 60 * 60


def parse_args(argv):
    p = argparse.ArgumentParser(prog="scripts/feel", description=__doc__)
    p.add_argument("--seeds", type=int, default=10, help="seeds 1..N on each difficulty (default 10)")
    p.add_argument("--jobs", type=int, default=int(os.environ.get("BRACKENHOLT_JOBS", os.cpu_count() or 1)),
                   help="games at once (default BRACKENHOLT_JOBS, else every core)")
    p.add_argument("--minutes", type=float, default=0, help="stop each run after this much play (default: its end)")
    p.add_argument("--difficulties", default="easy,normal,hard", help="comma-separated (default all three)")
    p.add_argument("--players", default="skilled,simple", help="comma-separated: skilled, simple, careful (default skilled,simple)")
    p.add_argument("--all-upgrades", action="store_true",
                   help="start every game with every coin upgrade bought (the skilled player buys them)")
    p.add_argument("--window-size", default="844x390", help="the phone's screen (default 844x390, 20:9)")
    p.add_argument("--exe", help="the game to play (default: build it as scripts/play does)")
    p.add_argument("--content-dir", help="play this content instead of the game's own")
    p.add_argument("--out", default=os.path.join(ROOT, "build", "feel"), help="reports, table and charts go here")
    p.add_argument("--no-png", action="store_true", help="print the table only")
    p.add_argument("--timeout", type=float, default=1800, help="seconds a game may take before it counts as failed")
    a = p.parse_args(argv)
    a.difficulties = [d for d in a.difficulties.split(",") if d]
    a.players = [x for x in a.players.split(",") if x]
    for d in a.difficulties:
        if d not in DIFFICULTIES:
            p.error(f"unknown difficulty {d}")
    for x in a.players:
        if x not in PLAYERS:
            p.error(f"unknown player {x}")
    if a.seeds < 1 or a.jobs < 1:
        p.error("--seeds and --jobs take 1 or more")
    return a


def build_game():
    # scripts/play builds the Release game and runs it; --version makes the run a no-op.
    subprocess.run([os.path.join(ROOT, "scripts", "play"), "--", "--version"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build", "release", "src", "brackenholt")


def rich_store(exe, folder):
    """A data folder whose balance buys every coin upgrade."""
    subprocess.run([exe, "--headless", "--frames", "2", "--data-dir", folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with sqlite3.connect(os.path.join(folder, "save.db")) as db:
        db.execute("INSERT OR REPLACE INTO entries (key, type, value) VALUES ('coin', 1, 1000000)")


def play(exe, args, difficulty, player, seed, work):
    name = f"{difficulty}-{player}-{seed}"
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    report = os.path.join(args.out, name + ".json")
    if args.all_upgrades:
        rich_store(exe, folder)
    cmd = [exe, "--headless", "--seed", str(seed), "--difficulty", str(DIFFICULTIES.index(difficulty)),
           "--autoplay-style", player, "--window-size", args.window_size, "--runs", "1",
           "--data-dir", folder, "--report", report]
    if args.all_upgrades:
        cmd.append("--autoplay-shop")
    if args.content_dir:
        cmd += ["--content-dir", os.path.abspath(args.content_dir)]
    if args.minutes > 0:
        cmd += ["--frames", str(int(args.minutes * 60 * FPS) + SCREEN_FRAMES)]
    try:
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        raise RuntimeError(f"{name}: still playing after {args.timeout:.0f} s")
    if done.returncode != 0:
        raise RuntimeError(f"{name}: exit {done.returncode}: {done.stderr.strip()}")
    with open(report) as f:
        data = json.load(f)
    runs = data.get("feel") or []
    if not runs:
        raise RuntimeError(f"{name}: the report has no run")
    run = runs[0]
    run["frame_ms"] = data.get("frame_ms", {})
    return difficulty, player, seed, run


def at(run, second, key):
    seconds = run["second"]
    if not seconds or seconds[-1] < second:
        return None
    return run[key][second]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def survival(run):
    """Seconds the hero lived; a run cut short by --minutes counts to its last sample."""
    if run["outcome"] is not None:
        return run["end_second"]
    return run["second"][-1] if run["second"] else 0


def summarise(runs):
    """One row of the table from the runs of one difficulty and player."""
    first_ups = [r["level_ups"][0] if r["level_ups"] else None for r in runs]
    ratios = []
    for r in runs:
        pairs = [(v, a) for s, v, a in zip(r["second"], r["enemies_in_view"], r["enemies_alive"]) if s >= 60 and a > 0]
        if pairs:
            ratios.append(sum(v / a for v, a in pairs) / len(pairs))
    touches = [r["min_seconds_view_to_touch"] for r in runs if r["min_seconds_view_to_touch"] is not None]
    known_ups = [u for u in first_ups if u is not None]
    return {
        "first_up_median": median(first_ups),
        "first_up_max": max(known_ups) if len(known_ups) == len(runs) else None,
        "view_1": median([at(r, 60, "enemies_in_view") for r in runs]),
        "view_3": median([at(r, 180, "enemies_in_view") for r in runs]),
        "view_peak": median([max(r["enemies_in_view"], default=0) for r in runs]),
        "ratio": statistics.mean(ratios) if ratios else None,
        "level": median([r["level"][-1] if r["level"] else None for r in runs]),
        "level_max": max((r["level"][-1] for r in runs if r["level"]), default=None),
        "passes": sum(1 for r in runs if r["outcome"] == "passed"),
        "runs": len(runs),
        "survival": median([survival(r) for r in runs]),
        "touch": min(touches) if touches else None,
    }


def cell(value, fmt="{:.0f}"):
    return "-" if value is None else fmt.format(value)


def clock(seconds):
    return "-" if seconds is None else f"{int(seconds) // 60}:{int(seconds) % 60:02d}"


def table(rows):
    head = ["difficulty", "player", "1st up s (med/max)", "view 1:00", "view 3:00", "view peak", "view/alive",
            "level (med/max)", "passes", "survival", "view→touch s"]
    lines = [head]
    for (difficulty, player), s in rows:
        lines.append([difficulty, player, f"{cell(s['first_up_median'], '{:.1f}')}/{cell(s['first_up_max'], '{:.1f}')}",
                      cell(s["view_1"]), cell(s["view_3"]), cell(s["view_peak"]), cell(s["ratio"], "{:.2f}"),
                      f"{cell(s['level'])}/{cell(s['level_max'])}", f"{s['passes']}/{s['runs']}",
                      clock(s["survival"]), cell(s["touch"], "{:.2f}")])
    widths = [max(len(line[i]) for line in lines) for i in range(len(head))]
    out = []
    for n, line in enumerate(lines):
        out.append("| " + " | ".join(c.ljust(w) for c, w in zip(line, widths)) + " |")
        if n == 0:
            out.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(out)


def median_series(runs, key):
    length = max((len(r[key]) for r in runs), default=0)
    series = []
    for i in range(length):
        values = [r[key][i] for r in runs if i < len(r[key])]
        series.append(statistics.median(values))
    return series


def draw(groups, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 3, figsize=(18, 5.5))
    colours = {"easy": "tab:green", "normal": "tab:blue", "hard": "tab:red"}
    styles = {"skilled": "-", "simple": ":", "careful": "--"}
    for (difficulty, player), runs in groups:
        label = f"{difficulty} {player}"
        style = dict(color=colours[difficulty], linestyle=styles[player], label=label)
        view = median_series(runs, "enemies_in_view")
        axes[0].plot([t / 60 for t in range(len(view))], view, **style)
        level = median_series(runs, "level")
        axes[1].plot([t / 60 for t in range(len(level))], level, **style)
        ends = sorted(survival(r) for r in runs)
        horizon = max(ends, default=0)
        times = [t for t in range(0, int(horizon) + 2)]
        alive = [sum(1 for e in runs if survival(e) >= t or e["outcome"] == "passed") / len(runs) for t in times]
        axes[2].plot([t / 60 for t in times], alive, **style)
    axes[0].set_title("enemies in view (median of seeds)")
    axes[1].set_title("level (median of seeds)")
    axes[2].set_title("share of runs still going (passes count on)")
    for ax in axes:
        ax.set_xlabel("minutes of play")
        ax.grid(alpha=0.3)
    axes[2].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main(argv):
    args = parse_args(argv)
    exe = os.path.abspath(args.exe) if args.exe else build_game()
    os.makedirs(args.out, exist_ok=True)
    jobs = [(d, p, s) for d in args.difficulties for p in args.players for s in range(1, args.seeds + 1)]
    results = {}
    work = tempfile.mkdtemp(prefix="brackenholt-feel-")
    failed = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(play, exe, args, d, p, s, work) for d, p, s in jobs]
            for future in concurrent.futures.as_completed(futures):
                try:
                    d, p, s, run = future.result()
                    results.setdefault((d, p), []).append(run)
                except (RuntimeError, OSError, ValueError, subprocess.CalledProcessError) as e:
                    failed.append(str(e))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in failed:
        print(f"feel: {problem}", file=sys.stderr)
    groups = [((d, p), results[(d, p)]) for d in args.difficulties for p in args.players if (d, p) in results]
    text = table([(key, summarise(runs)) for key, runs in groups])
    frame = [r["frame_ms"].get("p95") for _, runs in groups for r in runs if r.get("frame_ms")]
    print(text)
    if frame:
        print(f"\nheadless frame time p95 over games: median {statistics.median(frame):.2f} ms, worst {max(frame):.2f} ms")
    with open(os.path.join(args.out, "table.md"), "w") as f:
        f.write(text + "\n")
    if not args.no_png and groups:
        path = os.path.join(args.out, "feel.png")
        draw(groups, path)
        print(f"\ncharts: {path}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
