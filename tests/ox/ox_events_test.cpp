// Property events and listener managers: the order around a set, class-wide
// listeners, priorities, and listeners that change the manager, delete
// themselves or destroy the source while an event is dispatched.
#include <gtest/gtest.h>

#include <memory>

#include "ox_test_support.h"

using namespace oxtest;

namespace {

// An int property that journals its store (and can refuse it).
class JournalProp : public OXPropInfo {
public:
    JournalProp(const char* name, Journal* j) : OXPropInfo(name, oxdtGetIntType()), fJournal(j) {}
    void setValueE(OXClient* client, OXInterface* iface, void* value, OXErrorStatus* status) override
    {
        if (refuse) {
            status->addError("refused");
            return;
        }
        fJournal->push_back("store " + std::to_string(*static_cast<int*>(value)));
        OXPropInfo::setValueE(client, iface, value, status);
    }
    bool refuse = false;

private:
    Journal* fJournal;
};

struct Scene {
    Journal j;
    OXClass cls{"widget"};
    JournalProp* size = new JournalProp("Size", &j);
    JournalProp* other = new JournalProp("Other", &j);
    NamedInterface* w = new NamedInterface("w", &cls);

    Scene()
    {
        cls.addProperty(size);
        cls.addProperty(other);
        oxiActivate(w);
    }
    ~Scene() { oxiReleaseReference(w); }

    int get(OXPropInfo* p)
    {
        void* v = w->getE(p, OXClient::internal());
        int n = v ? *static_cast<int*>(v) : -999;
        oxiRelease(w, p, v);
        return n;
    }
};

// A listener that journals the new value of set events.
class SetListener : public OXListener {
public:
    SetListener(std::string tag, Journal* j) : fTag(std::move(tag)), fJournal(j) {}
    bool eventFired(OXEvent* e) override
    {
        auto* se = dynamic_cast<OXPropertySetEvent*>(e);
        std::string line = fTag + " " + e->getEventInfo()->name;
        if (se && se->getNewValue())
            line += " " + std::to_string(*static_cast<int*>(se->getNewValue()));
        fJournal->push_back(line);
        return true;
    }

private:
    std::string fTag;
    Journal* fJournal;
};

TEST(OxEvents, SetSendsPreSetThenStoresThenPostSet)
{
    Scene s;
    SetListener pre("pre", &s.j), post("post", &s.j);
    s.cls.addListener(&pre, s.size, &propertyPreSetEvent);
    s.cls.addListener(&post, s.size, &propertyPostSetEvent);
    int v = 7;
    OXErrorStatus st;
    oxiSet(s.w, s.size, &v, OXClient::external(), &st);
    EXPECT_FALSE(st.isError());
    EXPECT_EQ(s.j, (Journal{"pre propertyPreSetEvent 7", "store 7", "post propertyPostSetEvent 7"}));
    EXPECT_EQ(s.get(s.size), 7);

    // The listeners are for Size only.
    s.j.clear();
    oxiSet(s.w, s.other, &v, nullptr, &st);
    EXPECT_EQ(s.j, (Journal{"store 7"}));
}

TEST(OxEvents, FailedStoreSendsNoPostSetAndKeepsTheOldValue)
{
    Scene s;
    SetListener post("post", &s.j);
    s.cls.addListener(&post, nullptr, &propertyPostSetEvent);
    int v = 3;
    oxiSet(s.w, s.size, &v, nullptr, nullptr);
    s.j.clear();
    s.size->refuse = true;
    v = 4;
    OXErrorStatus st;
    oxiSet(s.w, s.size, &v, nullptr, &st);
    EXPECT_TRUE(oxErrorStatusIsError(&st));
    EXPECT_STREQ(oxErrorStatusGetLastMessage(&st), "refused");
    EXPECT_TRUE(s.j.empty());
    EXPECT_THROW(s.w->setE(s.size, &v, nullptr), GenericException);
    s.size->refuse = false;
    EXPECT_EQ(s.get(s.size), 3);
}

TEST(OxEvents, PreSetListenerThatDestroysTheSourceEndsTheChain)
{
    Scene s;
    Journal& j = s.j;
    RecordingListener killer("kill", &j, [](OXEvent* e) { e->getSourceInterface()->destroy(OXClient::external()); });
    SetListener post("post", &j);
    s.cls.addListener(&killer, s.size, &propertyPreSetEvent);
    s.cls.addListener(&post, s.size, &propertyPostSetEvent);
    int v = 5;
    OXErrorStatus st;
    oxiSet(s.w, s.size, &v, nullptr, &st);
    EXPECT_EQ(j, (Journal{"kill propertyPreSetEvent w"}));
    EXPECT_TRUE(oxiIsDestroyed(s.w));
    // Reads and writes of a destroyed interface fail in the status.
    oxiSet(s.w, s.size, &v, nullptr, &st);
    EXPECT_TRUE(st.isError());
}

TEST(OxEvents, GetSendsPreGetAndPostGetAndExternalAccessIsChecked)
{
    Scene s;
    SetListener pre("g", &s.j), post("g", &s.j);
    s.w->addListener(&pre, s.size, &propertyPreGetEvent);
    s.w->addListener(&post, s.w, &propertyPostGetEvent);
    EXPECT_EQ(s.get(s.size), 0);   // unset int: the type's zero
    EXPECT_EQ(s.j, (Journal{"g propertyPreGetEvent", "g propertyPostGetEvent"}));

    s.size->setAccess(oxACCESS_ALL & ~(oxACCESS_EXTERNAL_GET | oxACCESS_EXTERNAL_SET));
    void* v = nullptr;
    OXErrorStatus st;
    oxiGet(s.w, s.size, &v, OXClient::external(), &st);
    EXPECT_TRUE(st.isError());
    EXPECT_EQ(v, nullptr);
    int n = 1;
    oxiSet(s.w, s.size, &n, OXClient::external(), &st);
    EXPECT_EQ(st.getNumberOfErrors(), 2);
    EXPECT_STREQ(st.getLastMessage(), "Property \"Size\" is read-only");
    oxiSet(s.w, s.size, &n, OXClient::internal(), &st);   // internal client: allowed
    EXPECT_EQ(s.get(s.size), 1);
}

TEST(OxEvents, OutsideAnnouncementsAndPreparedEventsReachSetListeners)
{
    Scene s;
    SetListener pre("pre", &s.j), post("post", &s.j);
    s.cls.addListener(&pre, s.size, &propertyPreSetEvent);
    s.cls.addListener(&post, s.size, &propertyPostSetEvent);
    int v = 9;
    oxiSendPropertyPreSetEvent(s.w, s.size, &v, 1);
    oxiSendPropertyPostSetEvent(s.w, s.size, &v, 1);
    OXPropertySetEvent prepared(s.w, s.size, &v);
    s.w->notifyPropEvent(&prepared);
    EXPECT_EQ(s.j, (Journal{"pre propertyPreSetEvent 9", "post propertyPostSetEvent 9", "post propertyPostSetEvent 9"}));
    EXPECT_EQ(prepared.getEventValue(), 0);
}

TEST(OxEvents, HigherPriorityHearsFirstThenOrderOfAddition)
{
    Scene s;
    RecordingListener a("a", &s.j), b("b", &s.j), c("c", &s.j);
    c.fPriority = 200;
    s.w->addListener(&a, s.w, &objectParentChangedEvent);
    s.w->addListener(&b, s.w, &objectParentChangedEvent);
    s.w->addListener(&c, s.w, &objectParentChangedEvent);
    s.w->addListener(&a, s.w, &objectParentChangedEvent);   // twice: kept once
    s.w->notifyChildAddedAndParentChanged();
    EXPECT_EQ(s.j, (Journal{"c objectParentChangedEvent w", "a objectParentChangedEvent w", "b objectParentChangedEvent w"}));
}

struct ReentrantCase {
    const char* name;
    // Builds listeners on the interface, returns nothing; the journal after one
    // event and after a second event is compared.
    std::function<void(Scene&, std::vector<std::unique_ptr<RecordingListener>>&)> setup;
    Journal first;
    Journal second;
};

void PrintTo(const ReentrantCase& c, std::ostream* os) { *os << c.name; }

class OxReentrant : public ::testing::TestWithParam<ReentrantCase> {};

TEST_P(OxReentrant, DispatchSurvivesChangesMadeByListeners)
{
    auto s = std::make_unique<Scene>();
    std::vector<std::unique_ptr<RecordingListener>> ls;
    GetParam().setup(*s, ls);
    OXInterface* w = s->w;
    oxiGetReference(w);
    w->notifyChildAddedAndParentChanged();
    EXPECT_EQ(s->j, GetParam().first);
    s->j.clear();
    w->notifyChildAddedAndParentChanged();
    EXPECT_EQ(s->j, GetParam().second);
    oxiReleaseReference(w);
}

const OXEventInfo* kEv = &objectParentChangedEvent;

INSTANTIATE_TEST_SUITE_P(
    Ox, OxReentrant,
    ::testing::Values(
        ReentrantCase{"SelfRemoval",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          RecordingListener* a = ls.back().get();
                          a->setAction([w, a](OXEvent*) { w->removeListener(a, w, kEv); });
                          ls.push_back(std::make_unique<RecordingListener>("b", &s.j));
                          w->addListener(a, w, kEv);
                          w->addListener(ls.back().get(), w, kEv);
                      },
                      {"a objectParentChangedEvent w", "b objectParentChangedEvent w"},
                      {"b objectParentChangedEvent w"}},
        ReentrantCase{"SelfDeletion",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          auto* a = new RecordingListener("a", &s.j);
                          a->setAction([a](OXEvent*) { delete a; });
                          ls.push_back(std::make_unique<RecordingListener>("b", &s.j));
                          w->addListener(a, w, kEv);
                          w->addListener(ls.back().get(), w, kEv);
                      },
                      {"a objectParentChangedEvent w", "b objectParentChangedEvent w"},
                      {"b objectParentChangedEvent w"}},
        ReentrantCase{"RemovesALaterListener",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          ls.push_back(std::make_unique<RecordingListener>("b", &s.j));
                          RecordingListener* b = ls.back().get();
                          ls[0]->setAction([w, b](OXEvent*) { w->removeListener(b, w, kEv); });
                          w->addListener(ls[0].get(), w, kEv);
                          w->addListener(b, w, kEv);
                      },
                      {"a objectParentChangedEvent w"},
                      {"a objectParentChangedEvent w"}},
        ReentrantCase{"DeletesALaterListener",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          auto* b = new RecordingListener("b", &s.j);
                          ls[0]->setAction([b](OXEvent*) mutable {
                              delete b;
                              b = nullptr;
                          });
                          w->addListener(ls[0].get(), w, kEv);
                          w->addListener(b, w, kEv);
                      },
                      {"a objectParentChangedEvent w"},
                      {"a objectParentChangedEvent w"}},
        ReentrantCase{"AddsDuringDispatch",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          ls.push_back(std::make_unique<RecordingListener>("late", &s.j));
                          ls.back()->fPriority = 500;   // would be first: must still wait
                          RecordingListener* late = ls.back().get();
                          ls[0]->setAction([w, late](OXEvent*) { w->addListener(late, w, kEv); });
                          w->addListener(ls[0].get(), w, kEv);
                      },
                      {"a objectParentChangedEvent w"},
                      {"late objectParentChangedEvent w", "a objectParentChangedEvent w"}},
        ReentrantCase{"DestroysTheSource",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          ls.push_back(std::make_unique<RecordingListener>("b", &s.j));
                          ls[0]->setAction([w](OXEvent*) { w->destroy(OXClient::external()); });
                          w->addListener(ls[0].get(), w, kEv);
                          w->addListener(ls[1].get(), w, kEv);
                      },
                      // b still hears this event (snapshot) and may check the state.
                      {"a objectParentChangedEvent w", "b objectParentChangedEvent w"},
                      {}},
        ReentrantCase{"ReplacesTheManager",
                      [](Scene& s, auto& ls) {
                          OXInterface* w = s.w;
                          ls.push_back(std::make_unique<RecordingListener>("a", &s.j));
                          ls.push_back(std::make_unique<RecordingListener>("b", &s.j));
                          ls[0]->setAction([w](OXEvent*) { w->setListenerManager(new OXListenerManager()); });
                          w->addListener(ls[0].get(), w, kEv);
                          w->addListener(ls[1].get(), w, kEv);
                      },
                      // The old manager (with b) is gone: b is not called.
                      {"a objectParentChangedEvent w"},
                      {}}),
    [](const ::testing::TestParamInfo<ReentrantCase>& info) { return info.param.name; });

TEST(OxEvents, ListenerOutlivesTheInterfaceAndItsRegistrationsAreDropped)
{
    Journal j;
    RecordingListener l("l", &j);
    {
        OXClass cls("c");
        auto* a = new NamedInterface("a", &cls);
        a->addListener(&l, a, &objectBeingDestroyedEvent);
        cls.addListener(&l, nullptr, &objectBeingDestroyedEvent);   // class-wide
        EXPECT_EQ(l.getNumberOfRegistrations(), 2);
        oxiReleaseReference(a);   // destroys and frees a, with its manager
        EXPECT_EQ(j, (Journal{"l objectBeingDestroyedEvent a", "l objectBeingDestroyedEvent a"}));
        EXPECT_EQ(l.getNumberOfRegistrations(), 1);
    }
    EXPECT_EQ(l.getNumberOfRegistrations(), 0);   // the class went away too
}

TEST(OxEvents, ClassListenersHearInstancesOfSubclasses)
{
    Journal j;
    OXClass base("base"), derived("derived");
    derived.setSuperClass(&base);
    RecordingListener l("base", &j);
    base.addListener(&l, nullptr, &objectParentChangedEvent);
    auto* a = new NamedInterface("a", &derived);
    a->notifyChildAddedAndParentChanged();
    EXPECT_EQ(j, (Journal{"base objectParentChangedEvent a"}));
    oxiReleaseReference(a);
}

}  // namespace
