// Real fonts under the tests' fontconfig file (the core DejaVu files only) at
// 96 pixels per inch: the family names resolve to DejaVu, the metrics the
// layout reads are pinned, and the Symbol font shows in DejaVu Sans.
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include "layout_support.h"
#include "platform/wm/text_private.h"

namespace {

class TextMarkupFonts : public FigureTest {
protected:
    double old = 0;
    void SetUp() override
    {
        FigureTest::SetUp();
        old = ws_GetScreenPixelsPerPoint();
        ws_SetScreenPixelsPerPoint(96.0 / 72.0);
    }
    void TearDown() override
    {
        ws_SetScreenPixelsPerPoint(old);
        FigureTest::TearDown();
    }
    static FontPtr font(const char* name, double points = 10)
    {
        FontPtr f = create_font();
        font_set_name(f, name);
        font_set_size(f, points);
        return f;
    }
};

TEST_F(TextMarkupFonts, HelveticaIsDejaVuSansWithPinnedMetrics)
{
    // The layout's pixel numbers follow these: a change of font or hinting must fail here first.
    FontPtr f = font("Helvetica");
    const wmDeviceFont* device = uiGetDeviceFont(f, nullptr);
    EXPECT_EQ(wmDeviceFontPixelSize(device), 13);
    EXPECT_EQ(QFontInfo(device->font).family().toStdString(), "DejaVu Sans");
    wm_SetWindowFont(nullptr, f);
    EXPECT_EQ(wm_StringHeight(nullptr, "x"), 12);
    EXPECT_EQ(wm_StringDescent(nullptr, "x"), 3);
    EXPECT_EQ(wm_LineSpacing(nullptr), 15);
    struct Row {
        const char* name;
        const char* family;
    } rows[] = {{"Courier", "DejaVu Sans Mono"}, {"MS Sans Serif", "DejaVu Sans"}, {"Symbol", "DejaVu Sans"}};
    for (const Row& r : rows) {
        FontPtr g = font(r.name);
        EXPECT_EQ(QFontInfo(uiGetDeviceFont(g, nullptr)->font).family().toStdString(), r.family) << r.name;
        destroy_font(g);
    }
    // The cap height the layout reads through the extent of the A-Z sample.
    wm_SetTextAlignment(nullptr, 0, 1);
    Rect extent{};
    wm_GetTextExtent(nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", &extent);
    wm_SetTextAlignment(nullptr, 0, 3);
    EXPECT_EQ(std::abs(12 + extent.top), QFontMetrics(device->font).capHeight());
    EXPECT_GT(QFontMetrics(device->font).capHeight(), 0);
    destroy_font(f);
}

TEST_F(TextMarkupFonts, EverySymbolCodeMapsToACharacterOfDejaVuSans)
{
    FontPtr f = font("Symbol");
    const QRawFont raw = QRawFont::fromFont(uiGetDeviceFont(f, nullptr)->font);
    ASSERT_TRUE(raw.isValid());
    int mapped = 0;
    for (int code = 0; code < 256; ++code) {
        const char16_t u = wmSymbolCodeToUnicode(static_cast<unsigned char>(code));
        if (!u)
            continue;
        ++mapped;
        EXPECT_TRUE(raw.supportsCharacter(QChar(u))) << "code " << code << " U+" << std::hex << int(u);
    }
    EXPECT_GT(mapped, 180);
    const std::pair<int, char16_t> known[] = {{97, 0x03B1}, {74, 0x03D1}, {163, 0x2264}, {165, 0x221E},
                                              {242, 0x222B}, {225, 0x27E8}, {241, 0x27E9}, {65, 0x0391}};
    for (auto [code, u] : known)
        EXPECT_EQ(wmSymbolCodeToUnicode(static_cast<unsigned char>(code)), u) << code;
    EXPECT_EQ(wmSymbolCodeToUnicode(128), 0);
    // "\alpha" measures as the Greek letter does in DejaVu Sans.
    FontPtr sans = font("DejaVu Sans");
    wm_SetWindowFont(nullptr, sans);
    const double alpha = wm_StringWidth(nullptr, "\xCE\xB1");
    EXPECT_GT(alpha, 0);
    wm_SetWindowFont(nullptr, f);
    EXPECT_EQ(wm_StringWidth(nullptr, "a"), alpha);
    EXPECT_EQ(wm_StringWidth(nullptr, "\x80"), 0) << "undefined positions measure 0";

    auto* text = static_cast<GObject*>(text_Create());
    set_text_String_cstr(text, "\\alpha");
    Rect box{};
    ComputeLatexStringBounds(text, &box);
    EXPECT_EQ(box.right - box.left, alpha);
    goDestroyOp(text);
    destroy_font(sans);
    destroy_font(f);
}

} // namespace
