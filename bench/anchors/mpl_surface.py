#!/usr/bin/python3
"""The anchor of bench_painters_surface: the plotting library's Agg canvas on
an 8-by-6 inch figure at 100 dots per inch (800 by 600 pixels) with the test
surface on [-3, 3]^2 as an N-by-N grid, plot_surface(X, Y, Z, rstride=1,
cstride=1, cmap=viridis, edgecolor='k', linewidth=0.5, antialiased=False),
view elevation 30, azimuth -37.5. A frame is fig.canvas.draw() plus
buffer_rgba() on the unchanged figure; each figure is the median of at least
5 frames after a warm-up frame.

Prints one line per figure: "anchor <key> <median seconds>" (P4: N = 100,
P5: N = 50).
Usage: mpl_surface.py [frames]
"""
import os
import statistics
import sys
import time

try:
    import matplotlib
    import numpy as np
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def peaks(x, y):
    return (3 * (1 - x) ** 2 * np.exp(-x ** 2 - (y + 1) ** 2)
            - 10 * (x / 5 - x ** 3 - y ** 5) * np.exp(-x ** 2 - y ** 2)
            - np.exp(-(x + 1) ** 2 - y ** 2) / 3)


def redraw(n, frames, antialiased):
    v = np.linspace(-3, 3, n)
    x, y = np.meshgrid(v, v)
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(projection="3d")
    ax.plot_surface(x, y, peaks(x, y), rstride=1, cstride=1, cmap="viridis", edgecolor="k",
                    linewidth=0.5, antialiased=antialiased)
    ax.view_init(elev=30, azim=-37.5)

    def frame():
        fig.canvas.draw()
        fig.canvas.buffer_rgba()

    frame()
    times = []
    for _ in range(max(frames, 5)):
        t0 = time.perf_counter()
        frame()
        times.append(time.perf_counter() - t0)
    plt.close(fig)
    return statistics.median(times)


def main():
    frames = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    for key, n in (("P4", 100), ("P5", 50)):
        print(f"anchor {key}.mpl.frame_s {redraw(n, frames, False):.9g}", flush=True)
        print(f"anchor {key}.mpl_aa.frame_s {redraw(n, frames, True):.9g}", flush=True)


if __name__ == "__main__":
    main()
