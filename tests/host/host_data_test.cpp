// save and load: every storable class written by the host and read back
// exactly (through the data-file stand-in), the struct form of load, and clear
// errors for what cannot be stored or read.
#include "host_test_util.h"

namespace {

using hosttest::HostTest;

struct RoundTrip {
    const char* code;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.code; }

class SaveLoad : public HostTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SaveLoad, ReadsBackExactly) {
    std::string file = tempDir() + "/v.nmf";
    ASSERT_EQ(run(std::string("v = ") + GetParam().code + ";"), "");
    std::string before = describeVar("v");
    ASSERT_EQ(run("save('" + file + "', 'v'); clear v; load('" + file + "');"), "");
    EXPECT_EQ(describeVar("v"), before);
    if (before.find("nan") != std::string::npos) return;   // NaN is never equal to itself
    ASSERT_EQ(run("w = v; clear v; load('" + file + "'); same = isequal(v, w) && strcmp(class(v), class(w));"), "");
    EXPECT_EQ(describeVar("same"), "logical 1x1 [1]");
}

const RoundTrip kValues[] = {
    {"[1 2.5; -3 NaN]"},
    {"[-Inf Inf 0.1]"},
    {"[1+2i, -3i]"},
    {"single([1.5 -2])"},
    {"single(1 + 2i)"},
    {"int8([-128 127])"},
    {"uint8([0 255])"},
    {"int16(-300)"},
    {"uint16(65535)"},
    {"int32(-7e8)"},
    {"uint32(4e9)"},
    {"[true false true]"},
    {"['ab'; 'cd']"},
    {"''"},
    {"zeros(3, 0)"},
    {"reshape(1:24, 2, 3, 4)"},
    {"{1, 'two'; {3, {}}, []}"},
    {"cell(2, 2)"},
    {"struct('a', {1, 'x'}, 'b', {{1, 2}, struct('c', 3)})"},
    {"struct()"},
};

INSTANTIATE_TEST_SUITE_P(Table, SaveLoad, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return "v" + std::to_string(info.index); });

TEST_F(HostTest, LoadIntoAStructAndSaveEverything) {
    std::string file = tempDir() + "/all";
    ASSERT_EQ(run("a = 1; b = 'two'; save('" + file + "'); clear; S = load('" + file + "');"), "");
    EXPECT_EQ(describeVar("S"), "struct 1x1 {a: double 1x1 [1], b: char 1x3 ['two']}");
    EXPECT_EQ(describeVar("a"), "undefined");
    ASSERT_EQ(run("load('" + file + "', 'b');"), "");
    EXPECT_EQ(describeVar("b"), "char 1x3 ['two']");
    EXPECT_EQ(describeVar("a"), "undefined");
}

TEST_F(HostTest, DataFileFailuresAreClearErrors) {
    std::string dir = tempDir();
    EXPECT_EQ(run("f = @sin; save('" + dir + "/h.nmf', 'f');").rfind("Unable to write variable 'f' to file '" + dir + "/h.nmf': ", 0), 0u);
    EXPECT_EQ(run("load('" + dir + "/missing.nmf')"), "Unable to read file '" + dir + "/missing.nmf': no such file.");
    EXPECT_EQ(run("save('" + dir + "/x.nmf', 'nothere')"), "Variable 'nothere' not found.");
    // A truncated file: the error names the file, nothing is half-loaded.
    ASSERT_EQ(run("big = 1:100; small = 2; save('" + dir + "/t.nmf', 'small', 'big'); clear"), "");
    std::string path = dir + "/t.nmf";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 9);
    std::string m = run("load('" + path + "')");
    EXPECT_NE(m.find("corrupt or truncated"), std::string::npos) << m;
    EXPECT_EQ(describeVar("big"), "undefined");
    EXPECT_EQ(describeVar("small"), "undefined") << "a failed load sets nothing";
}

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t filesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Regression: save truncated the file before writing, so a variable that cannot
// be stored left an 8-byte file in place of the old data.
TEST_F(HostTest, AFailedSaveLeavesTheOldFileByteForByte) {
    std::string dir = tempDir() + "/keep";
    fs::create_directory(dir);
    std::string file = dir + "/d.nmf";
    ASSERT_EQ(run("a = 1:50; b = 'text'; save('" + file + "', 'a', 'b');"), "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string before = bytesOf(file);
    ASSERT_GT(before.size(), 400u);
    const char* failing[] = {
        "f = @sin; save('%s', 'a', 'f');",                 // the second variable cannot be stored
        "f = @sin; save('%s', 'f');",
        "c = {1, @cos}; save('%s', 'c');",                  // deep inside a cell
    };
    for (const char* form : failing) {
        char code[512];
        std::snprintf(code, sizeof code, form, file.c_str());
        EXPECT_NE(run(code).find("Unable to write variable"), std::string::npos) << code;
        EXPECT_EQ(bytesOf(file), before) << code;
        EXPECT_EQ(filesIn(dir), 1u) << "no temporary file is left behind: " << code;
    }
    // A successful save replaces the file and keeps its permissions.
    ASSERT_EQ(run("a = 7; save('" + file + "', 'a'); clear a; load('" + file + "');"), "");
    EXPECT_EQ(describeVar("a"), "double 1x1 [7]");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(filesIn(dir), 1u);
}

// Saving through a symbolic link replaces the file it names; the link stays.
TEST_F(HostTest, SaveThroughALinkReplacesItsTarget) {
    std::string dir = tempDir() + "/link";
    fs::create_directories(dir + "/real");
    ASSERT_EQ(run("a = 1; save('" + dir + "/real/d.nmf', 'a');"), "");
    fs::create_symlink(dir + "/real/d.nmf", dir + "/l.nmf");
    ASSERT_EQ(run("a = 2; save('" + dir + "/l.nmf', 'a'); clear a; load('" + dir + "/real/d.nmf');"), "");
    EXPECT_EQ(describeVar("a"), "double 1x1 [2]");
    EXPECT_TRUE(fs::is_symlink(dir + "/l.nmf"));
    EXPECT_EQ(run("save('" + dir + "/nofolder/x.nmf', 'a')").rfind("Unable to write file '" + dir + "/nofolder/x.nmf': ", 0), 0u);
}

// Regression: load handed over empty arrays of absurd dimensions from crafted
// files, and [c c], repmat or a for over them ran until killed.
TEST_F(HostTest, LoadRefusesCraftedDimensions) {
    auto u64 = [](std::string& b, uint64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto file = [&](uint8_t cls, uint64_t m, uint64_t n, bool noFields) {
        std::string b("\x89NMF\x01\0\0\0\x01\0\0\0c", 13);
        b.push_back(static_cast<char>(cls));
        b.push_back(0);
        b.append("\x02\0\0\0", 4);
        u64(b, m);
        u64(b, n);
        if (noFields) b.append(4, '\0');
        return b;
    };
    const std::string crafted[] = {
        file(nxDOUBLE_CLASS, 0, 1ULL << 63, false),
        file(nxCELL_CLASS, 1ULL << 63, 0, false),
        file(nxSTRUCT_CLASS, 1000000000, 1000000000, true),
    };
    std::string path = tempDir() + "/crafted.nmf";
    for (const std::string& bytes : crafted) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(run("load('" + path + "'); [c c]"), "File '" + path + "' is corrupt or truncated.");
        EXPECT_EQ(describeVar("c"), "undefined");
    }
}

}  // namespace
