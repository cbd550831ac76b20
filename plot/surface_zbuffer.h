// What the surface's Z-buffer drawing (surface_zbuffer.cpp) shares with its
// colour and texture services (surface_zbuffer_colors.cpp): the colour data of
// one draw and the colour of a CData cell.
//
// Colour data: indexed when CData is two-dimensional (the Transform's
// colormap indices, row by row: cell (r, c) at r cn + c; -32768 is no colour),
// true colour when it has three pages (cell (r, c) at r + c cm of each page,
// a colour only when all three lie in [0, 1]).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "plot/surface.h"
#include "render/zbuffer/renderbuffer.h"

struct nxArray;

struct SurfaceCell {
    bool valid;
    double index;     // indexed: the colormap index
    double rgb[3];    // true colour
};

struct SurfaceColorData {
    bool indexed;               // two-dimensional CData
    bool trueColor;             // three pages
    int rows, columns;          // cm, cn (0 without colour data)
    const double* indices;      // indexed: the Transform's doubles (or null)
    const int32_t* intIndices;  // indexed: the Transform's ints (painters textures), or null
    const double* data;         // the CData as doubles, column by column (and page by page)
};

// The colour data of a draw from the surface's CData (already double) and the
// Transform's second array.
SurfaceColorData surfaceColorData(const SurfaceClassData* d, const nxArray* cdata, const GOTransformResult* result);
// Cell (r, c); no colour outside the CData.
SurfaceCell surfaceCell(const SurfaceColorData& colors, int r, int c);
// Every cell a colour: true colour by the first page, indexed by the indices.
bool surfaceAllColorsValid(const SurfaceColorData& colors);
// The true colours of the cells (two or three) as the corner colours of a
// line or triangle.
VertexColors surfaceVertexColors(std::initializer_list<const SurfaceCell*> cells);

// The texture of FaceColor "texturemap", CData transposed row by row: three
// planes of doubles, or one index byte per texel (an indexed buffer with
// indexed CData). Owns its planes (host memory).
struct SurfaceTexture {
    bool made = false;
    bool isIndex = false;
    RgbTexture rgb{};
    IndexTexture index{};
    double* planes = nullptr;
    uint8_t* bytes = nullptr;
};
// Builds the texture; false (nothing made) when the CData is indexed and the
// buffer's colormap is empty, or there is no colour data. classId is the
// CData's class before it was converted to double (uint8 true colour is
// divided by 255, uint16 by 65535).
bool surfaceMakeTexture(SurfaceTexture* texture, const SurfaceClassData* d, const SurfaceColorData& colors,
                        int classId, const RenderBuffer* buffer);
void surfaceFreeTexture(SurfaceTexture* texture);
