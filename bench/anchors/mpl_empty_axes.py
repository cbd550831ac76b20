#!/usr/bin/python3
"""The anchor of bench_axes_redraw: the redraw of an empty 2-D axes and of an
empty 3-D axes (view elevation 30, azimuth -37.5) by the plotting library's
Agg canvas, an 8-by-6 inch figure at 100 dots per inch (800 by 600 pixels).
Each frame is fig.canvas.draw() plus buffer_rgba() on the unchanged figure;
the figure is the median of at least 5 frames after a warm-up frame.

Prints one line per case: "anchor <name> <median seconds>".
Usage: mpl_empty_axes.py [frames]
"""
import os
import statistics
import sys
import time

try:
    import matplotlib
except ImportError:
    # The library comes from the system's packages (scripts/setup-deps
    # --bench): run again under the system interpreter when another one is
    # first on the path.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def median_frame(fig, frames):
    fig.canvas.draw()
    fig.canvas.buffer_rgba()
    times = []
    for _ in range(frames):
        t0 = time.perf_counter()
        fig.canvas.draw()
        fig.canvas.buffer_rgba()
        times.append(time.perf_counter() - t0)
    return statistics.median(times)


def main():
    frames = max(5, int(sys.argv[1]) if len(sys.argv) > 1 else 11)
    fig2 = plt.figure(figsize=(8, 6), dpi=100)
    fig2.add_subplot(1, 1, 1)
    print("anchor empty_2d %.9f" % median_frame(fig2, frames))
    fig3 = plt.figure(figsize=(8, 6), dpi=100)
    ax3 = fig3.add_subplot(1, 1, 1, projection="3d")
    ax3.view_init(elev=30, azim=-37.5)
    print("anchor empty_3d %.9f" % median_frame(fig3, frames))


if __name__ == "__main__":
    main()
