// Entering and reading back the host's demand pieces, repository pieces and
// holes: counts, index checks, stored values and the idle rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

constexpr int32_t kUntouched = -777;

struct DemandRead {
    int32_t Length = kUntouched, Width = kUntouched, CanRotate = kUntouched,
            ExternalID = kUntouched, Priority = kUntouched;
};

DemandRead ReadDemand(const TPlyraImpl& engine, int32_t index) {
    DemandRead r;
    engine.GetDemandPiece(index, &r.Length, &r.Width, &r.CanRotate, &r.ExternalID, &r.Priority);
    return r;
}

struct StockRead {
    int32_t v[9] = {kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
                    kUntouched, kUntouched, kUntouched, kUntouched};
};

StockRead ReadStock(const TPlyraImpl& engine, int32_t index) {
    StockRead r;
    engine.GetRepositoryPiece(index, &r.v[0], &r.v[1], &r.v[2], &r.v[3], &r.v[4], &r.v[5], &r.v[6],
                              &r.v[7], &r.v[8]);
    return r;
}

struct HoleRead {
    int32_t TopX = kUntouched, TopY = kUntouched, BottomX = kUntouched, BottomY = kUntouched,
            ExternalID = kUntouched;
};

HoleRead ReadHole(const TPlyraImpl& engine, int32_t stock, int32_t hole) {
    HoleRead r;
    engine.GetRepositoryHole(stock, hole, &r.TopX, &r.TopY, &r.BottomX, &r.BottomY, &r.ExternalID);
    return r;
}

TEST(EngineInputsTest, CountSettersMakeFreshArraysOrNone) {
    struct Case {
        int32_t n;
        int32_t expected;
    };
    const Case cases[] = {{3, 3}, {1, 1}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        TPlyraImpl engine;
        engine.set_NumberOfDemandPieces(5);
        engine.set_NumberOfRepositoryPieces(5);
        engine.set_NumberOfDemandPieces(c.n);
        engine.set_NumberOfRepositoryPieces(c.n);
        int32_t demand = -1, stock = -1;
        engine.get_NumberOfDemandPieces(&demand);
        engine.get_NumberOfRepositoryPieces(&stock);
        EXPECT_EQ(demand, c.expected);
        EXPECT_EQ(stock, c.expected);
        EXPECT_EQ(engine.DemandPieces.size(), static_cast<size_t>(c.expected));
        EXPECT_EQ(engine.RepositoryPieces.size(), static_cast<size_t>(c.expected));
    }
}

TEST(EngineInputsTest, CountSetterDiscardsThePiecesGivenBefore) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(2);
    engine.SetDemandPiece(0, 30, 20, 0, 9, 1);
    engine.set_NumberOfRepositoryPieces(2);
    engine.SetRepositoryPiece(0, 100, 50, 1, 2, 3, 4, 5, 6, 1);
    engine.set_NumberOfDemandPieces(2);
    engine.set_NumberOfRepositoryPieces(2);
    const DemandRead d = ReadDemand(engine, 0);
    EXPECT_EQ(d.Length, 0);
    EXPECT_EQ(d.CanRotate, -1);
    const StockRead s = ReadStock(engine, 0);
    EXPECT_EQ(s.v[0], 0);
    EXPECT_EQ(s.v[8], 0);  // no holes
}

// A piece counted but never set reads as constructed, and still owns its own
// position as OwnIndex, so no two records of an array share one.
TEST(EngineInputsTest, PiecesCountedButNeverSetHaveDistinctOwnIndices) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(4);
    engine.set_NumberOfRepositoryPieces(3);
    engine.SetDemandPiece(2, 30, 20, 1, 7, 0);
    engine.SetRepositoryPiece(1, 100, 50, 0, 0, 0, 0, 8, 0, 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(engine.DemandPieces[i].OwnIndex, i);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(engine.RepositoryPieces[i].OwnIndex, i);

    const DemandRead d = ReadDemand(engine, 3);
    EXPECT_EQ(d.Length, 0);
    EXPECT_EQ(d.Width, 0);
    EXPECT_EQ(d.CanRotate, -1);
    EXPECT_EQ(d.ExternalID, 0);
    EXPECT_EQ(d.Priority, 0);
    const StockRead s = ReadStock(engine, 2);
    for (int32_t value : s.v) EXPECT_EQ(value, 0);
}

TEST(EngineInputsTest, SetDemandPieceStoresTheLowByteOfCanRotate) {
    struct Case {
        int32_t given;
        int32_t readBack;
    };
    const Case cases[] = {{1, 1},    {0, 0},      {-1, -1},   {256, 0},
                          {255, -1}, {128, -128}, {383, 127}, {-256, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TPlyraImpl engine;
        engine.set_NumberOfDemandPieces(2);
        engine.DemandPieces[1].Turned = 1;
        engine.SetDemandPiece(1, 30, 20, c.given, 77, 3);
        const DemandRead d = ReadDemand(engine, 1);
        EXPECT_EQ(d.Length, 30);
        EXPECT_EQ(d.Width, 20);
        EXPECT_EQ(d.CanRotate, c.readBack);
        EXPECT_EQ(d.ExternalID, 77);
        EXPECT_EQ(d.Priority, 3);
        EXPECT_EQ(engine.DemandPieces[1].Turned, 0);
        EXPECT_EQ(engine.DemandPieces[1].OwnIndex, 1);
    }
}

TEST(EngineInputsTest, DemandPieceBadIndexChangesNothing) {
    for (int32_t index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        TPlyraImpl engine;
        engine.set_NumberOfDemandPieces(2);
        engine.SetDemandPiece(index, 30, 20, 0, 77, 3);
        for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(ReadDemand(engine, i).Length, 0);
        const DemandRead d = ReadDemand(engine, index);
        EXPECT_EQ(d.Length, kUntouched);
        EXPECT_EQ(d.Width, kUntouched);
        EXPECT_EQ(d.CanRotate, kUntouched);
        EXPECT_EQ(d.ExternalID, kUntouched);
        EXPECT_EQ(d.Priority, kUntouched);
    }
    const TPlyraImpl empty;
    EXPECT_EQ(ReadDemand(empty, 0).Length, kUntouched);
}

TEST(EngineInputsTest, RepositoryPieceStoresNineValuesAndFreshHoles) {
    TPlyraImpl engine;
    engine.set_NumberOfRepositoryPieces(2);
    engine.SetRepositoryPiece(1, 100, 60, 1, 2, 3, 4, 55, 6, 2);
    engine.SetRepositoryHole(1, 0, 10, 5, 50, 20, 9);
    const StockRead s = ReadStock(engine, 1);
    const int32_t expected[9] = {100, 60, 1, 2, 3, 4, 55, 6, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s.v[i], expected[i]) << "output " << i;
    EXPECT_EQ(engine.RepositoryPieces[1].OwnIndex, 1);

    // Setting the piece again replaces its holes by fresh ones.
    engine.SetRepositoryPiece(1, 100, 60, 1, 2, 3, 4, 55, 6, 3);
    EXPECT_EQ(engine.RepositoryPieces[1].Holes.size(), 3u);
    const HoleRead h = ReadHole(engine, 1, 0);
    EXPECT_EQ(h.TopX, 0);
    EXPECT_EQ(h.BottomX, 0);
    EXPECT_EQ(h.ExternalID, 0);

    engine.SetRepositoryPiece(1, 100, 60, 1, 2, 3, 4, 55, 6, 0);
    EXPECT_TRUE(engine.RepositoryPieces[1].Holes.empty());
    EXPECT_EQ(ReadHole(engine, 1, 0).TopX, kUntouched);
}

TEST(EngineInputsTest, RepositoryPieceWithNegativeHoleCountChangesNothing) {
    TPlyraImpl engine;
    engine.set_NumberOfRepositoryPieces(1);
    engine.SetRepositoryPiece(0, 100, 60, 0, 0, 0, 0, 1, 0, 1);
    engine.SetRepositoryPiece(0, 300, 200, 5, 5, 5, 5, 2, 2, -1);
    const StockRead s = ReadStock(engine, 0);
    EXPECT_EQ(s.v[0], 100);
    EXPECT_EQ(s.v[1], 60);
    EXPECT_EQ(s.v[6], 1);
    EXPECT_EQ(s.v[8], 1);
}

TEST(EngineInputsTest, RepositoryPieceBadIndexChangesNothing) {
    for (int32_t index : {-1, 1}) {
        SCOPED_TRACE(index);
        TPlyraImpl engine;
        engine.set_NumberOfRepositoryPieces(1);
        engine.SetRepositoryPiece(index, 100, 60, 0, 0, 0, 0, 1, 0, 0);
        EXPECT_EQ(ReadStock(engine, 0).v[0], 0);
        const StockRead s = ReadStock(engine, index);
        for (int32_t value : s.v) EXPECT_EQ(value, kUntouched);
    }
}

TEST(EngineInputsTest, SetRepositoryHoleNormalisesOrRefuses) {
    struct Case {
        int32_t topX, topY, bottomX, bottomY;
        bool stored;
        int32_t nTopX = 0, nTopY = 0, nBottomX = 0, nBottomY = 0;  // as stored
    };
    // Stock piece 100 x 60.
    const Case cases[] = {
        {10, 5, 50, 20, true, 10, 5, 50, 20},
        {50, 20, 10, 5, true, 10, 5, 50, 20},
        {50, 5, 10, 20, true, 10, 5, 50, 20},
        {10, 20, 50, 5, true, 10, 5, 50, 20},
        {0, 0, 100, 60, true, 0, 0, 100, 60},
        {30, 30, 30, 30, true, 30, 30, 30, 30},
        {10, 5, 101, 20, false},
        {101, 5, 10, 20, false},
        {10, 5, 50, 61, false},
        {10, 61, 50, 5, false},
        {-1, 5, 50, 20, false},
        {10, -1, 50, 20, false},
        {10, 5, -50, 20, false},
        {10, 5, 50, -20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.topX) + "," + std::to_string(c.topY) + " " +
                     std::to_string(c.bottomX) + "," + std::to_string(c.bottomY));
        TPlyraImpl engine;
        engine.set_NumberOfRepositoryPieces(1);
        engine.SetRepositoryPiece(0, 100, 60, 0, 0, 0, 0, 1, 0, 1);
        engine.SetRepositoryHole(0, 0, c.topX, c.topY, c.bottomX, c.bottomY, 42);
        const HoleRead h = ReadHole(engine, 0, 0);
        const HoleRecord& stored = engine.RepositoryPieces[0].Holes[0];
        if (c.stored) {
            EXPECT_EQ(h.TopX, c.nTopX);
            EXPECT_EQ(h.TopY, c.nTopY);
            EXPECT_EQ(h.BottomX, c.nBottomX);
            EXPECT_EQ(h.BottomY, c.nBottomY);
            EXPECT_EQ(h.ExternalID, 42);
            EXPECT_EQ(stored.SizeX, c.nBottomX - c.nTopX);
            EXPECT_EQ(stored.SizeY, c.nBottomY - c.nTopY);
        } else {
            EXPECT_EQ(h.TopX, 0);
            EXPECT_EQ(h.BottomX, 0);
            EXPECT_EQ(h.ExternalID, 0);
            EXPECT_EQ(stored.SizeX, 0);
        }
    }
}

TEST(EngineInputsTest, HoleBadIndicesChangeNothing) {
    struct Case {
        int32_t stock, hole;
    };
    const Case cases[] = {{0, -1}, {0, 2}, {-1, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + "/" + std::to_string(c.hole));
        TPlyraImpl engine;
        engine.set_NumberOfRepositoryPieces(1);
        engine.SetRepositoryPiece(0, 100, 60, 0, 0, 0, 0, 1, 0, 2);
        engine.SetRepositoryHole(c.stock, c.hole, 10, 5, 50, 20, 42);
        for (const HoleRecord& h : engine.RepositoryPieces[0].Holes) EXPECT_EQ(h.TopX, 0);
        EXPECT_EQ(ReadHole(engine, c.stock, c.hole).TopX, kUntouched);
    }
}

// After its holes were released a piece still reports the count but offers no
// hole to set or read.
TEST(EngineInputsTest, HolesOfAPieceWithoutHoleArrayAreNotAddressable) {
    TPlyraImpl engine;
    engine.set_NumberOfRepositoryPieces(1);
    engine.SetRepositoryPiece(0, 100, 60, 0, 0, 0, 0, 1, 0, 2);
    engine.RepositoryPieces[0].FreeHoles();
    engine.SetRepositoryHole(0, 1, 10, 5, 50, 20, 42);
    EXPECT_EQ(ReadHole(engine, 0, 1).TopX, kUntouched);
    EXPECT_EQ(ReadStock(engine, 0).v[8], 2);
}

// While a run is in progress every input setter does nothing and every getter
// still answers.
TEST(EngineInputsTest, SettersAreIgnoredWhileBusy) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(1);
    engine.SetDemandPiece(0, 30, 20, 1, 7, 2);
    engine.set_NumberOfRepositoryPieces(1);
    engine.SetRepositoryPiece(0, 100, 60, 0, 0, 0, 0, 8, 0, 1);
    engine.SetRepositoryHole(0, 0, 10, 5, 50, 20, 42);

    engine.Idle = 0;
    engine.SetDemandPiece(0, 31, 21, 0, 9, 3);
    engine.SetRepositoryPiece(0, 200, 70, 1, 1, 1, 1, 9, 1, 0);
    engine.SetRepositoryHole(0, 0, 1, 1, 2, 2, 43);
    engine.set_NumberOfDemandPieces(5);
    engine.set_NumberOfRepositoryPieces(0);

    int32_t count = -1;
    engine.get_NumberOfDemandPieces(&count);
    EXPECT_EQ(count, 1);
    engine.get_NumberOfRepositoryPieces(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ReadDemand(engine, 0).Length, 30);
    EXPECT_EQ(ReadDemand(engine, 0).CanRotate, 1);
    EXPECT_EQ(ReadStock(engine, 0).v[0], 100);
    EXPECT_EQ(ReadStock(engine, 0).v[8], 1);
    const HoleRead h = ReadHole(engine, 0, 0);
    EXPECT_EQ(h.TopX, 10);
    EXPECT_EQ(h.ExternalID, 42);
}

TEST(EngineInputsTest, ReleaseLeavesNoPieces) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(3);
    engine.set_NumberOfRepositoryPieces(2);
    engine.ReleaseDemandPieces();
    engine.ReleaseRepositoryPieces();
    EXPECT_EQ(engine.NumberOfDemandPieces, 0);
    EXPECT_EQ(engine.NumberOfRepositoryPieces, 0);
    EXPECT_TRUE(engine.DemandPieces.empty());
    EXPECT_TRUE(engine.RepositoryPieces.empty());
}

}  // namespace
}  // namespace lumbrix
