#!/usr/bin/env python3
"""Whole-process figures of the game in a window, repeated: time from exec to the first frame, and the peak
resident memory of a short session of play.

Needs a display server that is already running (DISPLAY), so its own start is not counted:

    Xvfb :93 -screen 0 1280x1024x24 & DISPLAY=:93 bench/window_runs.py first-frame --runs 7
    DISPLAY=:93 bench/window_runs.py first-level --runs 7
    DISPLAY=:93 bench/window_runs.py peak-memory --runs 5
    DISPLAY=:93 bench/window_runs.py still-cpu --runs 3

first-frame: the clock starts just before the game is spawned and stops when its log line
"First frame shown" arrives on the pipe (the game writes its log line by line). Every run uses the same
data folder, prepared by one untimed run, as a returning player's start does.

first-level: the same, to the log line "Set level:" of the first level, the play button tapped at the
first frame (the tap takes two frames, the scene load three).

The script holds a connection to the display for as long as it runs, as a desktop's window manager and
panels do: an X server left without clients starts itself over (Xvfb takes tens of milliseconds for it),
and a run started meanwhile would wait for that restart of the server. --no-hold measures without it.

peak-memory: taps play once the remote values are in, solves two levels (tapping next and closing the interstitial
between them, which its settings let come from the first solved level on) and reads the game's maximum
resident set size from the kernel (the figure /usr/bin/time -v prints).
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = "First frame shown"
FIRST_LEVEL = "Set level:"
# Interstitials from the first solved level on (the shipped tuning holds them back for three), so one
# comes between the two levels; play is tapped once the remote values are in.
INTERSTITIAL_AT_ONCE = {"remoteConfig": {"values": {"first_interstitial_show": 0}}}
PLAY_TWO_LEVELS = {"actions": [
    {"until": "OnFetchRemoteConfig Analytics", "timeout": 10},
    {"tap": "PlayButton"}, {"frames": 10}, {"solve": True}, {"wait": 3.0}, {"tap": "NextButton"},
    {"wait": 6.0}, {"tap": "AdCloseButton"}, {"until": "Set level: L2", "timeout": 5}, {"frames": 10}, {"solve": True}, {"wait": 3.0},
]}


def hold_display():
    """An open connection to the display, or None (with a note) when libX11 cannot be had."""
    library = ctypes.util.find_library("X11")
    try:
        xlib = ctypes.CDLL(library or "libX11.so.6")
    except OSError:
        print("window_runs: libX11 not found; the display is not held between runs", file=sys.stderr)
        return None
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("window_runs: cannot connect to the display " + os.environ.get("DISPLAY", ""))
    return (xlib, display)  # closed when the process exits


def write_scenario(folder, actions):
    path = os.path.join(folder, "scenario.json")
    with open(path, "w") as out:
        json.dump(actions, out)
    return path


def first_line_ms(game, data, scenario, text=FIRST_FRAME):
    start = time.monotonic_ns()
    with subprocess.Popen([game, "--data", data, "--script", scenario], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as process:
        shown = None
        for line in process.stdout:
            if shown is None and text in line:
                shown = (time.monotonic_ns() - start) / 1e6
        process.wait()
    if shown is None:
        sys.exit(f"window_runs: the game never wrote \"{text}\"")
    return shown


def peak_mib(game, data, scenario, settings):
    process = subprocess.Popen([game, "--data", data, "--script", scenario, "--settings", settings],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"window_runs: the game ended with status {os.waitstatus_to_exitcode(status)}")
    return usage.ru_maxrss / 1024.0


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def still_cpu_percent(game, data, scenario, seconds=10.0):
    subprocess.run([game, "--headless", "--data", data, "--autoplay", "4"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with subprocess.Popen([game, "--data", data, "--script", scenario], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as process:
        for line in process.stdout:
            if "Set level:" in line:
                break
        time.sleep(2.0)  # the level's opening animation
        start_wall, start_cpu = time.monotonic(), cpu_seconds(process.pid)
        time.sleep(seconds)
        share = (cpu_seconds(process.pid) - start_cpu) / (time.monotonic() - start_wall) * 100.0
        process.kill()
        process.wait()
    return share


def report(name, unit, values):
    print(f"{name}: median {statistics.median(values):.1f} {unit}, {len(values)} runs, "
          f"min-max {min(values):.1f}-{max(values):.1f} {unit}")
    print("  runs: " + " ".join(f"{v:.1f}" for v in values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("figure", choices=["first-frame", "first-level", "peak-memory", "still-cpu"])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "penstroke"))
    parser.add_argument("--no-hold", action="store_true", help="do not hold a connection to the display")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("window_runs: no display (start Xvfb and set DISPLAY)")
    held = None if args.no_hold else hold_display()  # noqa: F841 (kept open while the runs go on)
    with tempfile.TemporaryDirectory(prefix="penstroke-runs-") as folder:
        data = os.path.join(folder, "data")
        if args.figure == "first-frame":
            scenario = write_scenario(folder, {"actions": [{"frames": 1}]})
            first_line_ms(args.game, data, scenario)  # prepares the data folder, warms the file cache
            report("exec to first frame", "ms", [first_line_ms(args.game, data, scenario) for _ in range(args.runs)])
        elif args.figure == "first-level":
            scenario = write_scenario(folder, {"actions": [{"tap": "PlayButton"}, {"until": FIRST_LEVEL, "timeout": 5}]})
            first_line_ms(args.game, data, scenario, FIRST_LEVEL)
            report("exec to the first level", "ms",
                   [first_line_ms(args.game, data, scenario, FIRST_LEVEL) for _ in range(args.runs)])
        elif args.figure == "still-cpu":
            scenario = write_scenario(folder, {"actions": [{"tap": "PlayButton"}, {"wait": 30.0}]})
            values = [still_cpu_percent(args.game, os.path.join(data, str(run)), scenario) for run in range(args.runs)]
            report("CPU on a still level", "% of a core", values)
        else:
            scenario = write_scenario(folder, PLAY_TWO_LEVELS)
            settings = os.path.join(folder, "settings.json")
            with open(settings, "w") as out:
                json.dump(INTERSTITIAL_AT_ONCE, out)
            values = []
            for run in range(args.runs):
                values.append(peak_mib(args.game, os.path.join(data, str(run)), scenario, settings))
            report("peak resident memory", "MiB", values)


if __name__ == "__main__":
    main()
