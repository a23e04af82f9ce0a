// The automation object as a host sees it: the server library loaded by its path, the
// object made by its class object, events through the connection point, a guillotine run
// read inside OnFinish, the members through IDispatch, and the compare plug-ins.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lumbrix/velmora.h"
#include "support/temp_directory.h"
#include "support/velmora_expected_members.h"
#include "support/velmora_host.h"
#include "support/velmora_job.h"
#include "support/velmora_server_test.h"

namespace lumbrix {
namespace {

using testing::EventSink;
using testing::InvokeArguments;
using testing::MakeSampleJob;
using testing::SampleJob;

constexpr char16_t kMissingSheets[] = u"Cannot find CompareSheets function!";
constexpr char16_t kMissingSolutions[] = u"Cannot find CompareGlobalSolutions function!";
// The path is appended to this text; a null or empty path leaves the prefix alone as the whole
// message.
constexpr char16_t kMissingFile[] = u"Cannot find CompareFunctions dll: ";

std::u16string Wide(const std::string& text) {
    return SystemCodePageToUtf16(text);
}

// A BSTR owned by the test.
class Bstr {
  public:
    explicit Bstr(std::u16string_view text) : text_(AllocBstr(text)) {}
    ~Bstr() { SysFreeString(text_); }
    // Copies are forbidden because two owners would free the same string twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Lends the string without giving it away. A temporary in an argument list lives until the end
    // of the full expression, so the member called can read it but must not free it.
    operator BSTR() const { return text_; }

  private:
    BSTR text_;
};

// Takes ownership of a string the object returned: the text is copied before the string is freed,
// so the result stays valid.
std::u16string TakeBstr(BSTR text) {
    std::u16string result(BstrView(text));
    SysFreeString(text);
    return result;
}

// Fixture with a sample job and a handler that collects the server's modal messages, so tests can
// compare their texts and their order.
class VelmoraHostTest : public testing::VelmoraServerTest {
  protected:
    void SetUp() override {
        VelmoraServerTest::SetUp();
        // The handler is set outside the automation object and captures this fixture, so TearDown
        // has to put the earlier one back before the fixture goes away.
        previousHandler = SetModalMessageHandler(
            [this](std::u16string_view text) { messages.emplace_back(text); });
    }
    void TearDown() override {
        SetModalMessageHandler(previousHandler);
        VelmoraServerTest::TearDown();
    }

    // Connects a new sink that runs handler on every event; the test keeps no reference.
    EventSink* ConnectSink(std::function<void(DISPID)> handler) {
        auto* sink = new EventSink();
        sink->OnEvent = std::move(handler);
        EXPECT_NE(testing::Connect(velmora, sink), 0u);
        // From here on the connection holds the only counted reference. The returned pointer is
        // valid only as long as the sink stays connected.
        sink->Release();
        return sink;
    }

    // Runs the sample job with the plug-in path (empty: none); what OnFinish read.
    testing::ReadResult RunSample(const std::u16string& plugin) {
        // Setting the path already tests whether the file exists, so a missing or empty one adds
        // its message here, before the run starts.
        velmora->set_DllCompareFunctions(Bstr(plugin));
        testing::EnterJob(velmora, job);
        testing::ReadResult result;
        int finishes = 0;
        EventSink* sink = new EventSink();
        sink->OnEvent = [&](DISPID id) {
            if (id != kDispidOnFinish) return;
            ++finishes;
            // The results must be read inside OnFinish, because the run clears them before the
            // start returns.
            result = testing::ReadAndCheckResults(velmora, job, plugin.empty());
        };
        const DWORD cookie = testing::Connect(velmora, sink);
        EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);
        EXPECT_EQ(testing::Disconnect(velmora, cookie), S_OK);
        // The test's own reference is kept until after the disconnect, so the sink cannot vanish
        // while the run or the disconnect still uses it.
        sink->Release();
        EXPECT_EQ(finishes, 1);
        return result;
    }

    // Two starts with a plug-in that compares sheets only: each reports the missing
    // solution comparison alone and calls the plug-in's sheet comparison (counted by calls).
    void ExpectOnlySheetsComparedByPlugin(const std::u16string& plugin, int32_t (*calls)()) {
        velmora->set_DllCompareFunctions(Bstr(plugin));
        // The path is set once and serves both starts, while the job is entered again because a
        // run clears its inputs. The second round shows that the library is loaded and reported on
        // anew.
        for (int start = 0; start < 2; ++start) {
            messages.clear();
            testing::EnterJob(velmora, job);
            // The counter keeps growing over both starts, so only the increase during this start
            // says anything.
            const int32_t before = calls();
            velmora->StartGuillotine();
            EXPECT_EQ(messages, std::vector<std::u16string>{kMissingSolutions});
            EXPECT_GT(calls(), before);
        }
    }

    SampleJob job = MakeSampleJob();
    std::vector<std::u16string> messages;
    ModalMessageHandler previousHandler;
};

// --- a run as a host drives it ----------------------------------------------------------

TEST_F(VelmoraHostTest, GuillotineRunIsReadInsideOnFinishAndGoneAfterIt) {
    testing::EnterJob(velmora, job);
    auto* sink = new EventSink();
    testing::ReadResult result;
    sink->OnEvent = [&](DISPID id) {
        if (id == kDispidOnFinish) result = testing::ReadAndCheckResults(velmora, job);
    };
    const DWORD cookie = testing::Connect(velmora, sink);
    ASSERT_NE(cookie, 0u);
    EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);

    EXPECT_EQ(sink->Count(kDispidOnFinish), 1);
    // OnFinish must be the last event: after it a host may rely on hearing nothing more of this
    // run.
    EXPECT_EQ(sink->Events().back(), kDispidOnFinish);
    EXPECT_EQ(sink->Count(kDispidOnAfterManualArrange), 0);
    EXPECT_EQ(result.PlacedPieces, static_cast<int32_t>(job.Demand.size()));
    // Results and inputs are gone; parameters and the total of placed pieces stay.
    LONG value = -1;
    velmora->get_NumberOfDemandPieces(&value);
    EXPECT_EQ(value, 0);
    velmora->get_NumberOfRepositoryPieces(&value);
    EXPECT_EQ(value, 0);
    velmora->get_TotalNumberOfUtilizedRepositoryPieces(&value);
    EXPECT_EQ(value, 0);
    velmora->get_TotalNumberOfUtilizedDemandPieces(&value);
    EXPECT_EQ(value, result.PlacedPieces);
    // -1 stands for no start in progress; it has to be back once the start has returned.
    velmora->get_WhichStartMethodStarted(&value);
    EXPECT_EQ(value, -1);
    velmora->get_ManualArrangeOptimizationType(&value);
    EXPECT_EQ(value, 0);
    velmora->get_BladeWidth(&value);
    EXPECT_EQ(value, job.Parameters.BladeWidth);
    velmora->get_RandomSeed(&value);
    EXPECT_EQ(value, job.RandomSeed);
    double waste = -1;
    velmora->get_TotalWaste(&waste);
    EXPECT_EQ(waste, 0.0);
    // The two stock outputs get recognisable values. With the results gone, sheet 0 does not
    // exist: the count is written as 0, while 55 and 66 have to stay as the host set them.
    LONG cuts = -1, stock = 55, external = 66;
    velmora->NumberOfCuttings(0, &cuts, &stock, &external);
    EXPECT_EQ(cuts, 0);
    EXPECT_EQ(stock, 55);
    EXPECT_EQ(external, 66);
    EXPECT_EQ(testing::Disconnect(velmora, cookie), S_OK);
    sink->Release();
}

TEST_F(VelmoraHostTest, StartWithoutInputsRaisesNothing) {
    auto* sink = new EventSink();
    const DWORD cookie = testing::Connect(velmora, sink);
    // Goes through the four start members by pointer. With no demand and no stock each returns at
    // once, and not even OnFinish may be raised.
    for (auto start : {&IVelmora::StartGuillotine, &IVelmora::StartNested,
                       &IVelmora::StartMultiStages, &IVelmora::StartNestingRolls}) {
        EXPECT_EQ((velmora->*start)(), S_FALSE);
    }
    EXPECT_TRUE(sink->Events().empty());
    testing::Disconnect(velmora, cookie);
    sink->Release();
}

// Every input and parameter as the getters read them.
std::vector<LONG> InputsAndParameters(IVelmora* v) {
    std::vector<LONG> values;
    LONG demand = 0, stock = 0;
    v->get_NumberOfDemandPieces(&demand);
    v->get_NumberOfRepositoryPieces(&stock);
    // The two counts lead the list, so a changed number of pieces shows up even where the
    // remaining values happen to agree.
    values = {demand, stock};
    for (LONG d = 0; d < demand; ++d) {
        LONG f[5] = {};
        v->GetDemandPiece(d, &f[0], &f[1], &f[2], &f[3], &f[4]);
        values.insert(values.end(), f, f + 5);
    }
    for (LONG s = 0; s < stock; ++s) {
        LONG f[9] = {};
        v->GetRepositoryPiece(s, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8]);
        values.insert(values.end(), f, f + 9);
        // The ninth field of a stock piece is its number of holes, so the inner loop follows what
        // the getter reports and not what the test entered.
        for (LONG h = 0; h < f[8]; ++h) {
            LONG c[5] = {};
            v->GetRepositoryHole(s, h, &c[0], &c[1], &c[2], &c[3], &c[4]);
            values.insert(values.end(), c, c + 5);
        }
    }
    for (auto get : {&IVelmora::get_OptimizationLevel, &IVelmora::get_BladeWidth,
                     &IVelmora::get_MinimalWidthBreakage, &IVelmora::get_MinimalLengthBreakage,
                     &IVelmora::get_MaximalCutLength, &IVelmora::get_FirstDirectionMultiStages,
                     &IVelmora::get_CutAllStripsFirst, &IVelmora::get_HeightTolerance,
                     &IVelmora::get_NumberOfStages, &IVelmora::get_MinimalUsefulSize,
                     &IVelmora::get_WasteType}) {
        LONG value = 0;
        (v->*get)(&value);
        values.push_back(value);
    }
    return values;
}

// A named group of member calls that would change inputs, parameters or the manual arrangement if
// the engine took them while a run is still busy.
struct CallAfterStop {
    const char* name;
    std::function<void(IVelmora*)> call;
};

// Stop from OnProgress ends the search, but the run goes on to merge, publish and
// raise OnFinish: until it publishes, every member that acts only while the engine is
// idle must still refuse, however often it is called.
TEST_F(VelmoraHostTest, AfterStopTheRunStaysBusyUntilItPublishes) {
    // Outputs shared by the editing calls. Their values are not looked at; the test judges only
    // what the run publishes afterwards.
    LONG a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    const CallAfterStop calls[] = {
        {"piece larger than the board",
         [](IVelmora* v) { v->ManualArrangeSetPiecePosition(0, 0, 0, 5000, 5000, 0, 999); }},
        {"sheet without pieces", [](IVelmora* v) { v->set_ManualArrangeNumberOfPieces(0); }},
        // Slot 30 names no demand piece of the twelve.
        {"hand-made piece of no demand",
         [](IVelmora* v) {
             // The count is raised to 31 first, so that index 30 would be a valid slot if the
             // engine accepted the calls.
             v->set_ManualArrangeNumberOfPieces(31);
             v->ManualArrangeSetPiecePosition(30, 0, 0, 10, 10, 0, 1);
         }},
        {"hand-made cuts and wastes",
         [](IVelmora* v) {
             v->set_ManualArrangeNumberOfCuts(1);
             v->ManualArrangeSetCut(0, 0, 300, 1000, 300, 4);
             v->set_ManualArrangeNumberOfWastes(1);
             v->ManualArrangeSetWasteRectangle(0, 0, 0, 1000, 600);
         }},
        {"editing operations",
         [&](IVelmora* v) {
             v->ManualArrangeGuillotineAddPiece(0, 0, 300, 200, 0, 1, 1, &a, &b, &c, &d, &e, &f);
             v->ManualArrangeGuillotineMovePiece(0, 500, 300, 800, 500, 0, 1, &a);
             v->ManualArrangeGuillotineRemovePiece(0);
             v->ManualArrangeAddCut(500, 100, 1, 4, &a, &b, &c, &d, &e);
             v->ManualArrangeRemoveCut(0, &a, &b, &c);
             v->ManualArrangeSwitchCutOrientation(0, 10, 10, &a);
         }},
        {"demand pieces",
         [](IVelmora* v) {
             // Overwrites all twelve demand pieces, with a length and an external number that the
             // comparison in OnFinish would notice.
             for (LONG i = 0; i < 12; ++i) v->SetDemandPiece(i, 5000, 50, 1, 99, 0);
         }},
        {"stock pieces and holes",
         [](IVelmora* v) {
             for (LONG i = 0; i < 3; ++i)
                 v->SetRepositoryPiece(i, 400, 300, 90, 90, 90, 90, 5, 0, 1);
             v->SetRepositoryHole(0, 0, 0, 0, 900, 500, 8);
         }},
        {"parameters",
         [](IVelmora* v) {
             v->set_BladeWidth(60);
             v->set_MinimalWidthBreakage(200);
             v->set_MinimalLengthBreakage(200);
             v->set_MaximalCutLength(100);
             v->set_NumberOfStages(1);
             v->set_MinimalUsefulSize(1000);
             v->set_WasteType(1);
         }},
    };
    for (const CallAfterStop& call : calls) {
        SCOPED_TRACE(call.name);
        // Entered again for each group, because the previous run left the engine without inputs.
        testing::EnterJob(velmora, job);
        // Given, so that the editor's position tests keep it at any time.
        velmora->set_MaximalCutLength(5000);
        std::vector<LONG> before;
        int progress = 0, finishes = 0;
        auto* sink = new EventSink();
        sink->OnEvent = [&](DISPID id) {
            if (id == kDispidOnFinish) {
                ++finishes;
                testing::ReadAndCheckResults(velmora, job, false);
                // The inputs and parameters must still equal the copy taken before the first Stop,
                // which proves that none of the refused calls left a trace.
                EXPECT_EQ(InputsAndParameters(velmora), before);
                return;
            }
            // Some sheets first, then Stop and the call on every later tick.
            if (id != kDispidOnProgress || ++progress < 20) return;
            // Copied only once, on the twentieth progress event and before Stop and the calls. A
            // copy taken on a later tick could already contain their damage.
            if (before.empty()) before = InputsAndParameters(velmora);
            velmora->Stop();
            call.call(velmora);
            LONG sheets = -1;
            velmora->get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
            EXPECT_EQ(sheets, 0) << "results answer as during a run";
        };
        const DWORD cookie = testing::Connect(velmora, sink);
        ASSERT_NE(cookie, 0u);
        EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);
        EXPECT_EQ(finishes, 1);
        // Guards the test itself: a run with fewer than 20 progress events would never have
        // reached Stop and the calls, and the other checks would prove nothing.
        EXPECT_GE(progress, 20);
        EXPECT_EQ(testing::Disconnect(velmora, cookie), S_OK);
        sink->Release();
    }
}

// --- the same through IDispatch ---------------------------------------------------------

TEST_F(VelmoraHostTest, MembersOfEveryKindWorkThroughInvoke) {
    IDispatch* d = velmora;
    const SampleJob& j = job;
    // put long, methods with long inputs
    EXPECT_EQ(InvokeArguments().Long(j.Parameters.BladeWidth).Call(d, 2, DISPATCH_PROPERTYPUT),
              S_OK);
    EXPECT_EQ(InvokeArguments().Long(1).Call(d, 9, DISPATCH_PROPERTYPUT), S_OK);
    const testing::SheetGeometry& g = j.Stock[1].Geometry;
    // Enters the second sample sheet at index 0 with the external number 102, which the cut count
    // has to return inside OnFinish.
    EXPECT_EQ(InvokeArguments()
                  .Long(0)
                  .Long(g.Length)
                  .Long(g.Width)
                  .Long(0)
                  .Long(0)
                  .Long(0)
                  .Long(0)
                  .Long(102)
                  .Long(0)
                  .Long(0)
                  .Call(d, 18, DISPATCH_METHOD),
              S_FALSE);
    EXPECT_EQ(InvokeArguments().Long(2).Call(d, 3, DISPATCH_PROPERTYPUT), S_OK);
    // Only the first two sample pieces are entered, to match the count of 2 put just before.
    for (LONG i = 0; i < 2; ++i) {
        const testing::SampleDemand& p = j.Demand[i];
        EXPECT_EQ(InvokeArguments()
                      .Long(i)
                      .Long(p.Length)
                      .Long(p.Width)
                      .Long(p.CanRotate)
                      .Long(p.ExternalID)
                      .Long(0)
                      .Call(d, 15, DISPATCH_METHOD),
                  S_FALSE);
    }
    // get long, method with outputs
    VARIANT v;
    VariantInit(&v);
    // Reads member 3 back through a property get: the 2 that was put must arrive as a VT_I4
    // variant.
    EXPECT_EQ(InvokeArguments().Call(d, 3, DISPATCH_PROPERTYGET, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 2);
    // The priority starts at -1, so the 0 expected below must have been written through the output
    // argument.
    LONG length = 0, width = 0, rotate = 0, external = 0, priority = -1;
    EXPECT_EQ(InvokeArguments()
                  .Long(1)
                  .LongOut(&length)
                  .LongOut(&width)
                  .LongOut(&rotate)
                  .LongOut(&external)
                  .LongOut(&priority)
                  .Call(d, 16, DISPATCH_METHOD),
              S_FALSE);
    EXPECT_EQ(length, j.Demand[1].Length);
    EXPECT_EQ(external, j.Demand[1].ExternalID);
    EXPECT_EQ(priority, 0);
    // get string
    EXPECT_EQ(InvokeArguments().Call(d, 20, DISPATCH_PROPERTYGET, &v), S_OK);
    ASSERT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(BstrView(v.bstrVal), u"3.7.9.0");
    // The variant owns the returned string, so clearing it here frees the string before the
    // variable is used again.
    VariantClear(&v);

    auto* sink = new EventSink();
    int finishes = 0;
    sink->OnEvent = [&](DISPID id) {
        if (id != kDispidOnFinish) return;
        ++finishes;
        VARIANT r;
        VariantInit(&r);
        EXPECT_EQ(InvokeArguments().Call(d, 28, DISPATCH_PROPERTYGET, &r), S_OK);
        EXPECT_EQ(r.lVal, 1);
        EXPECT_EQ(InvokeArguments().Call(d, 89, DISPATCH_PROPERTYGET, &r), S_OK);
        ASSERT_EQ(r.vt, VT_R8);
        double waste = -1;
        velmora->get_TotalWaste(&waste);
        // Invoke and the direct call read the same stored number, so exact equality is right even
        // for a double.
        EXPECT_EQ(r.dblVal, waste);
        LONG cuts = -1, stock = -1, ext = -1;
        EXPECT_EQ(InvokeArguments().Long(0).LongOut(&cuts).LongOut(&stock).LongOut(&ext).Call(
                      d, 37, DISPATCH_METHOD),
                  S_OK);
        EXPECT_EQ(stock, 0);
        EXPECT_EQ(ext, 102);
        ASSERT_GT(cuts, 0);
        LONG c[5] = {}, vc[5] = {};
        EXPECT_EQ(InvokeArguments()
                      .Long(0)
                      .Long(cuts - 1)
                      .LongOut(&c[0])
                      .LongOut(&c[1])
                      .LongOut(&c[2])
                      .LongOut(&c[3])
                      .LongOut(&c[4])
                      .LongOut(&stock)
                      .LongOut(&ext)
                      .Call(d, 41, DISPATCH_METHOD),
                  S_OK);
        // The same cut read directly. Its five fields must match those that came through Invoke,
        // where a mix-up in the order of the output arguments would show.
        velmora->GetCut(0, cuts - 1, &vc[0], &vc[1], &vc[2], &vc[3], &vc[4], &stock, &ext);
        EXPECT_EQ(std::vector<LONG>(c, c + 5), std::vector<LONG>(vc, vc + 5));
        // The two start values differ, so the comparison cannot pass when neither call writes its
        // output.
        double covered = -1, vcovered = -2;
        EXPECT_EQ(InvokeArguments().Long(0).DoubleOut(&covered).LongOut(&stock).LongOut(&ext).Call(
                      d, 40, DISPATCH_METHOD),
                  S_OK);
        velmora->SurfaceCovered(0, &vcovered, &stock, &ext);
        EXPECT_EQ(covered, vcovered);
        EXPECT_GT(covered, 0.0);
        BSTR text = nullptr;
        EXPECT_EQ(InvokeArguments().Long(0).StringOut(&text).LongOut(&stock).LongOut(&ext).Call(
                      d, 68, DISPATCH_METHOD),
                  S_OK);
        ASSERT_NE(text, nullptr);
        // A string output belongs to the caller, through Invoke just as in a direct call.
        SysFreeString(text);
    };
    const DWORD cookie = testing::Connect(velmora, sink);
    EXPECT_EQ(InvokeArguments().Call(d, 12, DISPATCH_METHOD), S_FALSE);
    EXPECT_EQ(finishes, 1);
    testing::Disconnect(velmora, cookie);
    sink->Release();

    // put and get string; a string argument of a method
    EXPECT_EQ(
        InvokeArguments().String(Bstr(u"/no/such/plugin.so")).Call(d, 86, DISPATCH_PROPERTYPUT),
        S_OK);
    EXPECT_EQ(InvokeArguments().Call(d, 86, DISPATCH_PROPERTYGET, &v), S_OK);
    // The path is stored as given although no such file exists; the put only reports that and
    // still succeeds.
    EXPECT_EQ(BstrView(v.bstrVal), u"/no/such/plugin.so");
    VariantClear(&v);
    EXPECT_EQ(InvokeArguments().String(Bstr(u"")).Call(d, 65, DISPATCH_METHOD), S_OK);
}

// Every member answers its fixed code through Invoke, under its documented name.
TEST_F(VelmoraHostTest, EveryMemberAnswersItsFixedCode) {
    IDispatch* d = velmora;
    Bstr empty(u"");
    for (const testing::ExpectedMember& m : testing::kExpectedVelmoraMembers) {
        SCOPED_TRACE(Utf16ToSystemCodePage(m.Name));
        DISPID id = 0;
        // GetIDsOfNames takes pointers to non-const text, hence the cast on the table's constant
        // name.
        LPOLESTR name = const_cast<LPOLESTR>(m.Name);
        EXPECT_EQ(d->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, m.Id);
        InvokeArguments args;
        // Sized up front and never grown, because the arguments keep the addresses of the
        // elements. The index is the argument's position, so a signature may have at most 16
        // letters.
        std::vector<LONG> longs(16, 0);
        std::vector<double> doubles(16, 0);
        std::vector<BSTR> strings(16, nullptr);
        const std::string signature = m.Arguments;
        const bool get = m.Kind == testing::kGet;
        // Small letters are inputs and capitals are outputs. The last letter of a get describes
        // its return value, which comes back in the result variant, so it is not passed: a get
        // described by one letter is called with no arguments.
        for (size_t i = 0; i < signature.size() - (get ? 1 : 0); ++i) {
            switch (signature[i]) {
                case 'l':
                    args.Long(0);
                    break;
                case 's':
                    args.String(empty);
                    break;
                case 'L':
                    args.LongOut(&longs[i]);
                    break;
                case 'D':
                    args.DoubleOut(&doubles[i]);
                    break;
                case 'S':
                    args.StringOut(&strings[i]);
                    break;
            }
        }
        const WORD kind = get                       ? DISPATCH_PROPERTYGET
                          : m.Kind == testing::kPut ? DISPATCH_PROPERTYPUT
                                                    : DISPATCH_METHOD;
        VARIANT result;
        VariantInit(&result);
        // The inputs are zeros and empty strings on an object without a job, so the expected code
        // is the one a member gives whether or not it had anything to do.
        EXPECT_EQ(args.Call(d, m.Id, kind, get ? &result : nullptr), m.Code);
        VariantClear(&result);
        // Frees whatever the string outputs received; slots that were not used are null, which
        // SysFreeString accepts.
        for (BSTR s : strings) SysFreeString(s);
    }
}

// Every parameter name of every member answers its position, asked together with the
// member's name.
TEST_F(VelmoraHostTest, ParameterNamesAnswerTheirPositions) {
    for (const testing::ExpectedMember& m : testing::kExpectedVelmoraMembers) {
        SCOPED_TRACE(Utf16ToSystemCodePage(m.Name));
        std::vector<std::u16string> storage = {m.Name};
        // Cuts the space-separated list into names: "Index Length" would give two entries after
        // the member's own name. An empty list leaves the member's name alone.
        for (const char* p = m.Parameters; *p != 0;) {
            const char* end = p;
            while (*end != 0 && *end != ' ') ++end;
            storage.push_back(Wide(std::string(p, end)));
            p = *end == ' ' ? end + 1 : end;
        }
        std::vector<LPOLESTR> names;
        // Pointers are taken only when the list is complete, since a growing vector moves its
        // strings and would leave earlier pointers dangling.
        for (std::u16string& n : storage) names.push_back(n.data());
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(velmora->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                                         LOCALE_SYSTEM_DEFAULT, ids.data()),
                  S_OK);
        std::vector<DISPID> expected = {m.Id};
        // The member's name stands at index 0 of the request, so the parameter at index i must
        // answer position i - 1.
        for (size_t i = 1; i < names.size(); ++i) expected.push_back(static_cast<DISPID>(i - 1));
        EXPECT_EQ(ids, expected);
    }
    // Mixes other letter cases with a name that GetCut does not have. The call fails as a whole,
    // yet the known names still get their numbers, 1 and 3, and only Height is answered with
    // DISPID_UNKNOWN.
    std::u16string storage[] = {u"GetCut", u"cutindex", u"Height", u"TOPY"};
    LPOLESTR names[] = {storage[0].data(), storage[1].data(), storage[2].data(), storage[3].data()};
    DISPID ids[4] = {};
    EXPECT_EQ(velmora->GetIDsOfNames(IID_NULL, names, 4, LOCALE_SYSTEM_DEFAULT, ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(std::vector<DISPID>(ids, ids + 4), (std::vector<DISPID>{41, 1, DISPID_UNKNOWN, 3}));
}

VARIANT LongArgument(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// SetDemandPiece called with arguments by name, as a host that asked for the parameter
// names passes them.
TEST_F(VelmoraHostTest, NamedArgumentsReachTheirParameters) {
    constexpr DISPID kSetDemandPiece = 15;
    // Indexed by parameter position, which is also the number GetIDsOfNames gives for a
    // parameter's name, so a name can be turned into its value directly.
    const LONG values[] = {0, 500, 300, 1, 77, 2};  // Index, Length, ..., Priority
    // One way of passing the six arguments, with the expected answer. An argError of 99 means that
    // the call must not touch the error index.
    struct NamedCall {
        const char* what;
        UINT positional;                    // the first parameters, the last of them first
        std::vector<std::u16string> named;  // the names of rgvarg[0], rgvarg[1], ...
        HRESULT hr;
        UINT argError;
    };
    // In the last call the three positional arguments already fill parameters 0 to 2, so the name
    // Length, parameter 1, is given twice. It stands at rgvarg[1], which is why the expected error
    // index is 1.
    const NamedCall calls[] = {
        {"all named, shuffled",
         0,
         {u"Priority", u"index", u"WIDTH", u"ExternalID", u"Length", u"CanRotate"},
         S_FALSE,
         99},
        {"three positional", 3, {u"Priority", u"ExternalID", u"CanRotate"}, S_FALSE, 99},
        {"a positional parameter named",
         3,
         {u"Priority", u"Length", u"CanRotate"},
         DISP_E_PARAMNOTFOUND,
         1},
    };
    velmora->set_NumberOfDemandPieces(1);
    for (const NamedCall& c : calls) {
        SCOPED_TRACE(c.what);
        // A known starting record: a rejected call must leave exactly 1, 1, 0, 0, 0 behind, with
        // no argument stored halfway.
        velmora->SetDemandPiece(0, 1, 1, 0, 0, 0);
        std::vector<std::u16string> storage = {u"SetDemandPiece"};
        storage.insert(storage.end(), c.named.begin(), c.named.end());
        std::vector<LPOLESTR> names;
        for (std::u16string& n : storage) names.push_back(n.data());
        std::vector<DISPID> ids(names.size());
        ASSERT_EQ(velmora->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                                         LOCALE_SYSTEM_DEFAULT, ids.data()),
                  S_OK);
        ASSERT_EQ(ids[0], kSetDemandPiece);
        // Drops the member's own number; what remains are the positions that DISPPARAMS expects
        // for the named arguments.
        std::vector<DISPID> named(ids.begin() + 1, ids.end());
        std::vector<VARIANT> args;
        // COM wants the named arguments first, in the order of their numbers, and then the
        // positional ones from last to first. With three positional arguments the array is 2, 77,
        // 1 for the names, followed by 300, 500, 0.
        for (DISPID position : named) args.push_back(LongArgument(values[position]));
        for (UINT i = c.positional; i > 0; --i) args.push_back(LongArgument(values[i - 1]));
        DISPPARAMS params = {args.data(), named.data(), static_cast<UINT>(args.size()),
                             static_cast<UINT>(named.size())};
        UINT argError = 99;
        EXPECT_EQ(velmora->Invoke(kSetDemandPiece, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD,
                                  &params, nullptr, nullptr, &argError),
                  c.hr);
        EXPECT_EQ(argError, c.argError);
        LONG piece[5] = {};
        velmora->GetDemandPiece(0, &piece[0], &piece[1], &piece[2], &piece[3], &piece[4]);
        // On success the getter must return 500, 300, 1, 77, 2, whatever order the arguments were
        // passed in; the index itself is not part of the record.
        const std::vector<LONG> expected = c.hr == S_FALSE
                                               ? std::vector<LONG>(values + 1, values + 6)
                                               : std::vector<LONG>{1, 1, 0, 0, 0};
        EXPECT_EQ(std::vector<LONG>(piece, piece + 5), expected);
    }
}

// A put of every numeric type and of number texts, converted as the platform converts them.
TEST_F(VelmoraHostTest, ArgumentsOfEveryNumericTypeAreConverted) {
    constexpr DISPID kRandomSeed = 4;
    // Builds a variant of the given type; set writes the value into the matching member.
    const auto make = [](VARTYPE type, auto set) {
        VARIANT v;
        VariantInit(&v);
        set(v);
        v.vt = type;  // after the value: a decimal's record lies over it
        return v;
    };
    // The variants below only borrow these strings. They are never cleared, so the strings must
    // outlive the table and are freed once, by their owners.
    Bstr hexadecimal(u"&H1F"), grouped(u"1,250"), word(u"four");
    struct Put {
        VARIANT value;
        HRESULT hr;
        LONG stored;
    };
    // Halves go to the even neighbour: 6.5 becomes 6, 7.5 becomes 8, 9.5 becomes 10 and -11.5
    // becomes -12. 3000000000 is above the largest LONG, 2147483647, and overflows. The texts show
    // that hexadecimal and grouped digits are understood, while a word is a type mismatch.
    const Put puts[] = {
        {make(VT_I1, [](VARIANT& v) { v.cVal = -3; }), S_OK, -3},
        {make(VT_UI2, [](VARIANT& v) { v.uiVal = 60000; }), S_OK, 60000},
        {make(VT_UI4, [](VARIANT& v) { v.ulVal = 3000000000u; }), DISP_E_OVERFLOW, 0},
        {make(VT_I8, [](VARIANT& v) { v.llVal = -7; }), S_OK, -7},
        {make(VT_R4, [](VARIANT& v) { v.fltVal = 6.5f; }), S_OK, 6},
        {make(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 75000; }), S_OK, 8},  // 7.5
        {make(VT_DATE, [](VARIANT& v) { v.date = 9.5; }), S_OK, 10},
        {make(VT_DECIMAL,
              [](VARIANT& v) {
                  // Scale 2 puts the point before the last two digits, so 1150 with the negative
                  // sign means -11.50.
                  v.decVal = DECIMAL{0, 2, DECIMAL_NEG, 0, 1150};
              }),
         S_OK, -12},  // -11.5
        {make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = hexadecimal; }), S_OK, 31},
        {make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = grouped; }), S_OK, 1250},
        {make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = word; }), DISP_E_TYPEMISMATCH, 0},
    };
    for (const Put& p : puts) {
        SCOPED_TRACE(p.value.vt);
        // Reset before each put, so a refused value must leave 0 and cannot pass on what the
        // previous row stored.
        velmora->set_RandomSeed(0);
        VARIANT value = p.value;
        // In a property put the new value is passed as a named argument with this reserved number;
        // COM requires it even though it is the only argument.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {&value, &named, 1, 1};
        UINT argError = 99;
        EXPECT_EQ(velmora->Invoke(kRandomSeed, IID_NULL, LOCALE_SYSTEM_DEFAULT,
                                  DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, &argError),
                  p.hr);
        LONG stored = -1;
        velmora->get_RandomSeed(&stored);
        EXPECT_EQ(stored, p.stored);
        // A failed conversion points at argument 0, the only one there is; a successful call
        // leaves the 99 untouched.
        EXPECT_EQ(argError, SUCCEEDED(p.hr) ? 99u : 0u);
    }
}

// No member has a put-by-reference form: such a put finds no member and stores nothing.
TEST_F(VelmoraHostTest, PutByReferenceIsNoMember) {
    Bstr path(u"/no/such/plugin.so");
    for (const testing::ExpectedMember& m : testing::kExpectedVelmoraMembers) {
        if (m.Kind != testing::kPut) continue;
        SCOPED_TRACE(Utf16ToSystemCodePage(m.Name));
        InvokeArguments args;
        // The first letter of the signature picks an argument of the right type, so the refusal
        // cannot be put down to a type mismatch.
        if (m.Arguments[0] == 's') {
            args.String(path);
        } else {
            args.Long(7);
        }
        EXPECT_EQ(args.Call(velmora, m.Id, DISPATCH_PROPERTYPUTREF), DISP_E_MEMBERNOTFOUND);
    }
    LONG blade = -1;
    velmora->get_BladeWidth(&blade);
    // 7 was offered to every numeric property, so finding it in the blade width would mean that a
    // put had gone through in spite of the error code.
    EXPECT_NE(blade, 7);
    BSTR stored = nullptr;
    velmora->get_DllCompareFunctions(&stored);
    // An ordinary put stores even the path of a missing file, so an empty string here shows that
    // nothing was stored.
    EXPECT_EQ(TakeBstr(stored), u"");
}

TEST_F(VelmoraHostTest, UnknownDispatchIdentifiersAreNotMembers) {
    // One flag for each number from 0 to 99. The member table must stay below 100, since its
    // numbers index this list directly.
    std::vector<bool> known(100, false);
    for (const testing::ExpectedMember& m : testing::kExpectedVelmoraMembers) known[m.Id] = true;
    for (DISPID id = 0; id < 100; ++id) {
        if (known[id]) continue;
        EXPECT_EQ(InvokeArguments().Call(velmora, id, DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND)
            << id;
    }
}

// --- the members without effect and the outputs' forms ---------------------------------

TEST_F(VelmoraHostTest, MembersWithoutEffectLeaveTheHostsVariable) {
    using Get = HRESULT (IVelmora::*)(LONG*);
    using Put = HRESULT (IVelmora::*)(LONG);
    const std::pair<Get, Put> members[] = {
        {&IVelmora::get_ShowWarnings, &IVelmora::set_ShowWarnings},
        {&IVelmora::get_TrimType, &IVelmora::set_TrimType},
        {&IVelmora::get_AllowPrecuts, &IVelmora::set_AllowPrecuts},
        {&IVelmora::get_MaxStripSize, &IVelmora::set_MaxStripSize},
        {&IVelmora::get_MinStripSize, &IVelmora::set_MinStripSize},
        {&IVelmora::get_PrecutDirection, &IVelmora::set_PrecutDirection},
    };
    for (const auto& [get, put] : members) {
        // The put succeeds but has no effect: the get that follows also succeeds and leaves the
        // host's variable at 12345, neither the 1 just put nor a zero.
        EXPECT_EQ((velmora->*put)(1), S_OK);
        LONG value = 12345;
        EXPECT_EQ((velmora->*get)(&value), S_OK);
        EXPECT_EQ(value, 12345);
    }
    BSTR caller = AllocBstr(u"x");
    // The getter overwrites the variable with null and does not free what was there, so the test
    // keeps the old pointer to free it itself.
    BSTR before = caller;
    EXPECT_EQ(velmora->get_CallerName(&caller), S_OK);
    EXPECT_EQ(caller, nullptr);
    SysFreeString(before);
}

TEST_F(VelmoraHostTest, VersionIsAFreshCopyEveryTime) {
    BSTR first = nullptr, second = nullptr;
    EXPECT_EQ(velmora->get_Version(&first), S_OK);
    EXPECT_EQ(velmora->get_Version(&second), S_OK);
    // Both strings are alive at this point, so different addresses prove separate copies; the host
    // may free one and go on using the other.
    EXPECT_NE(first, second);
    EXPECT_EQ(BstrView(first), u"3.7.9.0");
    EXPECT_EQ(BstrView(second), u"3.7.9.0");
    SysFreeString(first);
    SysFreeString(second);
}

// A host that freed the string of an earlier result, or never initialised its variant,
// passes what is left to the next get: Invoke writes the result over it without freeing.
TEST_F(VelmoraHostTest, VersionThroughInvokeIgnoresWhatTheResultHeld) {
    constexpr DISPID kVersion = 20;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(InvokeArguments().Call(velmora, kVersion, DISPATCH_PROPERTYGET, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    SysFreeString(result.bstrVal);  // the bits of the freed string stay in the variant
    const VARTYPE garbageTypes[] = {VT_BSTR, VT_UNKNOWN, VT_DISPATCH, 0xA5A5};
    // Five reads for four types: round 0 writes over the freed string, and rounds 1 to 4 over the
    // garbage that the previous round left at its end. The break keeps the last round from reading
    // past the list.
    for (int round = 0; round <= std::ssize(garbageTypes); ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(InvokeArguments().Call(velmora, kVersion, DISPATCH_PROPERTYGET, &result), S_OK);
        ASSERT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(BstrView(result.bstrVal), u"3.7.9.0");
        // Clearing is allowed here because the variant now holds a fresh string and no longer the
        // garbage.
        VariantClear(&result);
        if (round == std::ssize(garbageTypes)) break;
        // Fills the value with bits that are no valid pointer. If Invoke cleared the variant
        // first, it would free or release that address under one of the pointer types set next.
        std::memset(&result, 0xA5, sizeof result);
        result.vt = garbageTypes[round];
    }
}

// A sheet index outside the result, or a call during a run: a new empty string, and the
// two stock outputs as the host set them.
TEST_F(VelmoraHostTest, BasicCncWithoutASheetIsANewEmptyString) {
    LONG stock = 55, external = 66;
    BSTR text = nullptr;
    // No run has taken place, so index 3 names no sheet; the call still succeeds and hands out a
    // string that the host must free.
    EXPECT_EQ(velmora->BasicCNC(3, &text, &stock, &external), S_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 0u);
    SysFreeString(text);
    EXPECT_EQ(stock, 55);
    EXPECT_EQ(external, 66);

    testing::EnterJob(velmora, job);
    int progress = 0;
    ConnectSink([&](DISPID id) {
        // The counter goes up only on progress events, since the first condition ends the test for
        // others. The body runs on the first of them only.
        if (id != kDispidOnProgress || progress++ > 0) return;
        BSTR during = nullptr;
        LONG s = 55, e = 66;
        EXPECT_EQ(velmora->BasicCNC(0, &during, &s, &e), S_OK);
        ASSERT_NE(during, nullptr);
        EXPECT_EQ(SysStringLen(during), 0u);
        SysFreeString(during);
        EXPECT_EQ(s, 55);
        EXPECT_EQ(e, 66);
    });
    velmora->StartGuillotine();
    // Makes sure that the handler ran at all; its checks would otherwise have been skipped without
    // notice.
    EXPECT_GT(progress, 0);
}

TEST_F(VelmoraHostTest, SaveToFileWithANullPathWritesNothing) {
    testing::TempDirectory directory;
    // A stray file with a relative name would land in the current directory, so the test moves
    // into an empty one and looks there afterwards.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path());
    EXPECT_EQ(velmora->SaveToFile(nullptr, 1, 1, 1), S_OK);
    // Back before the temporary directory is removed, so the process is not left standing in a
    // directory that no longer exists.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

TEST_F(VelmoraHostTest, LoadFromFileTrimsThePathAndSaveToFileDoesNot) {
    testing::TempDirectory directory;
    const std::string path = (std::filesystem::path(directory.Path()) / "job.txt").string();
    // A save with blanks around the path names another file, which cannot be opened.
    EXPECT_EQ(velmora->SaveToFile(Bstr(Wide(" \t" + path + "\n")), 1, 1, 0), S_OK);
    // The save answered S_OK although it wrote nothing under this name, so a host cannot tell from
    // the return value that a file could not be opened.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(velmora->SaveToFile(Bstr(Wide(path)), 1, 1, 0), S_OK);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(velmora->LoadFromFile(Bstr(Wide(" \t" + path + "\r\n "))), S_OK);
}

// --- compare plug-ins -------------------------------------------------------------------

TEST_F(VelmoraHostTest, PluginThatPrefersFewerPiecesChangesTheWinner) {
    const testing::ReadResult without = RunSample(u"");
    messages.clear();  // the empty path's own message
    const testing::ReadResult with = RunSample(Wide(LUMBRIX_FEWER_PIECES_PLUGIN));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(without.PlacedPieces, static_cast<int32_t>(job.Demand.size()));
    // A smaller number of placed pieces can only win through the plug-in's comparison; the run
    // without it placed the whole demand.
    EXPECT_LT(with.PlacedPieces, without.PlacedPieces);
    // With RTLD_NOLOAD, dlopen gives a handle only for a library that is already in memory, so
    // null means that the start let go of it.
    EXPECT_EQ(dlopen(LUMBRIX_FEWER_PIECES_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the plug-in is unloaded when the start returns";
}

TEST_F(VelmoraHostTest, MissingPluginFileIsReportedWhenThePathIsSet) {
    const std::u16string path = u"/no/such/directory/compare.so";
    EXPECT_EQ(velmora->set_DllCompareFunctions(Bstr(path)), S_OK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kMissingFile + path);
    BSTR stored = nullptr;
    // The path stays stored although its file is missing, so the getter returns what the host set
    // and not what could be loaded.
    velmora->get_DllCompareFunctions(&stored);
    EXPECT_EQ(TakeBstr(stored), path);
    // The start uses the built-in comparisons without a message.
    messages.clear();
    // RunSample sets the path again, which accounts for the one message; a second would mean that
    // the start had reported the file too.
    RunSample(path);
    EXPECT_EQ(messages.size(), 1u) << "only the put's message";

    messages.clear();
    // A null path counts as an empty one: the message ends after its prefix, and the getter
    // returns an empty string, not null.
    EXPECT_EQ(velmora->set_DllCompareFunctions(nullptr), S_OK);
    EXPECT_EQ(messages, std::vector<std::u16string>{kMissingFile});
    velmora->get_DllCompareFunctions(&stored);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(TakeBstr(stored), u"");
}

TEST_F(VelmoraHostTest, LibraryWithoutTheFunctionsIsReportedAtEveryStart) {
    const std::u16string path = Wide(LUMBRIX_NO_FUNCTIONS_PLUGIN);
    EXPECT_EQ(velmora->set_DllCompareFunctions(Bstr(path)), S_OK);
    // The file exists, so the put has nothing to report. Which functions it holds is found out
    // only when a start loads it.
    EXPECT_TRUE(messages.empty());
    for (int start = 0; start < 2; ++start) {
        messages.clear();
        testing::EnterJob(velmora, job);
        velmora->StartGuillotine();
        EXPECT_EQ(messages, (std::vector<std::u16string>{kMissingSheets, kMissingSolutions}));
    }
    // Also a start that returns at once for want of inputs loads and reports.
    messages.clear();
    // The last run cleared the inputs, so this start has nothing to do. The two messages show that
    // the library is loaded before the inputs are looked at.
    velmora->StartNested();
    EXPECT_EQ(messages.size(), 2u);
}

// A start from inside a handler of a run returns at once: it neither loads the plug-in
// (no second report) nor disturbs the run, which ends with one OnFinish.
TEST_F(VelmoraHostTest, StartInsideAHandlerOfARunIsRefused) {
    EXPECT_EQ(velmora->set_DllCompareFunctions(Bstr(Wide(LUMBRIX_NO_FUNCTIONS_PLUGIN))), S_OK);
    testing::EnterJob(velmora, job);
    int finishes = 0;
    ConnectSink([&](DISPID id) {
        if (id == kDispidOnFinish) ++finishes;
        // Tried on every event of the run, so the refusal has to hold from the first event through
        // OnFinish.
        EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);
        EXPECT_EQ(velmora->StartMultiStages(), S_FALSE);
    });
    EXPECT_EQ(velmora->StartGuillotine(), S_FALSE);
    EXPECT_EQ(finishes, 1);
    // One pair of messages, from the outer start alone; an inner start that got as far as loading
    // the plug-in would have added its own.
    EXPECT_EQ(messages, (std::vector<std::u16string>{kMissingSheets, kMissingSolutions}));
    LONG method = 0;
    velmora->get_WhichStartMethodStarted(&method);
    // The refused starts must not leave their own method behind either; after the run the value is
    // -1 as usual.
    EXPECT_EQ(method, -1);
}

TEST_F(VelmoraHostTest, UnderscoreNameIsTakenWhenThePlainOneIsMissing) {
    void* plugin = dlopen(LUMBRIX_UNDERSCORE_PLUGIN, RTLD_NOW);  // keeps its counter alive
    ASSERT_NE(plugin, nullptr);
    // The loader shares one copy of a library per process, so this function reads the very counter
    // that the engine's calls increase.
    auto calls = reinterpret_cast<int32_t (*)()>(dlsym(plugin, "UnderscoreCompareSheetsCalls"));
    ASSERT_NE(calls, nullptr);
    // Only the sheet comparison is found under the underscore name, so each start still reports
    // the missing solution comparison.
    ExpectOnlySheetsComparedByPlugin(Wide(LUMBRIX_UNDERSCORE_PLUGIN), calls);
    // Closed last, because calls points into the library and the second load must still find the
    // same counter.
    dlclose(plugin);
}

// A function that only a library linked by the plug-in defines is not the plug-in's: it
// is reported missing and the built-in comparison stays in force.
TEST_F(VelmoraHostTest, FunctionOfALibraryThePluginLinksIsNotTaken) {
    void* library = dlopen(LUMBRIX_SOLUTIONS_LIBRARY, RTLD_NOW);  // keeps its counters alive
    ASSERT_NE(library, nullptr);
    // The counters sit in the linked library and not in the plug-in, so they also show calls that
    // arrive there by way of the plug-in.
    auto sheetCalls = reinterpret_cast<int32_t (*)()>(dlsym(library, "SolutionsLibrarySheetCalls"));
    auto solutionCalls =
        reinterpret_cast<int32_t (*)()>(dlsym(library, "SolutionsLibrarySolutionCalls"));
    ASSERT_NE(sheetCalls, nullptr);
    ASSERT_NE(solutionCalls, nullptr);
    ExpectOnlySheetsComparedByPlugin(Wide(LUMBRIX_DEPENDENT_PLUGIN), sheetCalls);
    // dlsym on a plug-in's handle also searches the libraries it links, so a plain lookup would
    // find the solution comparison there. A count of 0 shows that such a find was not used.
    EXPECT_EQ(solutionCalls(), 0);
    dlclose(library);
}

// A bare file name names the file in the current directory, the one whose existence the
// put tested; it is never looked up on the library path.
TEST_F(VelmoraHostTest, BareFileNameIsTheFileInTheCurrentDirectory) {
    testing::TempDirectory directory;
    std::filesystem::copy_file(LUMBRIX_FEWER_PIECES_PLUGIN,
                               std::filesystem::path(directory.Path()) / "compare.so");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path());
    const testing::ReadResult local = RunSample(u"compare.so");
    // No message, so the put found the relative name in the current directory; the smaller piece
    // count below shows that the start loaded that same file.
    EXPECT_TRUE(messages.empty());
    EXPECT_LT(local.PlacedPieces, static_cast<int32_t>(job.Demand.size()));

    // A library the loader would find on its path, but which is not in this directory.
    const testing::ReadResult system = RunSample(u"libc.so.6");
    // Restored before the temporary directory goes away and before the remaining checks, which no
    // longer need it.
    std::filesystem::current_path(previous);
    // Exactly the put's message. Had the start loaded the system library by its bare name, reports
    // of its missing comparison functions would have followed.
    EXPECT_EQ(messages, std::vector<std::u16string>{kMissingFile + std::u16string(u"libc.so.6")});
    EXPECT_EQ(system.PlacedPieces, static_cast<int32_t>(job.Demand.size()));
}

}  // namespace
}  // namespace lumbrix
