// The render buffer of the software Z-buffer: a colour buffer, a depth buffer
// and a table of 58 drawing operations, in two colour kinds (2 indexed: one
// colour-table index byte per pixel; 3 true colour: one packed 32-bit pixel in
// the window's format). Callers draw only through the operation slots and never
// test the kind. The slot argument types, both constructors and the shared
// helpers of the rasterisers live here too.
//
// Coordinates and depths (every rasteriser keeps to them):
// - x to the right, y down, (0, 0) the top-left pixel; pixel (x, y) is at
//   y * width + x in both buffers;
// - depth 0 is nearest, 2147483647 farthest; a cleared depth buffer holds
//   2147483647; a depth-tested primitive writes where the stored depth is
//   greater than or equal to its own (unsigned 32-bit), so a later primitive
//   at equal depth wins;
// - every conversion from floating point to an integer truncates toward zero.
//
// Ownership: a buffer owns its four arrays; the colour table and the window are
// borrowed (the figure's). Construction reads neither the pixel format nor
// clears anything: the first clearColor and clearDepth of a frame do that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/valuetypes.h"   // Rect
#include "platform/wm/bitmap.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"

struct RenderBuffer;
struct Bump;               // a string bitmap of the drawing library
struct LitTriangle;        // lighting records of the axes
struct LightingMaterial;
struct LightingViewer;
struct LightList;

// ---- slot argument types ---------------------------------------------------------------

// A vertex in buffer pixels (x, y) with its depth z (0 nearest).
struct RenderVertex {
    double x, y, z;
};
// A vertex truncated toward zero (zbVertexToPoint); z is read as unsigned.
struct RasterPoint {
    int x, y, z;
};
// Per-vertex colours, 0..1 (3 entries used by a triangle, 2 by a line), and two
// words the lit dispatchers set to 1 and to the vertex count.
struct VertexColors {
    double red[3];
    double green[3];
    double blue[3];
    int lit;
    int count;
};
// Texture coordinates of each vertex in texel units: u counts columns, v rows.
struct TextureCoords {
    double u[3];
    double v[3];
};
// dim1 rows by dim2 columns of texels; texel (row, column) at row * dim2 + column.
struct RgbTexture {
    const double* red;      // 0..1
    const double* green;
    const double* blue;
    int dim1;
    int dim2;
};
struct IndexTexture {
    const uint8_t* index;   // colour-table indices
    int dim1;
    int dim2;
};
// A dash pattern: a 32-bit mask and its period in pixels.
struct DashPattern {
    uint32_t mask;
    int period;
};
// Where an image goes: its pixel rectangle's corners top-left, bottom-left,
// bottom-right, top-right. The image slots use corner 0 as (left, top) and
// corner 2 as (right, bottom), both excluded.
struct ImageCorner {
    int x, y;
};
struct ImagePlacement {
    ImageCorner corner[4];
};
// The part of an image's colour matrix that is visible, as fractional matrix
// positions (0 the first row's or column's outer edge, rows or columns the
// last one's).
struct ImageWindow {
    double firstRow, firstColumn;
    double lastRow, lastColumn;
};
// What an image draws: rows by columns of colour data (true colour: rows x
// columns x 3) of a host storage class, the mapping flag, the two direction
// flags and the visible window.
struct ImageSource {
    int rows;
    int columns;
    const void* data;
    int storageClass;       // host array class id
    int mapping;            // 1 for the scaled index array (-32768 marks a pixel left alone)
    int xDirection;         // 1 normal, -1 reversed
    int yDirection;
    ImageWindow visible;
};

// ---- the operation slots (ORDER RenderBufferOps: slots 0..57) -----------------------------
// The first argument is the buffer; a colour is a ColorPtr, an index a colormap
// index as a double; vertices by pointer; a line width in pixels in the low 16
// bits of an int; every lit slot ends with the lighting geometry, material,
// viewer and light list of the axes.
struct RenderBufferOps {
    void (*blit)(RenderBuffer*, const Rect*);                                                   // 0
    void (*destroy)(RenderBuffer*);                                                             // 1
    void (*clearColor)(RenderBuffer*, ColorPtr);                                                // 2
    void (*clearDepth)(RenderBuffer*);                                                          // 3
    void (*resetDashPhase)(RenderBuffer*);                                                      // 4
    void (*resize)(RenderBuffer*, int width, int height);                                       // 5
    WinSysBitData* (*makeWinSysBitData)(RenderBuffer*, const Rect*);                            // 6
    uint32_t* (*getDepthBuffer)(RenderBuffer*);                                                 // 7
    double (*getOffsetFactor)(RenderBuffer*);                                                   // 8
    void (*setOffsetFactor)(RenderBuffer*, double);                                             // 9
    double (*getOffsetUnits)(RenderBuffer*);                                                    // 10
    void (*setOffsetUnits)(RenderBuffer*, double);                                              // 11
    void (*litTriangleRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*, ColorPtr,
                           LitTriangle*, LightingMaterial*, LightingViewer*, LightList*);        // 12
    void (*litTriangleIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*, double,
                             LitTriangle*, LightingMaterial*, LightingViewer*, LightList*);      // 13
    void (*litTriangleInterpRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                 const VertexColors*, LitTriangle*, LightingMaterial*, LightingViewer*,
                                 LightList*);                                                    // 14
    void (*litTriangleInterpIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                   double, double, double, LitTriangle*, LightingMaterial*, LightingViewer*,
                                   LightList*);                                                  // 15
    void (*litTriangleTextureRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                  const TextureCoords*, const RgbTexture*, LitTriangle*, LightingMaterial*,
                                  LightingViewer*, LightList*);                                  // 16
    void (*litTriangleTextureIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                    const TextureCoords*, const IndexTexture*, LitTriangle*, LightingMaterial*,
                                    LightingViewer*, LightList*);                                // 17
    void (*litTrianglePatternRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                  uint32_t, ColorPtr, ColorPtr, LitTriangle*, LightingMaterial*, LightingViewer*,
                                  LightList*);                                                   // 18 reserved
    void (*litTrianglePatternIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                    uint32_t, double, double, LitTriangle*, LightingMaterial*, LightingViewer*,
                                    LightList*);                                                 // 19 reserved
    void (*triangleRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*, ColorPtr); // 20
    void (*triangleIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*, double); // 21
    void (*triangleInterpRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                              const VertexColors*);                                              // 22
    void (*triangleInterpIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                double, double, double);                                         // 23
    void (*triangleTextureRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                               const TextureCoords*, const RgbTexture*);                         // 24
    void (*triangleTextureIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                 const TextureCoords*, const IndexTexture*);                     // 25
    void (*trianglePatternRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                               uint32_t pattern, ColorPtr, ColorPtr);                            // 26
    void (*trianglePatternIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                 uint32_t pattern, double, double);                              // 27
    void (*litLineRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, ColorPtr, int width, LitTriangle*,
                       LightingMaterial*, LightingViewer*, LightList*);                          // 28
    void (*litLineIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, double, int width, LitTriangle*,
                         LightingMaterial*, LightingViewer*, LightList*);                        // 29
    void (*litLineInterpRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const VertexColors*, int width,
                             LitTriangle*, LightingMaterial*, LightingViewer*, LightList*);      // 30
    void (*litLineInterpIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, double, double, int width,
                               LitTriangle*, LightingMaterial*, LightingViewer*, LightList*);    // 31
    void (*litLineTextureRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const TextureCoords*,
                              const RgbTexture*, int width, LitTriangle*, LightingMaterial*, LightingViewer*,
                              LightList*);                                                       // 32 reserved
    void (*litLineTextureIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const TextureCoords*,
                                const IndexTexture*, int width, LitTriangle*, LightingMaterial*, LightingViewer*,
                                LightList*);                                                     // 33 reserved
    void (*litLinePatternRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const DashPattern*, ColorPtr dash,
                              ColorPtr gap, int width, LitTriangle*, LightingMaterial*, LightingViewer*,
                              LightList*);                                                       // 34
    void (*litLinePatternIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const DashPattern*, double,
                                double, int width, LitTriangle*, LightingMaterial*, LightingViewer*,
                                LightList*);                                                     // 35
    void (*lineRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, ColorPtr, int width);           // 36
    void (*lineIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, double, int width);           // 37
    void (*lineInterpRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const VertexColors*,
                          int width);                                                            // 38
    void (*lineInterpIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, double, double, int width); // 39
    void (*lineTextureRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const TextureCoords*,
                           const RgbTexture*, int width);                                        // 40
    void (*lineTextureIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const TextureCoords*,
                             const IndexTexture*, int width);                                    // 41
    void (*linePatternRGB)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const DashPattern*, ColorPtr dash,
                           ColorPtr gap, int width);                                             // 42
    void (*linePatternIndex)(RenderBuffer*, const RenderVertex*, const RenderVertex*, const DashPattern*, double dash,
                             double gap, int width);                                             // 43
    void (*pointRGB)(RenderBuffer*, const RenderVertex*, ColorPtr);                              // 44
    void (*pointIndex)(RenderBuffer*, const RenderVertex*, double);                              // 45
    void (*pointAltRGB)(RenderBuffer*, const RenderVertex*, ColorPtr);                           // 46
    void (*pointAltIndex)(RenderBuffer*, const RenderVertex*, double);                           // 47
    void (*bumpRGB)(RenderBuffer*, const RenderVertex*, const Bump*, ColorPtr);                  // 48
    void (*bumpIndex)(RenderBuffer*, const RenderVertex*, const Bump*, double);                  // 49
    void (*maskRGB)(RenderBuffer*, const Rect*, double depth, const uint8_t* mask, ColorPtr);     // 50
    void (*maskIndex)(RenderBuffer*, const Rect*, double depth, const uint8_t* mask, double);     // 51
    void (*circleRGB)(RenderBuffer*, const RenderVertex*, double radius, ColorPtr, int width);    // 52
    void (*circleIndex)(RenderBuffer*, const RenderVertex*, double radius, double, int width);    // 53
    void (*ringRGB)(RenderBuffer*, const RenderVertex*, double outer, double inner, ColorPtr);    // 54
    void (*ringIndex)(RenderBuffer*, const RenderVertex*, double outer, double inner, double);    // 55
    void (*imageIndex)(RenderBuffer*, const ImagePlacement*, const ImageSource*);               // 56
    void (*imageRGB)(RenderBuffer*, const ImagePlacement*, const ImageSource*);                 // 57
};
constexpr int kRenderBufferSlotCount = 58;
static_assert(sizeof(RenderBufferOps) == kRenderBufferSlotCount * sizeof(void (*)()),
              "RenderBufferOps holds the 58 slots and nothing else");
// The slot names, in slot order.
extern const char* const kRenderBufferSlotNames[kRenderBufferSlotCount];

// ---- the record --------------------------------------------------------------------------

enum : int { kRenderBufferIndexed = 2, kRenderBufferTrueColor = 3 };

struct RenderBuffer {
    int width;                        // pixels per row
    int height;                       // rows
    int capacity;                     // pixels the two buffers hold; >= width x height while usable
    int kind;                         // kRenderBufferIndexed or kRenderBufferTrueColor
    ColortablePtr colortable;         // borrowed: the colormap (n entries) and the fixed colours
    TrueColorPixelInfo pixelFormat;   // read again at every clearColor
    double offsetFactor;              // polygon depth offset factor (1.5 at construction)
    double offsetUnits;               // offset units (0.0001; x 16777215 when applied)
    Rect clip;                        // top, left, bottom, right; primitives draw only inside it
    WindowRecord* window;             // borrowed: the figure's window (set by the engine)
    RenderBufferOps ops;
    void* colorBuffer;                // capacity bytes (indexed) or 32-bit pixels (true colour)
    uint32_t* depthBuffer;            // capacity depths: 0 nearest .. 2147483647 farthest
    int* leftRow;                     // height entries: colour-buffer position where a span begins
    int* rightRow;                    // height entries: where it ends (exclusive)
};

inline uint8_t* zbIndexPixels(RenderBuffer* b) { return static_cast<uint8_t*>(b->colorBuffer); }
inline uint32_t* zbRgbPixels(RenderBuffer* b) { return static_cast<uint32_t*>(b->colorBuffer); }

// ---- constructors ---------------------------------------------------------------------------
// Raises "Not enough memory to render a %d by %d buffer.\n" when the arrays
// cannot be made (nothing is left allocated).
RenderBuffer* CreateIndexRenderBuffer(int width, int height, ColortablePtr table);
// Warns with the same text and answers null when the arrays cannot be made.
RenderBuffer* CreateRgbRenderBuffer(int width, int height, ColortablePtr table);

// The slot tables of the two kinds, as the constructors fill them.
const RenderBufferOps* zbIndexOps();
const RenderBufferOps* zbRgbOps();

// ---- helpers of the rasterisers ------------------------------------------------------------
// (trunc(c x scale) cut to 8 bits) << (shift mod 32) for each channel, or'ed;
// a NaN or infinite channel gives 0.
uint32_t zbPackRGB(double red, double green, double blue, const TrueColorPixelInfo* format);
// Each component clamped to [0, 1] first (not >= 0, NaN included, gives 0).
uint32_t zbPackRGBClamped(double red, double green, double blue, const TrueColorPixelInfo* format);
uint32_t zbPackColor(const double rgb[3], const TrueColorPixelInfo* format);
// Truncation toward zero, saturated to the int range (NaN gives INT_MIN).
int zbTruncToInt(double value);
void zbVertexToPoint(const RenderVertex* vertex, RasterPoint* point);

// The running dash phase of a kind (kRenderBufferIndexed or
// kRenderBufferTrueColor): one per kind, shared by every buffer of it.
int* zbDashPhase(int kind);

// The program-wide empty function: returns at once. The plain form serves
// tables of void(); the template fills an empty slot of any other signature
// (every empty slot returns nothing), so that no slot is called through a
// pointer of another type.
void emptyFcn();
template <typename... A>
void emptyFcn(A...)
{
}
