// Classes, property infos, data types and the repository, attachments,
// instance properties, handle objects and their conversions, exceptions and the
// error status, containers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ox_test_support.h"

using namespace oxtest;

namespace {

// Joins the names with single spaces and deletes the enumeration, so every call needs a fresh one
// from the caller. An empty enumeration gives "".
std::string propertyNames(Enumeration* e)
{
    std::string s;
    while (e->hasMoreElements()) {
        auto* p = static_cast<OXPropInfo*>(e->nextElement());
        s += s.empty() ? "" : " ";
        s += p->getName();
    }
    delete e;
    return s;
}

TEST(OxClasses, PropertyOrderInheritanceAndOverrides)
{
    // base is declared first so that it is destroyed last, after the sub class that points to it.
    OXClass base("base"), sub("sub");
    base.addProperty(new OXPropInfo("A", oxdtGetIntType()));
    base.addProperty(new OXPropInfo("B", oxdtGetIntType()));
    base.addProperty(new OXPropInfo("C", oxdtGetIntType()));
    sub.addProperty(new OXPropInfo("Own1", oxdtGetIntType()));   // before the super class is set
    sub.setSuperClass(&base);
    // The name differs from the inherited "B" in case alone, yet it overrides it: property names
    // are matched without regard to case.
    auto* overrideB = new OXPropInfo("b", oxdtGetDoubleType());
    sub.addProperty(overrideB);                                   // after: comes after the inherited ones
    sub.addProperty(new OXPropInfo("Own2", oxdtGetIntType()));

    EXPECT_EQ(propertyNames(base.getProperties()), "A B C");
    // Own1 leads because it was added before the super class brought in A, B and C. Adding b then
    // drops the inherited B and appends b after C, and Own2 follows.
    EXPECT_EQ(propertyNames(sub.getProperties()), "Own1 A C b Own2");
    EXPECT_EQ(sub.getProperty("B"), overrideB) << "an own property hides the inherited one";
    EXPECT_EQ(sub.getProperty("a"), base.getProperty("A"));
    EXPECT_EQ(sub.getProperty("Missing"), nullptr);
    // Three own properties plus the inherited A and C; the hidden B is not counted.
    EXPECT_EQ(sub.getNumberOfProperties(), 5u);
    EXPECT_EQ(overrideB->getClass(), &sub);
    // Inherited infos are shared with the super class, not copied, so A still names base as its
    // class.
    EXPECT_EQ(base.getProperty("A")->getClass(), &base);

    // Breadth first: own, then the super class's, each name once.
    OXBreadthOnlyIterator it(&sub);
    // This walk differs from getProperties(): the three own properties come first, in the order
    // they were added, and then A and C. The loop leaves a space after each name, hence the
    // trailing one in the expected text.
    std::string walked;
    while (it.hasMoreElements())
        walked += std::string(it.nextProperty()->getName()) + " ";
    EXPECT_EQ(walked, "Own1 b Own2 A C ");

    EXPECT_TRUE(sub.isSubclassOf(&base));
    EXPECT_FALSE(base.isSubclassOf(&sub));
    EXPECT_EQ(sub.getSuperClass(), &base);
    // sub already has base above it, so the reverse link would close a loop.
    EXPECT_THROW(base.setSuperClass(&sub), GenericException) << "a cycle is refused";
}

TEST(OxClasses, AddPropertyRefusesBadAndDuplicateNames)
{
    OXClass cls("c");
    cls.addProperty(new OXPropInfo("Size", oxdtGetIntType()));
    // The empty name, two case variants of the existing "Size", and a name containing a dot.
    for (const char* bad : {"", "size", "SIZE", "a.b"}) {
        // The info can live on the stack because a refused addProperty neither keeps nor deletes
        // it. The accepted one above is allocated with new and left to the class.
        OXPropInfo p(bad, oxdtGetIntType());
        EXPECT_THROW(cls.addProperty(&p), GenericException) << "name '" << bad << "'";
    }
    EXPECT_EQ(cls.getNumberOfOwnProperties(), 1u);
    EXPECT_THROW(cls.addProperty(nullptr), GenericException);
}

TEST(OxClasses, ApplicationsHoldClassesByNameAndForgetDeletedOnes)
{
    OXApplicationManager* m = OXApplicationManager::getApplicationManager();
    // Held by a pointer so that the test can end the application's life with reset() and still
    // query the manager afterwards.
    auto app = std::make_unique<OXApplication>("testapp", true, "com.example.test");
    m->addApplication(app.get());
    EXPECT_EQ(m->getApplication("testapp"), app.get());
    EXPECT_STREQ(app->getJavaPackageName(), "com.example.test");
    {
        // The inner scope ends the class's life while the application is still alive; the lookup
        // after the scope shows that the class took itself out of the application.
        OXClass cls("gadget");
        app->addLocalClass(&cls);
        EXPECT_EQ(cls.getApplication(), app.get());
        EXPECT_EQ(app->getClass("gadget"), &cls);
        cls.addConstructorSignature(StringVector{"nxArray"});
        ASSERT_EQ(cls.getNumberOfConstructorSignatures(), 1u);
        EXPECT_STREQ(cls.getConstructorSignature(0)->elementAt(0), "nxArray");
    }
    EXPECT_EQ(app->getClass("gadget"), nullptr);
    app.reset();
    EXPECT_EQ(m->getApplication("testapp"), nullptr);
}

TEST(OxClasses, DefaultCreateInstanceAndConstructionRefusal)
{
    // Overriding canBeConstructed is enough to block both ways of creating an instance below.
    struct Sealed : OXClass {
        Sealed() : OXClass("sealed") {}
        bool canBeConstructed() override { return false; }
    } sealed;
    OXClass open("open");
    OXInterface* parent = oxcCreateObject(&open);
    OXInterface* child = open.createInstance(parent);
    EXPECT_EQ(oxiGetParent(child), parent);
    EXPECT_EQ(oxiGetState(child), oxSTATE_NEW);
    // The two routes report a refusal differently: createInstance throws, while oxcCreateObject
    // returns null, so its callers must check the result.
    EXPECT_THROW(sealed.createInstance(nullptr), GenericException);
    EXPECT_EQ(oxcCreateObject(&sealed), nullptr);
    // The child's reference is given up first, while its parent still exists.
    oxiReleaseReference(child);
    oxiReleaseReference(parent);
}

// One row of the type table: the name to look up and what the repository's type must report. The
// storage size is in bytes, and the object types report 0.
struct TypeCase {
    const char* typeName;
    int storage;
    bool isDouble;
    bool isObject;
};

// Google Test finds this overload through the argument's namespace and prints the type name in
// failure reports instead of the struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.typeName; }

class OxTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(OxTypes, RepositoryKindsAndStorage)
{
    OXDataType* t = OXTypeRepository::getRepository()->getType(GetParam().typeName);
    // A fatal check, since the calls below use t.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(oxdtGetStorageSize(t), GetParam().storage);
    EXPECT_EQ(oxdtIsTypeDouble(t), GetParam().isDouble);
    EXPECT_EQ(oxdtIsTypeObject(t), GetParam().isObject);
    EXPECT_STREQ(t->getCategoryName(), "Fundamental");
}

// The Ox prefix makes these tests the suite Ox/OxTypes, apart from the plain OxTypes tests further
// down, which do not use the parameterized fixture.
INSTANTIATE_TEST_SUITE_P(Ox, OxTypes,
                         ::testing::Values(TypeCase{"int", 4, false, false}, TypeCase{"short", 2, false, false},
                                           TypeCase{"byte", 1, false, false}, TypeCase{"boolean", 1, false, false},
                                           TypeCase{"float", 4, true, false}, TypeCase{"double", 8, true, false},
                                           TypeCase{"string", 0, false, true}, TypeCase{"nxArray", 0, false, true},
                                           TypeCase{"NUMORA array", 0, false, true},
                                           TypeCase{"OXInterface", 0, false, true},
                                           TypeCase{"OXInterfaceVector", 0, false, true}),
                         [](const ::testing::TestParamInfo<TypeCase>& i) {
                             // Google Test accepts only letters, digits and underscores in a test
                             // name, so "NUMORA array" becomes "NUMORA_array".
                             std::string n = i.param.typeName;
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n;
                         });

TEST(OxTypes, FirstTypeOfANameStaysAndRemovalForgetsEveryName)
{
    OXTypeRepository* r = OXTypeRepository::getRepository();
    OXDataType a("xType"), b("xType");
    EXPECT_TRUE(r->addType("xType", &a));
    // A second type under a taken name is reported by the return value, not by an exception, and
    // the first registration stays.
    EXPECT_FALSE(r->addType("xType", &b));
    EXPECT_EQ(r->getType("xType"), &a);
    EXPECT_TRUE(r->addType("alias", &a));
    // Removal goes by type, not by name, so both "xType" and "alias" disappear. It also keeps the
    // repository from holding a pointer to a after this stack object is gone.
    r->removeType(&a);
    EXPECT_EQ(r->getType("xType"), nullptr);
    EXPECT_EQ(r->getType("alias"), nullptr);
}

TEST(OxTypes, ScalarConversionsSaturateAndRejectNonScalars)
{
    nxCallContext ctx;
    OXErrorStatus st;
    // Each row converts in to the type and back, and expects out. Values beyond the range stop at
    // its limit (40000 as short gives 32767, -200 as byte gives -128), fractions are cut off (2.9
    // gives 2), and NaN becomes 0.
    struct {
        OXDataType* type;
        double in;
        double out;
    } rows[] = {
        {oxdtGetIntType(), 300, 300},          {oxdtGetIntType(), 1e12, 2147483647},
        {oxdtGetIntType(), -1e12, -2147483648.0}, {oxdtGetIntType(), NAN, 0},
        {oxdtGetShortType(), 40000, 32767},    {oxdtGetByteType(), -200, -128},
        {oxdtGetIntType(), 2.9, 2},            {oxdtGetDoubleType(), 0.25, 0.25},
    };
    for (auto& r : rows) {
        nxArray* in = nxCreateDoubleScalar(r.in);
        void* v = oxdtConvertFromNumora(r.type, in, &st);
        ASSERT_NE(v, nullptr);
        nxArray* back = oxdtConvertToNumora(r.type, v);
        EXPECT_EQ(nxGetScalar(back), r.out) << r.type->getName() << " of " << r.in;
        // A converted value belongs to the caller and goes back through the same type that made
        // it.
        oxdtDestroy(r.type, v);
    }
    // Saturating and truncating are not errors; the one status shared by all rows is still clear.
    EXPECT_FALSE(st.isError());
    nxArray* two = nxCreateDoubleMatrix(1, 2);
    // A 1x2 matrix is not a scalar. With a status given, the failure comes back as null plus a
    // recorded error rather than as an exception.
    EXPECT_EQ(oxdtConvertFromNumora(oxdtGetIntType(), two, &st), nullptr);
    EXPECT_TRUE(st.isError());
    EXPECT_EQ(oxdtConvertFromNumora(oxdtGetStringType(), two, &st), nullptr);
    // Errors add up in the status: one from the int conversion and one from the string conversion.
    EXPECT_EQ(st.getNumberOfErrors(), 2);
}

TEST(OxTypes, StringAndArrayValuesCopyCompareAndMatch)
{
    nxCallContext ctx;
    OXDataType* s = oxdtGetStringType();
    void* a = oxdtConvertFromNumora(s, nxCreateString("hello"));
    void* b = oxdtCopy(s, a);
    // The copy is a separate value that compares equal by its text, so both a and b have to be
    // destroyed.
    EXPECT_NE(a, b);
    EXPECT_TRUE(oxdtIsEqual(s, a, b));
    // The pattern is searched for within the text, not matched against all of it: "l+o$" finds
    // "llo" at the end of "hello", while "^l" fails because the text starts with h.
    EXPECT_TRUE(s->getRegexpComparison()->regexpMatch(a, "l+o$"));
    EXPECT_FALSE(s->getRegexpComparison()->regexpMatch(a, "^l"));
    EXPECT_EQ(nxToStdString(oxdtConvertToNumora(s, b)), "hello");
    oxdtDestroy(s, a);
    oxdtDestroy(s, b);

    OXDataType* n = oxdtGetNumoraArrayType();
    // x and y come from two different arrays with the same content, so their equality shows a
    // comparison by content, not by address.
    void* x = oxdtConvertFromNumora(n, nxCreateDoubleScalar(4));
    void* y = oxdtConvertFromNumora(n, nxCreateDoubleScalar(4));
    void* z = oxdtConvertFromNumora(n, nxCreateDoubleScalar(5));
    EXPECT_TRUE(oxdtIsEqual(n, x, y));
    EXPECT_FALSE(oxdtIsEqual(n, x, z));
    for (void* v : {x, y, z})
        oxdtDestroy(n, v);
}

TEST(OxProperties, DefaultsStorageAndInstanceProperties)
{
    OXClass cls("c");
    int dflt = 42;
    // The default is passed by address, as an untyped pointer to a value of the property's data
    // type.
    auto* p = new OXPropInfo("Level", oxdtGetIntType(), oxACCESS_ALL, &dflt);
    cls.addProperty(p);
    OXInterface* i = oxcCreateObject(&cls);
    void* v = i->getE(p, nullptr);
    EXPECT_EQ(*static_cast<int*>(v), 42) << "unset reads the factory default";
    // Each value obtained with getE is handed back through oxiRelease with the same interface and
    // property.
    oxiRelease(i, p, v);
    int seven = 7;
    i->setE(p, &seven, nullptr);
    seven = 8;   // the stored value is a copy
    v = i->getE(p, nullptr);
    EXPECT_EQ(*static_cast<int*>(v), 7);
    oxiRelease(i, p, v);
    // Puts the default back over the stored 7, so the next read gives 42 again.
    p->applyFactoryDefault(i);
    v = i->getE(p, nullptr);
    EXPECT_EQ(*static_cast<int*>(v), 42);
    oxiRelease(i, p, v);

    {
        nxCallContext ctx;
        oxiAddInstanceProperty(i, new OXInstancePropInfo("i_note"));
        oxiAddInstanceProperty(i, new OXInstancePropInfo("I_NOTE"));   // refused (and deleted)
        // Lookup ignores case here too, which is why "I_NOTE" counted as a duplicate of "i_note".
        EXPECT_TRUE(oxiHasInstanceProperty(i, "i_Note"));
        OXPropInfo* note = i->getProperty("i_note");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isRuntime());
        EXPECT_EQ(note->getInterface(), i);
        // An instance property created from a name alone holds an array of any kind.
        EXPECT_STREQ(note->getDataType()->getName(), "NUMORA array");
        nxArray* value = nxCreateString("remember me");
        i->setE(note, value, nullptr);
        void* got = i->getE(note, nullptr);
        EXPECT_EQ(nxToStdString(static_cast<nxArray*>(got)), "remember me");
        oxiRelease(i, note, got);
        // One name in the list confirms that the refused duplicate left nothing behind.
        EXPECT_EQ(propertyNames(oxiGetInstanceProperties(i)), "i_note");
    }
    // Destroyed while cls, declared earlier on the stack, still exists.
    oxiDestroy(i);
}

TEST(OxProperties, AttachmentsUnderUniqueKeys)
{
    OXClass cls("c");
    OXInterface* i = oxcCreateObject(&cls);
    // The free function and the static member may be mixed: keys from one do not collide with keys
    // from the other.
    const int k1 = sNextUniqueAttachmentKey();
    const int k2 = OXInterface::sNextUniqueAttachmentKey();
    EXPECT_NE(k1, k2);
    int a = 1, b = 2;
    // The free functions and the methods reach the same kind of slot, which holds the caller's
    // pointer itself: the same address comes back.
    setAttachment(i, k1, &a);
    i->setAttachment(k2, &b);
    EXPECT_EQ(getAttachment(i, k1), &a);
    EXPECT_EQ(i->getAttachment(k2), &b);
    // Storing null clears the slot, and reading from a null interface gives null instead of
    // failing.
    setAttachment(i, k1, nullptr);
    EXPECT_EQ(getAttachment(i, k1), nullptr);
    EXPECT_EQ(getAttachment(nullptr, k2), nullptr);
    oxiDestroy(i);
}

// Double handles for the converter tests: 1.0 + the index in a small table.
std::vector<OXInterface*>& handleTable()
{
    // A function-local static, so both converters below see the same table; the test fills it
    // before use and clears it at the end.
    static std::vector<OXInterface*> t;
    return t;
}
// Handle 1 is entry 0. Fractions and values outside the table give null: with two entries, 2 finds
// the second, 7 is out of range, and 1.5 truncates to entry 0 but fails the comparison with its
// whole part.
OXInterface* toInterface(double h)
{
    const int k = static_cast<int>(h) - 1;
    return k >= 0 && k < static_cast<int>(handleTable().size()) && h == static_cast<int>(h) ? handleTable()[k] : nullptr;
}
// The inverse of toInterface, by linear search: entry 0 gives 1, and an interface that is not in
// the table gives -1.
double toHandle(OXInterface* i)
{
    for (size_t k = 0; k < handleTable().size(); ++k)
        if (handleTable()[k] == i)
            return static_cast<double>(k + 1);
    return -1;
}

TEST(OxHandles, HandleObjectsHoldReferencesAndConvertBothWays)
{
    OXClass cls("c");
    OXInterface* a = oxcCreateObject(&cls);
    OXInterface* b = oxcCreateObject(&cls);
    // The order fixes the numbers used below: a is handle 1 and b is handle 2.
    handleTable() = {a, b};
    // The converters are global settings, so they are taken out again at the end of the test.
    oxiSetHandleToOXInterfaceConverter(toInterface);
    oxiSetOXInterfaceToHandleConverter(toHandle);
    {
        nxCallContext ctx;
        nxArray* h = oxInterfaceToHandleObject(a);
        // One reference from creation and one held by the handle array.
        EXPECT_EQ(oxiGetReferenceCount(a), 2);
        EXPECT_STREQ(nxGetClassName(h), "handle");
        EXPECT_EQ(oxHandleObjectGetInterface(h, 0), a);
        // Elements are indexed from 0, and an index past the end gives null.
        EXPECT_EQ(oxHandleObjectGetInterface(h, 1), nullptr);

        // OXInterfaceType: from a handle object or a double handle, holding a reference.
        OXInterfaceType* it = OXInterfaceType::getInstance();
        void* v = it->convertFromNumora(h);
        EXPECT_EQ(v, a);
        EXPECT_EQ(oxiGetReferenceCount(a), 3);
        // Gives back the reference that the conversion took, leaving a with 2.
        it->destroyValue(v);
        v = it->convertFromNumora(nxCreateDoubleScalar(2));
        EXPECT_EQ(v, b);
        nxArray* back = it->convertToNumora(v);
        EXPECT_EQ(oxHandleObjectGetInterface(back, 0), b);
        it->destroyValue(v);
        // A single value must name a known interface: an unknown number or a text throws, unlike
        // in the vector conversion below, where an unknown number becomes a null element.
        EXPECT_THROW(it->convertFromNumora(nxCreateDoubleScalar(7)), GenericException);
        EXPECT_THROW(it->convertFromNumora(nxCreateString("x")), GenericException);

        // OXInterfaceVectorType: doubles through the converter, unknown handles null.
        OXInterfaceVectorType* vt = OXInterfaceVectorType::getInstance();
        // Handles b, unknown, a: the order and the gap must survive the conversion.
        nxArray* d = nxCreateDoubleMatrix(1, 3);
        nxGetPr(d)[0] = 2;
        nxGetPr(d)[1] = 9;
        nxGetPr(d)[2] = 1;
        auto* vec = static_cast<OXInterfaceVector*>(vt->convertFromNumora(d));
        ASSERT_EQ(vec->size(), 3u);
        EXPECT_EQ(vec->at(0), b);
        EXPECT_EQ(vec->at(1), nullptr);
        EXPECT_EQ(vec->at(2), a);
        nxArray* hv = vt->convertToNumora(vec);
        // The handle array is a column, 3x1, although the input was a 1x3 row.
        EXPECT_EQ(nxGetM(hv), 3u);
        EXPECT_EQ(nxGetN(hv), 1u);
        nxArray* dbl = oxHandleObjectToDoubles(hv);
        EXPECT_EQ(nxGetPr(dbl)[0], 2);
        // The null element turns into -1, so the input's 9 does not come back.
        EXPECT_EQ(nxGetPr(dbl)[1], -1);
        EXPECT_EQ(nxGetPr(dbl)[2], 1);
        vt->destroyValue(vec);
        // An empty matrix gives an empty vector, not null, and that vector still has to be
        // destroyed.
        auto* empty = static_cast<OXInterfaceVector*>(vt->convertFromNumora(nxCreateDoubleMatrix(0, 0)));
        EXPECT_EQ(empty->size(), 0u);
        vt->destroyValue(empty);
    }
    EXPECT_EQ(oxiGetReferenceCount(a), 1) << "the context freed the arrays and their holds";
    // A destroyed interface in a handle object converts to -1 and stays readable.
    {
        nxCallContext ctx;
        nxArray* h = oxInterfaceToHandleObject(b);
        oxiDestroy(b);   // the array's hold keeps b's memory
        EXPECT_TRUE(oxiIsDestroyed(oxHandleObjectGetInterface(h, 0)));
        // b is still in the table, where toHandle would find 2, so the -1 comes from its destroyed
        // state and not from a failed search.
        EXPECT_EQ(nxGetPr(oxHandleObjectToDoubles(h))[0], -1);
    }
    oxiSetHandleToOXInterfaceConverter(nullptr);
    // Setting a converter returns the one it replaces, which lets a caller save and restore it.
    EXPECT_EQ(oxiSetOXInterfaceToHandleConverter(nullptr), toHandle);
    handleTable().clear();
    oxiDestroy(a);
}

TEST(OxErrors, StatusKeepsExceptionsAndRaisesThemWithTheirOwnType)
{
    OXErrorStatus st;
    EXPECT_FALSE(oxErrorStatusIsError(&st));
    // With no error recorded the message is an empty string, not null.
    EXPECT_STREQ(oxErrorStatusGetLastMessage(&st), "");
    st.addException(new InvalidEnumValueException("bogus"));
    // Passed as a temporary that dies with this statement, so the status has to keep its own copy;
    // the exception above is passed as a pointer made with new.
    st.addException(AmbiguousEnumValueException("o"));
    EXPECT_STREQ(st.getLastMessage(), "o");
    // Raising takes the newest exception out of the status, so the next call raises the older one,
    // and after that the status is clear.
    EXPECT_THROW(st.raiseLast(), AmbiguousEnumValueException);
    try {
        st.raiseLast();
        FAIL();
    } catch (const InvalidEnumValueException& e) {
        EXPECT_STREQ(e.getMessage(), "bogus");
    }
    EXPECT_FALSE(st.isError());
    EXPECT_EQ(st.takeLastException(), nullptr);
    EXPECT_FALSE(oxErrorStatusIsError(nullptr));
}

TEST(OxContainers, VectorStringVectorAndHashtable)
{
    int x = 1, y = 2, z = 3;
    Vector v;
    v.addElement(&x);
    v.addElement(&z);
    // The vector now reads x, y, z; with the clamped insert below it reads x, y, z, x.
    v.insertElementAt(&y, 1);
    v.insertElementAt(&x, 99);   // clamped: at the end
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(v.indexOf(&y), 1);
    EXPECT_TRUE(v.removeElement(&x));   // the first one
    // After the first x is gone the order is y, z, x, and the second x is still there.
    EXPECT_EQ(v.elementAt(0), &y);
    EXPECT_EQ(v.elementAt(10), nullptr);
    Enumeration* e = v.elements();
    int n = 0;
    // The nextElement() test would also end the loop at a null element; with three non-null
    // pointers it counts all three.
    while (e->hasMoreElements() && e->nextElement())
        ++n;
    EXPECT_EQ(e->nextElement(), nullptr);
    delete e;
    EXPECT_EQ(n, 3);

    StringVector s{"Alpha", "beta"};
    // indexOf compares case and gives -1 when nothing matches; ignoring case needs the separate
    // method.
    EXPECT_EQ(s.indexOf("alpha"), -1);
    EXPECT_EQ(s.indexOfIgnoreCase("ALPHA"), 0);
    EXPECT_STREQ(s.elementAt(1), "beta");

    Hashtable* h = hashtableCreate();
    // keyOf turns a number into a key, so numbers and plain addresses can be keys in the same
    // table.
    hashtablePut(h, Hashtable::keyOf(7), &x);
    hashtablePut(h, &y, &z);
    hashtablePut(h, Hashtable::keyOf(7), &y);   // replaces
    EXPECT_EQ(hashtableGet(h, Hashtable::keyOf(7)), &y);
    // Two entries after three puts, since the second put under key 7 replaced the value instead of
    // adding an entry.
    EXPECT_EQ(h->size(), 2u);
    hashtableRemove(h, &y);
    EXPECT_EQ(hashtableGet(h, &y), nullptr);
    EXPECT_FALSE(h->containsKey(&y));
    hashtableDestroy(h);
}

}  // namespace
