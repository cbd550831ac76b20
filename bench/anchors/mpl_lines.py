#!/usr/bin/python3
"""The anchor of bench_painters_lines: the plotting library's Agg canvas on an
8-by-6 inch figure at 100 dots per inch (800 by 600 pixels) with a random walk
(the cumulative sum of standard normal steps, seed 29) plotted '-', lw=1.
A frame is fig.canvas.draw() plus buffer_rgba() on the unchanged figure, with
path simplification on (the default) and off; the cold frame makes the figure,
plots, draws, takes the buffer and closes it, timed after the imports. Each
figure is the median of at least 5 frames after a warm-up frame.

With a file of float64 pairs (x, y) the walk is its first n pairs: the
points bench_painters_lines draws itself (it writes that file).

Prints one line per figure: "anchor <key> <median seconds>".
Usage: mpl_lines.py [frames [file]]
"""
import os
import statistics
import sys
import time

try:
    import matplotlib
    import numpy as np
except ImportError:
    # The library comes from the system's packages (scripts/setup-deps
    # --bench): run again under the system interpreter when another one is
    # first on the path.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


POINTS = None  # the pairs read from the file, when one is given


def walk(n):
    if POINTS is not None and len(POINTS) >= n:
        return POINTS[:n, 0].copy(), POINTS[:n, 1].copy()
    y = np.cumsum(np.random.default_rng(29).standard_normal(n))
    return np.arange(1, n + 1, dtype=float), y


def median_of(frames, frame):
    frame()
    times = []
    for _ in range(frames):
        t0 = time.perf_counter()
        frame()
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def redraw(n, simplify, frames):
    matplotlib.rcParams["path.simplify"] = simplify
    x, y = walk(n)
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot()
    ax.plot(x, y, "-", lw=1)

    def frame():
        fig.canvas.draw()
        fig.canvas.buffer_rgba()

    t = median_of(frames, frame)
    plt.close(fig)
    return t


def cold(n, frames):
    matplotlib.rcParams["path.simplify"] = True
    x, y = walk(n)

    def frame():
        fig = plt.figure(figsize=(8, 6), dpi=100)
        ax = fig.add_subplot()
        ax.plot(x, y, "-", lw=1)
        fig.canvas.draw()
        fig.canvas.buffer_rgba()
        plt.close(fig)

    return median_of(frames, frame)


def main():
    global POINTS
    frames = max(5, int(sys.argv[1]) if len(sys.argv) > 1 else 7)
    if len(sys.argv) > 2:
        POINTS = np.fromfile(sys.argv[2], dtype=np.float64).reshape(-1, 2)
    for key, n in (("P2", 100000), ("P3", 1000000)):
        print(f"anchor {key}.mpl_simplified.frame_s {redraw(n, True, frames):.9g}", flush=True)
        print(f"anchor {key}.mpl_unsimplified.frame_s {redraw(n, False, frames):.9g}", flush=True)
    print(f"anchor P8.mpl_cold.frame_s {cold(100000, frames):.9g}", flush=True)


if __name__ == "__main__":
    main()
