# The gnuplot anchor of bench_painters_surface (rows P4, P5): the test surface
#   z = 3(1-x)^2 e^(-x^2-(y+1)^2) - 10(x/5 - x^3 - y^5) e^(-x^2-y^2) - e^(-(x+1)^2-y^2)/3
# on [-3, 3]^2 as an N-by-N pm3d surface (set isosamples N,N; set samples N,N;
# set pm3d; unset surface; splot f(x,y) with pm3d) on the given terminal at
# 800,600. Each frame is one splot into /dev/null; an empty splot with the
# same axes (the ranges fixed, NaN plotted on a 2-by-2 grid: gnuplot's cost
# of an N-by-N grid of undefined samples is the grid's, not the axes') alternates
# with it, so that the caller can take the surface's own cost net of the axes,
# the colour box, the terminal and the file output.
#
# Prints one line per timed frame: "sample plot SECONDS" or "sample empty
# SECONDS" (one warm-up frame of each first, not printed).
# Usage: gnuplot -c gnuplot_surface.gp N FRAMES TERMINAL
n = int(ARG1)
frames = int(ARG2)
terminal = ARG3
set print "-"
eval("set terminal ".terminal." size 800,600")
set output "/dev/null"
unset key
f(x, y) = 3*(1-x)**2*exp(-x**2-(y+1)**2) - 10*(x/5 - x**3 - y**5)*exp(-x**2-y**2) - exp(-(x+1)**2-y**2)/3
set xrange [-3:3]
set yrange [-3:3]
set zrange [-7:9]
set cbrange [-7:9]
set pm3d
unset surface
set isosamples 2, 2
set samples 2, 2
splot NaN notitle
set isosamples n, n
set samples n, n
splot f(x, y) with pm3d notitle
do for [i = 1:frames] {
    set isosamples 2, 2
    set samples 2, 2
    t0 = time(0.0)
    splot NaN notitle
    print sprintf("sample empty %.9f", time(0.0) - t0)
    set isosamples n, n
    set samples n, n
    t0 = time(0.0)
    splot f(x, y) with pm3d notitle
    print sprintf("sample plot %.9f", time(0.0) - t0)
}
