#!/usr/bin/python3
"""The anchor of bench_plot: the plotting library's Agg canvas, an 8-by-6 inch
figure at 100 dots per inch. Every figure is the median of at least 5 runs
after a warm-up run. Rows (seconds):

  h1_plot_create / h1_plot_draw   ax.plot(Y) of a 2-by-1e4 Y (1e4 lines), then
                                  the first fig.canvas.draw() plus buffer_rgba()
  h1_loop_create / h1_loop_draw   a loop of 1e4 ax.plot calls, then the same draw
  h2_cold_simplified / _unsimplified   new figure, plot of a 1e6-point random
                                  walk, draw, buffer, close; path simplification
                                  on and off
  h2_redraw_simplified / _unsimplified the draw of that figure again, unchanged

Prints one line per row: "anchor <name> <median seconds>".
Usage: mpl_plot.py [runs]
"""
import statistics
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def draw(fig):
    fig.canvas.draw()
    fig.canvas.buffer_rgba()


def median_of(runs, fn):
    fn()
    return [statistics.median(column) for column in zip(*[fn() for _ in range(runs)])]


def h1_matrix(y):
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(1, 1, 1)
    t0 = time.perf_counter()
    ax.plot(y)
    t1 = time.perf_counter()
    draw(fig)
    t2 = time.perf_counter()
    plt.close(fig)
    return t1 - t0, t2 - t1


def h1_loop(y):
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(1, 1, 1)
    t0 = time.perf_counter()
    for k in range(y.shape[1]):
        ax.plot(y[:, k])
    t1 = time.perf_counter()
    draw(fig)
    t2 = time.perf_counter()
    plt.close(fig)
    return t1 - t0, t2 - t1


def h2_cold(x, y, simplify):
    matplotlib.rcParams["path.simplify"] = simplify
    t0 = time.perf_counter()
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(1, 1, 1)
    ax.plot(x, y)
    draw(fig)
    plt.close(fig)
    return (time.perf_counter() - t0,)


def h2_redraw(x, y, simplify, runs):
    matplotlib.rcParams["path.simplify"] = simplify
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_subplot(1, 1, 1)
    ax.plot(x, y)

    def once():
        t0 = time.perf_counter()
        draw(fig)
        return (time.perf_counter() - t0,)

    result = median_of(runs, once)[0]
    plt.close(fig)
    return result


def main():
    runs = max(5, int(sys.argv[1]) if len(sys.argv) > 1 else 5)
    y1 = (np.arange(20000).reshape(10000, 2).T * 7919 % 1000) / 1000.0
    create, drawn = median_of(runs, lambda: h1_matrix(y1))
    print("anchor h1_plot_create %.9f" % create)
    print("anchor h1_plot_draw %.9f" % drawn)
    create, drawn = median_of(runs, lambda: h1_loop(y1))
    print("anchor h1_loop_create %.9f" % create)
    print("anchor h1_loop_draw %.9f" % drawn)
    rng = np.random.default_rng(12345)
    y2 = np.cumsum(rng.standard_normal(1000000))
    x2 = np.arange(1, 1000001, dtype=float)
    for simplify, name in ((True, "simplified"), (False, "unsimplified")):
        print("anchor h2_cold_%s %.9f" % (name, median_of(runs, lambda: h2_cold(x2, y2, simplify))[0]))
        print("anchor h2_redraw_%s %.9f" % (name, h2_redraw(x2, y2, simplify, runs)))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
