// The edge and marker records patches and surfaces hand the painters'
// polygon drawing (render/painters/devpoly.h). Colour settings take the
// values both classes share: -1 a colour, 0 none, 1 flat, 2 interp, 4 auto.
#pragma once

#include <cstdint>

#include "render/painters/devpoly.h"

struct GObject;

// Face records: one colour (whether there is one); the colormap colour at
// `index`, kept in *slot (made on first use); the vertices' colour values
// interpolated through the colormap.
bool polyColorFace(DevicePolyFace& face, ColorPtr color);
void polyColormapFace(DevicePolyFace& face, ColorPtr* slot, ColortablePtr table, double index);
void polyInterpFace(DevicePolyFace& face, double* values, ColortablePtr table);

// Sets up the edges record: width, line type and edge visibility, then
// the colours of the EdgeColor setting `setting`: the one colour, perEdge
// (one per edge, filled by the caller) for flat, else the vertex colour
// values through the colormap.
void polyEdgesRecord(DevicePolyEdges& edges, int setting, ColorPtr color, double width, int lineType,
                     uint8_t* visibility, ColorPtr* perEdge, double* values, ColortablePtr table);

// The marker colours of an object.
struct PolyMarkerColors {
    int edge;              // MarkerEdgeColor
    ColorPtr edgeColor;    //   its colour
    int face;              // MarkerFaceColor
    ColorPtr faceColor;    //   its colour
    int lines;             // EdgeColor
    ColorPtr lineColor;    //   its colour
    bool edgeNone;         // the object's rule: the markers have no edge
};

// Whether markers are drawn (a marker code, an edge or a face, and a
// colormap when they take the vertices' colours); when so, the markers record
// is set up: the vertices' colour indices for flat edges and faces, else the
// colours (an auto edge takes EdgeColor, an auto face the object's background).
bool polyMarkersRecord(DevicePolyMarkers& markers, GObject* object, int marker, double size, double lineWidth,
                       const PolyMarkerColors& colors, bool entries, double* indices);
