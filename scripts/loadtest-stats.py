#!/usr/bin/env python3
"""What the servers and PostgreSQL did during one of scripts/loadtest's saves runs.

    loadtest-stats.py snapshot FILE PG_URL POSTMASTER_PID PROXY_PID [SERVER_PID METRICS_URL]...
    loadtest-stats.py watch PID FILE
    loadtest-stats.py compare NAME BEFORE AFTER [WATCHED]
    loadtest-stats.py layout PROCESSES CORES_PER_PROCESS
    loadtest-stats.py split
    loadtest-stats.py ceiling NAME BEFORE AFTER WATCHED

A snapshot holds each server process's CPU time and its store counters from /metrics, and with
PostgreSQL the cluster's commits, WAL flushes and WAL bytes and the CPU time of the postmaster and
its children, and the CPU time of the nginx in front of the processes (its master and workers).
`watch` follows a process and its descendants (the client, wrk) until it ends and writes the CPU
time they took. `compare` prints one line of rates between two snapshots, so a run shows where
the saves waited: on the servers' CPU, on the save writers (queue_ms, writers_busy near their
count), on the database's commits (commit_ms, wal_flushes_per_s, postgres_cpu_cores), or on the
proxy or the client (proxy_cpu_cores, client_cpu_cores). Each side's *_cpu_waits is how many of
its threads were ready to run but waiting for a CPU, on average: a side near its CPUs in cores,
or with waits near its CPUs, was short of CPU (its own load, or others' on the same CPUs).

`layout` splits the CPUs this process may run on for the scaling run: PROCESSES server processes
with CORES_PER_PROCESS CPUs each, then the rest shared by PostgreSQL, the proxy and the client.
It prints shell assignments (SCALE_PINNED=1, the lists and the proxy's workers and client's
threads), or SCALE_PINNED=0 with the reason when there are too few CPUs for that.

`split` halves the CPUs this process may run on for the direct runs: the first half for the
server (and, in its run, nginx; with PostgreSQL also the database), the rest for the client. It
prints DIRECT_PINNED=1 with the two lists and their sizes, or DIRECT_PINNED=0 on a single CPU.
`ceiling` prints the CPU that nginx (its master and workers) and the client took in the static
file run, so that a reader sees which side set its rate.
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


def runnable_seconds(pid):
    """Seconds the process's threads spent ready to run but waiting for a CPU (schedstat)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                total += int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[1])
            except (OSError, IndexError, ValueError):
                pass
    except OSError:
        pass
    return total / 1e9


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


def metric_total(text, name):
    """A metric summed over all its labels."""
    return sum(float(v) for v in re.findall(r"^" + name + r"\{[^}]*\} ([0-9.e+-]+)$", text, re.M))


def snapshot(out, pg_url, postmaster, proxy, servers):
    proxies = [proxy] + children(proxy) if proxy else []
    snap = {"t": time.monotonic(), "servers": [], "pg": None,
            "proxy": {"cpu": sum(cpu_seconds(p) for p in proxies),
                      "runnable": sum(runnable_seconds(p) for p in proxies)} if proxy else None}
    for pid, url in servers:
        text = ""
        if url:
            try:
                text = urllib.request.urlopen(url + "/metrics", timeout=5).read().decode()
            except OSError:
                pass
        snap["servers"].append({
            "cpu": cpu_seconds(pid),
            "runnable": runnable_seconds(pid),
            "threads": metric(text, "snackstreet_network_threads"),
            "batches": metric(text, "snackstreet_store_group_commit_size_count"),
            "units": metric(text, "snackstreet_store_group_commit_size_sum"),
            "wait": metric(text, "snackstreet_store_save_wait_seconds_total"),
            "busy": metric(text, "snackstreet_store_save_batch_seconds_total"),
            "accepted": metric(text, "snackstreet_connections_accepted_total"),
            "answered": metric_total(text, "snackstreet_http_request_duration_seconds_count"),
            "answer_time": metric_total(text, "snackstreet_http_request_duration_seconds_sum"),
            "answered_fast": sum(float(v) for v in re.findall(
                r'^snackstreet_http_request_duration_seconds_bucket\{[^}]*le="0.5"\} ([0-9.e+-]+)$', text, re.M)),
        })
    if pg_url:
        row = subprocess.run(["psql", "-X", "-A", "-t", "-F", " ", pg_url, "-c",
                              "SELECT (SELECT sum(xact_commit) FROM pg_stat_database), wal_sync, wal_bytes "
                              "FROM pg_stat_wal"], capture_output=True, text=True).stdout.split()
        pids = [postmaster] + children(postmaster) if postmaster else []
        if len(row) == 3:
            snap["pg"] = {"commits": float(row[0]), "flushes": float(row[1]), "wal": float(row[2]),
                          "cpu": sum(cpu_seconds(p) for p in pids),
                          "runnable": sum(runnable_seconds(p) for p in pids)}
    with open(out, "w") as f:
        json.dump(snap, f)


def direct_children(pid):
    """The children of `pid` from /proc/PID/task/*/children: cheap, unlike a walk of /proc."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                found += [int(c) for c in open(f"/proc/{pid}/task/{task}/children").read().split()]
            except (OSError, ValueError):
                pass
    except OSError:
        pass
    return found


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        kids = direct_children(todo.pop())
        found += kids
        todo += kids
    return found


def watch(pid, out):
    """CPU and runnable seconds of `pid` and its descendants from now until `pid` ends."""
    first, last = {}, {}
    start = time.monotonic()
    while os.path.exists(f"/proc/{pid}"):
        for p in [pid] + descendants(pid):
            sample = (cpu_seconds(p), runnable_seconds(p))
            if sample == (0.0, 0.0):
                continue  # gone between the listing and the read
            first.setdefault(p, sample if p == pid else (0.0, 0.0))
            last[p] = sample
        time.sleep(0.25)
    with open(out, "w") as f:
        json.dump({"span": time.monotonic() - start,
                   "cpu": sum(last[p][0] - first[p][0] for p in last),
                   "runnable": sum(last[p][1] - first[p][1] for p in last)}, f)


def compare(name, before, after, watched=None):
    a, b = json.load(open(before)), json.load(open(after))
    span = b["t"] - a["t"]
    if span <= 0:
        return
    n = min(len(a["servers"]), len(b["servers"]))

    def delta(key):
        return sum(b["servers"][i][key] - a["servers"][i][key] for i in range(n))

    cpu = ",".join(f"{(b['servers'][i]['cpu'] - a['servers'][i]['cpu']) / span:.2f}" for i in range(n))
    # Threads ready to run on average while waiting for a CPU: near or above the process's CPUs,
    # it was short of CPU (its own load, or others' on the same CPUs).
    waiting = ",".join(f"{(b['servers'][i].get('runnable', 0) - a['servers'][i].get('runnable', 0)) / span:.2f}"
                       for i in range(n))
    line = f"{name}: server_cpu_cores={cpu} server_cpu_waits={waiting}"
    threads = ",".join(f"{b['servers'][i].get('threads', 0):.0f}" for i in range(n))
    if any(b["servers"][i].get("threads", 0) for i in range(n)):
        line += f" server_threads={threads}"
    batches, units, busy = delta("batches"), delta("units"), delta("busy")
    answered = sum(b["servers"][i].get("answered", 0) - a["servers"][i].get("answered", 0) for i in range(n))
    if answered > 0:
        answer_time = sum(b["servers"][i].get("answer_time", 0) - a["servers"][i].get("answer_time", 0) for i in range(n))
        fast = sum(b["servers"][i].get("answered_fast", 0) - a["servers"][i].get("answered_fast", 0) for i in range(n))
        line += f" server_ms={answer_time / answered * 1e3:.2f} server_over_500ms={answered - fast:.0f}"
        # New connections during the run: a proxy opening more to the processes than it keeps.
        accepted = sum(b["servers"][i].get("accepted", 0) - a["servers"][i].get("accepted", 0) for i in range(n))
        line += f" server_accepts={accepted:.0f}"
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
                 f" postgres_cpu_cores={(pb['cpu'] - pa['cpu']) / span:.2f}"
                 f" postgres_cpu_waits={(pb.get('runnable', 0) - pa.get('runnable', 0)) / span:.2f}")
    if a.get("proxy") and b.get("proxy"):
        line += nginx_fields("proxy", a, b, span)
    print(line + client_fields(watched))


def nginx_fields(label, a, b, span):
    """The CPU the nginx of two snapshots (its master and workers) took between them."""
    return (f" {label}_cpu_cores={(b['proxy']['cpu'] - a['proxy']['cpu']) / span:.2f}"
            f" {label}_cpu_waits={(b['proxy']['runnable'] - a['proxy']['runnable']) / span:.2f}")


def client_fields(watched):
    """The CPU of the client a `watch` recorded in WATCHED; nothing when there is none."""
    if not watched or not os.path.exists(watched):
        return ""
    client = json.load(open(watched))
    if client["span"] <= 0:
        return ""
    return (f" client_cpu_cores={client['cpu'] / client['span']:.2f}"
            f" client_cpu_waits={client['runnable'] / client['span']:.2f}")


def cpu_list(cpus):
    return ",".join(str(c) for c in cpus)


def layout(processes, cores):
    """Each server process its own CPUs, as its own machine would have. PostgreSQL, the proxy
    and the client share the rest: on a machine where others' work comes and goes, a side held
    to a few CPUs of its own waits whenever someone else lands on them, and what the sides
    share is the same for every process count. The proxy gets a worker for every third of those
    CPUs and the client a thread for every fourth: at 17-20k saves a second they took about 0.9
    and 0.5 cores in pinned runs here, PostgreSQL 0.4-1.5."""
    cpus = sorted(os.sched_getaffinity(0))
    rest = cpus[processes * cores:]
    if len(rest) < 3:
        print("SCALE_PINNED=0")
        print(f"SCALE_WHY='{len(cpus)} CPUs are too few for {processes} processes of {cores} and three shared sides'")
        return
    servers = [cpu_list(cpus[i * cores:(i + 1) * cores]) for i in range(processes)]
    print("SCALE_PINNED=1")
    print(f"SCALE_SERVER_CPUS='{' '.join(servers)}'")
    print(f"SCALE_SHARED_CPUS={cpu_list(rest)}")
    print(f"SCALE_PROXY_WORKERS={max(1, len(rest) // 3)}")
    print(f"SCALE_CLIENT_THREADS={max(1, len(rest) // 4)}")


def split():
    """The server side gets the lower half (rounded down), the client the rest: a client on CPUs
    of its own takes none of the server's, whose cost per request is what the ratio compares;
    and wrk, which formats, sends and checks every request, needs about as much CPU per save as
    the server and more than nginx needs per static file, so it gets the larger half."""
    cpus = sorted(os.sched_getaffinity(0))
    if len(cpus) < 2:
        print("DIRECT_PINNED=0")
        return
    server, client = cpus[:len(cpus) // 2], cpus[len(cpus) // 2:]
    print("DIRECT_PINNED=1")
    print(f"DIRECT_SERVER_CPUS={cpu_list(server)}")
    print(f"DIRECT_CLIENT_CPUS={cpu_list(client)}")
    print(f"DIRECT_SERVER_COUNT={len(server)}")
    print(f"DIRECT_CLIENT_COUNT={len(client)}")


def ceiling(name, before, after, watched):
    a, b = json.load(open(before)), json.load(open(after))
    span = b["t"] - a["t"]
    if span <= 0 or not a.get("proxy") or not b.get("proxy"):
        return
    print(f"{name}:" + nginx_fields("nginx", a, b, span) + client_fields(watched))


if __name__ == "__main__":
    if sys.argv[1] == "snapshot":
        rest = sys.argv[6:]
        snapshot(sys.argv[2], sys.argv[3], int(sys.argv[4]) if sys.argv[4] else 0,
                 int(sys.argv[5]) if sys.argv[5] else 0, list(zip(map(int, rest[0::2]), rest[1::2])))
    elif sys.argv[1] == "watch":
        watch(int(sys.argv[2]), sys.argv[3])
    elif sys.argv[1] == "layout":
        layout(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1] == "split":
        split()
    elif sys.argv[1] == "ceiling":
        ceiling(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    else:
        compare(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else None)
