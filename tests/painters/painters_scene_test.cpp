// Sorted scenes drawn through devPolyDraw: probe pixels in each overlap show
// the nearer face where an order of whole faces exists (also where a
// mean-depth or key order would be wrong); where none exists every face is
// drawn and only the pair the sort could not order may show the farther one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devpoly_support.h"
#include "painters_support.h"

namespace {

constexpr long kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

struct Piece {
    Poly poly;
    long rgb;
};

struct Probe {
    int x, y;
    long rgb;
};

class PaintersScene : public AxesDrawFixture {
public:
    // Sorts the pieces, draws them in that order (faces filled, one- and
    // two-point pieces as lines) and answers the drawing order.
    std::vector<int> drawSorted(const std::vector<Piece>& pieces)
    {
        std::vector<Poly> polys;
        for (const Piece& p : pieces)
            polys.push_back(p.poly);
        SortScene scene(axes, polys);
        scene.sort();
        paintWhite();
        for (int index : scene.order()) {
            const Piece& piece = pieces[static_cast<size_t>(index)];
            std::vector<wmPoint> points;
            for (const V3& v : piece.poly)
                points.push_back(wmPoint{static_cast<int>(v.x), static_cast<int>(v.y)});
            PolyStore s(points);
            ColorPtr c = create_ColorPtr();
            set_ColorPtr_rgb(c, ((piece.rgb >> 16) & 255) / 255.0, ((piece.rgb >> 8) & 255) / 255.0,
                             (piece.rgb & 255) / 255.0);
            if (points.size() >= 3) {
                s.face.color = c;
                s.withFace(devFACE_FLAT);
            } else {
                s.edges.color = c;
                s.edges.width = points.size() == 1 ? 0.5 : 3;   // a point: one pixel
                s.withEdges(devEDGES_FLAT);
                s.poly.closed = points.size() == 1;
            }
            devPolyDraw(&s.poly, scene.object);
            destroy_ColorPtr(c);
        }
        return scene.order();
    }
};

// z = depth (larger is farther).
Poly quad(double x0, double y0, double x1, double y1, double zLeft, double zRight)
{
    return Poly{{x0, y0, zLeft}, {x1, y0, zRight}, {x1, y1, zRight}, {x0, y1, zLeft}};
}

} // namespace

TEST_F(PaintersScene, NearerFaceWinsWhereAnOrderExists)
{
    struct Row {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Probe> probes;
    };
    const Row rows[] = {
        {"a small face behind a large tilted face of farther mean depth",
         // The large face runs from depth 20 (left) to 120 (right), mean 70;
         // the small one at 50 lies behind it where they overlap.
         {{quad(20, 20, 120, 120, 20, 120), kRed}, {quad(30, 50, 40, 60, 50, 50), kBlue}},
         {{35, 55, kRed}, {60, 60, kRed}}},
        {"a segment standing on a face, toward the viewer",
         {{quad(20, 20, 80, 80, 50, 50), kRed}, {Poly{{50, 50, 50}, {100, 50, 0}}, kBlue}},
         {{60, 50, kBlue}, {90, 50, kBlue}, {40, 40, kRed}}},
        {"a single point behind a face",
         {{quad(20, 20, 80, 80, 50, 50), kRed}, {Poly{{50, 50, 90}}, kBlue}}, {{50, 50, kRed}}},
        {"a single point in front of a face",
         {{quad(20, 20, 80, 80, 50, 50), kRed}, {Poly{{50, 50, 10}}, kBlue}}, {{50, 50, kBlue}}},
    };
    for (const Row& row : rows) {
        drawSorted(row.pieces);
        dump("scene_order");
        for (const Probe& p : row.probes)
            EXPECT_EQ(px(p.x, p.y), p.rgb) << row.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(PaintersScene, WithoutAnOrderEveryFaceIsDrawn)
{
    // A and B pierce each other along x = 50 (A nearer left of it); C lies
    // behind both. Only the overlap of A and B right of x = 50 may show the
    // farther face.
    {
        const std::vector<Piece> pieces{{quad(20, 30, 80, 70, 30, 80), kRed},
                                        {quad(30, 20, 70, 80, 55, 55), kBlue},
                                        {quad(10, 10, 90, 90, 200, 200), kGreen}};
        drawSorted(pieces);
        dump("scene_pierce");
        EXPECT_EQ(px(40, 50), kRed) << "A nearer left of the piercing line";
        EXPECT_EQ(px(50, 25), kBlue) << "B over C";
        EXPECT_EQ(px(25, 50), kRed) << "A over C";
        EXPECT_EQ(px(15, 15), kGreen) << "C drawn";
        const long right = px(65, 50);
        EXPECT_TRUE(right == kRed || right == kBlue);
    }
    // Three bars in a cycle: the walk drops the constraint that P comes
    // before Q, so only P and Q's overlap may show the farther bar.
    {
        const std::vector<Piece> pieces{{Poly{{20, 20, 0}, {100, 20, 20}, {100, 32, 20}, {20, 32, 0}}, kRed},
                                        {Poly{{88, 20, 0}, {100, 20, 0}, {100, 100, 20}, {88, 100, 20}}, kBlue},
                                        {Poly{{20, 28, 10}, {28, 20, 10}, {100, 92, 10}, {92, 100, 10}}, kYellow}};
        const std::vector<int> order = drawSorted(pieces);
        dump("scene_cycle");
        EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(px(60, 26), kRed) << "P drawn";
        EXPECT_EQ(px(94, 60), kBlue) << "Q drawn";
        EXPECT_EQ(px(60, 60), kYellow) << "R drawn";
        EXPECT_EQ(px(94, 94), kYellow) << "R over Q, as their constraint says";
        EXPECT_EQ(px(24, 26), kRed) << "P over R, as their constraint says";
        const long dropped = px(94, 26);
        EXPECT_TRUE(dropped == kRed || dropped == kBlue);
    }
}
