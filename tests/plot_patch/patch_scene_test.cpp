// Patches among other objects: which of two overlapping things is seen (a
// line standing on a patch, a thin patch lying on another, two patches that
// pierce each other, three in a cycle), drawn by both renderers from above
// (larger z nearer); and the renderer an automatic figure chooses for its
// patches against a lowered polygon threshold.
#include <string>
#include <vector>

#include "figure/renderengine.h"
#include "patch_painters_support.h"

namespace {

// A patch of one face through the given (x, y, z) vertices, in one explicit
// colour without edges.
struct Face {
    std::vector<std::vector<double>> vertices;
    std::vector<double> color;
};

class PatchDepthOrder : public PatchFigureTest {
protected:
    void look(const char* renderer)
    {
        useRenderer(renderer);
        setArray(axes, "ZLim", num({0, 100}));
        setArray(axes, "ZTick", nxCreateDoubleMatrix(0, 0));
        setArray(axes, "ZColor", num({1, 1, 1}));
        setArray(axes, "View", num({0, 90}));
    }
    GObject* face(const Face& f)
    {
        std::vector<double> row;
        for (size_t k = 0; k < f.vertices.size(); ++k)
            row.push_back(static_cast<double>(k + 1));
        GObject* p = make(mat({row}), mat(f.vertices));
        setArray(p, "FaceColor", num(f.color));
        setArray(p, "EdgeColor", str("none"));
        return p;
    }
    // The pixel at data (x, y) on the plane z (the view is from above, so z
    // does not move it).
    long seen(double x, double y)
    {
        const double z = 0;
        PixelPoint p{};
        gs_data_to_pixel(&x, &y, &z, axes, &p, 1);
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

} // namespace

// The pictures of both renderers agree wherever an order of whole faces
// decides what is seen.
TEST_F(PatchDepthOrder, LineStandingOnAPatchAndAThinPatchOnAnother)
{
    for (const char* renderer : {"zbuffer", "painters"}) {
        look(renderer);
        // A green floor at z = 10 with a red line rising from it at (40, 50)
        // to (120, 50, 90): its part over the floor is nearer.
        GObject* floor = face({{{20, 20, 10}, {80, 20, 10}, {80, 80, 10}, {20, 80, 10}}, {0, 1, 0}});
        GObject* l = nullptr;
        {
            std::vector<nxArray*> args{str("XData"), num({40, 120}), str("YData"), num({50, 50}), str("ZData"),
                                       num({10, 90}), str("Color"), num({1, 0, 0}), str("LineWidth"), num({3})};
            nxArray* out[1] = {nullptr};
            nxCallGateway(pxLine, 1, out, static_cast<int>(args.size()), args.data());
            l = handle2pointer(nxGetScalar(out[0]));
            nxDestroyArray(out[0]);
        }
        drawnow();
        dump(std::string("patch_depth_line_") + renderer + ".png");
        EXPECT_EQ(seen(60, 50), kRed) << renderer << ": the line over the floor";
        EXPECT_EQ(seen(60, 30), kGreen) << renderer << ": the floor beside it";
        EXPECT_EQ(seen(100, 50), kRed) << renderer << ": the line beyond the floor";
        // A blue roof at z = 95 over the line's far end hides it there.
        GObject* roof = face({{{90, 40, 95}, {130, 40, 95}, {130, 60, 95}, {90, 60, 95}}, {0, 0, 1}});
        drawnow();
        EXPECT_EQ(seen(100, 50), kBlue) << renderer << ": the roof over the line";
        EXPECT_EQ(seen(60, 50), kRed) << renderer;
        oxdDeleteObject(roof);
        oxdDeleteObject(l);
        oxdDeleteObject(floor);

        // A thin yellow sheet half a unit above a large blue one, made first
        // or second: it shows where they overlap.
        for (bool thinFirst : {true, false}) {
            const Face thin{{{30, 30, 20.5}, {60, 30, 20.5}, {60, 60, 20.5}, {30, 60, 20.5}}, {1, 1, 0}};
            const Face large{{{10, 10, 20}, {120, 10, 20}, {120, 90, 20}, {10, 90, 20}}, {0, 0, 1}};
            GObject* a = face(thinFirst ? thin : large);
            GObject* b = face(thinFirst ? large : thin);
            drawnow();
            EXPECT_EQ(seen(45, 45), kYellow) << renderer << (thinFirst ? ": thin made first" : ": thin made second");
            EXPECT_EQ(seen(90, 45), kBlue) << renderer;
            oxdDeleteObject(a);
            oxdDeleteObject(b);
        }
    }
}

// Where no order of whole faces exists, the Z-buffer shows the nearer face at
// every pixel and painters at least every face and every pair it could order;
// outside those overlaps the two pictures are the same.
TEST_F(PatchDepthOrder, PiercingPatchesAndThreeInACycle)
{
    struct Picture {
        long pierceLeft, pierceRight, aOnly, bOnly;
        long pq, pr, qr, pOnly, qOnly, rOnly;
    };
    Picture pictures[2];
    const char* renderers[2] = {"zbuffer", "painters"};
    for (int k = 0; k < 2; ++k) {
        look(renderers[k]);
        // A (red) rises from z 0 at x = 20 to z 60 at x = 80; B (blue) is
        // level at z 30: B is nearer left of x = 50, A right of it.
        GObject* a = face({{{20, 30, 0}, {80, 30, 60}, {80, 70, 60}, {20, 70, 0}}, {1, 0, 0}});
        GObject* b = face({{{30, 20, 30}, {70, 20, 30}, {70, 80, 30}, {30, 80, 30}}, {0, 0, 1}});
        drawnow();
        dump(std::string("patch_depth_pierce_") + renderers[k] + ".png");
        Picture& s = pictures[k];
        s.pierceLeft = seen(40, 50);
        s.pierceRight = seen(60, 50);
        s.aOnly = seen(25, 50);
        s.bOnly = seen(50, 25);
        oxdDeleteObject(a);
        oxdDeleteObject(b);

        // Three bars, each nearer than the next where they cross: P (red)
        // over R (yellow) near (24, 26), R over Q (blue) near (94, 94), Q
        // over P near (94, 26).
        GObject* p = face({{{20, 20, 20}, {100, 20, 0}, {100, 32, 0}, {20, 32, 20}}, {1, 0, 0}});
        GObject* q = face({{{88, 20, 20}, {100, 20, 20}, {100, 100, 0}, {88, 100, 0}}, {0, 0, 1}});
        GObject* r = face({{{20, 28, 10}, {28, 20, 10}, {100, 92, 10}, {92, 100, 10}}, {1, 1, 0}});
        drawnow();
        dump(std::string("patch_depth_cycle_") + renderers[k] + ".png");
        s.pq = seen(94, 26);
        s.pr = seen(24, 26);
        s.qr = seen(94, 94);
        s.pOnly = seen(60, 22);
        s.qOnly = seen(94, 60);
        s.rOnly = seen(60, 60);
        oxdDeleteObject(p);
        oxdDeleteObject(q);
        oxdDeleteObject(r);
    }
    const Picture& z = pictures[0];
    const Picture& p = pictures[1];
    EXPECT_EQ(z.pierceLeft, kBlue);
    EXPECT_EQ(z.pierceRight, kRed);
    EXPECT_EQ(z.pq, kBlue);
    EXPECT_EQ(z.pr, kRed);
    EXPECT_EQ(z.qr, kYellow);
    // Outside the overlaps both renderers agree.
    for (const Picture* s : {&z, &p}) {
        const char* who = s == &z ? "zbuffer" : "painters";
        EXPECT_EQ(s->aOnly, kRed) << who;
        EXPECT_EQ(s->bOnly, kBlue) << who;
        EXPECT_EQ(s->pOnly, kRed) << who;
        EXPECT_EQ(s->qOnly, kBlue) << who;
        EXPECT_EQ(s->rOnly, kYellow) << who;
    }
    // Painters draws whole faces: one of the two wins on both sides of the
    // piercing line.
    EXPECT_TRUE(p.pierceLeft == kRed || p.pierceLeft == kBlue);
    EXPECT_EQ(p.pierceLeft, p.pierceRight);
    // In the cycle one constraint at most is given up.
    const int right = (p.pq == kBlue) + (p.pr == kRed) + (p.qr == kYellow);
    EXPECT_GE(right, 2);
    for (long c : {p.pq, p.pr, p.qr})
        EXPECT_TRUE(c == kRed || c == kBlue || c == kYellow);
}

// ---- the renderer an automatic figure chooses ------------------------------------------------

namespace {

class PatchRendererChoice : public PatchFigureTest {
protected:
    void TearDown() override
    {
        renderSetPolygonThresholdForTest(-1);
        PatchFigureTest::TearDown();
    }
    // A patch of n triangles over 3 vertices, faces padded with NaN to the
    // given number of columns.
    GObject* triangles(int n, const char* faceColor, const char* edgeColor, int columns = 3)
    {
        std::vector<std::vector<double>> faces;
        for (int i = 0; i < n; ++i) {
            std::vector<double> row{1, 2, 3};
            row.resize(static_cast<size_t>(columns), kNaN);
            faces.push_back(row);
        }
        GObject* p = make(mat(faces), mat({{10, 10}, {50, 10}, {30, 40}}));
        setArray(p, "FaceVertexCData", mat({{1}, {2}, {3}}));
        setArray(p, "FaceColor", std::string(faceColor) == "red" ? num({1, 0, 0}) : str(faceColor));
        setArray(p, "EdgeColor", std::string(edgeColor) == "black" ? num({0, 0, 0}) : str(edgeColor));
        return p;
    }
    int choice()
    {
        // The sub-object counts are those of the last drawing.
        drawnow();
        return gf_DetermineBestRenderMode(figure, renderPolygonThreshold(gf_window(figure)));
    }
};

} // namespace

TEST_F(PatchRendererChoice, FlatFacesUpToTheThresholdInterpolatedOnesWeighFive)
{
    renderSetPolygonThresholdForTest(10);
    struct Patch {
        int faces;
        const char* face;
        const char* edge;
    };
    struct Row {
        const char* name;
        std::vector<Patch> patches;
        int renderer;
    };
    const Row rows[] = {
        {"10 flat faces", {{10, "red", "black"}}, kRendererPainters},
        {"11 flat faces", {{11, "red", "black"}}, kRendererZbuffer},
        {"flat-coloured faces count as flat", {{10, "flat", "flat"}}, kRendererPainters},
        {"two patches of 5 and 5", {{5, "red", "none"}, {5, "flat", "black"}}, kRendererPainters},
        {"two patches of 6 and 5", {{6, "red", "none"}, {5, "flat", "black"}}, kRendererZbuffer},
        {"2 interpolated faces weigh 10", {{2, "interp", "black"}}, kRendererPainters},
        {"3 interpolated faces weigh 15", {{3, "interp", "none"}}, kRendererZbuffer},
        {"interpolated edges weigh as much", {{3, "red", "interp"}}, kRendererZbuffer},
        {"5 flat and 1 interpolated", {{5, "red", "black"}, {1, "interp", "none"}}, kRendererPainters},
        {"6 flat and 1 interpolated", {{6, "red", "black"}, {1, "interp", "none"}}, kRendererZbuffer},
    };
    for (const Row& r : rows) {
        std::vector<GObject*> made;
        for (const Patch& p : r.patches)
            made.push_back(triangles(p.faces, p.face, p.edge));
        EXPECT_EQ(choice(), r.renderer) << r.name;
        for (GObject* p : made)
            oxdDeleteObject(p);
    }
}

TEST_F(PatchRendererChoice, FaceColumnsCounterFollowsTheWidestPatch)
{
    std::vector<GObject*> made{triangles(1, "red", "black", 3)};
    auto columns = [&] {
        drawnow();
        SceneCounts c;
        gf_CountSceneObjects(figure, &c);
        return c.n[kSceneMaxFaceColumns];
    };
    EXPECT_EQ(columns(), 3);
    made.push_back(triangles(2, "red", "black", 6));
    EXPECT_EQ(columns(), 6) << "NaN padding counts";
    made.push_back(triangles(1, "red", "black", 4));
    EXPECT_EQ(columns(), 6);
    setArray(made[1], "Visible", str("off"));
    EXPECT_EQ(columns(), 4) << "hidden patches are not counted";
    oxdDeleteObject(made[1]);
    oxdDeleteObject(made[2]);
    EXPECT_EQ(columns(), 3);
}
