// The class object that creates the objects of one object-map entry.
#pragma once

#include <atomic>

#include "server/module.h"

namespace lumbrix::server {

// Owned by the module, which creates it with one reference and destroys it at its end.
class ClassFactory final : public IClassFactory {
  public:
    explicit ClassFactory(const ObjectMapEntry& entry) : entry_(entry) {}

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override { return --count_; }

    // Without an outer object: a plain object asked for riid. With one: only IUnknown may be
    // asked for, and the object is aggregated.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

  private:
    const ObjectMapEntry& entry_;
    std::atomic<ULONG> count_{1};
};

}  // namespace lumbrix::server
