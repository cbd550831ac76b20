// The calls of the host-language function "newplot", which prepares an axes
// for a new plot (the host applies the axes' NextPlot).
//
//   callNewplot    "newplot" with no arguments and one result, which must be
//                  an axes; else "newplot did not return axis handle"
//   callNewplotOn  "newplot" with the object's handle as its one argument,
//                  the result discarded
//
// Both go through the interpreter service inCallFcn; an error raised by
// "newplot" leaves through them unchanged.
#pragma once

struct GObject;

GObject* callNewplot();
void callNewplotOn(GObject* object);
