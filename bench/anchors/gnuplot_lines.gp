# The gnuplot anchor of bench_painters_lines (row P3): the png terminal
# (libgd) at 800,600 plotting the walk's points from a binary file of float64
# pairs (x, y), with lines, no key, the ranges fixed to the data's. Each frame
# is one plot into /dev/null; an empty plot with the same axes (plot NaN)
# alternates with it, so that the caller can take the walk's own cost net of
# the axes, the terminal and the file output.
#
# Prints one line per timed frame: "sample plot SECONDS" or "sample empty
# SECONDS" (one warm-up frame of each first, not printed).
# Usage: gnuplot -c gnuplot_lines.gp FILE N YMIN YMAX FRAMES [TERMINAL]
file = ARG1
n = int(ARG2)
ymin = real(ARG3)
ymax = real(ARG4)
frames = int(ARG5)
terminal = ARGC >= 6 ? ARG6 : "png"
set print "-"
eval("set terminal ".terminal." size 800,600")
set output "/dev/null"
unset key
set xrange [1:n]
set yrange [ymin:ymax]
plot NaN notitle
plot file binary format="%float64%float64" using 1:2 with lines lw 1 notitle
do for [i = 1:frames] {
    t0 = time(0.0)
    plot NaN notitle
    print sprintf("sample empty %.9f", time(0.0) - t0)
    t0 = time(0.0)
    plot file binary format="%float64%float64" using 1:2 with lines lw 1 notitle
    print sprintf("sample plot %.9f", time(0.0) - t0)
}
