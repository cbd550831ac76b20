// The box tables and the visible-face mask: the tables describe one box (each
// face a closed ring of edges on one side, its orientation pairs two of its
// edges from a common corner), and the faces the mask makes the background
// are the far ones, as the corners' depths say, under both projections.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "axes/axes_faces.h"
#include "axes_draw_support.h"

namespace {

// The coordinate bit a face holds fixed (4 x, 2 y, 1 z) and its value.
struct FaceSide {
    int bit;
    int value;
};
constexpr FaceSide kSides[6] = {{1, 1}, {4, 1}, {1, 0}, {4, 0}, {2, 1}, {2, 0}};

bool isEdge(int a, int b)
{
    const int d = a ^ b;
    return d == 1 || d == 2 || d == 4;
}

} // namespace

TEST(AxesDrawFaceTables, EachFaceIsAClosedRingOfEdgesOnItsSide)
{
    std::set<int> sides;
    for (int f = 0; f < 6; ++f) {
        const int* c = kAxesBoxFaces[f];
        std::set<int> distinct(c, c + 4);
        EXPECT_EQ(distinct.size(), 4u) << f;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ((c[i] & kSides[f].bit) != 0, kSides[f].value == 1) << f << " corner " << c[i];
            EXPECT_TRUE(isEdge(c[i], c[(i + 1) % 4])) << f << " " << c[i] << "-" << c[(i + 1) % 4];
        }
        sides.insert(kSides[f].bit * 2 + kSides[f].value);
    }
    EXPECT_EQ(sides.size(), 6u);
}

TEST(AxesDrawFaceTables, OrientationPairsAreTwoEdgesOfTheFaceFromOneCorner)
{
    for (int f = 0; f < 6; ++f) {
        const auto& pq = kAxesFaceOrientationPairs[f][0];
        const auto& rs = kAxesFaceOrientationPairs[f][1];
        EXPECT_EQ(pq[0], rs[0]) << f;
        const std::set<int> face(kAxesBoxFaces[f], kAxesBoxFaces[f] + 4);
        for (int v : {pq[0], pq[1], rs[1]})
            EXPECT_TRUE(face.count(v)) << f << " corner " << v;
        EXPECT_TRUE(isEdge(pq[0], pq[1])) << f;
        EXPECT_TRUE(isEdge(rs[0], rs[1])) << f;
        EXPECT_NE(pq[1], rs[1]) << f;
    }
}

TEST(AxesDrawFaceTables, EdgesRunAlongTheirAxisAndCoverTheBoxOnce)
{
    static const int kBit[3] = {4, 2, 1};
    std::set<std::pair<int, int>> all;
    for (int a = 0; a < 3; ++a)
        for (const auto& e : kAxesBoxEdges[a]) {
            EXPECT_EQ(e[0] ^ e[1], kBit[a]) << a;
            EXPECT_EQ(e[0] & kBit[a], 0) << a << ": the first corner is the low end";
            all.insert({e[0], e[1]});
        }
    EXPECT_EQ(all.size(), 12u);
}

TEST(AxesDrawFaceMask, ASideSeenEdgeOnHasNoBit)
{
    // A box seen from +z in a y-down pixel frame: x right, y up, z toward the
    // viewer and drawn as nothing; the four side faces collapse into lines.
    AxisBoxCorner c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = AxisBoxCorner{(i & 4) ? 100.0 : 10.0, (i & 2) ? 10.0 : 80.0, (i & 1) ? 0.0 : 1.0};
    EXPECT_EQ(axes_visible_face_mask(c), 1 << 2);   // only the low-z face, behind
    EXPECT_TRUE(axes_face_is_background(1 << 2, 2));
    EXPECT_FALSE(axes_face_is_background(1 << 2, 0));
}

namespace {

class AxesDrawFaceMaskOfAxes : public AxesDrawFixture {
public:
    // The faces whose corners lie, on average, farther than the box's centre.
    int farFaces()
    {
        const AxisBoxCorner* c = ard()->boxCorners;
        double centre = 0.0;
        for (int i = 0; i < 8; ++i)
            centre += c[i].depth / 8.0;
        int mask = 0;
        for (int f = 0; f < 6; ++f) {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += c[kAxesBoxFaces[f][k]].depth / 4.0;
            if (d > centre)
                mask |= 1 << f;
        }
        return mask;
    }
    int background()
    {
        const int mask = axes_visible_face_mask(ard()->boxCorners);
        int faces = 0;
        for (int f = 0; f < 6; ++f)
            faces |= axes_face_is_background(mask, f) ? 1 << f : 0;
        return faces;
    }
};

} // namespace

// Regression: filling the faces whose bit is clear under a perspective
// projection paints the near faces (the projection keeps the orientation).
TEST_F(AxesDrawFaceMaskOfAxes, TheBackgroundIsTheFarFacesInBothProjections)
{
    struct Case {
        double az, el;
        const char* projection;
    };
    const Case cases[] = {
        {-37.5, 30, "orthographic"}, {-37.5, 30, "perspective"}, {120, -20, "orthographic"},
        {120, -20, "perspective"},   {30, 60, "perspective"},    {-150, 45, "orthographic"},
    };
    for (const Case& k : cases) {
        setProp(axes, "View", num({k.az, k.el}));
        setProp(axes, "Projection", str(k.projection));
        axes_Transform(axes, 0, nullptr);
        ASSERT_TRUE(GetARDValid(ard()));
        const int far = farFaces();
        EXPECT_EQ(__builtin_popcount(far), 3) << k.az << " " << k.el << " " << k.projection;
        EXPECT_EQ(background(), far) << k.az << " " << k.el << " " << k.projection;
    }
}

TEST_F(AxesDrawFaceMaskOfAxes, TwoDViewFillsTheLowZFace)
{
    axes_Transform(axes, 0, nullptr);
    EXPECT_EQ(axes_visible_face_mask(ard()->boxCorners), 1 << 2);
}
