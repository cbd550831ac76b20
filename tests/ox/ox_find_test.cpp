// The find method on framework handle objects, against a small tree, and the
// host method call that reaches it.
//
//   root (box "root")
//   ├─ a  (box "alpha", Size 1, Tag "red")
//   │   ├─ a1 (leaf "alpha-one", Size 2, Weight 0.5)
//   │   └─ a2 (leaf "alpha-two", Size 1; not user visible)
//   │       └─ a2x (leaf "hidden-child", Size 1)
//   └─ b  (box "beta", Size 2, Tag "blue")
//       └─ b1 (leaf "beta-one", Size 3)
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ox_test_support.h"

using namespace oxtest;

namespace {

struct Tree {
    OXClass thing{"thing"}, box{"box"}, leaf{"leaf"};
    std::map<std::string, OXInterface*> by;

    Tree()
    {
        thing.addProperty(new OXPropInfo("Name", oxdtGetStringType()));
        thing.addProperty(new OXPropInfo("Size", oxdtGetIntType()));
        box.setSuperClass(&thing);
        box.addProperty(new OXPropInfo("Tag", oxdtGetStringType()));
        leaf.setSuperClass(&thing);
        leaf.addProperty(new OXPropInfo("Weight", oxdtGetDoubleType()));
        make("root", &box, nullptr, "root", -1, nullptr, NAN);
        // Linked at the front: make later siblings first.
        make("b", &box, "root", "beta", 2, "blue", NAN);
        make("a", &box, "root", "alpha", 1, "red", NAN);
        make("b1", &leaf, "b", "beta-one", 3, nullptr, NAN);
        make("a2", &leaf, "a", "alpha-two", 1, nullptr, NAN);
        make("a1", &leaf, "a", "alpha-one", 2, nullptr, 0.5);
        make("a2x", &leaf, "a2", "hidden-child", 1, nullptr, NAN);
        by["a2"]->setUserVisible(false);
    }
    ~Tree()
    {
        // Interfaces first (they hold values of the classes' property types).
        for (auto& [n, i] : by)
            oxiReleaseReference(i);
    }

    void make(const char* key, OXClass* cls, const char* parent, const char* name, int size, const char* tag,
              double weight)
    {
        OXInterface* i = new NamedInterface(name, cls);
        if (parent)
            oxiSetParent(i, by.at(parent));
        oxiActivate(i);
        i->setE(i->getProperty("Name"), const_cast<char*>(name), nullptr);
        if (size >= 0)
            i->setE(i->getProperty("Size"), &size, nullptr);
        if (tag)
            i->setE(i->getProperty("Tag"), const_cast<char*>(tag), nullptr);
        if (!std::isnan(weight))
            i->setE(i->getProperty("Weight"), &weight, nullptr);
        by[key] = i;
    }
};

// One find argument as a host array.
struct Arg {
    enum { Text, Number, Int32 } kind;
    std::string text;
    double number = 0;
};
Arg S(const char* t) { return Arg{Arg::Text, t, 0}; }
Arg N(double d) { return Arg{Arg::Number, "", d}; }
Arg I32(int n) { return Arg{Arg::Int32, "", static_cast<double>(n)}; }

std::vector<nxArray*> toArrays(const std::vector<Arg>& args)
{
    std::vector<nxArray*> out;
    for (const Arg& a : args) {
        if (a.kind == Arg::Text) {
            out.push_back(nxCreateString(a.text.c_str()));
        } else if (a.kind == Arg::Number) {
            out.push_back(nxCreateDoubleScalar(a.number));
        } else {
            nxArray* x = nxCreateNumericMatrix(1, 1, nxINT32_CLASS);
            *static_cast<int32_t*>(nxGetData(x)) = static_cast<int32_t>(a.number);
            out.push_back(x);
        }
    }
    return out;
}

// The names of the interfaces in a handle object, blank separated.
std::string names(const nxArray* h)
{
    std::string s;
    for (size_t k = 0; k < nxGetNumberOfElements(h); ++k) {
        if (!s.empty())
            s += ' ';
        s += nameOf(oxHandleObjectGetInterface(h, k));
    }
    return s;
}

// Calls find on the interfaces named by the keys, through the host method call.
std::string runFind(Tree& t, const std::vector<const char*>& start, const std::vector<Arg>& args)
{
    nxCallContext ctx;
    OXInterfaceVector v;
    for (const char* k : start)
        v.add(t.by.at(k));
    nxArray* object = oxInterfacesToHandleObject(v);
    std::vector<nxArray*> rhs = toArrays(args);
    nxArray* out[1] = {nullptr};
    EXPECT_TRUE(oxCallMethod(object, "find", 1, out, static_cast<int>(rhs.size()), rhs.data()));
    EXPECT_TRUE(oxIsHandleObject(out[0]));
    EXPECT_EQ(nxGetN(out[0]), 1u) << "a column";
    return names(out[0]);
}

struct FindCase {
    const char* name;
    std::vector<Arg> args;
    const char* expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class OxFindQueries : public ::testing::TestWithParam<FindCase> {};

TEST_P(OxFindQueries, FromTheRoot)
{
    Tree t;
    EXPECT_EQ(runFind(t, {"root"}, GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ox, OxFindQueries,
    ::testing::Values(
        FindCase{"Everything", {}, "root alpha alpha-one beta beta-one"},
        FindCase{"DepthZero", {S("-depth"), N(0)}, "root"},
        FindCase{"DepthOne", {S("-depth"), N(1)}, "root alpha beta"},
        FindCase{"DepthInf", {S("-depth"), N(INFINITY)}, "root alpha alpha-one beta beta-one"},
        FindCase{"DepthFractionRoundsDown", {S("-depth"), N(1.7)}, "root alpha beta"},
        FindCase{"LastDepthCounts", {S("-depth"), N(0), S("Size"), N(2), S("-depth"), N(1)}, "beta"},
        FindCase{"IntValue", {S("Size"), N(1)}, "alpha"},
        FindCase{"NameIgnoresCase", {S("sIZE"), N(1)}, "alpha"},
        FindCase{"ValueConvertedToTheType", {S("Size"), I32(2)}, "alpha-one beta"},
        FindCase{"UnconvertibleValueMatchesNothing", {S("Size"), S("two")}, ""},
        FindCase{"StringValue", {S("Tag"), S("red")}, "alpha"},
        FindCase{"UnsetStringIsEmpty", {S("Tag"), S("")}, "root"},
        FindCase{"DoubleValue", {S("Weight"), N(0.5)}, "alpha-one"},
        FindCase{"MissingPropertyNeverMatches", {S("Colour"), N(1)}, ""},
        FindCase{"HasProperty", {S("-property"), S("Tag")}, "root alpha beta"},
        FindCase{"HasInheritedProperty", {S("-property"), S("weight")}, "alpha-one beta-one"},
        FindCase{"Regexp", {S("-regexp"), S("Name"), S("^alpha")}, "alpha alpha-one"},
        FindCase{"RegexpAnywhere", {S("-regexp"), S("Name"), S("-o")}, "alpha-one beta-one"},
        FindCase{"RegexpOnANumberMatchesNothing", {S("-regexp"), S("Size"), S("1")}, ""},
        FindCase{"Or", {S("Size"), N(2), S("-or"), S("Size"), N(3)}, "alpha-one beta beta-one"},
        FindCase{"And", {S("Size"), N(2), S("-and"), S("-property"), S("Tag")}, "beta"},
        FindCase{"AdjacentTermsAreAnd", {S("Size"), N(2), S("-property"), S("Tag")}, "beta"},
        FindCase{"Xor", {S("Size"), N(2), S("-xor"), S("-property"), S("Weight")}, "beta beta-one"},
        FindCase{"Not", {S("-not"), S("-property"), S("Tag")}, "alpha-one beta-one"},
        FindCase{"NotNot", {S("-not"), S("-not"), S("-property"), S("Tag")}, "root alpha beta"},
        FindCase{"NotOnTheRightTerm", {S("-property"), S("Tag"), S("-and"), S("-not"), S("Size"), N(1)}, "root beta"},
        // ((Size 1 or Size 2) and Weight): left to right, not "and before or".
        FindCase{"LeftToRight",
                 {S("Size"), N(1), S("-or"), S("Size"), N(2), S("-and"), S("-property"), S("Weight")},
                 "alpha-one"},
        FindCase{"OptionWordsIgnoreCase", {S("-PROPERTY"), S("Tag"), S("-Or"), S("Size"), N(3)}, "root alpha beta beta-one"},
        FindCase{"ValueThatLooksLikeAnOption", {S("Tag"), S("-or")}, ""}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST(OxFind, StartsFromEachGivenInterfaceOnceEvenWhenHidden)
{
    Tree t;
    EXPECT_EQ(runFind(t, {"a", "b"}, {S("-depth"), N(0)}), "alpha beta");
    EXPECT_EQ(runFind(t, {"root", "a"}, {}), "root alpha alpha-one beta beta-one");
    // A start that is not user visible is still searched, with its visible children.
    EXPECT_EQ(runFind(t, {"a2"}, {}), "alpha-two hidden-child");
}

TEST(OxFind, EmptyStartGivesAnEmptyColumn)
{
    Tree t;
    nxCallContext ctx;
    nxArray* object = oxCreateHandleObject(0, 0);
    nxArray* out[1] = {nullptr};
    ASSERT_TRUE(oxCallMethod(object, "find", 1, out, 0, nullptr));
    EXPECT_EQ(nxGetM(out[0]), 0u);
    EXPECT_EQ(nxGetN(out[0]), 1u);
}

TEST(OxFind, SkipsDestroyedStartsAndUnknownMethodsAnswerFalse)
{
    Tree t;
    nxCallContext ctx;
    OXInterfaceVector v;
    v.add(t.by.at("b1"));
    v.add(t.by.at("a1"));
    nxArray* object = oxInterfacesToHandleObject(v);
    t.by.at("b1")->destroy(OXClient::external());
    nxArray* out[1] = {nullptr};
    ASSERT_TRUE(oxCallMethod(object, "FIND", 1, out, 0, nullptr));
    EXPECT_EQ(names(out[0]), "alpha-one");
    EXPECT_FALSE(oxCallMethod(object, "frobnicate", 1, out, 0, nullptr));
    nxArray* notHandle = nxCreateDoubleScalar(1);
    EXPECT_FALSE(oxCallMethod(notHandle, "find", 1, out, 0, nullptr));
}

struct BadCase {
    const char* name;
    std::vector<Arg> args;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class OxFindErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(OxFindErrors, RaiseAClearHostError)
{
    Tree t;
    nxCallContext ctx;
    nxArray* object = oxInterfaceToHandleObject(t.by.at("root"));
    std::vector<nxArray*> rhs = toArrays(GetParam().args);
    nxArray* out[1] = {nullptr};
    try {
        oxCallMethod(object, "find", 1, out, static_cast<int>(rhs.size()), rhs.data());
        ADD_FAILURE() << "no error raised";
    } catch (const nxError& e) {
        EXPECT_EQ(e.message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ox, OxFindErrors,
    ::testing::Values(
        BadCase{"UnknownOption", {S("-frob")}, "Invalid option \"-frob\" for find"},
        BadCase{"NameWithoutValue", {S("Size")}, "Property \"Size\" of find has no value"},
        BadCase{"PropertyWithoutName", {S("-property")}, "Option \"-property\" of find must be followed by a property name"},
        BadCase{"PropertyWithNumber", {S("-property"), N(3)}, "Option \"-property\" of find must be followed by a property name"},
        BadCase{"RegexpWithoutPattern", {S("-regexp"), S("Name")},
                "Option \"-regexp\" of find must be followed by a property name and a pattern"},
        // Regression: an invalid pattern matched nothing, silently.
        BadCase{"RegexpInvalidPattern", {S("-regexp"), S("NoSuchProperty"), S("[")},
                "Invalid regular expression '[': missing terminating ] for character class at character 2."},
        BadCase{"OperatorFirst", {S("-or"), S("Size"), N(1)}, "Operator \"-or\" of find must stand between two terms"},
        BadCase{"TwoOperators", {S("Size"), N(1), S("-or"), S("-and"), S("Size"), N(2)},
                "Operator \"-and\" of find must stand between two terms"},
        BadCase{"NotBeforeOperator", {S("Size"), N(1), S("-not"), S("-or"), S("Size"), N(2)},
                "Operator \"-or\" of find must stand between two terms"},
        BadCase{"OperatorLast", {S("Size"), N(1), S("-and")}, "Operator \"-and\" of find must be followed by a term"},
        BadCase{"NotLast", {S("-not")}, "Operator \"-not\" of find must be followed by a term"},
        BadCase{"DepthWithoutNumber", {S("-depth")}, "Option \"-depth\" of find must be followed by a number"},
        BadCase{"DepthText", {S("-depth"), S("two")}, "Option \"-depth\" of find must be followed by a number"},
        BadCase{"DepthNegative", {S("-depth"), N(-1)}, "The depth of find must be a non-negative number"},
        BadCase{"DepthNaN", {S("-depth"), N(NAN)}, "The depth of find must be a non-negative number"},
        BadCase{"NumberWhereANameGoes", {N(5), N(1)}, "Argument 1 of find must be a property name or an option"},
        BadCase{"EmptyName", {S(""), N(1)}, "Argument 1 of find must be a property name or an option"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(OxFind, MoreThanOneOutputIsAnError)
{
    Tree t;
    nxCallContext ctx;
    nxArray* object = oxInterfaceToHandleObject(t.by.at("root"));
    nxArray* out[2] = {nullptr, nullptr};
    EXPECT_THROW(oxCallMethod(object, "find", 2, out, 0, nullptr), nxError);
}

// A pre-get listener that destroys the subtree being searched: the search goes
// on over held interfaces and finds only the survivors.
TEST(OxFind, ListenerDestroyingInterfacesDuringTheSearchIsSafe)
{
    Tree t;
    Journal j;
    OXInterface* b = t.by.at("b");
    RecordingListener killer("k", &j, [b](OXEvent* e) {
        if (nameOf(e->getSourceInterface()) == "alpha")
            b->destroy(OXClient::external());
    });
    t.thing.addListener(&killer, nullptr, &propertyPreGetEvent);
    EXPECT_EQ(runFind(t, {"root"}, {S("-regexp"), S("Name"), S("a")}), "alpha alpha-one");
    EXPECT_TRUE(oxiIsDestroyed(b));
}

}  // namespace
