// Runs of two automation objects of one process that meet: a start of a second object from
// inside the first one's events, on the host's thread or on another one. The first run's
// published result must be the one it gets alone, and a refused start must leave the second
// object as it was.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "lumbrix/velmora.h"
#include "support/velmora_host.h"
#include "support/velmora_server_test.h"

namespace lumbrix {
namespace {

using testing::EventSink;
using StartMember = HRESULT (IVelmora::*)();

struct Method {
    const char* Name;
    StartMember Start;
};

const Method kMethods[] = {
    {"guillotine", &IVelmora::StartGuillotine},
    {"nested", &IVelmora::StartNested},
    {"multi-stage", &IVelmora::StartMultiStages},
};

constexpr LONG kBoardSide = 1000;
constexpr LONG kBoards = 2;

// count identical pieces on two free boards.
void EnterJob(IVelmora* v, LONG count, LONG length, LONG width, LONG canRotate) {
    v->set_RandomSeed(3);
    v->set_NumberOfRepositoryPieces(kBoards);
    for (LONG k = 0; k < kBoards; ++k) {
        v->SetRepositoryPiece(k, kBoardSide, kBoardSide, 0, 0, 0, 0, 100 + k, 0, 0);
    }
    v->set_NumberOfDemandPieces(count);
    for (LONG i = 0; i < count; ++i) v->SetDemandPiece(i, length, width, canRotate, i, 0);
}

// The first object's job and the second's.
void EnterFirstJob(IVelmora* v) {
    EnterJob(v, 40, 300, 200, 1);
}
void EnterSecondJob(IVelmora* v) {
    EnterJob(v, 3, 500, 400, 0);
}

// Every sheet of the published result as text: its stock piece, placed pieces, cuts with
// their levels, and wastes. Read inside OnFinish.
std::string PublishedSheets(IVelmora* v) {
    std::ostringstream out;
    LONG sheets = 0;
    v->get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    for (LONG s = 0; s < sheets; ++s) {
        LONG stock = -1, external = -1, pieces = 0, cuts = 0, wastes = 0, ri = 0, re = 0;
        v->GetUtilizedRepositoryPiece(s, &stock, &external);
        v->NumberOfUtilizedDemandPieces(s, &pieces, &ri, &re);
        v->NumberOfCuttings(s, &cuts, &ri, &re);
        v->NumberOfWastePieces(s, &wastes, &ri, &re);
        out << "sheet " << stock << '\n';
        for (LONG p = 0; p < pieces; ++p) {
            LONG tx, ty, bx, by, rotated, demand, demandExternal;
            v->GetUtilizedDemandPiece(s, p, &tx, &ty, &bx, &by, &rotated, &ri, &demand, &re,
                                      &demandExternal);
            out << " piece " << demand << ' ' << tx << ' ' << ty << ' ' << bx << ' ' << by << ' '
                << rotated << '\n';
        }
        for (LONG c = 0; c < cuts; ++c) {
            LONG tx, ty, bx, by, thickness, level;
            v->GetCutMultiStages(s, c, &tx, &ty, &bx, &by, &thickness, &level, &ri, &re);
            out << " cut " << tx << ' ' << ty << ' ' << bx << ' ' << by << ' ' << thickness << ' '
                << level << '\n';
        }
        for (LONG w = 0; w < wastes; ++w) {
            LONG tx, ty, bx, by;
            v->GetWastePiece(s, w, &tx, &ty, &bx, &by, &ri, &re);
            out << " waste " << tx << ' ' << ty << ' ' << bx << ' ' << by << '\n';
        }
    }
    return out.str();
}

class VelmoraOverlappingRunsTest : public testing::VelmoraServerTest {
  protected:
    void SetUp() override {
        VelmoraServerTest::SetUp();
        second = NewObject();
        ASSERT_NE(second, nullptr);
        firstSink = new EventSink();
        secondSink = new EventSink();
        ASSERT_NE(testing::Connect(velmora, firstSink), 0u);
        ASSERT_NE(testing::Connect(second, secondSink), 0u);
    }
    void TearDown() override {
        if (second != nullptr) second->Release();
        VelmoraServerTest::TearDown();
        firstSink->Release();
        secondSink->Release();
    }

    // Two new objects with new sinks, for the next case.
    void FreshObjects() {
        TearDown();
        SetUp();
    }

    // The first object's published result when it runs alone, on a fresh object.
    std::string AloneResult(const Method& method) {
        IVelmora* alone = NewObject();
        auto* sink = new EventSink();
        std::string result;
        sink->OnEvent = [&](DISPID id) {
            if (id == kDispidOnFinish) result = PublishedSheets(alone);
        };
        testing::Connect(alone, sink);
        EnterFirstJob(alone);
        EXPECT_EQ((alone->*method.Start)(), S_FALSE);
        alone->Release();
        sink->Release();
        EXPECT_FALSE(result.empty());
        return result;
    }

    // Starts the first object with method; at its first OnProgress, during calls start.
    // Returns what it published.
    std::string RunFirst(const Method& method, const std::function<void()>& during) {
        std::string result;
        int progress = 0;
        firstSink->OnEvent = [&](DISPID id) {
            if (id == kDispidOnProgress && progress++ == 0) during();
            if (id == kDispidOnFinish) result = PublishedSheets(velmora);
        };
        EnterFirstJob(velmora);
        EXPECT_EQ((velmora->*method.Start)(), S_FALSE);
        EXPECT_EQ(firstSink->Count(kDispidOnFinish), 1);
        return result;
    }

    // The second object heard nothing and still holds its inputs; its own run then goes
    // through as usual.
    void ExpectSecondUntouchedAndRunnable() {
        EXPECT_TRUE(secondSink->Events().empty());
        LONG demand = 0, stock = 0, method = 0, editorMode = 0;
        second->get_NumberOfDemandPieces(&demand);
        second->get_NumberOfRepositoryPieces(&stock);
        second->get_WhichStartMethodStarted(&method);
        second->get_ManualArrangeOptimizationType(&editorMode);
        EXPECT_EQ(demand, 3);
        EXPECT_EQ(stock, kBoards);
        EXPECT_EQ(method, -1);
        EXPECT_EQ(editorMode, 0);
        EXPECT_EQ(second->StartNested(), S_FALSE);
        EXPECT_EQ(secondSink->Count(kDispidOnFinish), 1);
    }

    IVelmora* second = nullptr;
    EventSink* firstSink = nullptr;
    EventSink* secondSink = nullptr;
};

// A start of the second object from the first one's OnProgress is refused as a start of the
// first object itself would be: it answers S_FALSE, raises nothing and changes nothing.
TEST_F(VelmoraOverlappingRunsTest, StartFromAnotherObjectsProgressIsRefused) {
    for (const Method& first : kMethods) {
        const std::string alone = AloneResult(first);
        for (const Method& other : kMethods) {
            SCOPED_TRACE(std::string(first.Name) + " run, " + other.Name + " start inside");
            EnterSecondJob(second);
            HRESULT started = E_FAIL;
            const std::string result = RunFirst(first, [&] { started = (second->*other.Start)(); });
            EXPECT_EQ(started, S_FALSE);
            EXPECT_EQ(result, alone);
            ExpectSecondUntouchedAndRunnable();
            FreshObjects();
        }
    }
}

TEST_F(VelmoraOverlappingRunsTest, StartOnAnotherThreadDuringARunIsRefused) {
    for (const Method& first : kMethods) {
        SCOPED_TRACE(first.Name);
        const std::string alone = AloneResult(first);
        EnterSecondJob(second);
        HRESULT started = E_FAIL;
        const std::string result = RunFirst(first, [&] {
            std::thread other([&] { started = second->StartGuillotine(); });
            other.join();
        });
        EXPECT_EQ(started, S_FALSE);
        EXPECT_EQ(result, alone);
        ExpectSecondUntouchedAndRunnable();
        FreshObjects();
    }
}

// Inside OnFinish no search of the first run is left: the second object's run goes through
// and the first one's result stays readable and unchanged.
TEST_F(VelmoraOverlappingRunsTest, StartFromAnotherObjectsFinishRuns) {
    for (const Method& first : kMethods) {
        SCOPED_TRACE(first.Name);
        const std::string alone = AloneResult(first);
        EnterSecondJob(second);
        std::string before, after;
        firstSink->OnEvent = [&](DISPID id) {
            if (id != kDispidOnFinish) return;
            before = PublishedSheets(velmora);
            EXPECT_EQ(second->StartGuillotine(), S_FALSE);
            after = PublishedSheets(velmora);
        };
        EnterFirstJob(velmora);
        EXPECT_EQ((velmora->*first.Start)(), S_FALSE);
        EXPECT_EQ(before, alone);
        EXPECT_EQ(after, alone);
        EXPECT_EQ(secondSink->Count(kDispidOnFinish), 1);
        LONG demand = -1;
        second->get_NumberOfDemandPieces(&demand);
        EXPECT_EQ(demand, 0) << "the second run has released its inputs";
        FreshObjects();
    }
}

}  // namespace
}  // namespace lumbrix
