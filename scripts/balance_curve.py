#!/usr/bin/env python3
"""Play the shipped tables with a model player and print the balance curve.

Reads assets/Tables/*.json and simulates, minute by minute, two players:
  casual  - 30 minutes a day (one 30-minute first evening, then 10 minutes at
            08:00, 13:00 and 21:00), never watches a video;
  boosted - the same sessions, plus the daily videos listed in BOOSTED below.
Both collect the reception desk at the start and end of every session and buy the
cheapest thing they can afford (dishes in order, staff only for open stalls).
Only the standard library is used. Usage: scripts/balance_curve.py [assets dir]
"""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
T = {n: json.load(open(os.path.join(ROOT, "Tables", n + ".json"), encoding="utf-8-sig"))
     for n in ["ShopTable", "StaffTable", "AdornmentTable", "DishesTable", "ReceptionTable",
               "StreetTable", "TaskTable", "CustomerTable"]}

SPAWN_PER_MIN = 6          # one automatic customer every 10 s
WALK_SECONDS = 4           # entrance to seat, per customer
SESSIONS = [(8 * 60, 10), (13 * 60, 10), (21 * 60, 10)]
FIRST_SESSION = (21 * 60, 30)
BOOSTED = dict(solicit=5, double_sessions=3, auto=1, fatty=3, star=3, guide=3, task_videos=10,
               desk_double=True)


def row(table, **kv):
    for r in T[table]:
        if all(r.get(k) == v for k, v in kv.items()):
            return r
    return None


class Player:
    def __init__(self, boosted):
        self.boosted = boosted
        self.gold = 800              # farewell gift of the novice guide
        self.desk = 1000             # a new account's desk starts with 1000
        self.shop = [1, 0, 0, 0, 0]
        self.staff = [1, 0, 0, 0, 0]
        self.orn = [0] * 5
        ndish = sum(1 for r in T["DishesTable"] if r["Level"] == 1)
        self.dish = [1 if i < 4 else 0 for i in range(ndish)]
        self.desk_level = 1
        self.customers = 2           # the two paid guide customers
        self.street = 1
        self.task_step = 1
        self.counts = dict(solicit=0, auto=0, double=0, special=0)
        self.cash = 0                # 1/10000 yuan
        self.videos = 0
        self.log = []

    # --- rates
    def coefficient(self):
        c = sum(row("ShopTable", Type=n + 1, Level=l)["Revenue"] for n, l in enumerate(self.shop) if l > 0)
        c += sum(row("AdornmentTable", Type=n + 1, Level=l)["Revenue"] for n, l in enumerate(self.orn) if l > 0)
        return c

    def limit(self):
        return row("ReceptionTable", Level=self.desk_level)["Limit"]

    def desk_per_tick(self):
        return self.coefficient() // 3

    def dish_rows(self):
        return [row("DishesTable", Type=i + 1, Level=l) for i, l in enumerate(self.dish) if l > 0]

    def gold_per_customer(self):
        rows = self.dish_rows()
        return sum(r["Revenue"] for r in rows) / len(rows)

    def customers_per_min(self):
        rows = self.dish_rows()
        open_stalls = [i for i, l in enumerate(self.shop) if l > 0]
        staff = sum(self.staff[i] for i in open_stalls) / len(open_stalls)
        cook = sum(r["Time"] for r in rows) / len(rows) * (1 - staff / 10)
        capacity = 2 * len(open_stalls) * 60 / (WALK_SECONDS + cook)
        return min(SPAWN_PER_MIN, capacity)

    # --- purchases
    def offers(self):
        out = []
        nxt = row("ReceptionTable", Level=self.desk_level + 1)
        if nxt:
            out.append((nxt["Price"], "desk", 0))
        for kind, table, levels in (("shop", "ShopTable", self.shop), ("orn", "AdornmentTable", self.orn),
                                    ("staff", "StaffTable", self.staff)):
            for n, l in enumerate(levels):
                if kind == "staff" and self.shop[n] == 0:
                    continue
                r = row(table, Type=n + 1, Level=l + 1)
                if r:
                    out.append((r["Price"], kind, n))
        for n, l in enumerate(self.dish):
            if l == 0 and n > 0 and self.dish[n - 1] == 0:
                continue
            r = row("DishesTable", Type=n + 1, Level=l + 1)
            if r:
                out.append((r["Price"], "dish", n))
        return sorted(out)

    def buy(self):
        while True:
            offers = self.offers()
            if not offers or offers[0][0] > self.gold:
                return
            price, kind, n = offers[0]
            self.gold -= price
            if kind == "desk":
                self.desk_level += 1
                r = row("ReceptionTable", Level=self.desk_level)
            elif kind == "shop":
                self.shop[n] += 1
                if self.staff[n] == 0:
                    self.staff[n] = 1
                r = row("ShopTable", Type=n + 1, Level=self.shop[n])
            elif kind == "orn":
                self.orn[n] += 1
                r = row("AdornmentTable", Type=n + 1, Level=self.orn[n])
            elif kind == "staff":
                self.staff[n] += 1
                r = row("StaffTable", Type=n + 1, Level=self.staff[n])
            else:
                self.dish[n] += 1
                r = row("DishesTable", Type=n + 1, Level=self.dish[n])
            self.cash += r["Reward"]
            self.log.append((self.now, kind, n + 1, price))

    def next_price(self):
        offers = self.offers()
        return offers[0][0] if offers else None

    # --- guide chain
    def task_value(self, t):
        kind, target = t["Type"], t["Target"]
        levels = {1: self.shop, 9: self.shop, 2: self.dish, 10: self.dish, 3: self.orn, 8: self.orn, 11: self.staff}
        if kind in levels:
            return levels[kind][target - 1] if target - 1 < len(levels[kind]) else 0
        return {4: self.counts["solicit"], 5: self.counts["auto"], 6: self.counts["double"],
                7: self.desk_level, 12: self.street, 13: self.counts["special"]}.get(kind, 0)

    def claim_tasks(self):
        while True:
            t = row("TaskTable", Id=self.task_step)
            if not t or self.task_value(t) < t["TargetValue"]:
                return
            self.gold += t["Reward"]
            self.task_step += 1

    def serve(self, n, doubled):
        pay = self.gold_per_customer() * n
        normal = [r for r in T["CustomerTable"] if r["Type"] == 1]
        red = sum((r["RewardMin"] + r["RewardMax"] - 1) / 2 for r in normal) / len(normal)
        self.gold += pay * (2 if doubled else 1)
        self.cash += red * n * (2 if doubled else 1)
        self.customers += n
        self.today_customers += n
        while True:
            nxt = row("StreetTable", Level=self.street + 1)
            if not nxt or self.street >= 15 or self.customers < nxt["Count"]:
                break
            self.street += 1
            self.cash += row("StreetTable", Level=self.street)["Reward"] * 10000
            self.reached.setdefault(self.street, self.now)

    def collect_desk(self):
        amount = self.desk * (2 if (self.boosted and BOOSTED["desk_double"] and self.desk > 0) else 1)
        if self.boosted and self.desk > 0:
            self.videos += 1
        self.gold += amount
        self.today_desk += amount
        self.desk = 0

    def run(self, days):
        self.reached = {1: 0}
        self.samples = []
        self.first_upgrade = None
        last_quit = None
        self.cash_by_day = []
        for day in range(days):
            self.cash_by_day.append(self.cash)
            self.today_customers = 0
            self.today_desk = 0
            daily_done = set()
            sessions = [FIRST_SESSION] if day == 0 else SESSIONS
            for index, (start, length) in enumerate(sessions):
                begin = day * 1440 + start
                if last_quit is not None:
                    ticks = (begin - last_quit) * 60 // 15
                    self.desk = min(self.limit(), self.desk + ticks * self.desk_per_tick())
                self.now = begin
                self.collect_desk()
                doubled = self.boosted and index < BOOSTED["double_sessions"]
                if doubled:
                    self.counts["double"] += 1
                    self.videos += 1
                for minute in range(length):
                    self.now = begin + minute
                    extra = 0
                    if self.boosted and index == 0 and minute == 0:
                        b = BOOSTED
                        extra = 15 * b["solicit"] + 7 * b["guide"]
                        self.counts["solicit"] += b["solicit"]
                        self.counts["auto"] += b["auto"]
                        self.counts["special"] += b["fatty"] + b["star"] + b["guide"]
                        self.gold += 3875 * b["fatty"] + 5000 * b["task_videos"]
                        self.cash += 300 * b["star"]
                        self.videos += b["solicit"] + b["auto"] + b["fatty"] + b["star"] + b["guide"] + b["task_videos"]
                        self.gold += 3600 + 3600   # daily tasks 0 and 3
                    self.serve(self.customers_per_min() + extra, doubled)
                    self.desk = min(self.limit(), self.desk + 4 * self.desk_per_tick())
                    if self.today_customers >= 100 and 1 not in daily_done:
                        daily_done.add(1)
                        self.gold += 4000
                    self.claim_tasks()
                    before = len(self.log)
                    self.buy()
                    if self.first_upgrade is None and any(k == "shop" for _, k, _, _ in self.log[before:]):
                        self.first_upgrade = self.now - FIRST_SESSION[0]
                    if minute == 0:
                        self.samples.append((self.now, self.street, self.gold_per_customer() * self.customers_per_min(),
                                             4 * self.desk_per_tick(), self.limit(), self.next_price()))
                self.collect_desk()
                if self.today_desk >= 30000 and 2 not in daily_done:
                    daily_done.add(2)
                    self.gold += 3000
                self.buy()
                last_quit = begin + length
        return self


def when(minutes):
    """Minutes since the first session began, as minutes on the first evening or as a day."""
    if minutes is None:
        return "-"
    played = minutes - FIRST_SESSION[0]
    day = minutes // 1440
    return f"{played} min" if day == 0 else f"day {day + 1}"


def main():
    casual = Player(False).run(80)
    boosted = Player(True).run(80)
    print("first stall purchase after the guide (minutes):", casual.first_upgrade)
    print()
    print("street level | customers | casual | boosted")
    for level in range(2, 16):
        count = row("StreetTable", Level=level)["Count"]
        print(f"{level:>12} | {count:>9} | {when(casual.reached.get(level)):>7} | {when(boosted.reached.get(level)):>7}")
    for p, name in ((casual, "casual"), (boosted, "boosted")):
        print()
        print(f"{name}: stage | street | customers' gold/min | desk gold/min | desk cap | cheapest next purchase")
        seen = set()
        for now, street, cust, desk, cap, price in p.samples:
            if street in seen:
                continue
            seen.add(street)
            print(f"  {when(now):>8} | {street:>2} | {cust:>7.0f} | {desk:>6} | {cap:>7} | {price}")
        print(f"{name}: purchases by day " + ", ".join(
            f"{d}: {sum(1 for t, *_ in p.log if t < d * 1440)}" for d in (1, 2, 3, 7, 14, 21, 28, 42, 56)))
        print(f"{name}: cash earned (yuan) by day " + ", ".join(
            f"{d}: {p.cash_by_day[d] / 10000:.2f}" for d in (1, 2, 7, 14, 21, 28)))
        done = max((t for t, *_ in p.log), default=0)
        print(f"{name}: last purchase {when(done)}, guide step reached {p.task_step}, "
              f"videos {p.videos} in 80 days")


if __name__ == "__main__":
    main()
