// The fixed-slot connection point and the snapshot enumerators.
#include "platform/connection_point.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/reference_count.h"

namespace lumbrix {
namespace {

// Connects event sinks to an object through a fixed set of slots and lists those connections for
// callers. Advise asks the sink for the point's interface and keeps that reference in a slot; the
// cookie leads Unadvise back to the same slot, and FireDispatchEvent walks the slots as they
// stand. The enumerators work on a copy of the list instead, and use Hold and Drop of their item
// type to keep the copied pointers alive. A point has no count of its own but passes AddRef and
// Release to its container.
struct ConnectionItems {
    using Item = CONNECTDATA;
    static void Hold(const CONNECTDATA& item) { item.pUnk->AddRef(); }
    static void Drop(const CONNECTDATA& item) { item.pUnk->Release(); }
};
struct PointItems {
    using Item = IConnectionPoint*;
    static void Hold(IConnectionPoint* item) { item->AddRef(); }
    static void Drop(IConnectionPoint* item) { item->Release(); }
};

// An enumerator over a copy of the items taken when it was made; it holds a reference to each.
template <class Interface, class Items>
class SnapshotEnumerator final : public Interface {
  public:
    using Item = typename Items::Item;
    SnapshotEnumerator(std::vector<Item> items, size_t position)
        : items_(std::move(items)), position_(position) {
        // With its own references the snapshot stays valid even when a sink is disconnected during
        // the enumeration.
        for (const Item& item : items_) Items::Hold(item);
    }
    ~SnapshotEnumerator() {
        for (const Item& item : items_) Items::Drop(item);
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid != IID_IUnknown && riid != InterfaceId()) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override { return DeleteWhenUnused(this, --count_); }

    HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
        // Without fetched the caller learns the number only from the result code, which is enough
        // for a single item.
        if (out == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && position_ < items_.size(); ++n, ++position_) {
            out[n] = items_[position_];
            // Each item handed out carries a reference of its own, which the caller releases.
            Items::Hold(out[n]);
        }
        if (fetched != nullptr) *fetched = n;
        // With 3 items and position 2, Next(2) hands out one item, sets fetched to 1 and returns
        // S_FALSE.
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const size_t left = items_.size() - position_;
        // Stops at the end: with 2 items left, Skip(5) moves by 2 and returns S_FALSE.
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    // The copy continues from the current position, and its constructor takes a second set of
    // references.
    HRESULT Clone(Interface** copy) override {
        if (copy == nullptr) return E_POINTER;
        *copy = new (std::nothrow) SnapshotEnumerator(items_, position_);
        return *copy == nullptr ? E_OUTOFMEMORY : S_OK;
    }

  private:
    static const IID& InterfaceId() {
        if constexpr (std::is_same_v<Interface, IEnumConnections>) {
            return IID_IEnumConnections;
        } else {
            return IID_IEnumConnectionPoints;
        }
    }

    // Starts at 1 for the creator, so no AddRef follows the new.
    ULONG count_ = 1;
    std::vector<Item> items_;
    size_t position_;
};

using ConnectionEnumerator = SnapshotEnumerator<IEnumConnections, ConnectionItems>;
using PointEnumerator = SnapshotEnumerator<IEnumConnectionPoints, PointItems>;

}  // namespace

// The container is stored without AddRef: the point lives inside it, and a counted reference would
// keep the container alive for good.
FixedConnectionPoint::FixedConnectionPoint(IConnectionPointContainer* container, REFIID iid,
                                           size_t slots)
    : container_(container), iid_(iid), slots_(slots, nullptr) {}

FixedConnectionPoint::~FixedConnectionPoint() {
    for (IUnknown*& sink : slots_) {
        if (sink != nullptr) std::exchange(sink, nullptr)->Release();
    }
}

HRESULT FixedConnectionPoint::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    // Asking for IUnknown yields the point, not the container, although the two share one
    // reference count.
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

ULONG FixedConnectionPoint::AddRef() {
    return container_->AddRef();
}

ULONG FixedConnectionPoint::Release() {
    return container_->Release();
}

HRESULT FixedConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT FixedConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) return E_POINTER;
    *container = container_;
    container_->AddRef();
    return S_OK;
}

HRESULT FixedConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    *cookie = 0;
    IUnknown* events = nullptr;
    // The reference gained here is the one the slot keeps. It points at the iid_ interface even
    // though it is stored as IUnknown.
    const HRESULT hr = sink->QueryInterface(iid_, reinterpret_cast<void**>(&events));
    if (hr == E_NOINTERFACE) return CONNECT_E_CANNOTCONNECT;
    if (FAILED(hr)) return hr;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] == nullptr) {
            // The first free slot is taken, so cookies are reused: after Unadvise(1) the next
            // Advise returns 1 again, even while slot 2 is occupied.
            slots_[i] = events;
            *cookie = static_cast<DWORD>(i + 1);
            return S_OK;
        }
    }
    // No slot was free, so the reference from QueryInterface is given back.
    events->Release();
    return CONNECT_E_ADVISELIMIT;
}

HRESULT FixedConnectionPoint::Unadvise(DWORD cookie) {
    // With 4 slots the cookies 1 to 4 pass. Zero, which Advise leaves on failure, must be refused
    // before the subtraction below.
    if (cookie == 0 || cookie > slots_.size()) return CONNECT_E_NOCONNECTION;
    // The slot is emptied before the release, so code that the release runs already finds it free.
    // A cookie in range whose slot is empty still returns S_OK.
    IUnknown* sink = std::exchange(slots_[cookie - 1], nullptr);
    if (sink != nullptr) sink->Release();
    return S_OK;
}

HRESULT FixedConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections == nullptr) return E_POINTER;
    std::vector<CONNECTDATA> items;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // The pointers are only borrowed here; the enumerator's constructor adds the references.
        // If its allocation fails, there is nothing to release.
        if (slots_[i] != nullptr) items.push_back({slots_[i], static_cast<DWORD>(i + 1)});
    }
    *connections = new (std::nothrow) ConnectionEnumerator(std::move(items), 0);
    return *connections == nullptr ? E_OUTOFMEMORY : S_OK;
}

void FixedConnectionPoint::FireDispatchEvent(DISPID id, LCID lcid) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        IUnknown* sink = slots_[i];
        if (sink == nullptr) continue;
        DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
        EXCEPINFO exception;
        // The strings are freed after the call even if the sink never touched the structure, so
        // they must start as null, which SysFreeString accepts.
        std::memset(&exception, 0, sizeof exception);
        UINT argError = 0;
        // A sink that unadvises itself in its handler must stay alive until its call returns.
        sink->AddRef();
        // The cast relies on iid_ naming an interface derived from IDispatch, since Advise stored
        // the sink's pointer for that interface.
        static_cast<IDispatch*>(sink)->Invoke(id, IID_NULL, lcid, DISPATCH_METHOD, &noArguments,
                                              nullptr, &exception, &argError);
        sink->Release();
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
}

HRESULT FindConnectionPointIn(std::span<IConnectionPoint* const> points, REFIID riid,
                              IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    for (IConnectionPoint* candidate : points) {
        IID iid;
        if (SUCCEEDED(candidate->GetConnectionInterface(&iid)) && iid == riid) {
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

// The span is copied and needs to last only for this call.
HRESULT EnumConnectionPointsOf(std::span<IConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator) {
    if (enumerator == nullptr) return E_POINTER;
    *enumerator = new (std::nothrow)
        PointEnumerator(std::vector<IConnectionPoint*>(points.begin(), points.end()), 0);
    return *enumerator == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace lumbrix
