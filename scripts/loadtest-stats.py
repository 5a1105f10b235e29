#!/usr/bin/env python3
"""What the servers and PostgreSQL did during one of scripts/loadtest's saves runs.

    loadtest-stats.py snapshot FILE PG_URL POSTMASTER_PID [SERVER_PID METRICS_URL]...
    loadtest-stats.py compare NAME BEFORE AFTER

A snapshot holds each server process's CPU time and its store counters from /metrics, and with
PostgreSQL the cluster's commits, WAL flushes and WAL bytes and the CPU time of the postmaster and
its children. `compare` prints one line of rates between two snapshots, so a run shows where the
saves waited: on the servers' CPU, on the save writers (queue_ms, writers_busy near their count),
or on the database's commits (commit_ms, wal_flushes_per_s, postgres_cpu_cores).
"""
import json
import os
import re
import subprocess
import sys
import time
import urllib.request

HZ = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    try:
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / HZ
    except (OSError, IndexError, ValueError):
        return 0.0


def children(parent):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if int(open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()[1]) == parent:
                found.append(int(entry))
        except (OSError, IndexError, ValueError):
            pass
    return found


def metric(text, name):
    m = re.search(r"^" + name + r" ([0-9.e+-]+)$", text, re.M)
    return float(m.group(1)) if m else 0.0


def snapshot(out, pg_url, postmaster, servers):
    snap = {"t": time.monotonic(), "servers": [], "pg": None}
    for pid, url in servers:
        text = ""
        if url:
            try:
                text = urllib.request.urlopen(url + "/metrics", timeout=5).read().decode()
            except OSError:
                pass
        snap["servers"].append({
            "cpu": cpu_seconds(pid),
            "batches": metric(text, "snackstreet_store_group_commit_size_count"),
            "units": metric(text, "snackstreet_store_group_commit_size_sum"),
            "wait": metric(text, "snackstreet_store_save_wait_seconds_total"),
            "busy": metric(text, "snackstreet_store_save_batch_seconds_total"),
        })
    if pg_url:
        row = subprocess.run(["psql", "-X", "-A", "-t", "-F", " ", pg_url, "-c",
                              "SELECT (SELECT sum(xact_commit) FROM pg_stat_database), wal_sync, wal_bytes "
                              "FROM pg_stat_wal"], capture_output=True, text=True).stdout.split()
        pids = [postmaster] + children(postmaster) if postmaster else []
        if len(row) == 3:
            snap["pg"] = {"commits": float(row[0]), "flushes": float(row[1]), "wal": float(row[2]),
                          "cpu": sum(cpu_seconds(p) for p in pids)}
    with open(out, "w") as f:
        json.dump(snap, f)


def compare(name, before, after):
    a, b = json.load(open(before)), json.load(open(after))
    span = b["t"] - a["t"]
    if span <= 0:
        return
    n = min(len(a["servers"]), len(b["servers"]))

    def delta(key):
        return sum(b["servers"][i][key] - a["servers"][i][key] for i in range(n))

    cpu = ",".join(f"{(b['servers'][i]['cpu'] - a['servers'][i]['cpu']) / span:.2f}" for i in range(n))
    line = f"{name}: server_cpu_cores={cpu}"
    batches, units, busy = delta("batches"), delta("units"), delta("busy")
    if batches > 0:
        line += f" store_commits_per_s={batches / span:.0f} saves_per_commit={units / batches:.1f}"
        if busy > 0:
            line += (f" commit_ms={busy / batches * 1e3:.2f} writers_busy={busy / span:.2f}"
                     f" queue_ms={delta('wait') / max(units, 1) * 1e3:.2f}")
    if a["pg"] and b["pg"]:
        pa, pb = a["pg"], b["pg"]
        line += (f" pg_commits_per_s={(pb['commits'] - pa['commits']) / span:.0f}"
                 f" wal_flushes_per_s={(pb['flushes'] - pa['flushes']) / span:.0f}"
                 f" wal_mb_per_s={(pb['wal'] - pa['wal']) / span / 1e6:.1f}"
                 f" postgres_cpu_cores={(pb['cpu'] - pa['cpu']) / span:.2f}")
    print(line)


if __name__ == "__main__":
    if sys.argv[1] == "snapshot":
        rest = sys.argv[5:]
        snapshot(sys.argv[2], sys.argv[3], int(sys.argv[4]) if sys.argv[4] else 0,
                 list(zip(map(int, rest[0::2]), rest[1::2])))
    else:
        compare(sys.argv[2], sys.argv[3], sys.argv[4])
