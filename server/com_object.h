// Plain and aggregated objects. An object class T derives from ObjectBase<its interfaces>
// and answers QueryOwnInterface for every interface but IUnknown; ObjectHolder<T> is the
// object's own (non-delegating) IUnknown and its reference count. A plain object's
// interfaces delegate to its holder; an aggregated object's interfaces delegate to the
// outer object, which holds the holder.
#pragma once

#include <new>

#include "lumbrix/automation.h"
#include "platform/reference_count.h"
#include "server/module.h"

namespace lumbrix::server {

template <class... Interfaces>
class ObjectBase : public Interfaces... {
  public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        return controller_->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return controller_->AddRef(); }
    ULONG Release() override { return controller_->Release(); }

    void SetController(IUnknown* controller) { controller_ = controller; }

  private:
    IUnknown* controller_ = nullptr;
};

template <class T>
class ObjectHolder final : public IUnknown {
  public:
    // Holds one lock on the module from before the object's construction until after its
    // destruction.
    explicit ObjectHolder(IUnknown* outer) { object_.SetController(outer ? outer : this); }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        IUnknown* found = riid == IID_IUnknown ? this : object_.QueryOwnInterface(riid);
        *object = found;
        if (found == nullptr) return E_NOINTERFACE;
        found->AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override { return DeleteWhenUnused(this, --count_); }

  private:
    ModuleObjectLock lock_;
    ULONG count_ = 0;
    T object_;
};

// Creates an object of T: plain and asked for riid without an outer object; aggregated, as
// its own IUnknown, with one. A failed query destroys the new object.
template <class T>
HRESULT CreateComObject(IUnknown* outer, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    ObjectHolder<T>* holder;
    try {
        holder = new ObjectHolder<T>(outer);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    holder->AddRef();
    const HRESULT hr = holder->QueryInterface(riid, object);
    holder->Release();
    return hr;
}

}  // namespace lumbrix::server
