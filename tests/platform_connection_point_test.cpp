// The fixed-slot connection point: advising into slots, the advise limit, unadvising, the
// enumerators and the event loop that reads the slots live.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lumbrix/platform.h"
#include "platform/connection_point.h"

namespace lumbrix {
namespace {

// Drives a connection point with five slots through its COM interface, using sinks that log what
// they receive. A cookie is the slot index plus one, so cookies 1 to 5 name slots and 0 or 6 name
// none. Container and Sink only count references and are not deleted by Release, which lets the
// tests read exact counts. Connected sinks must be unadvised before they go out of scope, because
// the container lets go of its remaining sinks when it is destroyed.
constexpr IID kEventsIid = {0xABCDEF01, 0x1234, 0x5678, {9, 9, 9, 9, 1, 1, 1, 1}};
constexpr size_t kSlots = 5;
constexpr DISPID kEventId = 3;

class Container final : public IConnectionPointContainer {
  public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    // Reaching zero deletes nothing, as the object is a fixture member or a local; count simply
    // shows the references still held.
    ULONG Release() override { return --count; }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        IConnectionPoint* const all[] = {&point};
        return EnumConnectionPointsOf(all, points);
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** found) override {
        IConnectionPoint* const all[] = {&point};
        return FindConnectionPointIn(all, riid, found);
    }

    ULONG count = 1;
    // Declared after count and therefore destroyed before it, so the counter still exists while
    // the point is torn down.
    FixedConnectionPoint point{this, kEventsIid, kSlots};
};

// A sink of the event interface that logs its calls and may act inside its handler.
class Sink final : public IDispatch {
  public:
    Sink(std::string name, std::vector<std::string>* log, bool hasEvents = true)
        : name_(std::move(name)), log_(log), hasEvents_(hasEvents) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        // Without hasEvents_ the sink still answers as IUnknown and IDispatch but denies the event
        // interface, which is the case Advise has to refuse.
        if (riid == IID_IUnknown || riid == IID_IDispatch || (hasEvents_ && riid == kEventsIid)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*,
                   EXCEPINFO* exception, UINT*) override {
        EXPECT_EQ(riid, IID_NULL);
        EXPECT_EQ(lcid, LOCALE_SYSTEM_DEFAULT);
        EXPECT_EQ(flags, DISPATCH_METHOD);
        EXPECT_EQ(params->cArgs, 0u);
        EXPECT_EQ(exception->bstrDescription, nullptr);  // cleared before every call
        log_->push_back(name_ + ":" + std::to_string(id));
        // Runs while the firing loop is still under way, so an action can change the slots that
        // the loop has yet to read.
        if (action) action();
        if (!fails) return S_OK;
        // The caller of Invoke takes over this string, and the check above demands that the field
        // is null again before the next sink is called.
        exception->bstrDescription = SysAllocString(u"sink failed");
        return DISP_E_EXCEPTION;
    }

    ULONG count = 1;
    bool fails = false;
    std::function<void()> action;

  private:
    std::string name_;
    std::vector<std::string>* log_;
    bool hasEvents_;
};

class ConnectionPointTest : public ::testing::Test {
  protected:
    DWORD Advise(Sink& sink) {
        // The 99 is no valid cookie, so a call that leaves it untouched is noticed by the tests
        // that compare the result.
        DWORD cookie = 99;
        EXPECT_EQ(container.point.Advise(&sink, &cookie), S_OK);
        return cookie;
    }

    std::vector<std::string> log;
    Container container;
};

TEST_F(ConnectionPointTest, SlotsFillFromTheFirstAndTheSixthAdviseIsRefused) {
    // Held by pointer, so the sinks keep their addresses while the vector grows; the connection
    // point refers to them by address.
    std::vector<std::unique_ptr<Sink>> sinks;
    for (size_t i = 0; i < kSlots; ++i) {
        sinks.push_back(std::make_unique<Sink>("s" + std::to_string(i), &log));
        EXPECT_EQ(Advise(*sinks.back()), i + 1);
        // One reference is the sink's own and one belongs to the slot.
        EXPECT_EQ(sinks.back()->count, 2u);
    }
    Sink extra("extra", &log);
    DWORD cookie = 99;
    EXPECT_EQ(container.point.Advise(&extra, &cookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(extra.count, 1u);  // the reference taken for the slot is given back
    // Cookie 3 names slot index 2, hence the check on sinks[2].
    EXPECT_EQ(container.point.Unadvise(3), S_OK);
    EXPECT_EQ(sinks[2]->count, 1u);
    EXPECT_EQ(Advise(extra), 3u);  // the freed slot is taken
    EXPECT_EQ(container.point.Unadvise(3), S_OK);
    EXPECT_EQ(container.point.Unadvise(3), S_OK);  // an empty slot's cookie still names a slot
    EXPECT_EQ(container.point.Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(container.point.Unadvise(kSlots + 1), CONNECT_E_NOCONNECTION);
    // The sinks are locals and are gone before the fixture's container, which would otherwise
    // release them during its own destruction.
    for (DWORD c = 1; c <= kSlots; ++c) container.point.Unadvise(c);
    for (auto& s : sinks) EXPECT_EQ(s->count, 1u);
}

TEST_F(ConnectionPointTest, SinksWithoutTheEventInterfaceOrNullArgumentsAreRefused) {
    Sink plain("plain", &log, false);
    DWORD cookie = 99;
    // The sink denies the event interface, so nothing is stored: the cookie is set to 0 and the
    // count returns to 1.
    EXPECT_EQ(container.point.Advise(&plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(plain.count, 1u);
    EXPECT_EQ(container.point.Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(container.point.Advise(&plain, nullptr), E_POINTER);
}

TEST_F(ConnectionPointTest, EventsReachSinksInSlotOrderAndFailuresDoNotStopTheLoop) {
    Sink a("a", &log), b("b", &log), c("c", &log);
    Advise(a);
    const DWORD second = Advise(b);
    Advise(c);
    container.point.Unadvise(second);  // slots 1 and 3 remain
    // The failing sink comes first, so an entry from c proves that the loop went on after the
    // error.
    a.fails = true;
    container.point.FireDispatchEvent(kEventId, LOCALE_SYSTEM_DEFAULT);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "c:3"}));
    for (DWORD k = 1; k <= kSlots; ++k) container.point.Unadvise(k);
}

TEST_F(ConnectionPointTest, TheLoopReadsSlotsAsTheHandlersLeaveThem) {
    Sink first("first", &log), later("later", &log), added("added", &log);
    Advise(first);
    const DWORD laterCookie = Advise(later);
    // The loop is at slot 1 when this runs. Unadvising empties slot 2 and the new sink takes it as
    // the first free one, so the loop finds added where later had been.
    first.action = [&] {
        container.point.Unadvise(laterCookie);  // skipped in this pass
        Advise(added);                          // goes into slot 2, still ahead: called
    };
    container.point.FireDispatchEvent(kEventId, LOCALE_SYSTEM_DEFAULT);
    EXPECT_EQ(log, (std::vector<std::string>{"first:3", "added:3"}));
    first.action = nullptr;
    for (DWORD k = 1; k <= kSlots; ++k) container.point.Unadvise(k);
}

TEST_F(ConnectionPointTest, EnumerationListsOccupiedSlotsWithTheirCookies) {
    Sink a("a", &log), b("b", &log), c("c", &log);
    Advise(a);
    const DWORD second = Advise(b);
    Advise(c);
    container.point.Unadvise(second);
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(container.point.EnumConnections(&connections), S_OK);
    CONNECTDATA items[3] = {};
    ULONG fetched = 0;
    // Three are requested and two exist, so the call answers S_FALSE but still hands over both.
    // The cookies 1 and 3 show that an empty slot leaves a gap and does not renumber the rest.
    EXPECT_EQ(connections->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(items[0].pUnk, static_cast<IUnknown*>(&a));
    EXPECT_EQ(items[0].dwCookie, 1u);
    EXPECT_EQ(items[1].pUnk, static_cast<IUnknown*>(&c));
    EXPECT_EQ(items[1].dwCookie, 3u);
    EXPECT_EQ(a.count, 4u);  // slot, enumerator, fetched item
    // Each fetched item carries its own reference, which the receiver has to give back.
    items[0].pUnk->Release();
    items[1].pUnk->Release();
    EXPECT_EQ(connections->Reset(), S_OK);
    EXPECT_EQ(connections->Skip(1), S_OK);
    IEnumConnections* copy = nullptr;
    // The clone takes over the position after Reset and Skip(1), so its first item is cookie 3.
    ASSERT_EQ(connections->Clone(&copy), S_OK);
    // Releasing the original before reading from the copy shows that the copy stands on its own.
    connections->Release();
    // The fetched count may be null here because just one item is requested.
    EXPECT_EQ(copy->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(items[0].dwCookie, 3u);
    items[0].pUnk->Release();
    EXPECT_EQ(copy->Skip(1), S_FALSE);
    copy->Release();
    // Back to the sink's own reference and the slot's, so both enumerators gave up theirs.
    EXPECT_EQ(a.count, 2u);
    EXPECT_EQ(c.count, 2u);
    for (DWORD k = 1; k <= kSlots; ++k) container.point.Unadvise(k);
}

TEST_F(ConnectionPointTest, ContainerFindsItsPointAndSharesItsReferences) {
    // A non-null start value makes it visible that a failed lookup writes null.
    IConnectionPoint* point = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container.FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(container.FindConnectionPoint(kEventsIid, nullptr), E_POINTER);
    ASSERT_EQ(container.FindConnectionPoint(kEventsIid, &point), S_OK);
    EXPECT_EQ(point, &container.point);
    // The point has no lifetime of its own: a reference to it is counted on the container, which
    // goes from 1 to 2.
    EXPECT_EQ(container.count, 2u);
    IID iid{};
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, kEventsIid);
    IConnectionPointContainer* back = nullptr;
    ASSERT_EQ(point->GetConnectionPointContainer(&back), S_OK);
    EXPECT_EQ(back, &container);
    back->Release();
    point->Release();
    EXPECT_EQ(container.count, 1u);

    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container.EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* items[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(2, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(items[0], &container.point);
    items[0]->Release();
    points->Release();
    EXPECT_EQ(container.count, 1u);
}

TEST(ConnectionPointLifetimeTest, DestructionReleasesConnectedSinks) {
    std::vector<std::string> log;
    Sink sink("s", &log);
    {
        // The inner scope destroys the container while the sink is still connected, so the count
        // can only drop to 1 through the destructor.
        Container container;
        DWORD cookie = 0;
        container.point.Advise(&sink, &cookie);
        EXPECT_EQ(sink.count, 2u);
    }
    EXPECT_EQ(sink.count, 1u);
}

}  // namespace
}  // namespace lumbrix
