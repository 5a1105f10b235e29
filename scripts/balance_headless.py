#!/usr/bin/env python3
"""Plays headless sessions with each bot over several seeds and writes what they measured
into docs/balance.md (section 8, between its markers), beside the targets.

Usage: scripts/balance_headless.py [--game PATH] [--minutes N] [--days N] [--seeds 1,2,3] [--jobs N] [--dry-run]
  --game     the snackstreet program (default: build/release/apps/snackstreet, else
             build/test/apps/snackstreet)
  --minutes  game minutes per session (default 60)
  --days     play N days (one session of --minutes each, from --start, default
             "2027-01-04 20:00") and write the week's tables (section 8, between its own
             markers) instead of the single session's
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
WEEK_BEGIN = "<!-- headless-week:begin -->"
WEEK_END = "<!-- headless-week:end -->"
# The guide-task chain is done once the step passes the last row of the task table.
TASK_ROWS = len(json.load(open(os.path.join(ROOT, "assets", "Tables", "TaskTable.json"), encoding="utf-8")))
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


def run(game, bot, seed, minutes, with_ads, days=None, start=None):
    folder = tempfile.mkdtemp(prefix=f"snack-balance-{bot}-{seed}-")
    try:
        env = dict(os.environ)
        if not with_ads:
            env["SNACK_CLIENT_CONFIG"] = config_without_adverts(folder)
        command = [game, "--headless", "--bot", bot, "--minutes", str(minutes), "--seed", str(seed),
                   "--data-dir", os.path.join(folder, "data")]
        if days:
            command += ["--days", str(days), "--start", start]
        result = subprocess.run(command, capture_output=True, text=True, timeout=7200, env=env)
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


def windows(f, fact="customers per 10 minutes", kind=int):
    return [kind(x) for x in (f.get(fact) or "").split()]


def at_hour_ends(w):
    # The value at the end of every whole game hour (the sixth, twelfth, ... window).
    return [w[i] for i in range(5, len(w), 6)]


def hourly(w):
    # Whole game hours only (six 10-minute windows each); a shorter run gives its one part-hour.
    hours = [sum(w[i:i + 6]) for i in range(0, len(w) - len(w) % 6, 6)]
    return hours or ([sum(w)] if w else [])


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
                "hours": hourly(w), "gold_hours": hourly(windows(f, "gold earned per 10 minutes")),
                "paid_hours": hourly(windows(f, "gold paid by customers per 10 minutes")),
                "desk_rates": at_hour_ends(windows(f, "desk income per minute at the end of each 10 minutes")),
                "plain_piles": plain_hours(windows(f, "gold a pile brings without revenue double per 10 minutes", float)),
                "solicit_taps": f.get("solicit button uses", "?"), "solicit_videos": f.get("boosts solicit", "?"),
            })
    return rows


def plain_hours(w):
    # Hour by hour, the mean of the windows that had piles collected without revenue double.
    out = []
    for i in range(0, len(w) - len(w) % 6, 6):
        values = [v for v in w[i:i + 6] if v > 0]
        out.append(sum(values) / len(values) if values else None)
    return out


def per_customer(r):
    # The gold customers paid at the piles, per customer served, hour by hour.
    return [paid / served if served else None for paid, served in zip(r["paid_hours"], r["hours"])]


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
        rising = [r for r in mine if len(r["hours"]) >= 2 and r["hours"][-1] > r["hours"][0]]
        lines.append(f"| Customers per game hour rising with the purchases (last hour > first) | {bot} | "
                     f"{len(rising)} of {len(mine)} runs ({'; '.join(' '.join(map(str, r['hours'])) for r in mine)}) |")
        gold_rising = [r for r in mine if len(r["gold_hours"]) >= 2 and r["gold_hours"][-1] > r["gold_hours"][0]]
        lines.append(f"| Gold earned per game hour rising with the purchases (last hour > first) | {bot} | "
                     f"{len(gold_rising)} of {len(mine)} runs ({'; '.join(' '.join(map(str, r['gold_hours'])) for r in mine)}) |")
        per = [per_customer(r) for r in mine]
        per_rising = [p for p in per if len(p) >= 2 and None not in p and p[-1] > p[0]]
        lines.append(f"| Gold a customer pays rising with the purchases (last hour > first) | {bot} | "
                     f"{len(per_rising)} of {len(mine)} runs ({'; '.join(' '.join(fmt_min(x) for x in p) for p in per)}) |")
        plain = [r["plain_piles"] for r in mine]
        lines.append(f"| Gold a pile brings while no revenue double runs, hour by hour (— : doubled all hour) | {bot} | "
                     f"{'; '.join(' '.join(fmt_min(x) for x in p) for p in plain)} |")
        desk_rising = [r for r in mine if len(r["desk_rates"]) >= 2 and r["desk_rates"][-1] > r["desk_rates"][0]]
        lines.append(f"| The desk's income a minute rising with the purchases (end of the last hour > first) | {bot} | "
                     f"{len(desk_rising)} of {len(mine)} runs ({'; '.join(' '.join(map(str, r['desk_rates'])) for r in mine)}) |")
    lines += ["", "| Bot | Seed | Served | First purchase (min) | Second stall (min) | Purchases | Stall levels | Dirtied / cleaned | "
              "No clean stall (min) | Desk collected | Gold earned / spent | Solicit videos / button uses | Customers per hour | "
              "Gold earned per hour | Gold paid by customers per hour | Customers per 10 min |",
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        lines.append(f"| {r['bot']} | {r['seed']} | {r['served']} | {fmt_min(r['first'])} | {fmt_min(r['second'])} | "
                     f"{r['purchases']} | {r['levels']} | {r['dirtied']} / {r['cleaned']} | {r['noclean'] or '—'} | "
                     f"{r['desk']} | {r['earned']} / {r['spent']} | {r['solicit_videos']} / {r['solicit_taps']} | "
                     f"{' '.join(map(str, r['hours']))} | {' '.join(map(str, r['gold_hours']))} | "
                     f"{' '.join(map(str, r['paid_hours']))} | {' '.join(map(str, r['windows']))} |")
    lines += ["", END]
    return "\n".join(lines) + "\n"


def day_facts(f, day):
    prefix = f"day {day} "
    return {k[len(prefix):]: v for k, v in f.items() if k.startswith(prefix)}


def after_arrow(text):
    return (text or "?").split("->")[-1].split("(")[0].strip()


def week_rows(f, days):
    rows = []
    for d in range(1, days + 1):
        g = day_facts(f, d)
        if not g:
            continue
        tasks = sum(int(number(g.get(f"tasks claimed {k}"), 0)) for k in ("daily", "achievement", "guide"))
        rows.append({
            "level": g.get("street level", "?"), "gold": after_arrow(g.get("gold")), "cash": after_arrow(g.get("cash (yuan)")),
            "served": g.get("customers served", "?"),
            "purchases": sum(int(number(v, 0)) for k, v in g.items() if k.startswith("purchases ")),
            "tasks": tasks, "step": after_arrow(g.get("guide task step")), "streak": g.get("sign-in streak", "?"),
            "tiers": g.get("withdrawn tiers (yuan)", "-") or "-", "rises": g.get("street levels reached at minutes", "-"),
            "granted": g.get("server rewards granted", "?"), "refused": g.get("server rewards refused", "?"),
        })
    return rows


def level_two_minute(rows):
    for rise in (rows[0]["rises"] if rows else "-").split():
        level, _, minute = rise.partition("@")
        if int(level) >= 2:
            return float(minute)
    return None


def week_markdown(results, days, minutes, seeds, start, with_ads):
    lines = [WEEK_BEGIN, "", f"Produced by `scripts/balance_headless.py --days {days} --minutes {minutes}`: `snackstreet --headless "
             f"--days {days} --minutes {minutes} --start \"{start}\" --bot B --seed S` for seeds {', '.join(map(str, seeds))}, "
             "each on a fresh data folder. " + ("The shipped advert switch was on." if with_ads else
             "The advert switch was off (`ads.show_ads` false), so the active player's rewarded videos were granted at once."), ""]
    by_bot = {bot: [(seed, week_rows(f, days)) for seed, f in results.get(bot, [])] for bot in BOTS}
    active = by_bot.get("active") or []
    if active:
        twos = [level_two_minute(rows) for _, rows in active]
        firsts = [rows[0]["tiers"] if rows else "-" for _, rows in active]
        finals = [rows[-1]["step"] if rows else "?" for _, rows in active]
        done = [s for s in finals if s.isdigit() and int(s) > TASK_ROWS]
        lines += ["| Target | Active player | Met |", "|---|---|---|",
                  f"| Street level 2 within the first 10 minutes | level 2 at minute {', '.join(fmt_min(x) for x in twos)} | "
                  f"{'yes' if all(x is not None and x <= 10 for x in twos) else 'no'} |",
                  f"| First cash-out tier (0.30 yuan) on day 1 | day 1 tiers withdrawn: {' / '.join(firsts)} | "
                  f"{'yes' if all('0.3' in t for t in firsts) else 'no'} |",
                  f"| The whole guide-task chain ({TASK_ROWS} tasks) | step at the end of the week: {' / '.join(finals)} | "
                  f"{'yes' if len(done) == len(finals) else 'no'} |",
                  f"| A check-in every day | streak on day {days}: "
                  f"{' / '.join(rows[-1]['streak'] if rows else '?' for _, rows in active)} | "
                  f"{'yes' if all(rows and rows[-1]['streak'] == str(days) for _, rows in active) else 'no'} |", ""]
    for bot in BOTS:
        runs = by_bot.get(bot) or []
        if not runs:
            continue
        lines += [f"{bot.capitalize()} player, by day (seeds {' / '.join(str(seed) for seed, _ in runs)}):", "",
                  "| Day | Street level | Gold at the end | Cash (yuan) at the end | Customers served | Purchases | Tasks claimed | "
                  "Guide task step | Check-in streak | Tiers withdrawn (yuan) | Server rewards granted | Server rewards refused |",
                  "|---|---|---|---|---|---|---|---|---|---|---|---|"]
        for d in range(days):
            day = [rows[d] if d < len(rows) else None for _, rows in runs]

            def col(key, day=day):
                return " / ".join(str(r[key]) if r else "?" for r in day)
            lines.append(f"| {d + 1} | {col('level')} | {col('gold')} | {col('cash')} | {col('served')} | {col('purchases')} | "
                         f"{col('tasks')} | {col('step')} | {col('streak')} | {col('tiers')} | {col('granted')} | "
                         f"{col('refused')} |")
        lines.append("")
    lines.append(WEEK_END)
    return "\n".join(lines) + "\n"


def write_section(begin, end, section):
    doc = open(DOC, encoding="utf-8").read()
    if begin in doc and end in doc:
        doc = doc[:doc.index(begin)] + section.rstrip("\n") + doc[doc.index(end) + len(end):]
    else:
        doc = doc.rstrip("\n") + "\n\n" + section
    open(DOC, "w", encoding="utf-8").write(doc)
    print(f"wrote {DOC}", file=sys.stderr)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game")
    ap.add_argument("--minutes", type=int, default=60)
    ap.add_argument("--days", type=int)
    ap.add_argument("--start", default="2027-01-04 20:00")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--bots", default=",".join(BOTS))
    ap.add_argument("--with-ads", action="store_true")
    ap.add_argument("--jobs", type=int, default=3, help="sessions played at the same time")
    ap.add_argument("--dry-run", action="store_true", help="print the section instead of writing it")
    args = ap.parse_args()
    game = find_game(args.game)
    seeds = [int(s) for s in args.seeds.split(",")]
    runs = [(bot, seed) for bot in args.bots.split(",") for seed in seeds]
    print(f"{len(runs)} runs of {args.days or 1} x {args.minutes} game minutes, {args.jobs} at a time ...", file=sys.stderr,
          flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        done = list(pool.map(lambda r: run(game, r[0], r[1], args.minutes, args.with_ads, args.days, args.start), runs))
    results = {}
    for (bot, seed), f in zip(runs, done):
        results.setdefault(bot, []).append((seed, f))
    if args.days:
        section = week_markdown(results, args.days, args.minutes, seeds, args.start, args.with_ads)
        begin, end = WEEK_BEGIN, WEEK_END
    else:
        section = markdown(summarise(results, args.minutes), args.minutes, seeds, args.with_ads)
        begin, end = BEGIN, END
    if args.dry_run:
        print(section)
        return
    write_section(begin, end, section)


if __name__ == "__main__":
    main()
