// The surface's grid numbering, its property table and factory values, the
// setters' effects, and the `surface` built-in with its errors.
#include <cmath>
#include <string>

#include "surface_support.h"

namespace {

// ---- the grid --------------------------------------------------------------------------------------

TEST(SurfaceGrid, MeshIndexGivesTheCornersOfTrianglesAAndB)
{
    // c is the distance between the numbers of triangles A and B of one quadrilateral. With m = 3
    // and n = 4 the A numbers are 0, 1, 3, 4, 6, 7 and the B numbers 8, 9, 11, 12, 14, 15, so the
    // two ranges never meet.
    const int m = 3, n = 4, c = m * (n - 1) - 1;   // 8
    int seen = 0;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < m; ++i) {
            // Points are numbered down the columns, so a step in i adds 1 and a step in j adds m.
            // Quad (0, 1) has p00 = 3, p10 = 4, p01 = 6 and p11 = 7.
            const int p00 = i + j * m, p10 = (i + 1) + j * m, p01 = i + (j + 1) * m, p11 = (i + 1) + (j + 1) * m;
            const int a = i + j * m, b = c + i + j * m;
            SCOPED_TRACE("quad " + std::to_string(i) + "," + std::to_string(j));
            // Both triangles start at p00 and end at p11, so they share that diagonal; they differ
            // in the middle corner, p01 for A and p10 for B. The order of the corners is checked
            // too, not just the set.
            EXPECT_EQ(surface_MeshIndex(a, 0, m, n), p00);
            EXPECT_EQ(surface_MeshIndex(a, 1, m, n), p01);
            EXPECT_EQ(surface_MeshIndex(a, 2, m, n), p11);
            EXPECT_EQ(surface_MeshIndex(b, 0, m, n), p00);
            EXPECT_EQ(surface_MeshIndex(b, 1, m, n), p10);
            EXPECT_EQ(surface_MeshIndex(b, 2, m, n), p11);
            seen += 2;
        }
    // The loops visit 2 x 3 quadrilaterals with two triangles each, so the count has to be 12.
    EXPECT_EQ(seen, surfaceSubobjCount(m, n));
    // The numbers are not consecutive: A of the last quadrilateral is 7, B of the first 8.
    EXPECT_EQ((m - 2) + (n - 2) * m, 7);
}

TEST_F(SurfaceTest, SubobjectCountFollowsZData)
{
    GObject* s = callSurface();
    ASSERT_NE(s, nullptr);
    // The surface made without arguments has a 3-by-3 ZData, hence 2 x 2 quadrilaterals and 8
    // triangles.
    EXPECT_EQ(ggo_subobjcount(s), 8);
    // The first creation made the painters' buffers; later ones keep them.
    Point* quad = surfacePaintersQuadPoints();
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(surfacePaintersCornerColors(), nullptr);
    callSurface();
    EXPECT_EQ(surfacePaintersQuadPoints(), quad);
    // The count is 2(m - 1)(n - 1): 4 x 5 gives 2 x 3 x 4 = 24. A vector has no quadrilateral, so
    // it counts 0; the property accepts such a ZData although the built-in refuses it.
    const struct {
        size_t m, n;
        int count;
    } rows[] = {{4, 5, 24}, {2, 2, 2}, {1, 10, 0}, {10, 1, 0}, {3, 3, 8}};
    for (const auto& r : rows) {
        setProp(s, "ZData", grid(r.m, r.n, {}));
        EXPECT_EQ(ggo_subobjcount(s), r.count) << r.m << "x" << r.n;
    }
}

TEST(SurfaceGrid, IndexVectorIsEvenlySpaced)
{
    // This test has no fixture, so it brackets its arrays with a list context of its own. The
    // checks are EXPECT and not ASSERT, because a failed ASSERT would return before the context is
    // left.
    nxEnterNewArrayListContext();
    nxArray* a = surface_MakeIndexVector(1, 5, 1.0, 5.0);
    EXPECT_EQ(values(a), (std::vector<double>{1, 2, 3, 4, 5}));
    // The step is (last - first) / (count - 1), here (3 - 2) / 2 = 0.5. The first two arguments
    // are the rows and columns of the result, so this one is a column.
    nxArray* b = surface_MakeIndexVector(3, 1, 2.0, 3.0);
    EXPECT_EQ(nxGetM(b), 3u);
    EXPECT_EQ(values(b), (std::vector<double>{2, 2.5, 3}));
    nxExitArrayListContext();
}

// ---- the table and factory values ---------------------------------------------------------------------

TEST_F(SurfaceTest, RecordsAreInOrderWithTheirFactoryValues)
{
    // The position in this list is the record's index in the table. A record added or moved must
    // be entered here at the same place, and the indices tested for hidden below must be shifted
    // with it.
    const char* order[kSurfaceRecordCount] = {
        "AlphaData", "AlphaDataMapping", "CData", "CDataMapping", "EdgeAlpha", "EdgeColor", "EraseMode",
        "FaceAlpha", "FaceColor", "FaceOffsetFactor", "FaceOffsetBias", "LineStyle", "LineWidth", "Marker",
        "MarkerEdgeColor", "MarkerFaceColor", "MarkerSize", "MeshStyle", "XData", "YData", "ZData",
        "FaceLighting", "EdgeLighting", "BackFaceLighting", "AmbientStrength", "DiffuseStrength",
        "SpecularStrength", "SpecularExponent", "SpecularColorReflectance", "VertexNormals", "NormalMode"};
    for (int i = 0; i < kSurfaceRecordCount; ++i) {
        EXPECT_STREQ(surfaceRecords[i].name, order[i]);
        EXPECT_EQ(surfaceRecords[i].flags, 0x3ff) << order[i];
        // Records 9 and 10 are FaceOffsetFactor and FaceOffsetBias, the two that are hidden. They
        // can still be read by name, as the number table further down does.
        const bool hidden = i == 9 || i == 10;
        EXPECT_EQ(surfaceRecords[i].status, hidden ? propHIDDEN : propNORMAL) << order[i];
    }

    GObject* s = callSurface();
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"AlphaDataMapping", "scaled"}, {"CDataMapping", "scaled"}, {"EraseMode", "normal"},
                 {"FaceColor", "flat"},         {"LineStyle", "-"},         {"Marker", "none"},
                 {"MarkerEdgeColor", "auto"},   {"MarkerFaceColor", "none"}, {"MeshStyle", "both"},
                 {"FaceLighting", "flat"},      {"EdgeLighting", "none"},   {"BackFaceLighting", "reverselit"},
                 {"NormalMode", "auto"},        {"Type", "surface"}};
    for (const auto& t : texts)
        EXPECT_EQ(getText(s, t.name), t.text) << t.name;
    // Numbers are listed column by column. The factory XData and YData are full 3-by-3 matrices,
    // not index vectors: X repeats 1, 1, 1 down its first column while Y counts 1, 2, 3. CData and
    // ZData are both the identity matrix.
    const struct {
        const char* name;
        std::vector<double> v;
    } numbers[] = {{"AlphaData", {1}},
                   {"CData", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                   {"EdgeAlpha", {1}},
                   {"EdgeColor", {0, 0, 0}},
                   {"FaceAlpha", {1}},
                   {"FaceOffsetFactor", {1.5}},
                   {"FaceOffsetBias", {0.0001}},
                   {"LineWidth", {0.5}},
                   {"MarkerSize", {6}},
                   {"XData", {1, 1, 1, 2, 2, 2, 3, 3, 3}},
                   {"YData", {1, 2, 3, 1, 2, 3, 1, 2, 3}},
                   {"ZData", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                   {"AmbientStrength", {0.3}},
                   {"DiffuseStrength", {0.6}},
                   {"SpecularStrength", {0.9}},
                   {"SpecularExponent", {10}},
                   {"SpecularColorReflectance", {1}}};
    for (const auto& t : numbers)
        EXPECT_EQ(getNumbers(s, t.name), t.v) << t.name;
}

TEST_F(SurfaceTest, ChecksOfTheTableRefuseBadValues)
{
    GObject* s = callSurface();
    // The rows cover shape, class, range and word checks. The word "texturemap" is refused for the
    // edge properties though FaceColor has it, and EdgeAlpha reports it as a non-numeric value
    // while EdgeColor reports a bad property value.
    const struct {
        const char* name;
        nxArray* value;
        const char* message;
    } rows[] = {
        {"CData", filled({2, 2, 2}, 1.0), "CData must be an M-by-N matrix or M-by-N-by-3 array"},
        {"CData", filled({2, 2, 3, 2}, 1.0), "CData must be an M-by-N matrix or M-by-N-by-3 array"},
        {"XData", str("abc"), "Value must be numeric"},
        {"LineWidth", num({0}), "Value must be finite and greater than zero"},
        {"MarkerSize", num({-1}), "Value must be finite and greater than zero"},
        {"FaceOffsetBias", num({INFINITY}), "Value must be finite"},
        {"AmbientStrength", num({-0.5}), "Value must be finite and greater than or equal to zero"},
        {"SpecularExponent", num({0}), "Value must be finite and greater than zero"},
        {"SpecularColorReflectance", num({2}), "Value must be between zero and one inclusive"},
        {"FaceAlpha", num({1.5}), "Alpha value must be between 0.0 and 1.0"},
        {"EdgeAlpha", str("texturemap"), "Value must be numeric"},
        {"EdgeColor", str("texturemap"), "Bad value for surface property: 'EdgeColor'"},
        {"MarkerFaceColor", str("interp"), "Bad value for surface property: 'MarkerFaceColor'"},
    };
    for (const auto& r : rows) {
        // CData is read before and after each refused set, which shows that the two badly shaped
        // arrays did not replace the held one. The other properties are checked for their message
        // only.
        const std::vector<double> before = getNumbers(s, "CData");
        EXPECT_EQ(errorOf([&] { GO_Set(s, r.name, r.value); }), r.message) << r.name;
        EXPECT_EQ(getNumbers(s, "CData"), before);
    }
    // The class of CData is kept (OkToRender decides on it).
    setProp(s, "CData", filled({3, 3}, 2.0, nxUINT8_CLASS));
    EXPECT_EQ(nxGetClassID(surfaceData(s)->cData), nxUINT8_CLASS);
}

// ---- setters --------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, DataSetterGivenTheHeldArrayDoesNothing)
{
    GObject* s = callSurface();
    SurfaceClassData* d = surfaceData(s);
    for (const char* name : {"XData", "YData", "ZData", "CData", "AlphaData"}) {
        PropRecord* r = surfaceRecord(name);
        // The record's getter hands out the held array itself, so passing it back gives the setter
        // the very pointer it stores. A setter that released the old array before copying the new
        // one would then read freed memory.
        nxArray* held = static_cast<nxArray*>(r->get.asPointer(s, r));
        // The flag is cleared first so that whatever the next check finds was caused by this one
        // setter call.
        s->flags &= ~goFLAG_DIRTY;
        r->set.asPointer(s, held, r);
        EXPECT_EQ(s->flags & goFLAG_DIRTY, 0u) << name;
        EXPECT_EQ(static_cast<nxArray*>(r->get.asPointer(s, r)), held) << name;
        // This array stays the test's own: the setter takes a copy, and the test destroys the
        // original before reading the kept one, so a kept array that shared its data would be
        // exposed. Element 8 is the last of the 3-by-3 grid.
        nxArray* other = grid(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        r->set.asPointer(s, other, r);
        EXPECT_NE(s->flags & goFLAG_DIRTY, 0u) << name;
        nxArray* kept = static_cast<nxArray*>(r->get.asPointer(s, r));
        EXPECT_NE(kept, other) << name;     // a copy of its own
        EXPECT_EQ(nxGetArrayScope(kept), 0) << name;
        nxDestroyArray(other);
        EXPECT_EQ(values(kept)[8], 9.0) << name;
    }
    (void)d;
}

TEST_F(SurfaceTest, DataSettersStoreLimitsAndFlags)
{
    GObject* s = callSurface();
    // The limits come in low and high pairs: slots 0 and 1 for X, 4 and 5 for Z, 6 and 7 for C, 8
    // and 9 for alpha. In this data 0 is neither positive nor negative, so the smallest positive
    // value is 1.
    setProp(s, "XData", grid(2, 3, {-2, 4, 1, 0, 3, 5}));
    EXPECT_EQ(ggo_datalimits(s)[0], -2.0);
    EXPECT_EQ(ggo_datalimits(s)[1], 5.0);
    EXPECT_EQ(ggo_poslimits(s)[0], -2.0);   // largest negative
    EXPECT_EQ(ggo_poslimits(s)[1], 1.0);    // smallest positive
    setProp(s, "ZData", grid(2, 3, {0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ggo_is2D(s));
    // A single non-zero height is enough to end the 2-D state that the all-zero ZData gave.
    setProp(s, "ZData", grid(2, 3, {0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(ggo_is2D(s));
    EXPECT_EQ(ggo_datalimits(s)[5], 1.0);

    // NaN takes no part in the limits, so they are 3 and 7. The 2-by-2 size does not match the
    // 2-by-3 ZData, and the setter does not object.
    setProp(s, "CData", grid(2, 2, {3, 7, NAN, 5}));
    EXPECT_FALSE(ggo_TrueColor(s));
    EXPECT_EQ(ggo_datalimits(s)[6], 3.0);
    EXPECT_EQ(ggo_datalimits(s)[7], 7.0);
    // An M-by-N-by-3 array holds colours, not indices, so its limits are set to 0 and 1 whatever
    // it contains; here every element is 0.25.
    setProp(s, "CData", filled({3, 3, 3}, 0.25));
    EXPECT_TRUE(ggo_TrueColor(s));
    EXPECT_EQ(ggo_datalimits(s)[6], 0.0);
    EXPECT_EQ(ggo_datalimits(s)[7], 1.0);
    setProp(s, "CData", grid(2, 2, {1, 2, 3, 4}));
    EXPECT_FALSE(ggo_TrueColor(s));

    setProp(s, "AlphaData", grid(1, 2, {0.2, 0.8}));
    EXPECT_EQ(ggo_datalimits(s)[8], 0.2);
    EXPECT_EQ(ggo_datalimits(s)[9], 0.8);
    // Empty AlphaData has no extremes, which the lower limit shows as NaN instead of keeping the
    // earlier 0.2.
    setProp(s, "AlphaData", nxCreateDoubleMatrix(0, 0));
    EXPECT_TRUE(std::isnan(ggo_datalimits(s)[8]));
}

TEST_F(SurfaceTest, DataSettersDropVertexNormalsOnlyWhileNormalModeIsAuto)
{
    GObject* s = callSurface();
    // The normals are computed explicitly so that there is something for the ZData setter to drop.
    surface_ComputeNormals(s);
    ASSERT_NE(ggo_VertexNormalsRaw(s), nullptr);
    setProp(s, "ZData", grid(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ggo_VertexNormalsRaw(s), nullptr);

    // Storing VertexNormals switches NormalMode to manual by itself. From then on the normals
    // belong to the user, and a change of XData must leave them in place.
    setProp(s, "VertexNormals", filled({3, 3, 3}, 1.0));
    EXPECT_EQ(getText(s, "NormalMode"), "manual");
    setProp(s, "XData", grid(3, 3, {1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_NE(ggo_VertexNormalsRaw(s), nullptr);
}

TEST_F(SurfaceTest, AlphaSettersSetTransparentUnlessTheStoredValueIsOne)
{
    GObject* s = callSurface();
    EXPECT_FALSE(ggo_Transparent(s));
    setProp(s, "EdgeAlpha", str("flat"));
    setProp(s, "FaceAlpha", num({0.5}));
    EXPECT_TRUE(ggo_Transparent(s));
    // The flag follows the last value stored, whichever property it was.
    setProp(s, "EdgeAlpha", num({1}));
    EXPECT_FALSE(ggo_Transparent(s));
    // The same through the setter while EdgeAlpha already is 1 (a set of an
    // equal value stops before the setter).
    setProp(s, "FaceAlpha", num({0.5}));
    PropRecord* edge = surfaceRecord("EdgeAlpha");
    // The record's setter takes the address of a tagged value: saNUMBER says that the number, 1.0,
    // is the part that counts. The flag was raised by the FaceAlpha of 0.5 just before, so its
    // fall can only come from this call.
    RealOrEnum one{saNUMBER, 1.0};
    edge->set.asPointer(s, &one, edge);
    EXPECT_FALSE(ggo_Transparent(s));
    // A word such as "interp" is not the number one, so it raises the flag just as a fraction
    // does.
    setProp(s, "EdgeAlpha", str("interp"));
    EXPECT_TRUE(ggo_Transparent(s));
    setProp(s, "FaceAlpha", num({1}));
    EXPECT_FALSE(ggo_Transparent(s));
}

TEST_F(SurfaceTest, ScalarSettersCompareAsTheirPropertiesAsk)
{
    GObject* s = callSurface();
    SurfaceClassData* d = surfaceData(s);
    // eps is the gap between 1 and the next double, so 0.5 * (1 + eps) is the double right after
    // 0.5. LineWidth treats the two as equal: the object stays undirtied and the stored width
    // remains exactly 0.5.
    const double eps = std::nextafter(1.0, 2.0) - 1.0;
    s->flags &= ~goFLAG_DIRTY;
    setProp(s, "LineWidth", num({0.5 * (1.0 + eps)}));
    EXPECT_EQ(s->flags & goFLAG_DIRTY, 0u);
    EXPECT_EQ(d->lineWidth, 0.5);
    setProp(s, "LineWidth", num({2}));
    EXPECT_NE(s->flags & goFLAG_DIRTY, 0u);

    // Setting a word to the value it already has must not mark the object dirty, which would ask
    // for a needless redraw.
    for (const char* name : {"LineStyle", "MeshStyle", "CDataMapping", "AlphaDataMapping"}) {
        const std::string value = getText(s, name);
        s->flags &= ~goFLAG_DIRTY;
        setProp(s, name, str(value.c_str()));
        EXPECT_EQ(s->flags & goFLAG_DIRTY, 0u) << name;
    }
    setProp(s, "AlphaDataMapping", str("none"));
    EXPECT_EQ(d->alphaDataMapping, 2);
    setProp(s, "MeshStyle", str("column"));
    EXPECT_EQ(d->meshStyle, 2);

    s->flags &= ~goFLAG_DIRTY;
    // 1.5 is the factory value, so this set changes nothing; the bias that follows does change and
    // must mark the object.
    setProp(s, "FaceOffsetFactor", num({1.5}));
    EXPECT_EQ(s->flags & goFLAG_DIRTY, 0u);
    setProp(s, "FaceOffsetBias", num({0.5}));
    EXPECT_EQ(d->faceOffsetBias, 0.5);
    EXPECT_NE(s->flags & goFLAG_DIRTY, 0u);

    setProp(s, "Marker", str("o"));
    EXPECT_EQ(d->marker, mkCIRCLE);
}

TEST_F(SurfaceTest, ColoursKeepTheirOwnCopies)
{
    GObject* s = callSurface();
    SurfaceClassData* d = surfaceData(s);
    // A colour is stored as a tag plus an array. An explicit RGB has the tag sfEXPLICIT and a
    // non-null array; a word has its own tag and no array, so going from one to the other has to
    // clear the pointer.
    setProp(s, "FaceColor", num({1, 0, 0}));
    EXPECT_EQ(d->faceColor.value, sfEXPLICIT);
    ASSERT_NE(d->faceColor.color, nullptr);
    EXPECT_EQ(getNumbers(s, "FaceColor"), (std::vector<double>{1, 0, 0}));
    setProp(s, "FaceColor", str("interp"));
    EXPECT_EQ(d->faceColor.value, sfINTERP);
    EXPECT_EQ(d->faceColor.color, nullptr);
    setProp(s, "MarkerEdgeColor", str("flat"));
    EXPECT_EQ(getText(s, "MarkerEdgeColor"), "flat");
    setProp(s, "MarkerFaceColor", str("g"));
    EXPECT_EQ(getNumbers(s, "MarkerFaceColor"), (std::vector<double>{0, 1, 0}));
    setProp(s, "EdgeColor", str("none"));
    EXPECT_EQ(getText(s, "EdgeColor"), "none");
}

// ---- the built-in ------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, ZAloneGivesIndexVectorsAndCDataEqualToZ)
{
    // The values 0, 0.5, 1 and so on up to 9.5 are all different, so a transposed or shifted copy
    // in CData would show.
    std::vector<double> z(20);
    for (size_t k = 0; k < z.size(); ++k)
        z[k] = static_cast<double>(k) * 0.5;
    GObject* s = callSurface({grid(4, 5, z)});
    ASSERT_NE(s, nullptr);
    nxArray* x = GO_Get(s, "XData");
    // XData is a row with one entry per column of Z, and YData a column with one entry per row. A
    // 4-by-5 Z thus gives 1 to 5 and 1 to 4.
    EXPECT_EQ(nxGetM(x), 1u);
    EXPECT_EQ(values(x), (std::vector<double>{1, 2, 3, 4, 5}));
    nxArray* y = GO_Get(s, "YData");
    EXPECT_EQ(nxGetN(y), 1u);
    EXPECT_EQ(values(y), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(getNumbers(s, "CData"), getNumbers(s, "ZData"));
    EXPECT_EQ(ggo_subobjcount(s), 24);
    EXPECT_EQ(goParentObject(s), get_default_parent_axes());
}

TEST_F(SurfaceTest, DataArgumentsTakeTheirPlaces)
{
    // Four leading numeric arguments are X, Y, Z and C, and the property pairs start at the first
    // string. The grid helper takes its values row by row while the arrays are read column by
    // column, so 1 2 3 / 4 5 6 comes back as 1, 4, 2, 5, 3, 6.
    GObject* s = callSurface({grid(1, 3, {10, 20, 30}), grid(2, 1, {5, 6}), grid(2, 3, {1, 2, 3, 4, 5, 6}),
                              grid(2, 3, {9, 9, 9, 8, 8, 8}), str("EdgeColor"), str("r")});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(getNumbers(s, "XData"), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(getNumbers(s, "YData"), (std::vector<double>{5, 6}));
    EXPECT_EQ(getNumbers(s, "ZData"), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(getNumbers(s, "CData"), (std::vector<double>{9, 8, 9, 8, 9, 8}));
    EXPECT_EQ(getNumbers(s, "EdgeColor"), (std::vector<double>{1, 0, 0}));

    // Two numeric arguments mean Z and C, not X and Y. With three they are X, Y and Z, and C is
    // taken from Z.
    GObject* t = callSurface({grid(3, 3, {}), grid(2, 2, {1, 2, 3, 4})});
    EXPECT_EQ(getNumbers(t, "CData"), (std::vector<double>{1, 3, 2, 4}));
    GObject* u = callSurface({grid(1, 2, {1, 2}), grid(1, 2, {1, 2}), grid(2, 2, {7, 7, 7, 7})});
    EXPECT_EQ(getNumbers(u, "CData"), getNumbers(u, "ZData"));
}

TEST_F(SurfaceTest, BuiltinErrorsLeaveNoObjectAndNoArrays)
{
    // The axes are made before anything is counted. Otherwise a call that created them on its way
    // to an error would leave their arrays behind and upset the live counts.
    get_default_parent_axes();
    auto complexZ = [] {
        nxArray* a = nxCreateDoubleMatrix(2, 2, nxCOMPLEX);
        nxGetPi(a)[0] = 1.0;
        return a;
    };
    // All argument arrays are built here, before the first count, so they are part of every
    // baseline. The LineWidth row fails at its second pair, after a valid FaceColor, to show that
    // a late error leaves no surface either.
    const struct {
        std::vector<nxArray*> args;
        const char* message;
    } rows[] = {
        {{str("x"), grid(2, 2, {}), grid(2, 2, {})}, "Arguments that are not parameter/value pairs must be numeric"},
        {{complexZ()}, "X, Y, Z, and C cannot be complex"},
        {{grid(1, 2, {}), grid(1, 2, {}), grid(2, 2, {}), complexZ()}, "X, Y, Z, and C cannot be complex"},
        {{grid(1, 3, {}), grid(1, 2, {}), grid(2, 2, {})}, nxGetNumberedMessage(10)},
        {{grid(2, 3, {}), grid(2, 1, {}), grid(3, 2, {})}, nxGetNumberedMessage(10)},
        {{grid(1, 5, {})}, "Z must be a matrix, not a scalar or vector"},
        {{grid(5, 1, {}), grid(5, 1, {})}, "Z must be a matrix, not a scalar or vector"},
        {{grid(2, 2, {}), str("FaceColor"), str("flat"), str("LineWidth"), num({-1})},
         "Value must be finite and greater than zero"},
        {{grid(2, 2, {}), str("NoSuchProperty"), num({1})}, "Invalid surface property: 'NoSuchProperty'"},
        {{grid(1, 1, {}), grid(1, 1, {}), grid(1, 1, {}), grid(1, 1, {}), grid(1, 1, {})},
         nxGetNumberedMessage(2)},
    };
    for (const auto& r : rows) {
        // The counts are taken anew for each row, so a leak is reported against the row that
        // caused it.
        const size_t arrays = nxGetLiveArrayCount();
        const size_t blocks = nxGetLiveAllocationCount();
        std::vector<nxArray*> args = r.args;
        nxArray* out[1] = {nullptr};
        const std::string message = errorOf([&] {
            nxCallGateway(pxSurface, 1, out, static_cast<int>(args.size()), args.data());
        });
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(out[0], nullptr);
        EXPECT_EQ(surfaceCount(), 0) << r.message;
        EXPECT_EQ(nxGetLiveArrayCount(), arrays) << r.message;
        EXPECT_EQ(nxGetLiveAllocationCount(), blocks) << r.message;
    }
}

TEST_F(SurfaceTest, AxesLimitsFollowTheSurfaceData)
{
    // CData follows Z when it is not given, so the colour limits start as 1 and 4, the extremes of
    // Z.
    GObject* s = callSurface({grid(2, 2, {1, 2, 3, 4})});
    GObject* axes = goParentObject(s);
    EXPECT_EQ(getNumbers(axes, "CLim"), (std::vector<double>{1, 4}));
    // The axes limits are read straight after each set, with no drawing in between, so the getter
    // must already give values that reflect the new data.
    setProp(s, "CData", grid(2, 2, {-5, 0, 0, 5}));
    EXPECT_EQ(getNumbers(axes, "CLim"), (std::vector<double>{-5, 5}));
    setProp(s, "ZData", grid(2, 2, {0, 0, 0, 100}));
    EXPECT_EQ(getNumbers(axes, "ZLim"), (std::vector<double>{0, 100}));
}

} // namespace
