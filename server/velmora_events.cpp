// The events of the automation object and the members that lead to them: the engine's
// callbacks, the three starts with the compare plug-in, Stop, StartNestingRolls and the
// plug-in's path.
#include "engine/run_claim.h"
#include "lumbrix/class_library.h"
#include "lumbrix/text_conversion.h"
#include "server/compare_plugin.h"
#include "server/velmora_impl.h"

namespace lumbrix::server {

// --- callbacks ------------------------------------------------------------------------

template <DISPID Event>
void TVelmoraImpl::EventHook(void* context) {
    static_cast<TVelmoraImpl*>(context)->Events.FireDispatchEvent(Event, LOCALE_SYSTEM_DEFAULT);
}

void TVelmoraImpl::InstallCallbacks() {
    Engine->OnProgress = {&EventHook<kDispidOnProgress>, this};
    Engine->OnFinish = {&EventHook<kDispidOnFinish>, this};
    Engine->OnAfterManualArrange = {&EventHook<kDispidOnAfterManualArrange>, this};
}

// --- starts ---------------------------------------------------------------------------

HRESULT TVelmoraImpl::StartRun(void (TPlyraImpl::*start)()) {
    // A start from inside an event handler of a run returns at once: loading a plug-in
    // here would replace, then unload, the functions the outer run is calling.
    if (Engine->IsRunInProgress()) return S_FALSE;
    // So does a start while another object's run is in progress, on any thread; the claim
    // is taken before the plug-in is loaded, so a refused start changes nothing.
    RunClaim claim(Engine.get());
    if (!claim.Held()) return S_FALSE;
    ObjectReference keep(static_cast<IVelmora*>(this));
    // Declared before the run so that the library is unloaded only after the engine has
    // returned (and forgotten its functions), also when the run fails.
    ComparePlugin plugin;
    try {
        plugin.Load(CompareDllPath);
        Engine->SetCompareFunctions(plugin.CompareSheets(), plugin.CompareGlobalSolutions());
        InstallCallbacks();
        (Engine.get()->*start)();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_FALSE;
}

HRESULT TVelmoraImpl::StartGuillotine() {
    return StartRun(&TPlyraImpl::StartGuillotine);
}

HRESULT TVelmoraImpl::StartNested() {
    return StartRun(&TPlyraImpl::StartNested);
}

HRESULT TVelmoraImpl::StartMultiStages() {
    return StartRun(&TPlyraImpl::StartMultiStages);
}

HRESULT TVelmoraImpl::StartNestingRolls() {
    return S_FALSE;
}

HRESULT TVelmoraImpl::Stop() {
    Engine->Stop();
    return S_FALSE;
}

// --- the plug-in's path ---------------------------------------------------------------

HRESULT TVelmoraImpl::get_DllCompareFunctions(BSTR* Value) {
    return GuardedProperty([&] { *Value = NewBstr(CompareDllPath); });
}

HRESULT TVelmoraImpl::set_DllCompareFunctions(BSTR Value) {
    return GuardedProperty([&] {
        CompareDllPath = BstrView(Value);
        if (!FileExists(CompareDllPath)) {
            ShowMessage(kMissingPluginFileMessage + CompareDllPath);
        }
    });
}

}  // namespace lumbrix::server
