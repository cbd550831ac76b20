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

}  // namespace
