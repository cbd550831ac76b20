// Published classes and their property infos and data types: what a class
// publishes, the access answers, framework clients' gets and sets with their
// pre- and post-set events around the store, the abort-set rule with the NaN
// equality, the host-error trap, and the data types' conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "objects/bridge/pxdatatype.h"
#include "objects/bridge/pxpropinfo.h"
#include "objects/propengine.h"
#include "objects/root.h"
#include "objects/valuetypes.h"
#include "objects_startup/test_support.h"
#include "probe_class.h"

namespace {

// The property-error mode for a scope.
struct ErrorModeScope {
    // Setting a mode returns the one it replaces, which the destructor puts back even when a
    // failed assertion leaves the scope early. Nested scopes unwind in reverse order.
    explicit ErrorModeScope(int mode) : previous(goSetPropertyErrorMode(mode)) {}
    ~ErrorModeScope() { goSetPropertyErrorMode(previous); }
    int previous;
};

// Adds nothing to the fixture; the name of its own groups these cases into one suite.
class BridgeProps : public BridgeTest {};

// ---- publishing ------------------------------------------------------------------------------

TEST_F(BridgeProps, ClassIsASubclassOfGObjectWithEveryRecordPublished)
{
    OXClass* cls = oxdGetPXClass("probe");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isGraphicsClass());
    EXPECT_TRUE(oxdIsGObjectClass(cls));
    EXPECT_EQ(cls->getSuperClass(), oxdGetPXClass("GObject"));
    ASSERT_EQ(cls->getJavaInterfaces().size(), 1u);
    EXPECT_STREQ(cls->getJavaInterfaces().elementAt(0), "com.trelvane.px.Probe");

    // Every record of the table has an info of its own, found by name on the class.
    const ClassPropTable& table = probeTable();
    // The table holds more than the records handed to the build: Visible, looked up below, is not
    // in probeRecords().
    for (int i = 0; i < table.count; ++i) {
        PropRecord* r = table.records[i];
        SCOPED_TRACE(r->name);
        // An assertion that ends the case, because the lines below read through pxInfo.
        ASSERT_NE(r->pxInfo, nullptr);
        EXPECT_EQ(oxdGetPropertyRecord(r->pxInfo), r);
        EXPECT_EQ(cls->getProperty(r->name), r->pxInfo);
        EXPECT_STREQ(r->pxInfo->getDisplayName(), r->name);
    }
    // The common copies override the inherited GObject infos and come after them.
    PropRecord* visible = probeRecord("Visible");
    EXPECT_EQ(visible->status, propREPLACES_COMMON);
    EXPECT_NE(oxdGetPXClass("GObject")->getProperty("Visible"), visible->pxInfo);
    EXPECT_EQ(probeRecord("Level")->status, propNORMAL);
}

TEST_F(BridgeProps, DataTypesAreNamedAndRegisteredOnce)
{
    OXTypeRepository* repo = OXTypeRepository::getRepository();
    EXPECT_EQ(repo->getType("probeLevelType"), probeInfo("Level")->getDataType());
    EXPECT_EQ(repo->getType("probeShadeType"), probeInfo("Shade")->getDataType());
    // A second type of a taken name is not registered; deleting its info leaves
    // the first type's entry alone.
    PropRecord copy = *probeRecord("Level");
    // The type's name is put together from the class name, the record's name and "Type", so this
    // copy of Level collides with the published type.
    auto* other = new PXDataType(&copy, "probe");
    EXPECT_STREQ(other->getName(), "probeLevelType");
    EXPECT_EQ(repo->getType("probeLevelType"), probeInfo("Level")->getDataType());
    delete new PXPropInfo(&copy, other);
    EXPECT_EQ(repo->getType("probeLevelType"), probeInfo("Level")->getDataType());
    // The framework's own kinds by storage.
    EXPECT_EQ(probeInfo("Level")->getDataType()->getTypeKind(), oxKIND_DOUBLE);
    // Sizes follow the storage: 8 bytes for a double, 32 bits for an int, while a pointer kind
    // reports 0.
    EXPECT_EQ(probeInfo("Level")->getDataType()->getStorageSize(), 8);
    EXPECT_EQ(probeInfo("Shade")->getDataType()->getTypeKind(), oxKIND_INT);
    EXPECT_EQ(probeInfo("Shade")->getDataType()->getBitSize(), 32);
    EXPECT_EQ(probeInfo("Label")->getDataType()->getTypeKind(), oxKIND_POINTER);
    EXPECT_EQ(probeInfo("Label")->getDataType()->getStorageSize(), 0);
    EXPECT_STREQ(probeInfo("Label")->getDataType()->getCategoryName(), "Fundamental");
}

TEST_F(BridgeProps, RootPropertiesArePublishedOnTheRootClass)
{
    GObject* root = get_root_object();
    OXPropInfo* info = root->oxi->getProperty("Units");
    ASSERT_NE(info, nullptr);
    PropRecord* record = oxdGetPropertyRecord(info);
    ASSERT_NE(record, nullptr);
    // Compares addresses: the info must lead back to the record in the root's own table, not to an
    // equal copy.
    EXPECT_EQ(record, goClassPropTableFind(rootClassTable(), "Units"));
    EXPECT_EQ(oxdGetPropertyRecord(nullptr), nullptr);
}

TEST_F(BridgeProps, CanAcceptChildClassFollowsTheParentRules)
{
    OXClass* figure = oxdGetPXClass("figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->canAcceptChildClass(oxdGetPXClass("axes")));
    EXPECT_FALSE(figure->canAcceptChildClass(oxdGetPXClass("line")));
    // A bare framework class with no graphics class behind it must get a plain refusal too.
    OXClass plain("plain");
    EXPECT_FALSE(figure->canAcceptChildClass(&plain));
}

// ---- access ------------------------------------------------------------------------------------

struct AccessCase {
    const char* name;
    // The rows below fill these by position, so a field added in the middle would shift every
    // later answer without a compile error.
    bool externalSet, defaultAccess, reset, serialize, copy, listener, abortSet, inspect, grandfathered, visible;
};

TEST_F(BridgeProps, AccessAnswersFollowFlagsAndStatus)
{
    // Level, Width and OldLevel carry the same flags, so their differences come from elsewhere:
    // Width loses abort-set through its Mode companion, and OldLevel's obsolete status makes it
    // grandfathered and invisible.
    const AccessCase cases[] = {
        // name        extSet default reset  saved  copy   listen abort  inspect grandf visible
        {"Level", true, true, true, true, true, true, true, true, false, true},
        {"Width", true, true, true, true, true, true, false, true, false, true},   // has a Mode companion
        {"Shade", true, true, true, false, true, false, false, false, false, true},
        {"Fixed", false, false, false, false, false, true, false, true, false, true},
        {"Label", true, false, false, true, false, false, true, false, false, true},
        {"OldLevel", true, true, true, true, true, true, true, true, true, false},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        PXPropInfo* p = probeInfo(c.name);
        EXPECT_TRUE(p->isExternalGetAccess());
        EXPECT_EQ(p->isExternalSetAccess(), c.externalSet);
        EXPECT_TRUE(p->isInternalGetAccess());
        // Internal set access holds even for Fixed, which external clients can't set.
        EXPECT_TRUE(p->isInternalSetAccess());
        EXPECT_FALSE(p->isInitAccess());
        EXPECT_EQ(p->isDefaultAccess(), c.defaultAccess);
        EXPECT_EQ(p->isResetAccess(), c.reset);
        EXPECT_EQ(p->isSerializeAccess(), c.serialize);
        EXPECT_EQ(p->isCopyAccess(), c.copy);
        EXPECT_EQ(p->isListenerAccess(), c.listener);
        EXPECT_EQ(p->isAbortSetAccess(), c.abortSet);
        EXPECT_EQ(p->isInspectAccess(), c.inspect);
        EXPECT_EQ(p->isGrandfathered(), c.grandfathered);
        EXPECT_EQ(p->isVisible(), c.visible);
        // True even for Level, which external clients may set; isExternalSetAccess is the answer
        // that tells the properties apart.
        EXPECT_TRUE(p->isReadOnly());
        EXPECT_EQ(p->getAccess(), 0);
        EXPECT_EQ(p->getGrandfatheredProp(), p);
    }
}

TEST_F(BridgeProps, FactoryDefaultsByKind)
{
    // The default comes back untyped, so the cast must match the record's data type. A number is
    // reached through a pointer to it, whereas a string's pointer is the text itself.
    EXPECT_EQ(*static_cast<const double*>(probeInfo("Level")->getFactoryDefault()), 1.0);
    EXPECT_EQ(*static_cast<const int*>(probeInfo("Fixed")->getFactoryDefault()), 7);
    EXPECT_STREQ(static_cast<const char*>(probeInfo("Label")->getFactoryDefault()), "fresh");
    GObject* o = makeProbe();
    // Written straight into the data, past the setters, so that both values differ from their
    // factory defaults before these are applied.
    probeData(o)->level = 9.0;
    probeData(o)->label = "old";
    probeInfo("Level")->applyFactoryDefault(o->oxi);
    probeInfo("Label")->applyFactoryDefault(o->oxi);
    EXPECT_EQ(probeData(o)->level, 1.0);
    EXPECT_EQ(probeData(o)->label, "fresh");
    oxdDeleteObject(o);
}

// ---- gets and sets through the framework -------------------------------------------------------------

struct SetTrace {
    // Holds the values the listeners saw; the order of listeners and setter is read from the probe
    // log instead.
    std::vector<std::string> events;
};

// The data argument is the pointer given to oxdSetListenerData. The new value is read as a double,
// so this listener fits only properties of that type, and the stored value it prints is always
// Level.
void recordPreSet(PXInterface* source, void* data, void* newValue, int)
{
    auto* trace = static_cast<SetTrace*>(data);
    GObject* o = oxiGetObject(source);
    trace->events.push_back("pre stored=" + std::to_string(probeData(o)->level) +
                            " new=" + std::to_string(*static_cast<double*>(newValue)));
    // Goes into the log the setters write to, so that one list shows the listener before or after
    // "set Level".
    probeLog().entries.push_back("pre");
}

// Differs from recordPreSet only in its labels; run after the store, it should find the stored and
// the new value equal.
void recordPostSet(PXInterface* source, void* data, void* newValue, int)
{
    auto* trace = static_cast<SetTrace*>(data);
    GObject* o = oxiGetObject(source);
    trace->events.push_back("post stored=" + std::to_string(probeData(o)->level) +
                            " new=" + std::to_string(*static_cast<double*>(newValue)));
    probeLog().entries.push_back("post");
}

TEST_F(BridgeProps, FrameworkClientSetRunsPreAndPostSetAroundTheStore)
{
    GObject* o = makeProbe();
    SetTrace trace;
    PXPropertySetListener* pre = oxdAddPreSetListener(o->oxi, "Level", recordPreSet);
    PXPropertySetListener* post = oxdAddPostSetListener(o->oxi, "Level", recordPostSet);

    // Without listener data the object's events are not delivered.
    nxArray* five = nxCreateDoubleScalar(5.0);
    oxdSetFromHostArray(o->oxi, probeInfo("Level"), five, OXClient::external());
    // The listeners are already attached here, so the empty trace shows that attaching them is not
    // enough.
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(probeData(o)->level, 5.0);

    oxdSetListenerData(o->oxi, &trace);
    // Drops the entry left by the set to 5, so that the comparison below sees one set only.
    probeLog().entries.clear();
    nxArray* six = nxCreateDoubleScalar(6.0);
    oxdSetFromHostArray(o->oxi, probeInfo("Level"), six, OXClient::external());
    EXPECT_EQ(probeLog().entries, (std::vector<std::string>{"pre", "set Level", "post"}));
    // The set goes from 5 to 6: the first listener still finds 5 stored, the second finds 6.
    // std::to_string prints six decimals, hence the long forms.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"pre stored=5.000000 new=6.000000",
                                                      "post stored=6.000000 new=6.000000"}));

    // The framework branch of the typed primitives takes the same path.
    trace.events.clear();
    oxdSetDouble(o->oxi, 7.0, probeInfo("Level"), nullptr);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"pre stored=6.000000 new=7.000000",
                                                      "post stored=7.000000 new=7.000000"}));
    EXPECT_EQ(oxdGetDouble(o->oxi, probeInfo("Level"), nullptr), 7.0);

    // The listener data stays in place, so the silence that follows can come only from the removed
    // listeners.
    oxdDeleteListener(pre);
    oxdDeleteListener(post);
    trace.events.clear();
    // The value must differ from the stored 7, or the abort-set rule would skip the set and the
    // trace would stay empty for the wrong reason.
    oxdSetDouble(o->oxi, 8.0, probeInfo("Level"), nullptr);
    EXPECT_TRUE(trace.events.empty());
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, FrameworkSetSwitchesTheModeCompanionAndMarksTheDatabase)
{
    GObject* o = makeProbe();
    RootData* d = rootData(get_root_object());
    // Cleared first, so that the 1 found below was put there during this case.
    d->databaseUpdated = 0;
    // The mode must start at auto, or finding manual afterwards would prove nothing.
    ASSERT_EQ(probeData(o)->widthMode, 1);
    oxdSetFromHostArray(o->oxi, probeInfo("Width"), nxCreateDoubleScalar(4.0), OXClient::external());
    EXPECT_EQ(probeData(o)->width, 4.0);
    // 0 is "manual" in probeAutoManualTable: giving a width by hand ends the automatic one.
    EXPECT_EQ(probeData(o)->widthMode, 0);
    EXPECT_EQ(d->databaseUpdated, 1);
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, AbortSetSkipsAnEqualValueAndNaNEqualsEveryDouble)
{
    GObject* o = makeProbe();
    // Stored past the setter, which keeps the log empty for the checks below.
    probeData(o)->level = 3.0;
    const double nan = std::nan("");
    // A set from 3 to NaN compares equal (neither less nor greater) and is skipped.
    oxdSetDouble(o->oxi, nan, probeInfo("Level"), nullptr);
    oxdSetFromHostArray(o->oxi, probeInfo("Level"), nxCreateDoubleScalar(nan), OXClient::external());
    double v = nan;
    // The third way in, after the typed primitive and the host array; the rule must hold on each
    // of them.
    probeInfo("Level")->setValue(OXClient::external(), o->oxi, &v);
    EXPECT_TRUE(probeLog().entries.empty());
    EXPECT_EQ(probeData(o)->level, 3.0);
    v = 3.0;
    oxdSetDouble(o->oxi, 3.0, probeInfo("Level"), nullptr);
    EXPECT_TRUE(probeLog().entries.empty());
    // A different value is stored; a property without abort-set access always is.
    oxdSetDouble(o->oxi, 4.0, probeInfo("Level"), nullptr);
    EXPECT_EQ(probeData(o)->level, 4.0);
    // Sets Width to the value it already has. Only the log can show that the setter ran, as the
    // stored number stays the same.
    oxdSetDouble(o->oxi, probeData(o)->width, probeInfo("Width"), nullptr);
    EXPECT_EQ(probeLog().entries, (std::vector<std::string>{"set Level", "set Width"}));
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, ReadOnlyPropertyRefusesExternalClientsOnlyWhileErrorsAreOn)
{
    GObject* o = makeProbe();
    EXPECT_EQ(oxdGetInt(o->oxi, probeInfo("Fixed"), OXClient::external()), 7);
    // errorOf gives the text of the error raised, or "(no error)" when the call returns normally.
    EXPECT_NE(errorOf([&] { oxdSetInt(o->oxi, 3, probeInfo("Fixed"), OXClient::external()); }), "(no error)");
    {
        ErrorModeScope quiet(0);
        // With errors off the set is dropped in silence, not carried out: the value is still 7
        // below.
        EXPECT_EQ(errorOf([&] { oxdSetInt(o->oxi, 3, probeInfo("Fixed"), OXClient::external()); }),
                  "(no error)");
    }
    EXPECT_EQ(probeData(o)->fixed, 7);
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, HostErrorsInASetterBecomeFrameworkErrors)
{
    GObject* o = makeProbe();
    probeLog().raiseOnSet = true;
    // Taken before the failing set, because an error that leaves a setter midway must not leave
    // the host's array list or error mode changed.
    const size_t depth = nxGetArrayListDepth();
    const int mode = nxGetErrorMode();
    OXErrorStatus status;
    // Must differ from the stored 1.0, or the abort-set rule would skip the setter and nothing
    // would be raised.
    double v = 12.0;
    // This form reports through the status object, while setValue below throws for the same
    // failure.
    probeInfo("Level")->setValueE(nullptr, o->oxi, &v, &status);
    ASSERT_TRUE(status.isError());
    EXPECT_STREQ(status.getLastMessage(), "probe refuses Level");
    EXPECT_EQ(nxGetArrayListDepth(), depth);
    EXPECT_EQ(nxGetErrorMode(), mode);
    // setValue throws the framework exception; oxdSetDouble raises its text.
    EXPECT_THROW(probeInfo("Level")->setValue(nullptr, o->oxi, &v), GenericException);
    EXPECT_EQ(errorOf([&] { oxdSetDouble(o->oxi, 12.0, probeInfo("Level"), nullptr); }), "probe refuses Level");
    {
        ErrorModeScope quiet(0);
        // Turning errors off hides the text only; the setter still refuses.
        EXPECT_EQ(errorOf([&] { oxdSetDouble(o->oxi, 12.0, probeInfo("Level"), nullptr); }), "(no error)");
    }
    // Four sets were tried and none was stored, since probeSetHook raises before probeSetLevel
    // assigns.
    EXPECT_EQ(probeData(o)->level, 1.0);
    probeLog().raiseOnSet = false;
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, PointerValuesRoundTripThroughTheFramework)
{
    GObject* o = makeProbe();
    oxdSetFromHostArray(o->oxi, probeInfo("Label"), nxCreateString("hello"), OXClient::external());
    EXPECT_EQ(probeData(o)->label, "hello");
    // The pointer has to be given back through oxiRelease with the same object and info, after its
    // last use.
    void* got = oxdGetPointer(o->oxi, probeInfo("Label"), nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(got), "hello");
    oxiRelease(o->oxi, probeInfo("Label"), got);
    // Equal texts are not stored again (abort-set), other ones are.
    probeLog().entries.clear();
    oxdSetFromHostArray(o->oxi, probeInfo("Label"), nxCreateString("hello"), OXClient::external());
    EXPECT_TRUE(probeLog().entries.empty());
    // Differs from the stored text only in the case of one letter, so the comparison must be
    // case-sensitive.
    oxdSetFromHostArray(o->oxi, probeInfo("Label"), nxCreateString("Hello"), OXClient::external());
    EXPECT_EQ(probeData(o)->label, "Hello");
    EXPECT_EQ(errorOf([&] {
                  // A number is no text, and the error must name the property that refused it.
                  oxdSetFromHostArray(o->oxi, probeInfo("Label"), nxCreateDoubleScalar(1), OXClient::external());
              }),
              "Bad value for property \"Label\"");
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, HostSetTakesTheSameFrameworkPath)
{
    GObject* o = makeProbe();
    SetTrace trace;
    oxdSetListenerData(o->oxi, &trace);
    PXPropertySetListener* pre = oxdAddPreSetListener(o->oxi, "Level", recordPreSet);
    PXPropertySetListener* post = oxdAddPostSetListener(o->oxi, "Level", recordPostSet);
    // Goes in through the engine's own set, not a framework call, yet must give the same three
    // entries in the same order. The object is new, so the first listener sees the starting value
    // 1.
    GO_Set(o, "Level", nxCreateDoubleScalar(6.0));
    EXPECT_EQ(probeLog().entries, (std::vector<std::string>{"pre", "set Level", "post"}));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"pre stored=1.000000 new=6.000000",
                                                      "post stored=6.000000 new=6.000000"}));
    // The Mode companion goes to manual through the framework, as with a framework client.
    ASSERT_EQ(probeData(o)->widthMode, 1);
    GO_Set(o, "Width", nxCreateDoubleScalar(3.0));
    EXPECT_EQ(probeData(o)->widthMode, 0);
    // The host reads the mode as its name, so the stored 0 comes back as text.
    EXPECT_EQ(nxToStdString(GO_Get(o, "WidthMode")), "manual");
    // A host set from 6 to NaN of the abort-set property is skipped as unchanged.
    probeLog().entries.clear();
    trace.events.clear();
    GO_Set(o, "Level", nxCreateDoubleScalar(std::nan("")));
    EXPECT_TRUE(probeLog().entries.empty());
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(probeData(o)->level, 6.0);
    oxdDeleteListener(pre);
    oxdDeleteListener(post);
    oxdDeleteObject(o);
}

TEST_F(BridgeProps, FrameworkClassesCreateInstances)
{
    // The base class is published but has no instances of its own, so asking for one is an error.
    EXPECT_EQ(errorOf([] { oxdGetPXClass("GObject")->createInstance(nullptr); }),
              "GObject class can not be instantiated");
    // The object must come back live without a separate oxiActivate, which makeProbe has to call
    // itself.
    OXInterface* iface = oxdGetPXClass("probe")->createInstance(nullptr);
    ASSERT_NE(iface, nullptr);
    GObject* o = oxiGetObject(iface);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(goIsA(o, probeClassNumber()));
    EXPECT_EQ(oxiGetState(iface), oxSTATE_LIVE);
    EXPECT_EQ(oxiGetReferenceCount(iface), 2);   // the object's and the caller's
    // The caller's reference is given back first; the object is then deleted through its own
    // handle.
    oxiReleaseReference(iface);
    oxdDeleteObject(o);

    // A figure made through the framework is a child of the root.
    OXInterface* fig = oxdGetPXClass("figure")->createInstance(get_root_object()->oxi);
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(oxiGetParent(fig), get_root_object()->oxi);
    oxiReleaseReference(fig);
}

TEST_F(BridgeProps, TemporariesAGetterHandsOutSurviveTheFramework)
{
    // The root's CallbackObject getter hands out a temporary host array.
    GObject* root = get_root_object();
    OXPropInfo* info = root->oxi->getProperty("CallbackObject");
    ASSERT_NE(oxdGetPropertyRecord(info), nullptr);
    // The array is made during the get, so it must outlive the framework call that fetched it and
    // stay readable until the release below.
    auto* value = static_cast<nxArray*>(oxdGetPointer(root->oxi, info, nullptr));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(nxIsEmpty(value));
    oxiRelease(root->oxi, info, value);
    // Through the engine's typed primitive, which goes through the framework.
    void* again = goGetPointerProp(oxdGetPropertyRecord(info), root);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(nxIsEmpty(static_cast<nxArray*>(again)));
    // A value fetched with the engine's primitive goes back through the engine's release, as the
    // one above went back through oxiRelease.
    goReleasePointerProp(oxdGetPropertyRecord(info), root, again);
}

// ---- data types ------------------------------------------------------------------------------------------

TEST_F(BridgeProps, EnumeratedConversionsAndExceptions)
{
    auto* type = static_cast<PXDataType*>(probeInfo("Shade")->getDataType());
    NumoraConversion* c = type->getNumoraConversion();
    // An abbreviation is enough when it fits one name: "gree" begins only "green", which gives 1.
    void* v = c->convertFromNumora(nxCreateString("gree"));
    EXPECT_EQ(*static_cast<int*>(v), 1);
    // The converted value belongs to the caller, who returns it to the type that made it.
    type->destroyValue(v);
    try {
        c->convertFromNumora(nxCreateString("purple"));
        // Reached only if the conversion returns, so a missing exception fails the case.
        ADD_FAILURE() << "no exception";
    } catch (const InvalidEnumValueException& e) {
        // The exception carries the refused text itself, and the wording of an error is left to
        // whoever catches it.
        EXPECT_STREQ(e.getMessage(), "purple");
    }
    try {
        // Begins both "green" and "grey", so it gets an exception of its own, apart from the one
        // for an unknown name.
        c->convertFromNumora(nxCreateString("gr"));
        ADD_FAILURE() << "no exception";
    } catch (const AmbiguousEnumValueException& e) {
        EXPECT_STREQ(e.getMessage(), "gr");
    }
    // Only normal entries are listed: the hidden alias and the deprecated entry are not.
    nxArray* names = c->getPossibleValuesAsNumora();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(nxGetNumberOfElements(names), 3u);
    EXPECT_EQ(nxToStdString(nxGetCell(names, 0)), "red");
    EXPECT_EQ(nxToStdString(nxGetCell(names, 2)), "grey");
    // One column: the names stand below each other, 3-by-1.
    EXPECT_EQ(nxGetN(names), 1u);

    EnumerationType* e = type->getEnumerationType();
    ASSERT_NE(e, nullptr);
    // Counts the listed values, not the five entries of the table.
    EXPECT_EQ(e->getNumberOfValues(), 3);
    const int two = 2, three = 3, nine = 9;
    EXPECT_STREQ(e->valueToString(&two), "grey");
    // Case is ignored, and a hidden name still converts: "rouge" shares the 0 of "red".
    EXPECT_EQ(*static_cast<const int*>(e->stringToValue("ROUGE")), 0);
    // Here an unclear name gives null where the conversion above throws; isAmbiguous then tells it
    // from an unknown one.
    EXPECT_EQ(e->stringToValue("gr"), nullptr);
    EXPECT_TRUE(e->isAmbiguous("gr"));
    // A name given in full is never ambiguous.
    EXPECT_FALSE(e->isAmbiguous("grey"));
    // 3 is not among the listed values, but its status can still be asked.
    EXPECT_EQ(e->getValueStatus(&three), utENUM_DEPRECATED);
    // No entry has the value 9, and -1 says so.
    EXPECT_EQ(e->getValueStatus(&nine), -1);
    EXPECT_STREQ(e->getValueWarning("Crimson"), "crimson is deprecated");
    // The warning needs the whole name, though not its case: "Crimson" finds it and the
    // abbreviation doesn't.
    EXPECT_EQ(e->getValueWarning("crim"), nullptr);
    EXPECT_EQ(e->getValueType(), oxdtGetIntType());

    Enumeration* walk = type->getPossibleValues();
    ASSERT_NE(walk, nullptr);
    std::vector<int> seen;
    while (walk->hasMoreElements())
        seen.push_back(*static_cast<int*>(walk->nextElement()));
    // The walk belongs to the caller.
    delete walk;
    // 0 comes once although "red" and "rouge" both carry it, and the deprecated 3 is left out.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    // Null, not an empty walk, for a type without a list of values, so callers must test for it.
    EXPECT_EQ(probeInfo("Level")->getDataType()->getPossibleValues(), nullptr);
}

TEST_F(BridgeProps, OnOffWithDeprecatedAliasesListsOnlyOnAndOff)
{
    // Declared before the type built on it, so it is destroyed after the type.
    PropRecord record{.name = "Flag", .dataType = pdtEnum, .enumStrs = &goOnOffAliasEnumStrs};
    PXDataType type(&record, "aliastest");
    nxArray* names = type.getPossibleValuesAsNumora();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(nxGetNumberOfElements(names), 2u);
    EXPECT_EQ(nxToStdString(nxGetCell(names, 0)), "on");
    EXPECT_EQ(nxToStdString(nxGetCell(names, 1)), "off");
    // The aliases still convert, with the deprecation warning left to the host.
    EXPECT_STREQ(type.getValueWarning("yes"), goYesNoWarning);
    // Status goes by value and the warning by name. Once "no" has become 0, nothing tells it from
    // "off", so the status is normal although the name has a warning.
    EXPECT_EQ(type.getValueStatus(type.stringToValue("no")), utENUM_NORMAL);   // the first entry of value 0
}

TEST_F(BridgeProps, NullValuesConvertToTheEmptyFormOfTheirCode)
{
    struct Case {
        // The data type code put into the record; it alone decides the empty form.
        int code;
        const char* expectedText;   // null: a 0-by-0 double
    };
    const Case cases[] = {{pdtString, ""}, {pdtNStrings, ""}, {pdtColorOrNone, "none"}, {pdtNReals, nullptr},
                          {pdtColor, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PropRecord record{.name = "Probe", .dataType = c.code};
        PXDataType type(&record, "nulltest");
        // Null stands for "no value" and must still give an array, so a host get has something to
        // return.
        nxArray* a = type.convertToNumora(nullptr);
        ASSERT_NE(a, nullptr);
        if (c.expectedText) {
            EXPECT_TRUE(nxIsChar(a));
            EXPECT_EQ(nxToStdString(a), c.expectedText);
        } else {
            EXPECT_TRUE(nxIsDouble(a));
            // Only emptiness is checked for the numeric codes, as there is no text to compare.
            EXPECT_EQ(nxGetNumberOfElements(a), 0u);
        }
    }
    // A value converts with the record's get-convert.
    double level = 2.5;
    nxArray* a = probeInfo("Level")->getDataType()->getNumoraConversion()->convertToNumora(&level);
    EXPECT_EQ(nxGetScalar(a), 2.5);
}

TEST_F(BridgeProps, RegexpMatchingOnlyForStrings)
{
    // Offered for the string property and null for the double one, so callers must test before
    // matching.
    RegexpComparison* r = probeInfo("Label")->getDataType()->getRegexpComparison();
    ASSERT_NE(r, nullptr);
    // Both anchors count: the text begins with "ax" and ends in "l".
    EXPECT_TRUE(r->regexpMatch("axis label", "^ax.*l$"));
    EXPECT_FALSE(r->regexpMatch("title", "^ax"));
    EXPECT_EQ(probeInfo("Level")->getDataType()->getRegexpComparison(), nullptr);
}

TEST_F(BridgeProps, ColormapTypeValidatesAndStoresColumnOrder)
{
    PropRecord record{.name = "Colormap", .dataType = pdtNReals};
    PXColormapType type(&record, "maptest");
    nxArray* m = nxCreateDoubleMatrix(2, 3);
    // Listed column by column, as the host stores matrices: the first colour is 0, 0.25, 0.75 and
    // the second 1, 0.5, 1.
    const double values[] = {0.0, 1.0, 0.25, 0.5, 0.75, 1.0};
    std::memcpy(nxGetPr(m), values, sizeof values);
    auto* stored = static_cast<NReals*>(type.convertFromNumora(m));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->count, 6);
    // Index 1 is the second row of the first column. Stored row by row, it would hold 0.25, and
    // index 4 below would hold 0.5 instead of 0.75.
    EXPECT_EQ(stored->values[1], 1.0);
    EXPECT_EQ(stored->values[4], 0.75);
    // The stored form belongs to the caller and is freed with free_NReals.
    free_NReals(stored);

    struct Bad {
        nxArray* value;
        const char* message;
    };
    // Of the right type but with two columns, so that the shape is what gets refused.
    nxArray* wide = nxCreateDoubleMatrix(2, 2);
    nxArray* big = nxCreateDoubleMatrix(1, 3);
    // One value above 1 in an array of the right type and shape leaves only the range check to
    // refuse it.
    nxGetPr(big)[2] = 1.5;
    const Bad bad[] = {{nxCreateString("jet"), "Colormap must be an array of type double, float or sparse"},
                       {wide, "Colormap must be an M-by-3 array of RGB color intensities"},
                       {big, "All colormap intensities must be between 0 and 1"}};
    for (const Bad& b : bad) {
        try {
            // Frees the result in case a bad value is accepted after all; the next line then
            // reports the failure.
            free_NReals(static_cast<NReals*>(type.convertFromNumora(b.value)));
            ADD_FAILURE() << "no exception for " << b.message;
        } catch (const GenericException& e) {
            EXPECT_STREQ(e.getMessage(), b.message);
        }
    }
}

} // namespace
