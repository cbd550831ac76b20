// The paper library: standard paper sizes in inches for the figure's PaperType
// codes 0..26.
//
// Codes: 0 usletter, 1 uslegal, 2 A0, 3 A1, 4 A2, 5 A3, 6 a4letter, 7 A4, 8 A5,
// 9 B0 .. 14 B5, 15 A, 16 B, 17 C, 18 D, 19 E, 20 arch-A .. 24 arch-E,
// 25 tabloid, 26 <custom>. ISO A and B sizes are the exact millimetre sizes
// divided by 25.4; a4letter (a hidden alias) has the size of A4. Sizes are
// portrait: width <= height.
#pragma once

enum : int { hcPAPER_A4LETTER = 6, hcPAPER_A4 = 7, hcPAPER_CUSTOM = 26, hcPAPER_COUNT = 27 };

// Width and height in inches; 0 for <custom> and for codes outside 0..25. The
// window (the figure's window, if any) does not change the answer.
double hcPaperWidth(int paperType, void* window);
double hcPaperHeight(int paperType, void* window);
// The standard type of that size, in either orientation, within 0.01 inch;
// the lowest code wins (a4letter is never answered); -1 when none.
int hcMatchSize(double width, double height);
// The name of a code as the PaperType enumeration writes it, or null.
const char* hcPaperName(int paperType);
