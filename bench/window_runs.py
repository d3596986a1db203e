#!/usr/bin/env python3
"""Whole-process figures of the game in a window, repeated: time from exec to the first frame, from a request
to end to the process gone, and the peak resident memory of a short session of play.

Needs a display server that is already running (DISPLAY), so its own start is not counted:

    Xvfb :93 -screen 0 1280x1024x24 & DISPLAY=:93 bench/window_runs.py first-frame --runs 7
    DISPLAY=:93 bench/window_runs.py first-level --runs 7
    DISPLAY=:93 bench/window_runs.py peak-memory --runs 5
    DISPLAY=:93 bench/window_runs.py still-cpu --runs 3
    DISPLAY=:93 bench/window_runs.py exit --runs 7 --settings FILE

first-frame: the clock starts just before the game is spawned and stops when its log line
"First frame shown" arrives on the pipe (the game writes its log line by line). Every run uses the same
data folder, prepared by one untimed run, as a returning player's start does.

first-level: the same, to the log line "Set level:" of the first level, the play button tapped at the
first frame (the tap takes two frames, the scene load three).

The script holds a connection to the display for as long as it runs, as a desktop's window manager and
panels do: an X server left without clients starts itself over (Xvfb takes tens of milliseconds for it),
and a run started meanwhile would wait for that restart of the server. --no-hold measures without it.

exit: taps play, and a second into the first level asks the game to end, by SIGTERM or by closing its
window as a window manager's close button does (WM_DELETE_WINDOW); the clock runs from the request to the
kernel reporting the process gone, exit handlers and the web client's ending included.

peak-memory: taps play once the remote values are in, solves two levels (tapping next and closing the interstitial
between them, which its settings let come from the first solved level on) and reads the game's maximum
resident set size from the kernel (the figure /usr/bin/time -v prints).
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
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


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def windows_of(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    windows = [int(word) for word in found.stdout.split()]
    if not windows:
        sys.exit("window_runs: the game's window was not found")
    return windows


def ask_windows_to_close(held, windows):
    """Sends WM_DELETE_WINDOW to the windows, as a window manager's close button does."""
    xlib, display = held
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    for window in windows:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[0] = delete
        xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)


def write_scenario(folder, actions):
    path = os.path.join(folder, "scenario.json")
    with open(path, "w") as out:
        json.dump(actions, out)
    return path


EXTRA_ARGS = []  # --settings FILE, when given


def first_line_ms(game, data, scenario, text=FIRST_FRAME):
    start = time.monotonic_ns()
    with subprocess.Popen([game, "--data", data, "--script", scenario, *EXTRA_ARGS], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as process:
        shown = None
        for line in process.stdout:
            if shown is None and text in line:
                shown = (time.monotonic_ns() - start) / 1e6
        process.wait()
    if shown is None:
        sys.exit(f"window_runs: the game never wrote \"{text}\"")
    return shown


def merged_settings(own, given):
    """The figure's own settings with the file given by --settings merged over them, section by section."""
    merged = json.loads(json.dumps(own))
    if given:
        with open(given) as source:
            for section, values in json.load(source).items():
                if isinstance(values, dict) and isinstance(merged.get(section), dict):
                    merged[section].update(values)
                else:
                    merged[section] = values
    return merged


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
    subprocess.run([game, "--headless", "--data", data, "--autoplay", "4", *EXTRA_ARGS], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with subprocess.Popen([game, "--data", data, "--script", scenario, *EXTRA_ARGS], stdout=subprocess.PIPE,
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


def exit_ms(game, data, scenario, held, how):
    """Milliseconds from asking a playing game to end (SIGTERM or "close") to the process being gone."""
    process = subprocess.Popen([game, "--data", data, "--script", scenario, *EXTRA_ARGS], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    for line in process.stdout:
        if FIRST_LEVEL in line:
            break
    time.sleep(1.0 + random.random() / 60.0)  # lands anywhere in a frame, not always at its start
    if how == "close":
        windows = windows_of(process.pid)
        start = time.monotonic_ns()
        ask_windows_to_close(held, windows)
    else:
        start = time.monotonic_ns()
        process.terminate()
    threading.Thread(target=process.stdout.read, daemon=True).start()  # the pipe never fills meanwhile
    os.waitpid(process.pid, 0)
    gone = (time.monotonic_ns() - start) / 1e6
    process.returncode = 0  # reaped above
    return gone


def report(name, unit, values):
    print(f"{name}: median {statistics.median(values):.1f} {unit}, {len(values)} runs, "
          f"min-max {min(values):.1f}-{max(values):.1f} {unit}")
    print("  runs: " + " ".join(f"{v:.1f}" for v in values))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("figure", choices=["first-frame", "first-level", "exit", "peak-memory", "still-cpu"])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "penstroke"))
    parser.add_argument("--settings", help="a settings file merged over the game's own (--settings of the game)")
    parser.add_argument("--no-hold", action="store_true", help="do not hold a connection to the display")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("window_runs: no display (start Xvfb and set DISPLAY)")
    if args.settings:
        EXTRA_ARGS.extend(["--settings", os.path.abspath(args.settings)])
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
        elif args.figure == "exit":
            if held is None:
                sys.exit("window_runs: exit needs the display held (libX11) to close the window")
            scenario = write_scenario(folder, {"actions": [{"tap": "PlayButton"}, {"wait": 30.0}]})
            for how in ("SIGTERM", "close"):
                report(f"{how} to exit", "ms", [exit_ms(args.game, data, scenario, held, how) for _ in range(args.runs)])
        elif args.figure == "still-cpu":
            scenario = write_scenario(folder, {"actions": [{"tap": "PlayButton"}, {"wait": 30.0}]})
            values = [still_cpu_percent(args.game, os.path.join(data, str(run)), scenario) for run in range(args.runs)]
            report("CPU on a still level", "% of a core", values)
        else:
            scenario = write_scenario(folder, PLAY_TWO_LEVELS)
            settings = os.path.join(folder, "settings.json")
            with open(settings, "w") as out:
                json.dump(merged_settings(INTERSTITIAL_AT_ONCE, args.settings), out)
            values = []
            for run in range(args.runs):
                values.append(peak_mib(args.game, os.path.join(data, str(run)), scenario, settings))
            report("peak resident memory", "MiB", values)


if __name__ == "__main__":
    main()
