// Set and get rules of every engine parameter, the idle rule, the method marks,
// the version text and the callbacks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

using Getter = void (TPlyraImpl::*)(int32_t*) const;
using Setter = void (TPlyraImpl::*)(int32_t);

struct ParameterCase {
    const char* name;
    Setter set;
    Getter get;
    std::optional<int32_t> preset;  // set first, while idle
    bool busy;                      // the value is set while a run is in progress
    int32_t value;
    int32_t expected;
};

#define PARAM(name) &TPlyraImpl::set_##name, &TPlyraImpl::get_##name
constexpr bool kIdle = false;
constexpr bool kBusy = true;

const ParameterCase kParameterCases[] = {
    {"OptimizationLevel", PARAM(OptimizationLevel), {}, kIdle, 7, 7},
    {"OptimizationLevel", PARAM(OptimizationLevel), 7, kIdle, 1, 1},
    {"OptimizationLevel", PARAM(OptimizationLevel), 7, kIdle, 0, 1},
    {"OptimizationLevel", PARAM(OptimizationLevel), 7, kIdle, -4, 1},
    {"OptimizationLevel", PARAM(OptimizationLevel), 7, kBusy, 9, 7},
    {"BladeWidth", PARAM(BladeWidth), {}, kIdle, 4, 4},
    {"BladeWidth", PARAM(BladeWidth), 4, kIdle, 0, 0},
    {"BladeWidth", PARAM(BladeWidth), 4, kIdle, -1, 0},
    {"BladeWidth", PARAM(BladeWidth), 4, kBusy, 6, 4},
    {"RandomSeed", PARAM(RandomSeed), {}, kIdle, 12345, 12345},
    {"RandomSeed", PARAM(RandomSeed), 3, kIdle, -7, -7},
    {"RandomSeed", PARAM(RandomSeed), 3, kBusy, 8, 8},
    {"NumberOfStages", PARAM(NumberOfStages), {}, kIdle, 3, 3},
    {"NumberOfStages", PARAM(NumberOfStages), 5, kIdle, 1, 1},
    {"NumberOfStages", PARAM(NumberOfStages), 5, kIdle, 0, 2},
    {"NumberOfStages", PARAM(NumberOfStages), 5, kIdle, -1, 2},
    {"NumberOfStages", PARAM(NumberOfStages), 3, kBusy, 4, 3},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), 1, kIdle, 0, 0},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), {}, kIdle, 1, 1},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), {}, kIdle, 2, 2},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), 1, kIdle, 7, 2},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), 0, kIdle, -1, 2},
    {"FirstDirectionMultiStages", PARAM(FirstDirectionMultiStages), 1, kBusy, 0, 1},
    {"MaximalCutLength", PARAM(MaximalCutLength), {}, kIdle, 500, 500},
    {"MaximalCutLength", PARAM(MaximalCutLength), 500, kIdle, 0, 0},
    {"MaximalCutLength", PARAM(MaximalCutLength), 500, kIdle, -3, 0},
    {"MaximalCutLength", PARAM(MaximalCutLength), 500, kBusy, 600, 500},
    {"MinimalWidthBreakage", PARAM(MinimalWidthBreakage), {}, kIdle, 6, 6},
    {"MinimalWidthBreakage", PARAM(MinimalWidthBreakage), 6, kIdle, 0, 0},
    {"MinimalWidthBreakage", PARAM(MinimalWidthBreakage), 6, kIdle, -5, 0},
    {"MinimalWidthBreakage", PARAM(MinimalWidthBreakage), 6, kBusy, 8, 6},
    {"MinimalLengthBreakage", PARAM(MinimalLengthBreakage), {}, kIdle, 10, 10},
    {"MinimalLengthBreakage", PARAM(MinimalLengthBreakage), 10, kIdle, 0, 0},
    {"MinimalLengthBreakage", PARAM(MinimalLengthBreakage), 10, kIdle, -5, 0},
    {"MinimalLengthBreakage", PARAM(MinimalLengthBreakage), 10, kBusy, 8, 10},
    {"CutAllStripsFirst", PARAM(CutAllStripsFirst), {}, kIdle, 1, 1},
    {"CutAllStripsFirst", PARAM(CutAllStripsFirst), 1, kIdle, 0, 0},
    {"CutAllStripsFirst", PARAM(CutAllStripsFirst), 1, kIdle, 7, 1},
    {"CutAllStripsFirst", PARAM(CutAllStripsFirst), 0, kIdle, -1, 0},
    {"CutAllStripsFirst", PARAM(CutAllStripsFirst), 1, kBusy, 0, 1},
    {"OnlyPiecesOfTheSameHeightInAStrip",
     PARAM(OnlyPiecesOfTheSameHeightInAStrip),
     {},
     kIdle,
     1,
     1},
    {"OnlyPiecesOfTheSameHeightInAStrip", PARAM(OnlyPiecesOfTheSameHeightInAStrip), 1, kIdle, 0, 0},
    {"OnlyPiecesOfTheSameHeightInAStrip", PARAM(OnlyPiecesOfTheSameHeightInAStrip), 1, kIdle, 7, 0},
    {"OnlyPiecesOfTheSameHeightInAStrip", PARAM(OnlyPiecesOfTheSameHeightInAStrip), 1, kIdle, 257,
     0},
    {"OnlyPiecesOfTheSameHeightInAStrip", PARAM(OnlyPiecesOfTheSameHeightInAStrip), 1, kBusy, 0, 1},
    {"HeightTolerance", PARAM(HeightTolerance), {}, kIdle, 3, 3},
    {"HeightTolerance", PARAM(HeightTolerance), 3, kIdle, -2, 0},
    {"HeightTolerance", PARAM(HeightTolerance), 3, kBusy, 5, 3},
    {"GenerateBasicCNC", PARAM(GenerateBasicCNC), {}, kIdle, 1, 1},
    {"GenerateBasicCNC", PARAM(GenerateBasicCNC), 1, kIdle, 2, 0},
    {"GenerateBasicCNC", PARAM(GenerateBasicCNC), 1, kIdle, 0, 0},
    {"GenerateBasicCNC", PARAM(GenerateBasicCNC), 1, kBusy, 0, 1},
    {"WasteType", PARAM(WasteType), {}, kIdle, 1, 1},
    {"WasteType", PARAM(WasteType), 1, kIdle, 0, 0},
    {"WasteType", PARAM(WasteType), 1, kIdle, 2, 1},
    {"WasteType", PARAM(WasteType), 0, kIdle, -1, 0},
    {"WasteType", PARAM(WasteType), 1, kBusy, 0, 1},
    {"SinglePieceStrips", PARAM(SinglePieceStrips), {}, kIdle, 1, 1},
    {"SinglePieceStrips", PARAM(SinglePieceStrips), 1, kIdle, 0, 0},
    {"SinglePieceStrips", PARAM(SinglePieceStrips), 1, kIdle, 5, 1},
    {"SinglePieceStrips", PARAM(SinglePieceStrips), 1, kBusy, 0, 1},
    {"MinimalUsefulSize", PARAM(MinimalUsefulSize), {}, kIdle, 25, 25},
    {"MinimalUsefulSize", PARAM(MinimalUsefulSize), 25, kIdle, -9, -9},
    {"MinimalUsefulSize", PARAM(MinimalUsefulSize), 25, kBusy, 30, 25},
    {"MaximalGarbageSize", PARAM(MaximalGarbageSize), {}, kIdle, 40, 40},
    {"MaximalGarbageSize", PARAM(MaximalGarbageSize), 40, kIdle, -9, -9},
    {"MaximalGarbageSize", PARAM(MaximalGarbageSize), 40, kBusy, 30, 40},
    {"ManualArrangeOptimizationType", PARAM(ManualArrangeOptimizationType), {}, kIdle, 2, 2},
    {"ManualArrangeOptimizationType", PARAM(ManualArrangeOptimizationType), 2, kIdle, 3, 2},
    {"ManualArrangeOptimizationType", PARAM(ManualArrangeOptimizationType), 1, kIdle, -1, 1},
    {"ManualArrangeOptimizationType", PARAM(ManualArrangeOptimizationType), 1, kBusy, 2, 2},
};

TEST(EngineParametersTest, SetAndGetRules) {
    for (const ParameterCase& c : kParameterCases) {
        SCOPED_TRACE(std::string(c.name) + " set to " + std::to_string(c.value) +
                     (c.busy ? " while busy" : ""));
        TPlyraImpl engine;
        if (c.preset) (engine.*c.set)(*c.preset);
        if (c.busy) engine.Idle = 0;
        (engine.*c.set)(c.value);
        int32_t read = -999;
        (engine.*c.get)(&read);
        EXPECT_EQ(read, c.expected);
    }
}

TEST(EngineParametersTest, FreshEngineReadsDefaults) {
    struct DefaultCase {
        const char* name;
        Getter get;
        int32_t expected;
    };
    const DefaultCase cases[] = {
        {"OptimizationLevel", &TPlyraImpl::get_OptimizationLevel, 1},
        {"BladeWidth", &TPlyraImpl::get_BladeWidth, 0},
        {"RandomSeed", &TPlyraImpl::get_RandomSeed, 0},
        {"NumberOfStages", &TPlyraImpl::get_NumberOfStages, 2},
        {"FirstDirectionMultiStages", &TPlyraImpl::get_FirstDirectionMultiStages, 0},
        {"MaximalCutLength", &TPlyraImpl::get_MaximalCutLength, 1073741824},
        {"MinimalWidthBreakage", &TPlyraImpl::get_MinimalWidthBreakage, 0},
        {"MinimalLengthBreakage", &TPlyraImpl::get_MinimalLengthBreakage, 0},
        {"CutAllStripsFirst", &TPlyraImpl::get_CutAllStripsFirst, 0},
        {"OnlyPiecesOfTheSameHeightInAStrip", &TPlyraImpl::get_OnlyPiecesOfTheSameHeightInAStrip,
         0},
        {"HeightTolerance", &TPlyraImpl::get_HeightTolerance, 0},
        {"GenerateBasicCNC", &TPlyraImpl::get_GenerateBasicCNC, 0},
        {"WasteType", &TPlyraImpl::get_WasteType, 0},
        {"SinglePieceStrips", &TPlyraImpl::get_SinglePieceStrips, 0},
        {"MinimalUsefulSize", &TPlyraImpl::get_MinimalUsefulSize, 0},
        {"MaximalGarbageSize", &TPlyraImpl::get_MaximalGarbageSize, 0},
        {"TotalNumberOfUtilizedDemandPieces", &TPlyraImpl::get_TotalNumberOfUtilizedDemandPieces,
         0},
        {"WhichStartMethodStarted", &TPlyraImpl::get_WhichStartMethodStarted, -1},
        {"ManualArrangeOptimizationType", &TPlyraImpl::get_ManualArrangeOptimizationType, 0},
        {"NumberOfDemandPieces", &TPlyraImpl::get_NumberOfDemandPieces, 0},
        {"NumberOfRepositoryPieces", &TPlyraImpl::get_NumberOfRepositoryPieces, 0},
    };
    const TPlyraImpl engine;
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t read = -999;
        (engine.*c.get)(&read);
        EXPECT_EQ(read, c.expected);
    }
    // Fields without a getter of their own.
    EXPECT_EQ(engine.Idle, 1);
    EXPECT_EQ(engine.MinimalWidthBreakage, -1);
    EXPECT_EQ(engine.MinimalLengthBreakage, -1);
    EXPECT_EQ(engine.MaximalCutLengthGiven, 0);
    EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1);
    EXPECT_EQ(engine.StallLimit, 5);
    EXPECT_EQ(engine.CompareSheets, nullptr);
    EXPECT_EQ(engine.CompareGlobalSolutions, nullptr);
}

TEST(EngineParametersTest, MaximalCutLengthGivenStaysSetOnceAPositiveValueCame) {
    TPlyraImpl engine;
    engine.set_MaximalCutLength(0);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    EXPECT_EQ(engine.MaximalCutLengthGiven, 0);
    engine.set_MaximalCutLength(500);
    EXPECT_EQ(engine.MaximalCutLengthGiven, 1);
    engine.set_MaximalCutLength(0);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    EXPECT_EQ(engine.MaximalCutLengthGiven, 1);
    engine.set_MaximalCutLength(-3);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    EXPECT_EQ(engine.MaximalCutLengthGiven, 1);
}

TEST(EngineParametersTest, NegativeBreakageStoresZeroSoItCountsAsSet) {
    TPlyraImpl engine;
    engine.set_MinimalWidthBreakage(-5);
    EXPECT_EQ(engine.MinimalWidthBreakage, 0);
    EXPECT_EQ(engine.MinimalLengthBreakage, -1);
}

TEST(EngineParametersTest, SettledBreakageMinimums) {
    struct Case {
        int32_t width, length;  // fields as stored
        int32_t settledWidth, settledLength;
    };
    const Case cases[] = {
        {-1, -1, 0, 0}, {-1, 12, 12, 12}, {6, -1, 6, 6}, {6, 12, 6, 12}, {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "/" + std::to_string(c.length));
        TPlyraImpl engine;
        engine.MinimalWidthBreakage = c.width;
        engine.MinimalLengthBreakage = c.length;
        const BreakageMinimums settled = engine.SettledBreakageMinimums();
        EXPECT_EQ(settled.Width, c.settledWidth);
        EXPECT_EQ(settled.Length, c.settledLength);
    }
}

TEST(EngineParametersTest, UtilizedDemandPiecesReadZeroDuringARun) {
    TPlyraImpl engine;
    engine.TotalNumberOfUtilizedDemandPieces = 17;
    int32_t read = -1;
    engine.get_TotalNumberOfUtilizedDemandPieces(&read);
    EXPECT_EQ(read, 17);
    engine.Idle = 0;
    engine.get_TotalNumberOfUtilizedDemandPieces(&read);
    EXPECT_EQ(read, 0);
}

TEST(EngineParametersTest, WhichStartMethodStartedFollowsTheRunFlags) {
    struct Case {
        uint8_t guillotine, nested, multiStage;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0, -1}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 2}, {1, 1, 1, 0}, {0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        TPlyraImpl engine;
        engine.GuillotineRun = c.guillotine;
        engine.NestedRun = c.nested;
        engine.MultiStageRun = c.multiStage;
        int32_t read = -999;
        engine.get_WhichStartMethodStarted(&read);
        EXPECT_EQ(read, c.expected);
    }
}

TEST(EngineParametersTest, VersionTextIsCopiedWithItsTerminator) {
    const TPlyraImpl engine;
    char16_t buffer[20];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    EXPECT_EQ(engine.CopyVersionText(buffer), buffer);
    EXPECT_EQ(std::u16string(buffer), u"3.7.9.0");
    EXPECT_EQ(buffer[8], u'x');  // nothing written past the terminator
}

int32_t CompareSheetsStub(const void*, const void*) {
    return -1;
}
int32_t CompareSolutionsStub(const TGlobalSolution*, const TGlobalSolution*) {
    return 1;
}

TEST(EngineParametersTest, CompareFunctionsAreStoredAtAnyTime) {
    TPlyraImpl engine;
    engine.Idle = 0;
    engine.SetCompareFunctions(&CompareSheetsStub, &CompareSolutionsStub);
    EXPECT_EQ(engine.CompareSheets, &CompareSheetsStub);
    EXPECT_EQ(engine.CompareGlobalSolutions, &CompareSolutionsStub);
    engine.SetCompareFunctions(nullptr, &CompareSolutionsStub);
    EXPECT_EQ(engine.CompareSheets, nullptr);
    EXPECT_EQ(engine.CompareGlobalSolutions, &CompareSolutionsStub);
}

TEST(EngineEventTest, RaiseCallsTheInstalledFunctionWithItsContext) {
    TEngineEvent event;
    event.Raise();  // never installed: nothing happens

    int calls = 0;
    event.Function = [](void* context) { ++*static_cast<int*>(context); };
    event.Context = &calls;
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace lumbrix
