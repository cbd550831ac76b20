// The paper library: the table of standard paper sizes.
#include "platform/hc.h"

#include <cmath>
#include <iterator>

namespace {

// Looks up paper sizes in one constant table whose row index is the paper type code. Width and
// height queries go through a range check that leaves out the custom row. The size match scans the
// table from code 0 upward, and the name lookup reads it directly. Nothing here changes after
// start.
struct Paper {
    const char* name;
    double width;    // inches, portrait
    double height;
};

constexpr double mm(double millimetres) { return millimetres / 25.4; }

// Row order is the meaning of this table: codes index it directly, and order also settles equal
// sizes. usletter and A are both 8.5 by 11, so the earlier row is the one matched.
constexpr Paper kPapers[] = {
    {"usletter", 8.5, 11.0},            // 0
    {"uslegal", 8.5, 14.0},             // 1
    {"A0", mm(841), mm(1189)},          // 2
    {"A1", mm(594), mm(841)},           // 3
    {"A2", mm(420), mm(594)},           // 4
    {"A3", mm(297), mm(420)},           // 5
    {"a4letter", mm(210), mm(297)},     // 6 hidden alias
    {"A4", mm(210), mm(297)},           // 7
    {"A5", mm(148), mm(210)},           // 8
    {"B0", mm(1000), mm(1414)},         // 9
    {"B1", mm(707), mm(1000)},          // 10
    {"B2", mm(500), mm(707)},           // 11
    {"B3", mm(353), mm(500)},           // 12
    {"B4", mm(250), mm(353)},           // 13
    {"B5", mm(176), mm(250)},           // 14
    {"A", 8.5, 11.0},                   // 15
    {"B", 11.0, 17.0},                  // 16
    {"C", 17.0, 22.0},                  // 17
    {"D", 22.0, 34.0},                  // 18
    {"E", 34.0, 44.0},                  // 19
    {"arch-A", 9.0, 12.0},              // 20
    {"arch-B", 12.0, 18.0},             // 21
    {"arch-C", 18.0, 24.0},             // 22
    {"arch-D", 24.0, 36.0},             // 23
    {"arch-E", 36.0, 48.0},             // 24
    {"tabloid", 11.0, 17.0},            // 25
    {"<custom>", 0.0, 0.0},             // 26
};
// Catches a missing or extra row, but not two rows that changed places.
static_assert(std::size(kPapers) == hcPAPER_COUNT);

constexpr double kTolerance = 0.01;   // inches

const Paper* standard(int type)
{
    if (type < 0 || type >= hcPAPER_CUSTOM)
        return nullptr;
    return &kPapers[type];
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= kTolerance;
}

} // namespace

double hcPaperWidth(int paperType, void*)
{
    const Paper* p = standard(paperType);
    return p ? p->width : 0.0;
}

double hcPaperHeight(int paperType, void*)
{
    const Paper* p = standard(paperType);
    return p ? p->height : 0.0;
}

int hcMatchSize(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height))
        return -1;
    // Stops before the custom row, so 0 by 0 answers -1 rather than 26.
    for (int t = 0; t < hcPAPER_CUSTOM; ++t) {
        if (t == hcPAPER_A4LETTER)
            continue;
        const Paper& p = kPapers[t];
        // The second pair accepts landscape: 11 by 8.5 fails usletter as written, matches it
        // swapped, and answers 0.
        if ((near(width, p.width) && near(height, p.height)) ||
            (near(width, p.height) && near(height, p.width)))
            return t;
    }
    return -1;
}

const char* hcPaperName(int paperType)
{
    // The bound is one higher than in standard(), because code 26 has a name though it has no
    // size.
    if (paperType < 0 || paperType >= hcPAPER_COUNT)
        return nullptr;
    return kPapers[paperType].name;
}
