// Tests of the data-file stand-in: exact round trips of every storable class,
// refusals of what cannot be stored, open failures, and hostile input: every
// truncation of a valid file, random byte flips and hand-made records with
// absurd counts end in the one clear error (or a valid array), never a crash, a
// huge allocation or a leak.

#include <filesystem>
#include "platform/nmf.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- helpers ----------------------------------------------------------------

std::vector<unsigned char> readBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes, size_t count) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (count) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, count, f), count);
    }
    std::fclose(f);
}

// Exact equality: class, complexity, dimensions, every data bit, empty cell and
// struct slots, field names in order. *why tells the first difference.
bool same(const nxArray* a, const nxArray* b, std::string* why, const std::string& at = "") {
    auto differ = [&](const std::string& what) {
        *why = (at.empty() ? "top" : at) + ": " + what;
        return false;
    };
    if (!a || !b) return a == b ? true : differ("one slot is empty");
    if (nxGetClassID(a) != nxGetClassID(b)) return differ("class");
    if (nxIsComplex(a) != nxIsComplex(b)) return differ("complexity");
    size_t nd = nxGetNumberOfDimensions(a);
    if (nd != nxGetNumberOfDimensions(b)) return differ("number of dimensions");
    for (size_t i = 0; i < nd; ++i)
        if (nxGetDimensions(a)[i] != nxGetDimensions(b)[i]) return differ("dimensions");
    size_t n = nxGetNumberOfElements(a);
    nxClassID c = nxGetClassID(a);
    if (c == nxCELL_CLASS) {
        for (size_t i = 0; i < n; ++i)
            if (!same(nxGetCell(a, i), nxGetCell(b, i), why, at + "{" + std::to_string(i) + "}"))
                return false;
        return true;
    }
    if (c == nxSTRUCT_CLASS) {
        int nf = nxGetNumberOfFields(a);
        if (nf != nxGetNumberOfFields(b)) return differ("field count");
        for (int f = 0; f < nf; ++f)
            if (std::strcmp(nxGetFieldNameByNumber(a, f), nxGetFieldNameByNumber(b, f)) != 0)
                return differ("field names");
        for (size_t e = 0; e < n; ++e)
            for (int f = 0; f < nf; ++f)
                if (!same(nxGetFieldByNumber(a, e, f), nxGetFieldByNumber(b, e, f), why,
                          at + "(" + std::to_string(e) + ")." + nxGetFieldNameByNumber(a, f)))
                    return false;
        return true;
    }
    if (c == nxUNKNOWN_CLASS) return true;
    if (c == nxLOGICAL_CLASS) {
        for (size_t i = 0; i < n; ++i)
            if (nxGetLogicals(a)[i] != nxGetLogicals(b)[i]) return differ("logical data");
        return true;
    }
    size_t bytes = n * nxGetElementSize(a);
    if (bytes && std::memcmp(nxGetData(a), nxGetData(b), bytes) != 0) return differ("real data");
    if (nxIsComplex(a) && bytes && std::memcmp(nxGetImagData(a), nxGetImagData(b), bytes) != 0)
        return differ("imaginary data");
    return true;
}

// Raises exactly `message`.
void expectError(const std::function<void()>& fn, const std::string& message) {
    try {
        fn();
        ADD_FAILURE() << "no error; expected \"" << message << "\"";
    } catch (const nxError& e) {
        EXPECT_EQ(e.message(), message);
    }
}

template <typename T>
nxArray* numeric(nxClassID c, size_t m, size_t n, std::vector<T> re, std::vector<T> im = {}) {
    nxArray* a = nxCreateNumericMatrix(m, n, c, im.empty() ? nxREAL : nxCOMPLEX);
    std::memcpy(nxGetData(a), re.data(), re.size() * sizeof(T));
    if (!im.empty()) std::memcpy(nxGetImagData(a), im.data(), im.size() * sizeof(T));
    return a;
}

nxArray* ndDouble(std::vector<size_t> dims) {
    nxArray* a = nxCreateNumericArray(dims.size(), dims.data(), nxDOUBLE_CLASS);
    for (size_t i = 0; i < nxGetNumberOfElements(a); ++i) nxGetPr(a)[i] = 0.5 * static_cast<double>(i);
    return a;
}

nxArray* utf16(std::u16string s) { return nxCreateStringFromUtf16(s.data(), s.size()); }

nxArray* structOf(size_t m, size_t n, std::vector<const char*> fields) {
    return nxCreateStructMatrix(m, n, static_cast<int>(fields.size()), fields.data());
}

double nanWithPayload() {
    uint64_t bits = 0x7ff8000000000123ULL;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

struct Case {
    const char* id;
    std::function<nxArray*()> make;
};

// One row per class and shape the format must keep exactly.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"EmptyOfNoClass", [] { return nxCreateEmpty(); }},
        {"DoubleScalar", [] { return nxCreateDoubleScalar(3.25); }},
        {"DoubleSpecials",
         [] {
             return numeric<double>(nxDOUBLE_CLASS, 2, 3,
                                    {-0.0, std::numeric_limits<double>::infinity(), nanWithPayload(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::max(), -1e-300});
         }},
        {"DoubleComplex",
         [] { return numeric<double>(nxDOUBLE_CLASS, 1, 3, {1, 2, 3}, {-1, 0, 0.5}); }},
        {"DoubleEmpty0x3", [] { return nxCreateDoubleMatrix(0, 3); }},
        {"DoubleEmptyComplex", [] { return nxCreateDoubleMatrix(3, 0, nxCOMPLEX); }},
        {"Single", [] { return numeric<float>(nxSINGLE_CLASS, 2, 1, {1.5f, -2.25f}); }},
        {"SingleComplex", [] { return numeric<float>(nxSINGLE_CLASS, 1, 2, {1, 2}, {3, 4}); }},
        {"Int8", [] { return numeric<int8_t>(nxINT8_CLASS, 1, 3, {-128, 0, 127}); }},
        {"Uint8", [] { return numeric<uint8_t>(nxUINT8_CLASS, 3, 1, {0, 1, 255}); }},
        {"Int16", [] { return numeric<int16_t>(nxINT16_CLASS, 1, 2, {-32768, 32767}); }},
        {"Uint16", [] { return numeric<uint16_t>(nxUINT16_CLASS, 1, 2, {0, 65535}); }},
        {"Int32",
         [] { return numeric<int32_t>(nxINT32_CLASS, 1, 3, {INT32_MIN, -1, INT32_MAX}); }},
        {"Uint32", [] { return numeric<uint32_t>(nxUINT32_CLASS, 1, 2, {0, UINT32_MAX}); }},
        {"Logical",
         [] {
             nxArray* a = nxCreateLogicalMatrix(2, 2);
             nxGetLogicals(a)[1] = true;
             nxGetLogicals(a)[2] = true;
             return a;
         }},
        {"LogicalEmpty", [] { return nxCreateLogicalMatrix(0, 1); }},
        {"CharAscii", [] { return nxCreateString("hello world"); }},
        {"CharNonAscii", [] { return nxCreateString("h\xc3\xa9llo \xe2\x88\x91 \xf0\x9f\x98\x80"); }},
        {"CharLoneSurrogate", [] { return utf16(u"a\xd800z"); }},
        {"CharEmpty", [] { return nxCreateString(""); }},
        {"CharMatrix",
         [] {
             const char* rows[] = {"abc", "de"};
             return nxCreateCharMatrixFromStrings(2, rows);
         }},
        {"Cell",
         [] {
             nxArray* c = nxCreateCellMatrix(2, 2);
             nxSetCell(c, 0, nxCreateDoubleScalar(1));
             nxSetCell(c, 1, nxCreateString("x"));
             // slot 2 stays empty
             nxSetCell(c, 3, nxCreateEmpty());
             return c;
         }},
        {"CellEmpty", [] { return nxCreateCellMatrix(0, 0); }},
        {"Struct1x1",
         [] {
             nxArray* s = structOf(1, 1, {"b", "a", "longer_name"});
             nxSetField(s, 0, "b", nxCreateDoubleScalar(2));
             nxSetField(s, 0, "a", nxCreateString("text"));
             return s;   // "longer_name" stays an empty slot
         }},
        {"Struct0x0WithFields", [] { return structOf(0, 0, {"x", "y"}); }},
        {"Struct0x0NoFields", [] { return structOf(0, 0, {}); }},
        {"Struct1x1NoFields", [] { return structOf(1, 1, {}); }},
        {"StructNx1",
         [] {
             nxArray* s = structOf(3, 1, {"v"});
             for (size_t i = 0; i < 3; ++i) nxSetField(s, i, "v", nxCreateDoubleScalar(double(i)));
             return s;
         }},
        {"Nested",
         [] {
             nxArray* inner = nxCreateCellMatrix(1, 2);
             nxSetCell(inner, 0, numeric<int16_t>(nxINT16_CLASS, 1, 1, {-7}));
             nxSetCell(inner, 1, structOf(0, 0, {"q"}));
             nxArray* s = structOf(1, 2, {"c", "d"});
             nxSetField(s, 0, "c", inner);
             nxSetField(s, 1, "d", nxCreateString("deep"));
             nxArray* outer = nxCreateCellMatrix(1, 1);
             nxSetCell(outer, 0, s);
             return outer;
         }},
        {"NdDouble", [] { return ndDouble({2, 3, 4}); }},
        {"NdDoubleFourDims", [] { return ndDouble({1, 2, 1, 3}); }},
        {"NdDoubleEmpty", [] { return ndDouble({2, 0, 5}); }},
        {"NdChar",
         [] {
             size_t dims[] = {2, 2, 2};
             nxArray* a = nxCreateCharArray(3, dims);
             for (size_t i = 0; i < 8; ++i) nxGetChars(a)[i] = static_cast<nxChar>(u'a' + i);
             return a;
         }},
        {"NdLogical",
         [] {
             nxArray* a = nxCreateLogicalMatrix(2, 6);
             nxGetLogicals(a)[5] = true;
             size_t dims[] = {2, 2, 3};
             nxSetDimensions(a, dims, 3);
             return a;
         }},
        {"NdCell",
         [] {
             size_t dims[] = {2, 1, 2};
             nxArray* c = nxCreateCellArray(3, dims);
             nxSetCell(c, 3, nxCreateDoubleScalar(4));
             return c;
         }},
        {"NdStruct",
         [] {
             size_t dims[] = {1, 2, 2};
             const char* f[] = {"k"};
             nxArray* s = nxCreateStructArray(3, dims, 1, f);
             nxSetField(s, 2, "k", nxCreateString("third"));
             return s;
         }},
        {"NdComplexSingle",
         [] {
             size_t dims[] = {1, 1, 2};
             nxArray* a = nxCreateNumericArray(3, dims, nxSINGLE_CLASS, nxCOMPLEX);
             static_cast<float*>(nxGetImagData(a))[1] = 9;
             return a;
         }},
    };
    return table;
}

// Writes the arrays named v0, v1, ... and returns them (owned by the caller's context).
std::vector<nxArray*> writeAll(const std::string& path, const std::vector<Case>& rows) {
    std::vector<nxArray*> arrays;
    nmfFile* f = nmfOpen(path.c_str(), "w");
    EXPECT_NE(f, nullptr) << nmfGetError(nullptr);
    if (!f) return arrays;
    for (size_t i = 0; i < rows.size(); ++i) {
        nxArray* a = rows[i].make();
        nxSetName(a, ("v" + std::to_string(i)).c_str());
        EXPECT_EQ(nmfPutArray(f, a), 0) << rows[i].id << ": " << nmfGetError(f);
        arrays.push_back(a);
    }
    EXPECT_EQ(nmfClose(f), 0);
    return arrays;
}

// Reads every variable of the file. *error is the message when reading raised,
// "" when the file ended cleanly; the arrays read before are returned.
std::vector<nxArray*> readAll(const std::string& path, std::string* error, bool* opened) {
    std::vector<nxArray*> arrays;
    error->clear();
    nmfFile* f = nmfOpen(path.c_str(), "r");
    *opened = f != nullptr;
    if (!f) return arrays;
    try {
        while (nxArray* a = nmfGetNextArray(f)) arrays.push_back(a);
    } catch (const nxError& e) {
        *error = e.message();
    }
    nmfClose(f);
    return arrays;
}

// ---- round trips ---------------------------------------------------------------

class NmfRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(NmfRoundTrip, ReadsBackExactly) {
    TempDir dir;
    std::string path = dir.file("one.nmf");
    nxCallContext context;
    nxArray* original = GetParam().make();
    nxSetName(original, "value");
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr) << nmfGetError(nullptr);
    ASSERT_EQ(nmfPutArray(w, original), 0) << nmfGetError(w);
    ASSERT_EQ(nmfClose(w), 0);

    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr) << nmfGetError(nullptr);
    nxArray* back = nmfGetNextArray(r);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(nxGetName(back), "value");
    std::string why;
    EXPECT_TRUE(same(original, back, &why)) << why;
    EXPECT_EQ(nmfGetNextArray(r), nullptr);
    EXPECT_EQ(nmfGetNextArray(r), nullptr) << "the end stays the end";
    nmfClose(r);
}

INSTANTIATE_TEST_SUITE_P(Nmf, NmfRoundTrip, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.id; });

TEST(NmfFile, ManyVariablesComeBackInOrderWithTheirNames) {
    TempDir dir;
    std::string path = dir.file("many.nmf");
    size_t live = nxGetLiveArrayCount();
    {
        nxCallContext context;
        std::vector<nxArray*> written = writeAll(path, cases());
        std::string error;
        bool opened;
        std::vector<nxArray*> read = readAll(path, &error, &opened);
        ASSERT_TRUE(opened);
        EXPECT_EQ(error, "");
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i) {
            std::string why;
            EXPECT_STREQ(nxGetName(read[i]), nxGetName(written[i]));
            EXPECT_TRUE(same(written[i], read[i], &why)) << cases()[i].id << ": " << why;
        }
    }
    EXPECT_EQ(nxGetLiveArrayCount(), live) << "what was read is a temporary of the context";
}

TEST(NmfFile, NonAsciiVariableNameAndUnnamedArray) {
    TempDir dir;
    std::string path = dir.file("names.nmf");
    nxCallContext context;
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    nxArray* a = nxCreateDoubleScalar(1);
    nxSetName(a, "gr\xc3\xb6\xc3\x9f" "e");
    nxArray* b = nxCreateDoubleScalar(2);   // no name
    ASSERT_EQ(nmfPutArray(w, a), 0);
    ASSERT_EQ(nmfPutArray(w, b), 0);
    nmfClose(w);
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(nxGetName(nmfGetNextArray(r)), nxGetName(a));
    EXPECT_STREQ(nxGetName(nmfGetNextArray(r)), "");
    nmfClose(r);
}

// Nesting at the limit is stored; one level more is refused before anything is written.
TEST(NmfFile, NestingDepthLimitIsTheSameForWritingAndReading) {
    TempDir dir;
    std::string path = dir.file("deep.nmf");
    nxCallContext context;
    auto nest = [](size_t levels) {
        nxArray* a = nxCreateDoubleScalar(7);
        for (size_t i = 1; i < levels; ++i) {
            nxArray* c = nxCreateCellMatrix(1, 1);
            nxSetCell(c, 0, a);
            a = c;
        }
        return a;
    };
    nxArray* ok = nest(nmfMaxDepth);
    nxArray* tooDeep = nest(nmfMaxDepth + 1);
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nmfPutArray(w, tooDeep), 1);
    EXPECT_NE(std::string(nmfGetError(w)).find("nested deeper"), std::string::npos) << nmfGetError(w);
    EXPECT_EQ(nmfPutArray(w, ok), 0) << nmfGetError(w);
    EXPECT_STREQ(nmfGetError(w), "");
    nmfClose(w);
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    nxArray* back = nmfGetNextArray(r);
    std::string why;
    EXPECT_TRUE(same(ok, back, &why)) << why;
    EXPECT_EQ(nmfGetNextArray(r), nullptr) << "the refused array left nothing behind";
    nmfClose(r);
}

// ---- refusals ---------------------------------------------------------------------

void retainNothing(void*) {}
const nxItemOps kOps = {"handle", retainNothing, retainNothing, nullptr};

TEST(NmfPut, RefusesWhatCannotBeStoredAndWritesNothing) {
    struct Row {
        const char* id;
        std::function<nxArray*()> make;
        const char* cause;
    };
    const std::vector<Row> rows = {
        {"function handle", [] { return nxCreateItemArray(nxFUNCTION_CLASS, 1, 1, &kOps); },
         "cannot be stored"},
        {"framework handle", [] { return nxCreateItemArray(nxHANDLE_CLASS, 1, 1, &kOps); },
         "cannot be stored"},
        {"java object", [] { return nxCreateItemArray(nxJAVA_CLASS, 1, 1, &kOps); },
         "cannot be stored"},
        {"object", [] { return nxCreateItemArray(nxOBJECT_CLASS, 1, 1, &kOps); },
         "cannot be stored"},
        {"handle inside a cell",
         [] {
             nxArray* c = nxCreateCellMatrix(1, 2);
             nxSetCell(c, 0, nxCreateDoubleScalar(1));
             nxSetCell(c, 1, nxCreateItemArray(nxHANDLE_CLASS, 1, 1, &kOps));
             return c;
         },
         "cannot be stored"},
        {"handle inside a struct",
         [] {
             nxArray* s = structOf(1, 1, {"h"});
             nxSetField(s, 0, "h", nxCreateItemArray(nxFUNCTION_CLASS, 0, 0, &kOps));
             return s;
         },
         "cannot be stored"},
        {"name too long",
         [] {
             nxArray* a = nxCreateDoubleScalar(1);
             nxSetName(a, std::string(nmfMaxNameLength + 1, 'n').c_str());
             return a;
         },
         "longer than"},
        {"field name too long",
         [] {
             std::string name(nmfMaxNameLength + 1, 'f');
             return structOf(1, 1, {name.c_str()});
         },
         "longer than"},
    };
    TempDir dir;
    std::string path = dir.file("refused.nmf");
    nxCallContext context;
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    for (const Row& row : rows) {
        EXPECT_EQ(nmfPutArray(w, row.make()), 1) << row.id;
        EXPECT_NE(std::string(nmfGetError(w)).find(row.cause), std::string::npos)
            << row.id << ": " << nmfGetError(w);
    }
    EXPECT_EQ(nmfPutArray(w, nullptr), 1);
    nmfClose(w);
    EXPECT_EQ(readBytes(path).size(), 8u) << "only the header was written";
}

TEST(NmfPut, MaximumLengthNameIsStored) {
    TempDir dir;
    std::string path = dir.file("longname.nmf");
    nxCallContext context;
    std::string name(nmfMaxNameLength, 'n');
    nxArray* a = nxCreateDoubleScalar(1);
    nxSetName(a, name.c_str());
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_EQ(nmfPutArray(w, a), 0);
    nmfClose(w);
    nmfFile* r = nmfOpen(path.c_str(), "r");
    EXPECT_EQ(nxGetName(nmfGetNextArray(r)), name);
    nmfClose(r);
}

TEST(NmfPut, WrongModeIsReportedEitherWay) {
    TempDir dir;
    std::string path = dir.file("mode.nmf");
    nxCallContext context;
    nmfClose(nmfOpen(path.c_str(), "w"));
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(nmfPutArray(r, nxCreateDoubleScalar(1)), 1);
    nmfClose(r);
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    expectError([&] { nmfGetNextArray(w); }, "File '" + path + "' is not open for reading.");
    nmfClose(w);
}

// Writing to a full device fails at the latest when the buffer is flushed.
TEST(NmfPut, WriteFailureIsReported) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    nxCallContext context;
    nmfFile* w = nmfOpen("/dev/full", "w");
    ASSERT_NE(w, nullptr);
    nxArray* big = nxCreateDoubleMatrix(1, 100000);
    int status = nmfPutArray(w, big);
    int closed = nmfClose(w);
    EXPECT_TRUE(status == 2 || closed == 1) << "status " << status << ", close " << closed;
}

// ---- opening ------------------------------------------------------------------------

TEST(NmfOpen, FailuresAnswerNullWithACause) {
    TempDir dir;
    std::string notData = dir.file("text.nmf");
    std::string otherVersion = dir.file("v2.nmf");
    std::string empty = dir.file("empty.nmf");
    std::string shortHeader = dir.file("short.nmf");
    writeBytes(notData, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 11);
    writeBytes(otherVersion, {0x89, 'N', 'M', 'F', 2, 0, 0, 0}, 8);
    writeBytes(empty, {}, 0);
    writeBytes(shortHeader, {0x89, 'N', 'M', 'F', 1, 0}, 6);
    struct Row {
        std::string name;
        const char* mode;
        const char* cause;
    };
    const std::vector<Row> rows = {
        {dir.file("missing.nmf"), "r", "cannot open"},
        {dir.file("no/such/dir.nmf"), "w", "cannot open"},
        {notData, "r", "not a data file"},
        {empty, "r", "not a data file"},
        {shortHeader, "r", "not a data file"},
        {otherVersion, "r", "unsupported version 2"},
        {dir.file(""), "r", "not a regular file"},   // the directory itself
        {notData, "a", "neither"},
        {notData, "rw", "neither"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(nmfOpen(row.name.c_str(), row.mode), nullptr) << row.name;
        EXPECT_NE(std::string(nmfGetError(nullptr)).find(row.cause), std::string::npos)
            << row.name << ": " << nmfGetError(nullptr);
    }
    EXPECT_EQ(nmfOpen(nullptr, "r"), nullptr);
    EXPECT_EQ(nmfClose(nullptr), 0);
}

TEST(NmfOpen, HeaderOnlyFileHasNoVariables) {
    TempDir dir;
    std::string path = dir.file("none.nmf");
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    nmfClose(w);
    EXPECT_EQ(readBytes(path), (std::vector<unsigned char>{0x89, 'N', 'M', 'F', 1, 0, 0, 0}));
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(nmfGetNextArray(r), nullptr);
    nmfClose(r);
}

// ---- hostile files -------------------------------------------------------------------

// Every cut of a valid file: the complete records before the cut come back
// exactly, then either a clean end (a cut on a record boundary) or the error.
TEST(NmfCorrupt, EveryTruncationEndsInTheErrorOrAtARecordBoundary) {
    TempDir dir;
    std::string full = dir.file("full.nmf");
    std::string cut = dir.file("cut.nmf");
    nxCallContext context;
    std::vector<nxArray*> written = writeAll(full, cases());
    // Record boundaries: the header, then the end of each record (measured by
    // writing each array alone).
    std::vector<size_t> boundaries = {8};
    for (nxArray* a : written) {
        std::string one = dir.file("one.nmf");
        nmfFile* o = nmfOpen(one.c_str(), "w");
        ASSERT_EQ(nmfPutArray(o, a), 0);
        nmfClose(o);
        boundaries.push_back(boundaries.back() + readBytes(one).size() - 8);
    }
    std::vector<unsigned char> bytes = readBytes(full);
    ASSERT_EQ(bytes.size(), boundaries.back());
    const std::string message = "File '" + cut + "' is corrupt or truncated.";
    for (size_t length = 0; length < bytes.size(); ++length) {
        writeBytes(cut, bytes, length);
        nxCallContext inner;
        std::string error;
        bool opened;
        std::vector<nxArray*> read = readAll(cut, &error, &opened);
        if (length < 8) {
            EXPECT_FALSE(opened) << length;
            continue;
        }
        ASSERT_TRUE(opened) << length;
        size_t complete = 0;
        while (complete + 1 < boundaries.size() && boundaries[complete + 1] <= length) ++complete;
        bool onBoundary = boundaries[complete] == length;
        ASSERT_EQ(read.size(), complete) << "cut at " << length;
        EXPECT_EQ(error, onBoundary ? "" : message) << "cut at " << length;
        for (size_t i = 0; i < read.size(); ++i) {
            std::string why;
            ASSERT_TRUE(same(written[i], read[i], &why)) << "cut at " << length << ": " << why;
        }
    }
}

// Random damage anywhere after the header: every read ends in a valid array, the
// clean end, or the error; nothing leaks.
TEST(NmfCorrupt, RandomByteFlipsNeverCrashOrLeak) {
    TempDir dir;
    std::string full = dir.file("full.nmf");
    std::string bad = dir.file("bad.nmf");
    size_t live = nxGetLiveArrayCount();
    {
        nxCallContext context;
        writeAll(full, cases());
    }
    std::vector<unsigned char> bytes = readBytes(full);
    ASSERT_GT(bytes.size(), 8u);
    const std::string message = "File '" + bad + "' is corrupt or truncated.";
    std::mt19937 rng(20240611);
    int errors = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<unsigned char> damaged = bytes;
        int flips = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < flips; ++k) {
            size_t at = 8 + rng() % (damaged.size() - 8);
            damaged[at] = (rng() % 3 == 0) ? 0xff : static_cast<unsigned char>(damaged[at] ^ (1u << (rng() % 8)));
        }
        writeBytes(bad, damaged, damaged.size());
        nxCallContext context;
        std::string error;
        bool opened;
        readAll(bad, &error, &opened);
        ASSERT_TRUE(opened);
        if (!error.empty()) {
            ASSERT_EQ(error, message) << "round " << round;
            ++errors;
        }
    }
    EXPECT_GT(errors, 100) << "the damage is mostly detected";
    EXPECT_EQ(nxGetLiveArrayCount(), live);
}

// Hand-made records with absurd or invalid contents. Each is refused with the
// error, before any allocation of the size it claims.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // class, flags, and a 2-D size
    Bytes& head(uint8_t cls, uint8_t flags, uint64_t m, uint64_t n) {
        return u8(cls).u8(flags).u32(2).u64(m).u64(n);
    }
    std::vector<unsigned char> b{0x89, 'N', 'M', 'F', 1, 0, 0, 0};
};

TEST(NmfCorrupt, HostileRecordsAreRefusedWithACause) {
    struct Row {
        const char* id;
        Bytes bytes;
        const char* cause;
    };
    Bytes deep;
    deep.text("d");
    for (size_t i = 0; i < nmfMaxDepth; ++i) deep.head(nxCELL_CLASS, 0, 1, 1);
    deep.head(nxDOUBLE_CLASS, 0, 1, 1).u64(0);
    const std::vector<Row> rows = {
        {"name length 4 GB", Bytes().u32(0xffffffff), "too long"},
        {"name longer than the file", Bytes().u32(100).u8('a'), "needs 100 bytes"},
        {"name with a NUL", Bytes().text(std::string("a\0b", 3)).head(6, 0, 0, 0), "NUL"},
        {"class 3", Bytes().text("x").head(nxOBJECT_CLASS, 0, 1, 1), "not storable"},
        {"class 5 (sparse)", Bytes().text("x").head(nxSPARSE_CLASS, 0, 1, 1), "not storable"},
        {"class 15", Bytes().text("x").head(nxFUNCTION_CLASS, 0, 1, 1), "not storable"},
        {"class 200", Bytes().text("x").head(200, 0, 1, 1), "not storable"},
        {"unknown flags", Bytes().text("x").head(nxDOUBLE_CLASS, 2, 1, 1).u64(0), "flags"},
        {"complex char", Bytes().text("x").head(nxCHAR_CLASS, 1, 1, 1).u32(0), "complex"},
        {"complex int8", Bytes().text("x").head(nxINT8_CLASS, 1, 1, 1).u8(0), "complex"},
        {"zero dimensions", Bytes().text("x").u8(6).u8(0).u32(0), "0 dimensions"},
        {"one dimension", Bytes().text("x").u8(6).u8(0).u32(1).u64(1), "1 dimensions"},
        {"33 dimensions", Bytes().text("x").u8(6).u8(0).u32(33), "33 dimensions"},
        {"4G dimensions", Bytes().text("x").u8(6).u8(0).u32(0xffffffff), "dimensions"},
        {"dimensions past the end", Bytes().text("x").u8(6).u8(0).u32(30).u64(1),
         "the dimensions needs"},
        {"element count overflows", Bytes().text("x").head(6, 0, 1ULL << 40, 1ULL << 40),
         "overflows"},
        {"huge double", Bytes().text("x").head(6, 0, 1ULL << 31, 1ULL << 20).u64(0),
         "element data needs"},
        {"huge complex", Bytes().text("x").head(6, 1, 1, 1ULL << 60), "overflows"},
        {"double data missing", Bytes().text("x").head(6, 0, 2, 1).u64(0), "element data needs"},
        {"imaginary data missing", Bytes().text("x").head(6, 1, 1, 1).u64(0),
         "element data needs"},
        {"logical 2", Bytes().text("x").head(nxLOGICAL_CLASS, 0, 1, 1).u8(2), "neither 0 nor 1"},
        {"empty with elements", Bytes().text("x").head(0, 0, 1, 1), "no class holds elements"},
        {"huge cell", Bytes().text("x").head(nxCELL_CLASS, 0, 1ULL << 40, 1).u8(255),
         "cell elements needs"},
        {"cell element missing", Bytes().text("x").head(nxCELL_CLASS, 0, 1, 2).u8(255),
         "cell elements needs 2 bytes, 1 left"},
        {"struct element missing",
         Bytes().text("x").head(nxSTRUCT_CLASS, 0, 1, 1).u32(2).text("a").text("b").u8(255),
         "struct elements needs 2 bytes, 1 left"},
        {"struct with 2G fields", Bytes().text("x").head(2, 0, 1, 1).u32(0x80000000),
         "field names needs"},
        {"struct field name 4 GB", Bytes().text("x").head(2, 0, 1, 1).u32(1).u32(0xffffffff),
         "too long"},
        {"duplicate field", Bytes().text("x").head(2, 0, 1, 1).u32(2).text("a").text("a"),
         "appears twice"},
        {"huge struct", Bytes().text("x").head(2, 0, 1ULL << 40, 1).u32(1).text("a"),
         "struct elements needs"},
        {"struct slot overflow",
         Bytes().text("x").head(2, 0, 1ULL << 62, 1).u32(8).text("a").text("b").text("c").text(
             "d").text("e").text("f").text("g").text("h"),
         "overflows"},
        {"nested too deep", deep, "nested deeper"},
        // Regression: empty arrays of absurd dimensions and struct arrays without
        // fields cost no file bytes; loaded, they made [c c], repmat and for run
        // until killed.
        {"double 0 by 2^63", Bytes().text("x").head(nxDOUBLE_CLASS, 0, 0, 1ULL << 63),
         "dimension 2 of an empty array is 9223372036854775808, more than the host allows"},
        {"char 2^63 by 0", Bytes().text("x").head(nxCHAR_CLASS, 0, 1ULL << 63, 0), "dimension 1 of an empty"},
        {"logical 0 by 10^12+1", Bytes().text("x").head(nxLOGICAL_CLASS, 0, 0, 1000000000001ULL),
         "dimension 2 of an empty"},
        {"cell 0 by 2^63", Bytes().text("x").head(nxCELL_CLASS, 0, 0, 1ULL << 63), "dimension 2 of an empty"},
        {"no class 0 by 2^63", Bytes().text("x").head(nxUNKNOWN_CLASS, 0, 0, 1ULL << 63),
         "dimension 2 of an empty"},
        {"struct 0 by 2^63", Bytes().text("x").head(nxSTRUCT_CLASS, 0, 0, 1ULL << 63).u32(1).text("a"),
         "dimension 2 of an empty"},
        {"int8 0 by 2^40 by 2^40", Bytes().text("x").u8(nxINT8_CLASS).u8(0).u32(3).u64(0).u64(1ULL << 40).u64(1ULL << 40),
         "dimension 2 of an empty"},
        {"struct 10^9 by 10^9 without fields",
         Bytes().text("x").head(nxSTRUCT_CLASS, 0, 1000000000, 1000000000).u32(0),
         "a struct array without fields of 1000000000000000000 elements is larger than the host allows"},
        {"inside a cell", Bytes().text("x").head(nxCELL_CLASS, 0, 1, 1).head(nxDOUBLE_CLASS, 0, 0, 1ULL << 63),
         "dimension 2 of an empty"},
    };
    TempDir dir;
    std::string path = dir.file("hostile.nmf");
    const std::string message = "File '" + path + "' is corrupt or truncated.";
    size_t live = nxGetLiveArrayCount();
    for (const Row& row : rows) {
        writeBytes(path, row.bytes.b, row.bytes.b.size());
        nmfFile* r = nmfOpen(path.c_str(), "r");
        ASSERT_NE(r, nullptr) << row.id;
        {
            nxCallContext context;
            expectError([&] { nmfGetNextArray(r); }, message);
            EXPECT_NE(std::string(nmfGetError(r)).find(row.cause), std::string::npos)
                << row.id << ": " << nmfGetError(r);
            expectError([&] { nmfGetNextArray(r); }, message);   // and it stays broken
        }
        nmfClose(r);
    }
    EXPECT_EQ(nxGetLiveArrayCount(), live) << "partly read arrays are destroyed";
}

// Sizes claimed by a record are checked against the file before allocating: with
// the address space capped, a claim of gigabytes that were allocated first would
// fail with "out of memory" instead of the file error.
TEST(NmfCorrupt, ClaimedSizesAreCheckedBeforeAllocating) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an uncapped address space";
#else
    struct Row {
        const char* id;
        Bytes bytes;
    };
    const std::vector<Row> rows = {
        {"2 GB of doubles", Bytes().text("x").head(nxDOUBLE_CLASS, 0, 1ULL << 28, 1).u64(0)},
        {"2 GB of chars", Bytes().text("x").head(nxCHAR_CLASS, 0, 1, 1ULL << 30).u64(0)},
        {"2 GB of logicals", Bytes().text("x").head(nxLOGICAL_CLASS, 0, 1ULL << 31, 1).u8(0)},
        {"2 G cell slots", Bytes().text("x").head(nxCELL_CLASS, 0, 1ULL << 28, 1).u8(255)},
        {"2 G struct slots",
         Bytes().text("x").head(nxSTRUCT_CLASS, 0, 1ULL << 27, 1).u32(2).text("a").text("b")},
    };
    TempDir dir;
    std::string path = dir.file("claims.nmf");
    const std::string message = "File '" + path + "' is corrupt or truncated.";
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    struct rlimit capped = old;
    capped.rlim_cur = 1ULL << 30;   // far above what the test uses, far below the claims
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    for (const Row& row : rows) {
        writeBytes(path, row.bytes.b, row.bytes.b.size());
        nmfFile* r = nmfOpen(path.c_str(), "r");
        ASSERT_NE(r, nullptr) << row.id;
        nxCallContext context;
        try {
            nmfGetNextArray(r);
            ADD_FAILURE() << row.id << ": no error";
        } catch (const nxError& e) {
            EXPECT_EQ(e.message(), message) << row.id;
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << row.id << ": allocated before checking";
        }
        nmfClose(r);
    }
    setrlimit(RLIMIT_AS, &old);
#endif
}

// Regression: a record can legally hold a trailing-1 dimension list; it reads
// back as the host's normal form rather than being refused.
TEST(NmfCorrupt, TrailingSingletonDimensionsAreAccepted) {
    TempDir dir;
    std::string path = dir.file("dims.nmf");
    Bytes b;
    b.text("t").u8(6).u8(0).u32(3).u64(2).u64(1).u64(1).u64(0).u64(0);
    writeBytes(path, b.b, b.b.size());
    nxCallContext context;
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    nxArray* a = nmfGetNextArray(r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(nxGetM(a), 2u);
    EXPECT_EQ(nxGetN(a), 1u);
    nmfClose(r);
}

// The host's own limits are no corruption: an empty array with a dimension of
// exactly nxMaxDimension and a struct array without fields of a million elements
// read back; past the limit the writer refuses as the reader would.
TEST(NmfCorrupt, ArraysAtTheHostLimitsReadBackAndLargerAreNotWritten) {
    TempDir dir;
    std::string path = dir.file("limits.nmf");
    Bytes b;
    b.text("e").head(nxDOUBLE_CLASS, 0, 0, nxMaxDimension);
    b.text("s").head(nxSTRUCT_CLASS, 0, 1000, 1000).u32(0);
    writeBytes(path, b.b, b.b.size());
    nxCallContext context;
    nmfFile* r = nmfOpen(path.c_str(), "r");
    ASSERT_NE(r, nullptr);
    nxArray* e = nmfGetNextArray(r);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(nxGetN(e), nxMaxDimension);
    nxArray* s = nmfGetNextArray(r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nxGetNumberOfElements(s), 1000000u);
    EXPECT_EQ(nmfGetNextArray(r), nullptr);
    nmfClose(r);

    nxArray* big = nxCreateDoubleMatrix(0, 0);
    const size_t dims[2] = {0, nxMaxDimension + 1};
    nxSetDimensions(big, dims, 2);
    nxSetName(big, "big");
    nmfFile* w = nmfOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nmfPutArray(w, big), 1);
    EXPECT_STREQ(nmfGetError(w), "a dimension larger than the host allows");
    nmfClose(w);
}

}  // namespace
