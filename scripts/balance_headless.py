#!/usr/bin/env python3
"""Plays headless sessions with each bot over several seeds and writes what they measured
into docs/balance.md (section 8, between its markers), beside the targets.

Usage: scripts/balance_headless.py [--game PATH] [--minutes N] [--seeds 1,2,3] [--jobs N] [--dry-run]
  --game     the snackstreet program (default: build/release/apps/snackstreet, else
             build/test/apps/snackstreet)
  --minutes  game minutes per session (default 60)
  --with-ads play with the shipped advert switch; by default the runs use a copy of
             config/client.json with "ads.show_ads" false, so the active player's rewarded
             videos are granted at once (the casual and idle players never ask for one)
Each run gets a fresh data folder, so every session is a new player on its first day.
"""
import json
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOC = os.path.join(ROOT, "docs", "balance.md")
BEGIN = "<!-- headless-runs:begin -->"
END = "<!-- headless-runs:end -->"
BOTS = ["active", "casual", "idle"]


def find_game(given):
    if given:
        return given
    for folder in ("build/release", "build/test"):
        path = os.path.join(ROOT, folder, "apps", "snackstreet")
        if os.path.exists(path):
            return path
    sys.exit("no snackstreet program found; build it or pass --game")


def facts(text):
    out = {}
    for line in text.splitlines():
        m = re.match(r"^([a-z][a-z0-9 ()/_-]*?): (.*)$", line.strip())
        if m:
            out[m.group(1)] = m.group(2)
    return out


def config_without_adverts(folder):
    # The client reads its other settings files beside its own: the whole folder is copied.
    config = os.path.join(folder, "config")
    shutil.copytree(os.path.join(ROOT, "config"), config)
    path = os.path.join(config, "client.json")
    with open(path, encoding="utf-8") as f:
        settings = json.load(f)
    settings.setdefault("ads", {})["show_ads"] = False
    with open(path, "w", encoding="utf-8") as f:
        json.dump(settings, f, ensure_ascii=False, indent=2)
    return path


def run(game, bot, seed, minutes, with_ads):
    folder = tempfile.mkdtemp(prefix=f"snack-balance-{bot}-{seed}-")
    try:
        env = dict(os.environ)
        if not with_ads:
            env["SNACK_CLIENT_CONFIG"] = config_without_adverts(folder)
        result = subprocess.run([game, "--headless", "--bot", bot, "--minutes", str(minutes), "--seed", str(seed),
                                 "--data-dir", os.path.join(folder, "data")], capture_output=True, text=True,
                                timeout=7200, env=env)
        if result.returncode != 0:
            sys.exit(f"{bot} seed {seed} failed ({result.returncode}):\n{result.stderr[-2000:]}")
        return facts(result.stdout)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def number(text, default=None):
    m = re.search(r"-?\d+(\.\d+)?", text or "")
    return float(m.group(0)) if m else default


def first_purchase_minute(f):
    minutes = [number(v.split("minute")[-1]) for k, v in f.items() if k.startswith("purchases ") and "first at" in v]
    return min(minutes) if minutes else None


def windows(f):
    return [int(x) for x in (f.get("customers per 10 minutes") or "").split()]


def summarise(results, minutes):
    rows = []
    for bot in BOTS:
        for seed, f in results.get(bot, []):
            w = windows(f)
            stopped = [i for i, n in enumerate(w) if i > 0 and n == 0]
            rows.append({
                "bot": bot, "seed": seed,
                "served": f.get("customers served", "?"),
                "first": first_purchase_minute(f),
                "second": number(f.get("second stall at minute")),
                "purchases": sum(int(number(v, 0)) for k, v in f.items() if k.startswith("purchases ")),
                "levels": f.get("stall levels", "?"),
                "dirtied": f.get("stalls dirtied", "?"), "cleaned": f.get("stalls cleaned through the dialog", "?"),
                "noclean": f.get("no clean stall left at minute"),
                "desk": f.get("desk income collected", "?"),
                "earned": int(number(f.get("gold earned"), 0)), "spent": int(number(f.get("gold spent"), 0)),
                "windows": w, "stopped": stopped,
            })
    return rows


def fmt_min(v):
    return "—" if v is None else f"{v:.1f}"


def markdown(rows, minutes, seeds, with_ads):
    lines = [BEGIN, "", f"## 9. The store's targets in headless runs (measured)", "",
             f"Produced by `scripts/balance_headless.py`: `snackstreet --headless --bot B --minutes {minutes}` for seeds "
             f"{', '.join(map(str, seeds))}, each a new player on a fresh data folder (the novice guide first). Figures are the "
             "session summaries' facts. " + ("The shipped advert switch was on." if with_ads else
             "The advert switch was off (`ads.show_ads` false), so the active player's rewarded videos were granted at once; "
             "the casual and idle players never ask for one."), "",
             "| Target | Bot | Measured |", "|---|---|---|"]
    active = [r for r in rows if r["bot"] == "active"]
    if active:
        firsts = [r["first"] for r in active if r["first"] is not None]
        seconds = [r["second"] for r in active if r["second"] is not None]
        lines.append(f"| First purchase within 2 game minutes | active | {', '.join(fmt_min(x) for x in firsts) or 'none'} "
                     f"({'met' if firsts and max(firsts) <= 2 and len(firsts) == len(active) else 'missed'}) |")
        lines.append(f"| A second stall within 10 minutes | active | {', '.join(fmt_min(x) for x in seconds) or 'none'} "
                     f"({'met' if seconds and max(seconds) <= 10 and len(seconds) == len(active) else 'missed'}) |")
    for bot in BOTS:
        mine = [r for r in rows if r["bot"] == bot]
        if not mine:
            continue
        stops = [r for r in mine if r["stopped"]]
        lines.append(f"| Customers served in every 10-minute window after the first | {bot} | "
                     f"{'met in every run' if not stops else 'missed: ' + ', '.join('seed %d windows %s' % (r['seed'], r['stopped']) for r in stops)} |")
        rising = [r for r in mine if len(r["windows"]) >= 2 and r["windows"][-1] >= r["windows"][0]]
        lines.append(f"| Customers per hour rising with the purchases (last window ≥ first) | {bot} | "
                     f"{len(rising)} of {len(mine)} runs |")
    lines += ["", "| Bot | Seed | Served | First purchase (min) | Second stall (min) | Purchases | Stall levels | Dirtied / cleaned | "
              "No clean stall (min) | Desk collected | Gold earned / spent | Customers per 10 min |",
              "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        lines.append(f"| {r['bot']} | {r['seed']} | {r['served']} | {fmt_min(r['first'])} | {fmt_min(r['second'])} | "
                     f"{r['purchases']} | {r['levels']} | {r['dirtied']} / {r['cleaned']} | {r['noclean'] or '—'} | "
                     f"{r['desk']} | {r['earned']} / {r['spent']} | {' '.join(map(str, r['windows']))} |")
    lines += ["", END]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game")
    ap.add_argument("--minutes", type=int, default=60)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--bots", default=",".join(BOTS))
    ap.add_argument("--with-ads", action="store_true")
    ap.add_argument("--jobs", type=int, default=3, help="sessions played at the same time")
    ap.add_argument("--dry-run", action="store_true", help="print the section instead of writing it")
    args = ap.parse_args()
    game = find_game(args.game)
    seeds = [int(s) for s in args.seeds.split(",")]
    runs = [(bot, seed) for bot in args.bots.split(",") for seed in seeds]
    print(f"{len(runs)} sessions of {args.minutes} game minutes, {args.jobs} at a time ...", file=sys.stderr, flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        done = list(pool.map(lambda r: run(game, r[0], r[1], args.minutes, args.with_ads), runs))
    results = {}
    for (bot, seed), f in zip(runs, done):
        results.setdefault(bot, []).append((seed, f))
    section = markdown(summarise(results, args.minutes), args.minutes, seeds, args.with_ads)
    if args.dry_run:
        print(section)
        return
    doc = open(DOC, encoding="utf-8").read()
    if BEGIN in doc and END in doc:
        doc = doc[:doc.index(BEGIN)] + section.rstrip("\n") + doc[doc.index(END) + len(END):]
    else:
        doc = doc.rstrip("\n") + "\n\n" + section
    open(DOC, "w", encoding="utf-8").write(doc)
    print(f"wrote {DOC}", file=sys.stderr)


if __name__ == "__main__":
    main()
