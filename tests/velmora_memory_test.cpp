// Allocation failures inside the automation object, with the object linked into the test
// program and the global allocation replaced by one that fails on request: no exception
// leaves the interface, and a run that fails leaves the engine ready for the next one.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "lumbrix/velmora.h"
#include "server/automation_object.h"
#include "support/velmora_host.h"
#include "support/velmora_job.h"

// The replaced allocation functions pair malloc with free, which the compiler cannot see
// through the inlined standard containers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Allocations left before the one that fails; negative: none fails.
long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace lumbrix {
namespace {

using testing::EventSink;

// Fails the allocation after the next `count` ones; Fired tells whether it came.
void FailAllocationAfter(long count) {
    allocationsBeforeFailure = count;
}
bool Fired() {
    const bool fired = allocationsBeforeFailure < 0;
    allocationsBeforeFailure = -1;
    return fired;
}

class VelmoraMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(server::CreateAutomationObject(nullptr, kIidVelmora,
                                                 reinterpret_cast<void**>(&velmora)),
                  S_OK);
        previousHandler = SetModalMessageHandler([](std::u16string_view) {});
    }
    void TearDown() override {
        SetModalMessageHandler(previousHandler);
        if (velmora != nullptr) velmora->Release();
    }

    IVelmora* velmora = nullptr;
    ModalMessageHandler previousHandler;
};

TEST_F(VelmoraMemoryTest, MembersOfEveryShapeAnswerOutOfMemory) {
    FailAllocationAfter(0);
    EXPECT_EQ(velmora->set_NumberOfDemandPieces(1000), E_OUTOFMEMORY);
    EXPECT_TRUE(Fired());
    velmora->set_NumberOfRepositoryPieces(1);
    FailAllocationAfter(0);
    EXPECT_EQ(velmora->SetRepositoryPiece(0, 100, 100, 0, 0, 0, 0, 1, 0, 20), E_OUTOFMEMORY);
    EXPECT_TRUE(Fired());
    const BSTR path = SysAllocString(u"/a/path/longer/than/any/short/string.so");
    FailAllocationAfter(0);
    EXPECT_EQ(velmora->set_DllCompareFunctions(path), E_OUTOFMEMORY);
    EXPECT_TRUE(Fired());
    // Through Invoke the failure is an exception with its code.
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = 1000;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, &named, 1, 1};
    EXCEPINFO exception = {};
    FailAllocationAfter(0);
    EXPECT_EQ(velmora->Invoke(3, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                              nullptr, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_TRUE(Fired());
    EXPECT_EQ(exception.scode, E_OUTOFMEMORY);
    SysFreeString(path);
}

// A run that runs out of memory ends without OnFinish: idle, no method running, the
// breakage minimums as the host set them, the plug-in unloaded; the next run works.
TEST_F(VelmoraMemoryTest, FailedRunLeavesTheEngineReadyForTheNext) {
    testing::SampleJob job = testing::MakeSampleJob();
    job.Parameters.MinimalWidthBreakage = -1;  // never set: the run takes the length's
    job.Parameters.MinimalLengthBreakage = 12;
    testing::SampleJob settled = job;
    settled.Parameters.MinimalWidthBreakage = 12;
    const BSTR plugin = SysAllocString(SystemCodePageToUtf16(LUMBRIX_FEWER_PIECES_PLUGIN).c_str());
    const BSTR none = SysAllocString(u"");
    for (long failAfter : {0L, 2L, 20L, 200L, 2000L, 6000L}) {
        SCOPED_TRACE(failAfter);
        IVelmora* v = nullptr;
        ASSERT_EQ(
            server::CreateAutomationObject(nullptr, kIidVelmora, reinterpret_cast<void**>(&v)),
            S_OK);
        testing::EnterJob(v, job);
        v->set_ManualArrangeOptimizationType(1);
        v->set_DllCompareFunctions(plugin);
        auto* sink = new EventSink();
        testing::Connect(v, sink);
        FailAllocationAfter(failAfter);
        const HRESULT started = v->StartGuillotine();
        if (!Fired()) {
            EXPECT_EQ(started, S_FALSE);
        } else {
            EXPECT_EQ(started, E_OUTOFMEMORY);
            EXPECT_EQ(sink->Count(kDispidOnFinish), 0);
            LONG value = -2;
            v->get_WhichStartMethodStarted(&value);
            EXPECT_EQ(value, -1);
            v->get_MinimalWidthBreakage(&value);
            EXPECT_EQ(value, 0) << "unset again";
            v->get_MinimalLengthBreakage(&value);
            EXPECT_EQ(value, 12);
            v->get_ManualArrangeOptimizationType(&value);
            EXPECT_EQ(value, 1);
            v->get_TotalNumberOfUtilizedRepositoryPieces(&value);
            EXPECT_EQ(value, 0) << "no result is left";
        }
        EXPECT_EQ(dlopen(LUMBRIX_FEWER_PIECES_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr);

        // The next run, without the plug-in, gives a full result.
        v->set_DllCompareFunctions(none);
        testing::EnterJob(v, job);
        int finishes = 0;
        sink->OnEvent = [&](DISPID id) {
            if (id != kDispidOnFinish) return;
            ++finishes;
            const testing::ReadResult result = testing::ReadAndCheckResults(v, settled);
            EXPECT_EQ(result.PlacedPieces, static_cast<int32_t>(job.Demand.size()));
        };
        EXPECT_EQ(v->StartGuillotine(), S_FALSE);
        EXPECT_EQ(finishes, 1);
        sink->Release();
        v->Release();
    }
    SysFreeString(plugin);
    SysFreeString(none);
}

}  // namespace
}  // namespace lumbrix
