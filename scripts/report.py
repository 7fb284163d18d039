"""The designer's report: figures read from analytics events files.

Each file is one player's events as JSON lines (docs/analytics.md). The figures:
- funnel: players who started each level (the publisher's level_started, so it
  also counts players whose files predate the design events);
- completions: players who completed each level;
- median seconds to win a level and mean replays (starts beyond a player's
  first) per level;
- the median level earnings against the coins a player spent in the shop on
  each level, over levels.
The page embeds the figures as JSON (id "figures") beside the plots, so a test
or a notebook reads the same numbers the plots show.
"""

import argparse
import base64
import html
import io
import json
import statistics
import sys
from collections import defaultdict


def read_events(path):
    """The events of one file, in order. A line that is not an event is
    reported on stderr with its place and skipped, so one torn line (a killed
    game's last) does not lose a player."""
    events = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                e = json.loads(line)
            except json.JSONDecodeError:
                print(f"{path}:{number}: not a JSON line, skipped", file=sys.stderr)
                continue
            if not isinstance(e, dict) or not isinstance(e.get("fields", {}), dict):
                print(f"{path}:{number}: not an event, skipped", file=sys.stderr)
                continue
            events.append(e)
    return events


def _level(e):
    v = e.get("fields", {}).get("level")
    return v if isinstance(v, int) and not isinstance(v, bool) else None


def _number(e, key):
    v = e.get("fields", {}).get(key)
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        return None
    return v


def compute(players):
    """Figures from a list of players, each a list of events."""
    started = defaultdict(set)  # level -> players who started it
    completed = defaultdict(set)
    starts = defaultdict(lambda: defaultdict(int))  # level -> player -> starts
    seconds = defaultdict(list)  # level -> seconds of each win
    earned = defaultdict(list)  # level -> earnings of each win
    prices = defaultdict(list)  # level -> prices paid while at that level
    session_seconds = {}  # (player, session) -> seconds of its last event
    for p, events in enumerate(players):
        for e in events:
            service, name, level = e.get("service"), e.get("name"), _level(e)
            if service == "publisher" and name == "level_started" and level is not None:
                started[level].add(p)
                starts[level][p] += 1
            elif service == "publisher" and name == "level_completed" and level is not None:
                completed[level].add(p)
            elif service == "design" and name == "level_won" and level is not None:
                s, m = _number(e, "seconds"), _number(e, "earned")
                if s is not None:
                    seconds[level].append(s)
                if m is not None:
                    earned[level].append(m)
            elif service == "design" and name == "purchase" and level is not None:
                price = _number(e, "price")
                if price is not None:
                    prices[level].append(price)
            if service == "design":
                # A session lasts until its last event: a killed game loses
                # nothing but the time after it.
                session, t = _number(e, "session"), _number(e, "t")
                if session is not None and t is not None:
                    key = (p, session)
                    session_seconds[key] = max(session_seconds.get(key, 0.0), t)
    sessions = list(session_seconds.values())
    levels = sorted(set(started) | set(completed) | set(seconds) | set(prices))

    def median(values):
        return statistics.median(values) if values else None

    rows = []
    for level in levels:
        counts = starts[level].values()
        rows.append({
            "level": level,
            "players": len(started[level]),
            "completed": len(completed[level]),
            "median_seconds": median(seconds[level]),
            "mean_replays": (sum(c - 1 for c in counts) / len(counts)) if counts else None,
            "median_earned": median(earned[level]),
            "prices_paid": sum(prices[level]),
            "spent_per_player": (sum(prices[level]) / len(started[level])) if started[level] else None,
            "purchases": len(prices[level]),
        })
    return {
        "players": len(players),
        "levels": rows,
        "sessions": len(sessions),
        "median_session_seconds": median(sessions),
    }


def _plot(draw):
    """One matplotlib figure as an inline PNG."""
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(8, 3.2), dpi=100)
    draw(ax)
    ax.grid(True, alpha=0.3)
    fig.tight_layout()
    buf = io.BytesIO()
    fig.savefig(buf, format="png")
    plt.close(fig)
    return "data:image/png;base64," + base64.b64encode(buf.getvalue()).decode("ascii")


def render(figures, sources):
    rows = figures["levels"]
    xs = [r["level"] for r in rows]

    def funnel(ax):
        ax.bar(xs, [r["players"] for r in rows], color="#4a90d9", label="started")
        ax.plot(xs, [r["completed"] for r in rows], "o-", color="#e07b39", label="completed")
        ax.set_xlabel("level")
        ax.set_ylabel("players")
        ax.set_title("Level funnel")
        ax.legend()

    def times(ax):
        pts = [(r["level"], r["median_seconds"]) for r in rows if r["median_seconds"] is not None]
        ax.plot([x for x, _ in pts], [y for _, y in pts], "o-", color="#4a90d9", label="median seconds")
        ax.set_xlabel("level")
        ax.set_ylabel("seconds")
        ax.set_title("Median time to win, and replays")
        twin = ax.twinx()
        reps = [(r["level"], r["mean_replays"]) for r in rows if r["mean_replays"] is not None]
        twin.bar([x for x, _ in reps], [y for _, y in reps], alpha=0.3, color="#e07b39",
                 label="mean replays")
        twin.set_ylabel("replays per player")

    def economy(ax):
        pts = [(r["level"], r["median_earned"]) for r in rows if r["median_earned"] is not None]
        ax.plot([x for x, _ in pts], [y for _, y in pts], "o-", color="#3a9d5d",
                label="median earned per win")
        spent = [(r["level"], r["spent_per_player"]) for r in rows if r["spent_per_player"] is not None]
        ax.bar([x for x, _ in spent], [y for _, y in spent], alpha=0.4, color="#9b59b6",
               label="coins spent in the shop per player")
        ax.set_xlabel("level")
        ax.set_ylabel("coins")
        ax.set_title("Earnings against prices")
        ax.legend()

    head = ["level", "players", "completed", "median s", "mean replays", "median earned",
            "coins spent", "purchases"]
    keys = ["level", "players", "completed", "median_seconds", "mean_replays", "median_earned",
            "prices_paid", "purchases"]

    def cell(v):
        if v is None:
            return ""
        return f"{v:.2f}" if isinstance(v, float) else str(v)

    table = "".join(
        "<tr>" + "".join(f"<td>{cell(r[k])}</td>" for k in keys) + "</tr>" for r in rows)
    plots = "" if not rows else "".join(
        f'<img alt="{alt}" src="{_plot(draw)}">'
        for alt, draw in (("level funnel", funnel), ("time and replays", times),
                          ("earnings against prices", economy)))
    session = figures["median_session_seconds"]
    # "</" would end the script element early.
    embedded = json.dumps(figures).replace("</", "<\\/")
    return f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Suds Run: level report</title>
<style>body{{font:14px sans-serif;margin:2em;max-width:60em}}img{{display:block;margin:1em 0}}
table{{border-collapse:collapse}}td,th{{border:1px solid #ccc;padding:2px 8px;text-align:right}}</style>
</head><body>
<h1>Level report</h1>
<p>{figures["players"]} players ({html.escape(", ".join(sources))});
{figures["sessions"]} sessions{"" if session is None else f", median {session:.0f} s"}.</p>
{plots}
<table><tr>{"".join(f"<th>{h}</th>" for h in head)}</tr>{table}</table>
<script type="application/json" id="figures">{embedded}</script>
</body></html>
"""


def main(argv):
    ap = argparse.ArgumentParser(prog="scripts/report", description=__doc__.splitlines()[0])
    ap.add_argument("events", nargs="+", help="events files (JSON lines), one per player")
    ap.add_argument("--out", default="report.html", help="the page to write (default report.html)")
    args = ap.parse_args(argv)
    players = []
    for path in args.events:
        try:
            players.append(read_events(path))
        except OSError as err:
            print(f"scripts/report: {path}: {err.strerror}", file=sys.stderr)
            return 1
    figures = compute(players)
    page = render(figures, args.events)
    try:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(page)
    except OSError as err:
        print(f"scripts/report: {args.out}: {err.strerror}", file=sys.stderr)
        return 1
    print(f"wrote {args.out}: {figures['players']} players, {len(figures['levels'])} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
