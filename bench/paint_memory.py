#!/usr/bin/env python3
"""Peak memory of the real program painting a large fretboard in a window that fills the screen:
tavlo under an Xvfb of its own, once on a 1280x1024 screen and once on a 3840x2160 one. The main
window is sized to the screen, its one chord window tiled over the whole client area (Ctrl+W),
and the chord is redrawn in each point mode. The figure is the process's peak resident set
(VmHWM), and the 4K run's excess over the 1280x1024 run, in all and without the window's own
surface: the image shared with the X server that Qt paints every window into (RssShmem), which
any program has at that size.

    paint_memory.py --tavlo PATH --data DIR [--runs N] [--screenshots DIR]

The instrument is a 12-string board with 24 frets, the largest there is."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREENS = ((1280, 1024), (3840, 2160))
WAIT_SECONDS = 15
BOARD = ("[BENCH 12x24]\r\nFLET=24\r\nLINE=12\r\n" +
         "".join(f"TUNE{n:02}={(4 + 5 * n) % 12}\r\n" for n in range(1, 13)))


class XServer:
    def __init__(self, width, height):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    sys.exit("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def wait_for(probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    sys.exit("timed out waiting for the program")


def memory_kb(pid):
    """Peak resident set and the shared memory in it, in kB."""
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, rest = line.partition(":")
            if name in ("VmHWM", "RssShmem"):
                values[name] = int(rest.split()[0])
    return values.get("VmHWM", 0), values.get("RssShmem", 0)


def measure(tavlo, data, width, height, screenshots):
    """Peak resident set and window surface in kB of one run on a screen of the given size."""
    server = XServer(width, height)
    folder = tempfile.mkdtemp(prefix="tavlo-paint-memory-")
    try:
        shutil.copy(os.path.join(data, "TAVLO.INI"), folder)
        with open(os.path.join(data, "MATERIAL.INI"), "rb") as source:
            presets = source.read()
        with open(os.path.join(folder, "MATERIAL.INI"), "wb") as target:
            target.write(BOARD.encode("ascii") + presets)
        with open(os.path.join(folder, "APP.INI"), "wb") as app:
            app.write(b"[DEFAULT]\r\nMATERIAL=BENCH 12x24\r\nVIEWMODE=0\r\n")
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=server.display, XDG_RUNTIME_DIR=runtime)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        program = subprocess.Popen([tavlo, "/Embedding"], cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def xdotool(*arguments):
            result = subprocess.run(["xdotool"] + [str(a) for a in arguments], env=env,
                                    capture_output=True, text=True, timeout=WAIT_SECONDS)
            return [w for w in result.stdout.split("\n") if w] if result.returncode == 0 else []

        try:
            main = wait_for(lambda: [w for w in xdotool("search", "--onlyvisible", "--pid",
                                                        program.pid, "--name", "^Tavlo - ")])[0]
            xdotool("windowsize", "--sync", main, width, height)
            xdotool("windowfocus", "--sync", main)
            for keys in ("ctrl+w", "alt+e", "alt+w", "alt+q"):
                xdotool("key", "--clearmodifiers", keys)
                time.sleep(0.3)
            if screenshots:
                subprocess.run(["import", "-window", "root",
                                os.path.join(screenshots, f"{width}x{height}.png")], env=env)
            return memory_kb(program.pid)
        finally:
            program.terminate()
            program.wait(timeout=10)
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlo", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--screenshots", help="a folder for a screenshot of each screen size")
    options = parser.parse_args()
    options.tavlo = os.path.abspath(options.tavlo)
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing")
    with open("/proc/loadavg") as load:
        print("load average:", load.read().split()[:3])
    for run in range(options.runs):
        (small, small_surface), (large, large_surface) = (
            measure(options.tavlo, options.data, w, h, options.screenshots) for w, h in SCREENS)
        excess = (large - large_surface) - (small - small_surface)
        print(f"run {run + 1}: peak RSS 1280x1024 {small / 1024:6.1f} MB, 3840x2160 "
              f"{large / 1024:6.1f} MB, difference {(large - small) / 1024:+6.1f} MB; window "
              f"surfaces {small_surface / 1024:.1f} and {large_surface / 1024:.1f} MB; "
              f"difference without them {excess / 1024:+6.1f} MB (goal <= +8)")


if __name__ == "__main__":
    main()
