// Value types, group "enumerations and specifications": the shared enumeration
// tables (on/off, on/off with the old yes/no aliases, line styles, markers and
// units), matching a host string against a table, ColorOrEnum and RealOrEnum,
// the colour and line specification parser and the colour conversions, and
// the LineStyles value of LineStyleOrder.
//
// Divisions: tables; enumerated values; colours and line specifications;
// ColorOrEnum; RealOrEnum; LineStyles.
#include <cctype>
#include <cmath>
#include <string>

#include "objects/valuetypes.h"
#include "objects/vt_internal.h"

// ---- tables -------------------------------------------------------------------------------

const char* const goYesNoWarning =
    "the use of 'yes' and 'no' as property values is being phased\n"
    "out and replaced with 'on' and 'off'.  This property accepts both\n"
    "forms in this Numora version, but will issue an error if set to 'yes'\n"
    "or 'no' in a future version.  Please change any occurrences of 'yes'\n"
    "and 'no' in your code to 'on' and 'off' at your earliest convenience";

// Both codes are plain 0 and 1, so a matched result can be stored directly as a flag.
static constexpr EnumStrsEntry onOffEntries[] = {
    {"on", 1, utENUM_NORMAL, nullptr},
    {"off", 0, utENUM_NORMAL, nullptr},
};
const EnumStrs goOnOffEnumStrs = {2, onOffEntries};

// Codes 0 and 1 each appear twice here: first under the current word, then under the deprecated
// alias that carries the warning text.
static const EnumStrsEntry onOffAliasEntries[] = {
    {"on", 1, utENUM_NORMAL, nullptr},
    {"off", 0, utENUM_NORMAL, nullptr},
    {"no", 0, utENUM_DEPRECATED, goYesNoWarning},
    {"yes", 1, utENUM_DEPRECATED, goYesNoWarning},
};
const EnumStrs goOnOffAliasEnumStrs = {4, onOffAliasEntries};

static constexpr EnumStrsEntry lineStyleEntries[] = {   // ORDER LineStyleCode
    {"-", lsSOLID, utENUM_NORMAL, nullptr},
    {"--", lsDASHED, utENUM_NORMAL, nullptr},
    {":", lsDOTTED, utENUM_NORMAL, nullptr},
    {"-.", lsDASHDOT, utENUM_NORMAL, nullptr},
    {"none", lsNONE, utENUM_NORMAL, nullptr},
};
// This ties the number of rows to the last code, so adding a line style without a row stops the
// build. It does not check the order of the rows, nor the literal 5 in the table below, which has
// to be changed by hand.
static_assert(std::size(lineStyleEntries) == lsNONE + 1);
const EnumStrs goLineStyleEnumStrs = {5, lineStyleEntries};

static constexpr EnumStrsEntry markerEntries[] = {   // ORDER MarkerCode
    {"+", mkPLUS, utENUM_NORMAL, nullptr},
    {"o", mkCIRCLE, utENUM_NORMAL, nullptr},
    {"*", mkSTAR, utENUM_NORMAL, nullptr},
    {".", mkPOINT, utENUM_NORMAL, nullptr},
    {"x", mkX, utENUM_NORMAL, nullptr},
    {"square", mkSQUARE, utENUM_NORMAL, nullptr},
    {"diamond", mkDIAMOND, utENUM_NORMAL, nullptr},
    {"v", mkDOWN, utENUM_NORMAL, nullptr},
    {"^", mkUP, utENUM_NORMAL, nullptr},
    {">", mkRIGHT, utENUM_NORMAL, nullptr},
    {"<", mkLEFT, utENUM_NORMAL, nullptr},
    {"pentagram", mkPENTAGRAM, utENUM_NORMAL, nullptr},
    {"hexagram", mkHEXAGRAM, utENUM_NORMAL, nullptr},
    {"none", mkNONE, utENUM_NORMAL, nullptr},
};
static_assert(std::size(markerEntries) == mkNONE + 1);
const EnumStrs goMarkerEnumStrs = {14, markerEntries};

static constexpr EnumStrsEntry eraseModeEntries[] = {
    {"normal", 0, utENUM_NORMAL, nullptr},
    {"background", 1, utENUM_NORMAL, nullptr},
    {"xor", 2, utENUM_NORMAL, nullptr},
    {"none", 3, utENUM_NORMAL, nullptr},
};
const EnumStrs goEraseModeEnumStrs = {4, eraseModeEntries};

static constexpr EnumStrsEntry dataMappingEntries[] = {
    {"direct", 0, utENUM_NORMAL, nullptr},
    {"scaled", 1, utENUM_NORMAL, nullptr},
};
const EnumStrs goDataMappingEnumStrs = {2, dataMappingEntries};

// The rows are not in code order ("none" is 2 but comes first), so this table cannot be indexed by
// code.
static constexpr EnumStrsEntry alphaDataMappingEntries[] = {
    {"none", 2, utENUM_NORMAL, nullptr},
    {"direct", 0, utENUM_NORMAL, nullptr},
    {"scaled", 1, utENUM_NORMAL, nullptr},
};
const EnumStrs goAlphaDataMappingEnumStrs = {3, alphaDataMappingEntries};

static constexpr EnumStrsEntry unitsEntries[] = {   // ORDER UnitsCode
    {"inches", unINCHES, utENUM_NORMAL, nullptr},
    {"centimeters", unCENTIMETERS, utENUM_NORMAL, nullptr},
    {"normalized", unNORMALIZED, utENUM_NORMAL, nullptr},
    {"points", unPOINTS, utENUM_NORMAL, nullptr},
    {"pixels", unPIXELS, utENUM_NORMAL, nullptr},
    {"characters", unCHARACTERS, utENUM_NORMAL, nullptr},
    {"data", unDATA, utENUM_NORMAL, nullptr},
};
static_assert(std::size(unitsEntries) == unDATA + 1);
// The four unit tables share one array and differ only in how many leading rows they expose: 7
// takes all, 6 drops "data", 5 also drops "characters", and 4 also drops "pixels". Reordering or
// inserting rows therefore changes which units each property accepts.
const EnumStrs goUnitsEnumStrs = {7, unitsEntries};
const EnumStrs goUnitsNoDataEnumStrs = {6, unitsEntries};
const EnumStrs goFontUnitsEnumStrs = {5, unitsEntries};
const EnumStrs goPaperUnitsEnumStrs = {4, unitsEntries};

// ---- enumerated values -----------------------------------------------------------------------

int Matrix_to_EnumStrs_EnumValue(const nxArray* value, const EnumStrs* table)
{
    // The result has three kinds of value for the callers below: -1 when the value gave no text to
    // match, -2 which they treat as a rejected value, and anything else as the code of a table
    // entry.
    char* text = Matrix_to_string(value);
    if (!text)
        return -1;
    StripWhiteSpace(text);
    int result = -1;
    const char* warning = nullptr;
    utEnumStrs_string_to_EnumValue(table, text, &result, nxGetWarningFrequency() == 0, &warning);
    // The text is released before the warning is issued, so the warning must not point into it;
    // the messages in the tables above are static strings.
    utFree(text);
    if (warning)
        nxWarningMsgTxt("%s", warning);
    return result;
}

nxArray* EnumStrs_EnumValue_to_Matrix(int value, const EnumStrs* table)
{
    return nxCreateString(table ? utEnumStrs_EnumValue_to_string(table, value) : nullptr);
}

// ---- colours and line specifications -------------------------------------------------------

namespace {
// One colour of the specification syntax. The first letter alone selects it, and the remaining
// letters of the word are optional.
struct ColourLetter {
    char letter;
    const char* rest;   // the rest of the colour's word
    double rgb[3];
};
constexpr ColourLetter colourLetters[] = {
    {'b', "lue", {0, 0, 1}},    {'c', "yan", {0, 1, 1}},  {'g', "reen", {0, 1, 0}},
    {'k', "", {0, 0, 0}},       {'m', "agenta", {1, 0, 1}}, {'r', "ed", {1, 0, 0}},
    {'w', "hite", {1, 1, 1}},   {'y', "ellow", {1, 1, 0}},
};
// Black is kept out of the table because its word shares the letter 'b' with blue; the parser
// switches to this entry by looking further ahead. The short form of black is 'k'.
constexpr ColourLetter blackWord = {'b', "lack", {0, 0, 0}};

struct MarkerLetter {
    char letter;
    const char* rest;
    int code;
};
// No letter here also occurs in colourLetters, so a single character decides between colour and
// marker. "none" has no entry, and a specification containing it fails at the 'n'.
constexpr MarkerLetter markerLetters[] = {
    {'+', "", mkPLUS},      {'o', "", mkCIRCLE},          {'*', "", mkSTAR},
    {'.', "", mkPOINT},     {'x', "", mkX},               {'s', "quare", mkSQUARE},
    {'d', "iamond", mkDIAMOND}, {'v', "", mkDOWN},        {'^', "", mkUP},
    {'>', "", mkRIGHT},     {'<', "", mkLEFT},            {'p', "entagram", mkPENTAGRAM},
    {'h', "exagram", mkHEXAGRAM},
};

// Consumes the characters at text[i...] that match the word's rest, as far as they match.
size_t consumeRest(const std::string& text, size_t i, const char* rest)
{
    // Stopping at the first mismatch is not an error: the unmatched character is left for the
    // parser to read as the next item. "gre" is thus green, while "grex" is green followed by the
    // marker 'x'.
    while (*rest && i < text.size() && text[i] == *rest) {
        ++i;
        ++rest;
    }
    return i;
}
}   // namespace

bool parse_LineSpec(const char* text, ColorPtr* color, int* lineStyle, int* marker)
{
    // Blanks are dropped and ASCII letters lowered first, so "Red --" is scanned as "red--". Bytes
    // from 0x80 up are kept as they are, because tolower on them would depend on the locale.
    std::string s;
    for (const char* p = text ? text : ""; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c == ' ' || c == '\t')
            continue;
        s += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    }
    // Findings stay in locals until the whole text is accepted, so a failed parse leaves the
    // caller's outputs untouched.
    const ColourLetter* colour = nullptr;
    int style = -1;
    int mark = -1;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        const ColourLetter* found = nullptr;
        for (const auto& cl : colourLetters)
            if (cl.letter == c)
                found = &cl;
        if (found) {
            // A second colour fails, and so does a first one when the caller passed no place for
            // it. Matrix_to_LineStyles relies on this to refuse colours.
            if (colour || !color)
                return false;
            // "b" with "a" two characters on is black (bounded by the text's length).
            if (c == 'b' && i + 2 < s.size() && s[i + 2] == 'a')
                found = &blackWord;
            // For "black--" the third character is 'a', so the black entry is used, five
            // characters are consumed, and "--" is read next as the dashed style.
            colour = found;
            i = consumeRest(s, i + 1, found->rest);
            continue;
        }
        // A caller that wants only a colour passes null for both outputs, which makes every style
        // or marker character an error.
        if (!lineStyle || !marker)
            return false;
        // The two-character styles are tested before the single dash. "-." is therefore dash-dot,
        // and a solid line with point markers has to be written ".-". "---" fails, because the
        // third dash would be a second style.
        if (c == ':' || c == '-') {
            if (style >= 0)
                return false;
            if (c == ':') {
                style = lsDOTTED;
                ++i;
            } else if (i + 1 < s.size() && s[i + 1] == '-') {
                style = lsDASHED;
                i += 2;
            } else if (i + 1 < s.size() && s[i + 1] == '.') {
                style = lsDASHDOT;
                i += 2;
            } else {
                style = lsSOLID;
                ++i;
            }
            continue;
        }
        const MarkerLetter* m = nullptr;
        for (const auto& ml : markerLetters)
            if (ml.letter == c)
                m = &ml;
        // Unknown characters and a second marker both end here.
        if (!m || mark >= 0)
            return false;
        mark = m->code;
        i = consumeRest(s, i + 1, m->rest);
    }
    // The colour object is made only now, so none of the failures above has anything to release.
    // Outputs for items the text did not name keep the caller's values; an empty or null text
    // succeeds and sets nothing.
    if (colour) {
        ColorPtr made = create_ColorPtr();
        set_ColorPtr_rgb(made, colour->rgb[0], colour->rgb[1], colour->rgb[2]);
        *color = made;
    }
    if (style >= 0)
        *lineStyle = style;
    if (mark >= 0)
        *marker = mark;
    return true;
}

ColorPtr RGB_Matrix_to_ColorPtr(const nxArray* value)
{
    vtDoubles d(value, "Color value must be a 3 element numeric vector");
    // Only the element count matters, so a row and a column are equally accepted.
    if (d.count() != 3)
        nxErrMsgTxt("Color value must be a 3 element numeric vector");
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is rejected too.
    for (size_t i = 0; i < 3; ++i)
        if (!(d[i] >= 0.0 && d[i] <= 1.0))
            nxErrMsgTxt("Color value contains NaN, or element out of range 0.0 <= value <= 1.0");
    ColorPtr color = create_ColorPtr();
    set_ColorPtr_rgb(color, d[0], d[1], d[2]);
    return color;
}

ColorPtr Matrix_to_ColorPtr(const nxArray* value)
{
    // Text that does not parse gives null, while a bad numeric value raises an error. Blank text
    // parses but names no colour, so it gives null as well.
    if (value && nxIsChar(value)) {
        char* text = Matrix_to_string(value);
        ColorPtr color = nullptr;
        bool ok = parse_LineSpec(text, &color, nullptr, nullptr);
        utFree(text);
        return ok ? color : nullptr;
    }
    return RGB_Matrix_to_ColorPtr(value);
}

nxArray* ColorPtr_to_Matrix(ColorPtr color)
{
    if (!color)
        return nxCreateDoubleMatrix(0, 0);
    nxArray* a = nxCreateDoubleMatrix(1, 3);
    std::memcpy(nxGetPr(a), get_ColorPtr_rgb(color), 3 * sizeof(double));
    return a;
}

bool Matrix_to_LineSpec(const nxArray* value, ColorPtr* color, int* lineStyle, int* marker)
{
    if (value && nxIsChar(value)) {
        char* text = Matrix_to_string(value);
        bool ok = parse_LineSpec(text, color, lineStyle, marker);
        utFree(text);
        return ok;
    }
    // A numeric value can only describe a colour, so the style and marker outputs stay as they
    // were. When no colour is wanted, the value is still validated and the temporary object
    // destroyed.
    ColorPtr rgb = RGB_Matrix_to_ColorPtr(value);
    if (color)
        *color = rgb;
    else
        destroy_ColorPtr(rgb);
    return true;
}

// Neither less nor greater: a NaN compares equal to every value.
static bool notDifferent(double a, double b) { return !(a < b) && !(a > b); }

// ---- ColorOrEnum ------------------------------------------------------------------------------

ColorOrEnum* Matrix_to_ColorOrEnum(const nxArray* value, const EnumStrs* table)
{
    int matched = Matrix_to_EnumStrs_EnumValue(value, table);
    if (matched == -2)
        return nullptr;
    // The colour stays null when a table entry matched; only the code -1 goes on to read the value
    // as a colour.
    ColorPtr color = nullptr;
    if (matched == -1) {
        color = Matrix_to_ColorPtr(value);
        if (!color)
            return nullptr;
    }
    ColorOrEnum* result;
    // Until the record exists nothing else owns the colour, so an allocation error has to destroy
    // it before passing on.
    try {
        result = vtNew<ColorOrEnum>();
    } catch (...) {
        destroy_ColorPtr(color);
        throw;
    }
    result->value = matched;
    result->color = color;
    return result;
}

nxArray* ColorOrEnum_to_Matrix(const ColorOrEnum* value, const EnumStrs* table)
{
    if (!value)
        return nxCreateDoubleMatrix(0, 0);
    // The code -1 marks the colour form; any other code is looked up in the table, which must be
    // the one used for reading.
    if (value->value == -1)
        return ColorPtr_to_Matrix(value->color);
    return EnumStrs_EnumValue_to_Matrix(value->value, table);
}

ColorOrEnum* copy_ColorOrEnum(const ColorOrEnum* value)
{
    if (!value)
        return nullptr;
    // Each record destroys its own colour when freed, so the copy needs a separate one rather than
    // the same pointer.
    ColorPtr color = copy_ColorPtr(value->color);
    ColorOrEnum* copy;
    try {
        copy = vtNew<ColorOrEnum>();
    } catch (...) {
        destroy_ColorPtr(color);
        throw;
    }
    copy->value = value->value;
    copy->color = color;
    return copy;
}

void free_ColorOrEnum(ColorOrEnum* value)
{
    if (!value)
        return;
    destroy_ColorPtr(value->color);
    utFree(value);
}

bool ColorOrEnum_equal(const ColorOrEnum* a, const ColorOrEnum* b)
{
    if (!a || !b)
        return a == b;
    if (a->value != b->value)
        return false;
    // For a table entry the code settles the comparison; the components are compared only when
    // both records hold colours.
    if (a->value != -1)
        return true;
    if (!a->color || !b->color)
        return a->color == b->color;
    const double* x = get_ColorPtr_rgb(a->color);
    const double* y = get_ColorPtr_rgb(b->color);
    return notDifferent(x[0], y[0]) && notDifferent(x[1], y[1]) && notDifferent(x[2], y[2]);
}

// ---- RealOrEnum -------------------------------------------------------------------------------

RealOrEnum* Matrix_to_RealOrEnum(const nxArray* value, const EnumStrs* table)
{
    int matched = Matrix_to_EnumStrs_EnumValue(value, table);
    if (matched == -2)
        return nullptr;
    // Table entries get the fixed number 1.0. RealOrEnum_equal compares the number in every case,
    // so equal codes need equal numbers here.
    double number = matched == -1 ? Matrix_to_Real(value) : 1.0;
    auto* result = vtNew<RealOrEnum>();
    result->value = matched;
    result->number = number;
    return result;
}

nxArray* RealOrEnum_to_Matrix(const RealOrEnum* value, const EnumStrs* table)
{
    if (!value)
        return nxCreateDoubleMatrix(0, 0);
    if (value->value == -1)
        return nxCreateDoubleScalar(value->number);
    return EnumStrs_EnumValue_to_Matrix(value->value, table);
}

RealOrEnum* copy_RealOrEnum(const RealOrEnum* value)
{
    if (!value)
        return nullptr;
    // Freeing a RealOrEnum releases nothing but the record itself, so a plain member copy is
    // enough.
    auto* copy = vtNew<RealOrEnum>();
    *copy = *value;
    return copy;
}

void free_RealOrEnum(RealOrEnum* value) { utFree(value); }

bool RealOrEnum_equal(const RealOrEnum* a, const RealOrEnum* b)
{
    if (!a || !b)
        return a == b;
    return a->value == b->value && notDifferent(a->number, b->number);
}

// ---- LineStyles -------------------------------------------------------------------------------

static void freeLineStylesArrays(LineStyles* value)
{
    clear_NStrings(&value->specs);
    utFree(value->lineStyles);
    utFree(value->markers);
    value->lineStyles = nullptr;
    value->markers = nullptr;
}

void free_LineStyles(LineStyles* value)
{
    if (!value)
        return;
    freeLineStylesArrays(value);
    utFree(value);
}

namespace {
// Owns a partly built record, so that an early return or a raised error frees it together with its
// arrays. release() hands the record to the caller and leaves nothing for the destructor.
struct LineStylesHolder {
    LineStyles* value = nullptr;
    ~LineStylesHolder() { free_LineStyles(value); }
    LineStyles* release()
    {
        LineStyles* v = value;
        value = nullptr;
        return v;
    }
};
}   // namespace

LineStyles* Matrix_to_LineStyles(const nxArray* value)
{
    NStrings* specs = Matrix_to_NStrings(value);
    if (!specs)
        return nullptr;
    LineStylesHolder holder;
    // The strings belong to no record yet, so the holder cannot free them if this allocation
    // raises.
    try {
        holder.value = vtNew<LineStyles>();
    } catch (...) {
        free_NStrings(specs);
        throw;
    }
    holder.value->specs = *specs;   // the record takes the strings
    // Only the outer block is freed. free_NStrings here would also release the strings the record
    // has just taken over.
    utFree(specs);
    LineStyles* v = holder.value;
    // Splitting must come before the count is read: "-|--" is one string but two specifications,
    // and both arrays are sized by the count after the split.
    split_NStrings(&v->specs, '|');
    int n = v->specs.count;
    if (n == 0)
        return nullptr;
    v->lineStyles = vtNewArray<int>(static_cast<size_t>(n));
    v->markers = vtNewArray<int>(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Presetting "none" lets one part be left out, since the parser writes only what it finds:
        // "--" gives dashed with no marker, and "o" gives a circle with no line.
        int style = lsNONE;
        int mark = mkNONE;
        if (!parse_LineSpec(v->specs.strings[i], nullptr, &style, &mark))
            return nullptr;
        // A blank specification parses successfully but sets neither part, so it has to be refused
        // separately.
        if (style == lsNONE && mark == mkNONE)
            return nullptr;
        v->lineStyles[i] = style;
        v->markers[i] = mark;
    }
    return holder.release();
}

nxArray* LineStyles_to_Matrix(const LineStyles* value)
{
    // Only the split strings are written back; the codes can be derived from them again.
    return NStrings_to_Matrix(value ? &value->specs : nullptr);
}

LineStyles* copy_LineStyles(const LineStyles* value)
{
    if (!value)
        return nullptr;
    LineStylesHolder holder;
    holder.value = vtNew<LineStyles>();
    LineStyles* v = holder.value;
    set_NStrings(&v->specs, &value->specs);
    // A negative count is treated as zero. For zero, vtNewArray returns null, which is why the
    // copying below is skipped.
    size_t n = static_cast<size_t>(value->specs.count > 0 ? value->specs.count : 0);
    v->lineStyles = vtNewArray<int>(n);
    v->markers = vtNewArray<int>(n);
    if (n) {
        std::memcpy(v->lineStyles, value->lineStyles, n * sizeof(int));
        std::memcpy(v->markers, value->markers, n * sizeof(int));
    }
    return holder.release();
}

bool LineStyles_equal(const LineStyles* a, const LineStyles* b)
{
    if (!a || !b)
        return a == b;
    // The code arrays are not compared, because Matrix_to_LineStyles derives them from the
    // strings.
    return NStrings_equal(&a->specs, &b->specs);
}
