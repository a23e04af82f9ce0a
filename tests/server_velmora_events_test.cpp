// The event connection point of the automation object as a host sees it: its rules for
// sinks and cookies, the order in which sinks hear an event, and the lifetimes of sinks
// and of the object when a handler disconnects or releases them.
#include <gtest/gtest.h>

#include <vector>

#include "lumbrix/velmora.h"
#include "support/velmora_host.h"
#include "support/velmora_job.h"
#include "support/velmora_server_test.h"

namespace lumbrix {
namespace {

using testing::EventSink;

// Fixture that holds its own reference on the connection point and on each sink made through
// NewSink. The sinks can therefore still be asked for their counts and recorded events after the
// object has dropped them.
class VelmoraEventsTest : public testing::VelmoraServerTest {
  protected:
    void SetUp() override {
        VelmoraServerTest::SetUp();
        point = testing::EventsPoint(velmora);
        ASSERT_NE(point, nullptr);
    }
    void TearDown() override {
        // A test that gives the point up itself must set it to null, otherwise it would be
        // released twice here.
        if (point != nullptr) point->Release();
        VelmoraServerTest::TearDown();
        // The test's own sink references go last, so a sink that a test left connected still
        // exists while the base fixture tears down.
        for (EventSink* sink : sinks) sink->Release();
    }

    // The new sink starts with one reference, and that one belongs to the sinks list; callers must
    // not release it. With false the sink does not offer the events interface, so Advise has to
    // refuse it.
    EventSink* NewSink(bool answersEvents = true) {
        sinks.push_back(new EventSink(answersEvents));
        return sinks.back();
    }

    // Enters the sample job and starts a guillotine run.
    void Run() {
        testing::EnterJob(velmora, testing::MakeSampleJob());
        // S_FALSE is the normal answer of a start, also after a full run. The events are raised
        // inside this call, so a test can check what its sinks heard as soon as Run returns.
        EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);
    }

    IConnectionPoint* point = nullptr;
    std::vector<EventSink*> sinks;  // the test's own references
};

TEST_F(VelmoraEventsTest, FiveSinksAtMostEachWithItsOwnCookie) {
    std::vector<DWORD> cookies;
    for (int i = 0; i < 5; ++i) {
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(NewSink(), &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
        for (DWORD other : cookies) EXPECT_NE(cookie, other);
        cookies.push_back(cookie);
    }
    EventSink* sixth = NewSink();
    // The preset 77 shows that a refused Advise writes 0 into the cookie and does not just leave
    // it alone.
    DWORD cookie = 77;
    EXPECT_EQ(point->Advise(sixth, &cookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(sixth->References(), 1u) << "a refused sink keeps no reference";
    // After one Unadvise the next Advise takes the freed slot.
    EXPECT_EQ(point->Unadvise(cookies[2]), S_OK);
    EXPECT_EQ(point->Advise(sixth, &cookie), S_OK);
    // A cookie belongs to its slot: the sixth sink enters the slot of the third and gets the same
    // number. A cookie kept after Unadvise may therefore name another sink later.
    EXPECT_EQ(cookie, cookies[2]);
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
}

TEST_F(VelmoraEventsTest, SinkWithoutTheEventsInterfaceIsRefused) {
    EventSink* plain = NewSink(false);
    DWORD cookie = 77;
    EXPECT_EQ(point->Advise(plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(point->Advise(NewSink(), nullptr), E_POINTER);
}

TEST_F(VelmoraEventsTest, ContainerHasOnePointForTheEventsOnly) {
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(velmora->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(&container)),
              S_OK);
    // A non-null start value, so that the null check below proves that the failed search cleared
    // the output.
    IConnectionPoint* other = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container->FindConnectionPoint(kIidVelmora, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(container->FindConnectionPoint(kDiidVelmoraEvents, nullptr), E_POINTER);
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    // Two are asked for and one exists. COM enumerators answer S_FALSE when they deliver fewer
    // than requested, and the count tells how many entries are valid.
    EXPECT_EQ(points->Next(2, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], point);
    // Next hands out a counted reference, separate from the one the fixture holds on the same
    // pointer.
    found[0]->Release();
    points->Release();
    IID iid;
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, kDiidVelmoraEvents);
    IConnectionPointContainer* back = nullptr;
    EXPECT_EQ(point->GetConnectionPointContainer(&back), S_OK);
    EXPECT_EQ(back, container);
    back->Release();
    container->Release();
    // Nothing else is answered, not even the error-support and class-information interfaces.
    void* object = reinterpret_cast<void*>(1);
    // The events interface is in the list because the object only calls it; the sinks are the ones
    // that implement it.
    for (const IID* none : {&IID_ISupportErrorInfo, &IID_IProvideClassInfo, &IID_IClassFactory,
                            &kDiidVelmoraEvents}) {
        EXPECT_EQ(velmora->QueryInterface(*none, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
    }
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(velmora->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    EXPECT_EQ(dispatch, static_cast<IDispatch*>(velmora));
    dispatch->Release();
}

TEST_F(VelmoraEventsTest, ConnectionsAreEnumeratedInSlotOrder) {
    DWORD cookies[3];
    EventSink* connected[3] = {NewSink(), NewSink(), NewSink()};
    for (int i = 0; i < 3; ++i) point->Advise(connected[i], &cookies[i]);
    // Frees the middle slot, so the enumeration has to step over a gap and return the first and
    // third sinks with their cookies unchanged.
    point->Unadvise(cookies[1]);
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(point->EnumConnections(&connections), S_OK);
    CONNECTDATA items[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(connections->Next(4, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].dwCookie, cookies[0]);
    EXPECT_EQ(items[0].pUnk, static_cast<IUnknown*>(connected[0]));
    EXPECT_EQ(items[1].dwCookie, cookies[2]);
    EXPECT_EQ(items[1].pUnk, static_cast<IUnknown*>(connected[2]));
    // Each returned connection carries a reference on its sink that the caller has to give back.
    for (ULONG i = 0; i < fetched; ++i) items[i].pUnk->Release();
    connections->Release();
}

TEST_F(VelmoraEventsTest, EventsReachTheSinksInSlotOrder) {
    std::vector<int> heard;
    DWORD cookies[3];
    for (int i = 0; i < 3; ++i) {
        EventSink* sink = NewSink();
        sink->OnEvent = [&heard, i](DISPID id) {
            if (id == kDispidOnFinish) heard.push_back(i);
        };
        point->Advise(sink, &cookies[i]);
    }
    point->Unadvise(cookies[1]);
    Run();
    EXPECT_EQ(heard, (std::vector<int>{0, 2}));
    // Compares the whole recorded sequences, so both remaining sinks must have heard the same
    // events and not merely the same OnFinish.
    EXPECT_EQ(sinks[0]->Events(), sinks[2]->Events());
    EXPECT_TRUE(sinks[1]->Events().empty());
}

// The slots are read as the pass reaches them: a sink that a handler disconnects is
// skipped, and one it connects into a later empty slot is called in the same pass.
TEST_F(VelmoraEventsTest, HandlersChangeTheRestOfThePass) {
    EventSink* first = NewSink();
    EventSink* second = NewSink();
    EventSink* late = NewSink();
    DWORD firstCookie = 0, secondCookie = 0, lateCookie = 0;
    point->Advise(first, &firstCookie);
    point->Advise(second, &secondCookie);
    int finishes = 0;
    first->OnEvent = [&](DISPID id) {
        // Without this filter an earlier event would already swap the sinks, and the second
        // Unadvise with the same cookie would fail.
        if (id != kDispidOnFinish) return;
        ++finishes;
        // The pass is at the first slot here. Unadvise empties the second slot and Advise puts the
        // late sink into it, so when the pass moves on it finds late where second was: second
        // hears no OnFinish and late hears one.
        EXPECT_EQ(point->Unadvise(secondCookie), S_OK);
        EXPECT_EQ(point->Advise(late, &lateCookie), S_OK);
    };
    Run();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(second->Count(kDispidOnFinish), 0);
    EXPECT_EQ(late->Count(kDispidOnFinish), 1);
}

// A sink that disconnects itself while the host holds no reference of its own stays alive
// until its call has returned.
TEST_F(VelmoraEventsTest, SinkThatDisconnectsItselfLivesUntilItsCallReturns) {
    // Made without NewSink, because a reference in the sinks list would keep it alive and hide
    // what the test is after.
    auto* sink = new EventSink();
    bool destroyedInCall = false, destroyed = false;
    // The flags live in the test, since the sink that sets them no longer exists when they are
    // read.
    sink->DestroyedInCall = &destroyedInCall;
    sink->Destroyed = &destroyed;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
    sink->Release();  // the connection point holds the only reference now
    sink->OnEvent = [&](DISPID) { point->Unadvise(cookie); };
    Run();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(destroyedInCall);
}

// A host that releases its last reference inside OnFinish: the object lives until the start
// has returned, then goes.
TEST_F(VelmoraEventsTest, ObjectReleasedInsideOnFinishLivesUntilTheStartReturns) {
    EventSink* sink = NewSink();
    DWORD cookie = 0;
    point->Advise(sink, &cookie);
    // Given up early so that the Release in the handler drops the last reference the test holds;
    // null keeps TearDown from releasing it again.
    point->Release();
    point = nullptr;
    testing::EnterJob(velmora, testing::MakeSampleJob());
    IVelmora* object = velmora;
    velmora = nullptr;
    // Starts as a failure code, so the S_FALSE expected below can only come from the handler
    // having run.
    HRESULT unloadInside = E_FAIL;
    sink->OnEvent = [&](DISPID id) {
        if (id != kDispidOnFinish) return;
        object->Release();
        unloadInside = server.CanUnloadNow();
    };
    EXPECT_EQ(object->StartGuillotine(), S_FALSE);
    EXPECT_EQ(unloadInside, S_FALSE) << "the object must still be alive";
    EXPECT_EQ(server.CanUnloadNow(), S_OK) << "and gone after the start";
    EXPECT_EQ(sink->References(), 1u) << "its sinks were released with it";
}

// An outer object that aggregates the server's object and hands out its IVelmora.
class Outer final : public IUnknown {
  public:
    Outer(IClassFactory* factory, bool* destroyed) : destroyed_(destroyed) {
        // Passing this as the outer object makes the inner one delegate its counting here. COM
        // allows only IUnknown to be requested in that case, and the pointer returned is the inner
        // object's own, non-delegating one.
        factory->CreateInstance(this, IID_IUnknown, reinterpret_cast<void**>(&inner_));
    }
    // Only IUnknown is answered with the outer itself, which keeps the aggregate's identity. Other
    // interfaces come from the inner object, which counts them on this outer, so no AddRef is made
    // for them here.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        // The count is copied first because the member is gone once the object has deleted itself.
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }
    IUnknown* Inner() const { return inner_; }

  private:
    // Private, so that only Release can destroy the object. It gives back the non-delegating
    // reference that has kept the inner object alive.
    ~Outer() {
        inner_->Release();
        *destroyed_ = true;
    }
    ULONG count_ = 1;
    IUnknown* inner_ = nullptr;
    bool* destroyed_;
};

TEST_F(VelmoraEventsTest, AggregatedObjectReleasedInsideOnFinishLivesThroughItsOuter) {
    bool destroyed = false;
    auto* outer = new Outer(factory, &destroyed);
    ASSERT_NE(outer->Inner(), nullptr);
    IVelmora* aggregated = nullptr;
    ASSERT_EQ(outer->QueryInterface(kIidVelmora, reinterpret_cast<void**>(&aggregated)), S_OK);
    // The outer's count was 1 when made, 2 after the query and is 1 again now, held through the
    // aggregated interface alone.
    outer->Release();  // the host keeps only the aggregated interface
    EventSink* sink = NewSink();
    testing::Connect(aggregated, sink);
    testing::EnterJob(aggregated, testing::MakeSampleJob());
    // Starts as true, so that a handler that never ran fails the check below.
    bool destroyedInside = true;
    sink->OnEvent = [&](DISPID id) {
        if (id != kDispidOnFinish) return;
        // Drops the host's last count on the outer. The running start must hold the outer itself,
        // or the object would be destroyed under its own call.
        aggregated->Release();
        destroyedInside = destroyed;
    };
    EXPECT_EQ(aggregated->StartGuillotine(), S_FALSE);
    EXPECT_FALSE(destroyedInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(VelmoraEventsTest, FailingSinkDoesNotStopTheOthers) {
    // A sink that refuses the call (it answers no dispatch for anything) and a plain one.
    class Refusing final : public IDispatch {
      public:
        HRESULT QueryInterface(REFIID riid, void** object) override {
            if (riid != IID_IUnknown && riid != IID_IDispatch && riid != kDiidVelmoraEvents) {
                *object = nullptr;
                return E_NOINTERFACE;
            }
            *object = this;
            return S_OK;
        }
        // Fixed counts: the object lives on the stack, so no Release may ever delete it, and
        // QueryInterface need not count either.
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* e,
                       UINT*) override {
            ++calls;
            // The description becomes the caller's to free, as with any exception record that
            // Invoke fills.
            e->bstrDescription = SysAllocString(u"refused");
            return DISP_E_EXCEPTION;
        }
        int calls = 0;
    } refusing;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&refusing, &cookie), S_OK);
    EventSink* sink = NewSink();
    DWORD other = 0;
    point->Advise(sink, &other);
    Run();
    EXPECT_GT(refusing.calls, 0);
    EXPECT_EQ(sink->Count(kDispidOnFinish), 1);
    // Must come before the end of the test: the point would otherwise keep a pointer to a stack
    // object that no longer exists.
    point->Unadvise(cookie);
}

}  // namespace
}  // namespace lumbrix
