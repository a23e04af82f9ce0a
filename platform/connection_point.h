// Connection points for the outgoing interfaces of an object: a connection point with a fixed
// number of sink slots, the enumerators of connections and connection points, and the two
// operations of a connection point container.
#pragma once

#include <span>
#include <vector>

#include "lumbrix/automation.h"

namespace lumbrix {

// Lives inside the object that contains it; its references are the container's.
class FixedConnectionPoint final : public IConnectionPoint {
  public:
    FixedConnectionPoint(IConnectionPointContainer* container, REFIID iid, size_t slots);
    ~FixedConnectionPoint();  // releases every connected sink
    FixedConnectionPoint(const FixedConnectionPoint&) = delete;
    FixedConnectionPoint& operator=(const FixedConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink's interface of the point's identifier goes into the first empty slot; the
    // cookie is the slot's number counted from 1.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    // The sink in the slot as it is now (null for an empty slot).
    IUnknown* Sink(size_t slot) const { return slots_[slot]; }

    // Calls the dispatch member `id` without arguments on every connected sink, slot by slot,
    // reading each slot when it is reached: a sink that connects or disconnects sinks in its
    // handler changes the rest of the pass. Each sink holds an extra reference for the length
    // of its call. Results and exception information are ignored.
    void FireDispatchEvent(DISPID id, LCID lcid);

  private:
    IConnectionPointContainer* container_;
    IID iid_;
    std::vector<IUnknown*> slots_;
};

// FindConnectionPoint over the container's points: a new reference to the point of the
// identifier, or CONNECT_E_NOCONNECTION with a null result.
HRESULT FindConnectionPointIn(std::span<IConnectionPoint* const> points, REFIID riid,
                              IConnectionPoint** point);
// EnumConnectionPoints over the container's points.
HRESULT EnumConnectionPointsOf(std::span<IConnectionPoint* const> points,
                               IEnumConnectionPoints** enumerator);

}  // namespace lumbrix
