// The recording slots and the standard-argument caller of recording_buffer.h.
#include "recording_buffer.h"

#include <cstring>
#include <sstream>

namespace {

// ORDER RenderBufferOps: every slot with its index.
#define ZB_TEST_SLOTS(X)                                                                                          \
    X(0, blit) X(1, destroy) X(2, clearColor) X(3, clearDepth) X(4, resetDashPhase) X(5, resize)                   \
    X(6, makeWinSysBitData) X(7, getDepthBuffer) X(8, getOffsetFactor) X(9, setOffsetFactor)                      \
    X(10, getOffsetUnits) X(11, setOffsetUnits) X(12, litTriangleRGB) X(13, litTriangleIndex)                     \
    X(14, litTriangleInterpRGB) X(15, litTriangleInterpIndex) X(16, litTriangleTextureRGB)                        \
    X(17, litTriangleTextureIndex) X(18, litTrianglePatternRGB) X(19, litTrianglePatternIndex)                    \
    X(20, triangleRGB) X(21, triangleIndex) X(22, triangleInterpRGB) X(23, triangleInterpIndex)                   \
    X(24, triangleTextureRGB) X(25, triangleTextureIndex) X(26, trianglePatternRGB) X(27, trianglePatternIndex)   \
    X(28, litLineRGB) X(29, litLineIndex) X(30, litLineInterpRGB) X(31, litLineInterpIndex)                       \
    X(32, litLineTextureRGB) X(33, litLineTextureIndex) X(34, litLinePatternRGB) X(35, litLinePatternIndex)       \
    X(36, lineRGB) X(37, lineIndex) X(38, lineInterpRGB) X(39, lineInterpIndex) X(40, lineTextureRGB)             \
    X(41, lineTextureIndex) X(42, linePatternRGB) X(43, linePatternIndex) X(44, pointRGB) X(45, pointIndex)       \
    X(46, pointAltRGB) X(47, pointAltIndex) X(48, bumpRGB) X(49, bumpIndex) X(50, maskRGB) X(51, maskIndex)       \
    X(52, circleRGB) X(53, circleIndex) X(54, ringRGB) X(55, ringIndex) X(56, imageIndex) X(57, imageRGB)

// ---- logging arguments -------------------------------------------------------------------------

void put(SlotCall& c, int v) { c.numbers.push_back(v); }
void put(SlotCall& c, uint32_t v) { c.numbers.push_back(v); }
void put(SlotCall& c, double v) { c.numbers.push_back(v); }
// Three numbers go in whether or not the colour exists, so the arguments logged after it keep
// their places. Logging components instead of the address lets a colour looked up by a forwarder
// equal another object with the same red, green and blue.
void put(SlotCall& c, ColorPtr v)
{
    const double* rgb = get_ColorPtr_rgb(v);
    for (int i = 0; i < 3; ++i)
        c.numbers.push_back(rgb ? rgb[i] : -1.0);
}
void put(SlotCall& c, const RenderVertex* v)
{
    c.numbers.insert(c.numbers.end(), {v ? v->x : -1, v ? v->y : -1, v ? v->z : -1});
}
// A null rectangle adds no numbers, so such a call differs in length from one that passes a
// rectangle.
void put(SlotCall& c, const Rect* r)
{
    if (r)
        c.numbers.insert(c.numbers.end(), {double(r->top), double(r->left), double(r->bottom), double(r->right)});
}
void put(SlotCall& c, const VertexColors* v)
{
    if (!v)
        return;
    for (const double* a : {v->red, v->green, v->blue})
        c.numbers.insert(c.numbers.end(), a, a + 3);
    c.numbers.insert(c.numbers.end(), {double(v->lit), double(v->count)});
}
void put(SlotCall& c, const TextureCoords* t)
{
    if (t) {
        c.numbers.insert(c.numbers.end(), t->u, t->u + 3);
        c.numbers.insert(c.numbers.end(), t->v, t->v + 3);
    }
}
// A 2 by 2 texture adds 2 + 3 x 4 = 14 numbers. The texels are copied during the call, so a
// temporary texture can still be compared after the call has ended.
void put(SlotCall& c, const RgbTexture* t)
{
    if (!t)
        return;
    c.numbers.insert(c.numbers.end(), {double(t->dim1), double(t->dim2)});
    const size_t n = static_cast<size_t>(t->dim1) * static_cast<size_t>(t->dim2);
    for (const double* a : {t->red, t->green, t->blue})
        c.numbers.insert(c.numbers.end(), a, a + n);
}
void put(SlotCall& c, const IndexTexture* t)
{
    if (!t)
        return;
    c.numbers.insert(c.numbers.end(), {double(t->dim1), double(t->dim2)});
    const size_t n = static_cast<size_t>(t->dim1) * static_cast<size_t>(t->dim2);
    c.numbers.insert(c.numbers.end(), t->index, t->index + n);
}
void put(SlotCall& c, const DashPattern* p)
{
    if (p)
        c.numbers.insert(c.numbers.end(), {double(p->mask), double(p->period)});
}
// Takes the pointer types that have no overload of their own and logs the address, null included.
// The overloads above win only for their exact parameter type: a plain Rect* would land here,
// because T* then matches without adding const.
template <typename T>
void put(SlotCall& c, T* p)
{
    c.pointers.push_back(static_cast<const void*>(p));
}

template <int Slot, auto Member>
struct Recorder;
// Deduces the result and argument types from the member pointer, so call has exactly the slot's
// signature. The slot number is a template argument because a plain function pointer carries no
// data from which call could learn it.
template <int Slot, typename R, typename... A, R (*RenderBufferOps::*Member)(RenderBuffer*, A...)>
struct Recorder<Slot, Member> {
    static R call(RenderBuffer*, A... a)
    {
        SlotCall c;
        c.slot = Slot;
        (put(c, a), ...);
        recordedCalls().push_back(c);
        // A recorded getter answers zero or null, so a worker that asks for an offset or the depth
        // buffer through a recording slot does not see the buffer's real value.
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// ---- standard arguments --------------------------------------------------------------------------

struct Standard {
    RenderVertex vertex[3] = {{1.5, 1.5, 100}, {3.5, 1.5, 200}, {1.5, 3.5, 300}};
    VertexColors colors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 3};
    TextureCoords uv{{0, 1, 0}, {0, 0, 1}};
    double texel[4] = {0, 1, 0, 1};
    uint8_t indices[4] = {0, 1, 2, 3};
    // The textures and the image source point into this same object. A copy of a Standard would
    // still refer to the arrays of the one it was copied from.
    RgbTexture rgb{texel, texel, texel, 2, 2};
    IndexTexture index{indices, 2, 2};
    DashPattern dash{0xF0F0F0F0u, 8};
    Rect rect{0, 0, 2, 2};
    uint8_t mask[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ImagePlacement placement{{{0, 0}, {0, 2}, {2, 2}, {2, 0}}};
    ImageSource source{2, 2, indices, 9, 0, 1, 1, {0, 0, 1, 1}};
    ColorPtr red = nullptr;
};

// Built at the first call and then shared by every call. The object is never freed, so the
// pointers handed out stay valid until the process ends.
Standard& standard()
{
    static Standard* s = [] {
        auto* s = new Standard;
        s->red = create_ColorPtr();
        set_ColorPtr_rgb(s->red, 1, 0, 0);
        return s;
    }();
    return *s;
}

// The standard value of one argument; vertices are handed out in turn.
template <typename T>
T standardArgument(int& vertexTurn)
{
    // A triangle slot gets vertices 0, 1 and 2, a line slot 0 and 1, a point slot 0; a fourth
    // vertex would be vertex 0 again.
    Standard& s = standard();
    // The types are matched exactly. A new pointer type falls through to null, while a new number
    // type other than the three below does not compile until it gets a branch.
    if constexpr (std::is_same_v<T, ColorPtr>)
        return s.red;
    else if constexpr (std::is_same_v<T, const RenderVertex*>)
        return &s.vertex[vertexTurn++ % 3];
    else if constexpr (std::is_same_v<T, const VertexColors*>)
        return &s.colors;
    else if constexpr (std::is_same_v<T, const TextureCoords*>)
        return &s.uv;
    else if constexpr (std::is_same_v<T, const RgbTexture*>)
        return &s.rgb;
    else if constexpr (std::is_same_v<T, const IndexTexture*>)
        return &s.index;
    else if constexpr (std::is_same_v<T, const DashPattern*>)
        return &s.dash;
    else if constexpr (std::is_same_v<T, const Rect*>)
        return &s.rect;
    else if constexpr (std::is_same_v<T, const uint8_t*>)
        return s.mask;
    else if constexpr (std::is_same_v<T, const ImagePlacement*>)
        return &s.placement;
    else if constexpr (std::is_same_v<T, const ImageSource*>)
        return &s.source;
    else if constexpr (std::is_same_v<T, double>)
        return 1.0;
    else if constexpr (std::is_same_v<T, int>)
        return 1;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return 0xFFFFu;
    else
        return nullptr;   // bitmaps and lighting records
}

template <auto Member>
struct StandardCaller;
template <typename R, typename... A, R (*RenderBufferOps::*Member)(RenderBuffer*, A...)>
struct StandardCaller<Member> {
    static void call(RenderBuffer* b)
    {
        // Starts at 0 for each call, so the same slot gets the same vertices every time. As plain
        // function arguments the calls below could run in any order and hand the vertices out
        // mixed up.
        int turn = 0;
        // Braced initialisation evaluates the arguments in order.
        struct Args {
            std::tuple<A...> values;
        } args{{standardArgument<A>(turn)...}};
        // The function is read from the buffer's own table at the moment of the call, so a
        // recorder installed there is what runs. A result is dropped.
        std::apply([b](A... a) { (b->ops.*Member)(b, a...); }, args.values);
    }
};

template <auto Member>
struct EmptyTest;
template <typename R, typename... A, R (*RenderBufferOps::*Member)(RenderBuffer*, A...)>
struct EmptyTest<Member> {
    static bool is(const RenderBufferOps* ops)
    {
        // The cast selects the emptyFcn with this slot's argument list, which is the one the table
        // would hold. It returns void, so a slot with a result is reported as not empty.
        if constexpr (std::is_void_v<R>) {
            using F = void (*)(RenderBuffer*, A...);
            return ops->*Member == static_cast<F>(emptyFcn);
        } else {
            return false;
        }
    }
};

} // namespace

// One log for the whole process. Recorders only append to it, so a test clears it before the calls
// it wants to look at, and copies it before clearing it again.
std::vector<SlotCall>& recordedCalls()
{
    static auto* calls = new std::vector<SlotCall>();
    return *calls;
}

// An index outside the table prints as "?", which includes the -1 of a fresh SlotCall. Pointers
// are left out and numbers have the stream's default six digits, so two unequal calls can print
// alike.
std::string describe(const SlotCall& call)
{
    std::ostringstream s;
    s << (call.slot >= 0 && call.slot < kRenderBufferSlotCount ? kRenderBufferSlotNames[call.slot] : "?") << "(";
    for (size_t i = 0; i < call.numbers.size(); ++i)
        s << (i ? ", " : "") << call.numbers[i];
    s << ")";
    return s.str();
}

void recordAllSlots(RenderBufferOps* ops)
{
#define ZB_RECORD(i, name) ops->name = Recorder<i, &RenderBufferOps::name>::call;
    ZB_TEST_SLOTS(ZB_RECORD)
#undef ZB_RECORD
}

void recordSlot(RenderBufferOps* ops, int slot)
{
// The indices are distinct, so at most one of the expanded tests holds; an unknown slot leaves the
// table as it was.
#define ZB_RECORD_ONE(i, name)                                                                                     \
    if (slot == i)                                                                                                \
        ops->name = Recorder<i, &RenderBufferOps::name>::call;
    ZB_TEST_SLOTS(ZB_RECORD_ONE)
#undef ZB_RECORD_ONE
}

int slotIndex(const char* name)
{
// The slot's name is turned into a string and compared exactly, case included. The name must not
// be null, since strcmp reads it.
#define ZB_INDEX(i, slotName)                                                                                      \
    if (std::strcmp(name, #slotName) == 0)                                                                        \
        return i;
    ZB_TEST_SLOTS(ZB_INDEX)
#undef ZB_INDEX
    return -1;
}

void callSlotWithStandardArguments(RenderBuffer* buffer, int slot)
{
#define ZB_CALL(i, name)                                                                                           \
    if (slot == i)                                                                                                \
        StandardCaller<&RenderBufferOps::name>::call(buffer);
    ZB_TEST_SLOTS(ZB_CALL)
#undef ZB_CALL
}

bool slotIsEmpty(const RenderBufferOps* ops, int slot)
{
// Each test returns from the function, so the false at the end is reached only for an index
// outside the list.
#define ZB_EMPTY(i, name)                                                                                          \
    if (slot == i)                                                                                                \
        return EmptyTest<&RenderBufferOps::name>::is(ops);
    ZB_TEST_SLOTS(ZB_EMPTY)
#undef ZB_EMPTY
    return false;
}
