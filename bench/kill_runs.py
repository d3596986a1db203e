#!/usr/bin/env python3
"""Kills the headless game with SIGKILL around a purchase or a first start and starts it again on what
was left, then reads the data folder's database for what must hold.

  bench/kill_runs.py purchase [--trials N]   buys remove-ads; each trial kills once, at a random moment
                                             after "IAP Purchasing" or right after one of the lines that
                                             follow it (in turn), then a clean run restores: the purchase
                                             is never lost nor delivered twice, its revenue is in the
                                             event log once
  bench/kill_runs.py start [--trials N]      a fresh folder started 1-3 times with play tapped at the first
                                             frame, each run killed at a random moment or right after one of
                                             a start's lines, then once cleanly: install_app and
                                             terms_accepted (event and design event) once each, start_app
                                             once for every start whose tap was kept

Prints one line per failure and the totals (trials, kills, failures); the exit status is 1 when any
trial failed. The game's stdout is line-buffered through stdbuf, so a kill lands right after the line
read (the game goes on for the moment the signal takes).
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

SETTINGS = {
    "store": {"purchaseAnswer": "confirm"},
    "analytics": {"autoReportRevenueConverter": False, "startupTimeoutSeconds": 1},
    "adNetwork": {"formats": {"Interstitial": {"fill": 0.0}, "AppOpen": {"fill": 0.0}}},
}
BUY = {"actions": [{"until": "OnInitialize Analytics", "timeout": 30}, {"tap": "PlayButton"},
                   {"until": "IAP check removeAds", "timeout": 30}, {"wait": 1.5}, {"tap": "NoAdsButton"},
                   {"wait": 2.0}]}
RESTORE = {"actions": [{"until": "OnInitialize Analytics", "timeout": 30}, {"tap": "PlayButton"},
                       {"until": "IAP restored.", "timeout": 30}, {"wait": 1.0}]}
START = {"actions": [{"tap": "PlayButton"}, {"until": "OnInitialize Analytics", "timeout": 30}, {"wait": 2.0}]}


class Game:
    def __init__(self, game, folder):
        self.game = game
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.settings = os.path.join(folder, "settings.json")
        with open(self.settings, "w") as f:
            json.dump(SETTINGS, f)

    def _spawn(self, script):
        path = os.path.join(self.folder, "script.json")
        with open(path, "w") as f:
            json.dump(script, f)
        return subprocess.Popen(["stdbuf", "-oL", self.game, "--headless", "--data", os.path.join(self.folder, "data"),
                                 "--settings", self.settings, "--script", path],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def lines(self, script):
        """A whole run's lines with the seconds since spawning, for choosing kill moments."""
        start = time.monotonic()
        process = self._spawn(script)
        lines = [(time.monotonic() - start, line.rstrip("\n")) for line in process.stdout]
        process.wait()
        return lines

    def run(self, script):
        process = self._spawn(script)
        process.communicate()
        return process.returncode

    def killed(self, script, after_text, nth_line=None, delay=None):
        """Kills the run right after the nth line that follows the first line holding after_text, or
        `delay` seconds after that line ("" counts from the spawn). True when the kill came before the end."""
        process = self._spawn(script)
        landed = []

        def kill():
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                landed.append(True)

        timer = None

        def arm():
            nonlocal timer
            if delay is not None:
                timer = threading.Timer(delay, kill)
                timer.start()

        seen = after_text == ""
        if seen:
            arm()
        count = 0
        for line in process.stdout:
            if not seen:
                if after_text in line:
                    seen = True
                    arm()
                continue
            count += 1
            if nth_line is not None and count == nth_line:
                kill()
        process.wait()
        if timer:
            timer.cancel()
        return bool(landed)


def query(folder, sql, parameters=()):
    """The rows, as another reader finds them; none when the run was killed before making the table."""
    path = os.path.join(folder, "data", "settings.sqlite")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    try:
        return db.execute(sql, parameters).fetchall()
    except sqlite3.OperationalError:
        return []
    finally:
        db.close()


def events(folder):
    return [(s, k, n, json.loads(p or "{}"))
            for s, k, n, p in query(folder, "SELECT service, kind, name, params FROM event_log ORDER BY seq")]


def setting(folder, key):
    rows = query(folder, "SELECT value FROM settings WHERE name = ?", (key,))
    return rows[0][0] if rows else None


def receipts(folder):
    return query(folder, "SELECT transaction_id, acknowledged FROM store_receipts WHERE product_id = 'remove_ads'")


def purchase_records(folder):
    found = {"success": 0, "revenue": 0, "business": 0}
    for service, kind, name, params in events(folder):
        if service == "analytics" and kind == "event":
            found["success"] += name == "no_ads_success"
            found["revenue"] += params.get("product") == "remove_ads"
        found["business"] += service == "gameplay-analytics" and kind == "business"
    return found


def count(folder, service, kind, name):
    return sum(1 for s, k, n, _ in events(folder) if (s, k, n) == (service, kind, name))


def starts_owed(folder):
    pending = json.loads(setting(folder, "pendingStartEvents") or "[]")
    return count(folder, "analytics", "event", "start_app") + sum(1 for e in pending if e == ["event", "start_app"])


# Random moments are drawn within the shortest of three runs, so that most land before the run ends by
# itself on a busy machine too.
def purchase_span(game, root, n):
    lines = Game(game, os.path.join(root, "timing%d" % n)).lines(BUY)
    first = next(t for t, text in lines if "IAP Purchasing" in text)
    return lines[-1][0] - first


def purchase_trials(args, rng):
    failures = kills = charged = 0
    with tempfile.TemporaryDirectory() as root:
        reference = Game(args.game, os.path.join(root, "reference"))
        lines = reference.lines(BUY)
        first = next((i for i, (_, text) in enumerate(lines) if "IAP Purchasing" in text), None)
        if first is None:
            sys.exit("the reference run never bought; its last lines:\n" + "\n".join(t for _, t in lines[-5:]))
        after = lines[first + 1:]
        once = purchase_records(reference.folder)
        span = min([lines[-1][0] - lines[first][0]] + [purchase_span(args.game, root, n) for n in range(2)])
        for trial in range(args.trials):
            folder = os.path.join(root, str(trial))
            game = Game(args.game, folder)
            if trial % 2 == 0:
                moment = "right after line %d (%s)" % (trial // 2 % len(after) + 1, after[trial // 2 % len(after)][1])
                landed = game.killed(BUY, "IAP Purchasing", nth_line=trial // 2 % len(after) + 1)
            else:
                delay = rng.uniform(0.0, span)
                moment = "%.1f ms after IAP Purchasing" % (delay * 1000)
                landed = game.killed(BUY, "IAP Purchasing", delay=delay)
            kills += landed
            bought = bool(receipts(folder))
            charged += bought
            game.run(RESTORE)
            found = purchase_records(folder)
            expected = once if bought else {"success": 0, "revenue": 0, "business": 0}
            owned = setting(folder, "removeAds") == 1
            acknowledged = all(ack == 1 for _, ack in receipts(folder))
            if found != expected or owned != bought or not acknowledged:
                failures += 1
                print("FAIL trial %d, killed %s: bought %s, owned %s, acknowledged %s, found %s, expected %s"
                      % (trial, moment, bought, owned, acknowledged, found, expected))
    return kills, charged, failures


def start_trials(args, rng):
    failures = kills = runs = 0
    with tempfile.TemporaryDirectory() as root:
        reference = Game(args.game, os.path.join(root, "reference"))
        lines = reference.lines(START)
        span = min([lines[-1][0]] + [Game(args.game, os.path.join(root, "timing%d" % n)).lines(START)[-1][0]
                                     for n in range(2)])
        for trial in range(args.trials):
            folder = os.path.join(root, str(trial))
            game = Game(args.game, folder)
            owed = 0
            problems = []
            for run in range(rng.randint(1, 3)):
                if (trial + run) % 2 == 0:
                    nth = rng.randint(1, len(lines))
                    moment = "right after line %d (%s)" % (nth, lines[nth - 1][1])
                    kills += game.killed(START, "", nth_line=nth)
                else:
                    delay = rng.uniform(0.0, span)
                    moment = "%.1f ms after the start" % (delay * 1000)
                    kills += game.killed(START, "", delay=delay)
                runs += 1
                now = starts_owed(folder)
                if not owed <= now <= owed + 1:
                    problems.append("start_app owed went from %d to %d in a run killed %s" % (owed, now, moment))
                owed = now
            game.run(START)
            runs += 1
            for name in ("install_app", "terms_accepted"):
                for service, kind in (("analytics", "event"), ("gameplay-analytics", "design")):
                    n = count(folder, service, kind, name)
                    if n != 1:
                        problems.append("%s %s %d times" % (name, kind, n))
            started = count(folder, "analytics", "event", "start_app")
            if started != owed + 1:
                problems.append("start_app %d times for %d starts" % (started, owed + 1))
            if setting(folder, "pendingStartEvents") is not None:
                problems.append("reports still pending")
            if problems:
                failures += 1
                print("FAIL trial %d: %s" % (trial, "; ".join(problems)))
    return kills, failures, runs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["purchase", "start"])
    parser.add_argument("--game", default="build/penstroke")
    parser.add_argument("--trials", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    if args.what == "purchase":
        kills, charged, failures = purchase_trials(args, rng)
        print("purchase: %d trials, %d kills landed before the run's end, %d left the store's receipt, "
              "%d restarts, %d failures" % (args.trials, kills, charged, args.trials, failures))
    else:
        kills, failures, runs = start_trials(args, rng)
        print("start: %d trials, %d runs, %d kills landed before the run's end, %d failures"
              % (args.trials, runs, kills, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
