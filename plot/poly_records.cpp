// The edge and marker records of patch and surface polygons.
#include "plot/poly_records.h"

#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/valuetypes.h"
#include "platform/wm/colormap_color.h"

namespace {

enum : int { kColor = -1, kNone = 0, kFlat = 1, kInterp = 2, kAuto = 4 };

// True for the two settings that take colours from the vertices; an explicit colour, none and auto
// give false.
bool vertexColored(int v) { return v == kFlat || v == kInterp; }

} // namespace

bool polyColorFace(DevicePolyFace& face, ColorPtr color)
{
    face = DevicePolyFace{};
    face.kind = devFACE_FLAT;
    face.color = color;
    return color != nullptr;
}

void polyColormapFace(DevicePolyFace& face, ColorPtr* slot, ColortablePtr table, double index)
{
    // The face keeps the pointer in *slot and no copy, so the slot's colour must outlive the
    // drawing. A second call with the same slot rewrites that colour in place and so changes any
    // earlier face record still pointing to it.
    if (!*slot)
        *slot = create_ColorPtr();
    wm_ColormapIndex2ColorPtr(table, index, *slot);
    polyColorFace(face, *slot);
}

void polyInterpFace(DevicePolyFace& face, double* values, ColortablePtr table)
{
    face = DevicePolyFace{};
    face.kind = devFACE_INTERP;
    face.values = values;
    face.valueTable = table;
}

void polyEdgesRecord(DevicePolyEdges& edges, int setting, ColorPtr color, double width, int lineType,
                     uint8_t* visibility, ColorPtr* perEdge, double* values, ColortablePtr table)
{
    // The reset clears the colour fields of every kind, so those that the chosen branch leaves
    // alone keep their defaults and nothing from an earlier use of the record.
    edges = DevicePolyEdges{};
    edges.width = width;
    edges.lineType = lineType;
    edges.visibility = visibility;
    if (setting == kColor) {
        edges.kind = devEDGES_FLAT;
        edges.color = color;
    } else if (setting == kFlat) {
        edges.kind = devEDGES_PER_EDGE;
        edges.colors = perEdge;
    } else {
        // This branch takes every setting other than a colour or flat, so none and auto land here
        // too; a caller that wants no edges has to decide that before the call.
        edges.kind = devEDGES_INTERP;
        edges.values = values;
        edges.table = table;
    }
}

bool polyMarkersRecord(DevicePolyMarkers& markers, GObject* object, int marker, double size, double lineWidth,
                       const PolyMarkerColors& c, bool entries, double* indices)
{
    // An auto marker edge follows the line's own setting: edge = 4 with lines = 2 takes the
    // vertices' colours, while edge = 4 with lines = -1 takes lineColor below.
    const bool edgeByVertex = c.edge == kFlat || (c.edge == kAuto && vertexColored(c.lines));
    const bool faceByVertex = c.face == kFlat;
    // An explicit colour setting without a colour counts as no face, so a null colour is not put
    // in the record as a face to paint.
    const bool faceNone = c.face == kNone || (c.face == kColor && !c.faceColor);
    // All refusals come before the record is touched, so on false the caller's markers keep their
    // former contents. Missing colormap entries refuse the markers as a whole, even when only the
    // edge or only the face needs them.
    if (marker == mkNONE || (c.edgeNone && faceNone) || (!entries && (edgeByVertex || faceByVertex)))
        return false;
    markers = DevicePolyMarkers{};
    markers.size = size;
    markers.lineWidth = lineWidth;
    markers.clipToPlotBox = ggo_clipping(object) ? 1 : 0;
    markers.marker = marker;
    if (!c.edgeNone) {
        if (edgeByVertex)
            markers.edge.indices = indices;
        else
            markers.edge.color = c.edge == kColor ? c.edgeColor : c.lineColor;
    }
    if (!faceNone) {
        if (faceByVertex)
            markers.face.indices = indices;
        else
            markers.face.color = c.face == kColor ? c.faceColor : GO_BackgroundColor(object);
    }
    return true;
}
