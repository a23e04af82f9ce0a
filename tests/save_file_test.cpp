// The save file: exact text for inputs, parameters and results, the UTF-16
// path, and the result when the file cannot be written.
#include "engine/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/plyra_impl.h"
#include "support/engine_runs.h"
#include "support/layout_records.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

const std::string kHead =
    "void Example_xxx(TVelmora *Velmora2)\n"
    "{//DO NOT EDIT!!!\n"
    "//FormatVersion 2\n"
    "//ComponentVersion 3.7.9.0\n";

// The end of a file saved outside a run without results.
const std::string kIdleTail =
    "\n\n"
    "/*\n"
    "  WhichStartMethodStarted -1\n"
    "SaveResults 0\n"
    "*/\n"
    "}";

// ASCII paths only: each byte becomes one UTF-16 unit.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

using testing::ReadFile;

// Saves with the given flags to a temporary file and returns its text.
std::string Saved(const TPlyraImpl& engine, int32_t inputs, int32_t parameters, int32_t results) {
    const testing::TempDirectory dir;
    const std::string path = dir.File("text");
    EXPECT_EQ(engine.SaveToFile(Widen(path).c_str(), inputs, parameters, results), kSaveWritten);
    return ReadFile(path);
}

TEST(SaveFileTest, AllFlagsOffWritesOnlyTheFrame) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(2);
    EXPECT_EQ(Saved(engine, 0, 0, 0), kHead + "//SaveInputData 0\n" + kIdleTail);
}

TEST(SaveFileTest, InputsWithHolesInInputOrder) {
    TPlyraImpl engine;
    engine.set_NumberOfDemandPieces(2);
    engine.SetDemandPiece(0, 300, 200, 256, 11, 1);  // only the low byte of 256 is kept
    engine.set_NumberOfRepositoryPieces(2);
    engine.SetRepositoryPiece(0, 2000, 1000, 5, 6, 7, 8, 21, 3, 3);
    engine.SetRepositoryHole(0, 0, 50, 60, 10, 20, 31);  // corners normalised when set
    engine.SetRepositoryHole(0, 1, 100, 100, 200, 150, 32);
    engine.SetRepositoryPiece(1, 1500, 800, 0, 0, 0, 0, 22, 0, 0);
    EXPECT_EQ(Saved(engine, 2, 0, 0),
              kHead +
                  "//SaveInputData 2\n"
                  "//DEMAND PARTS\n"
                  "  Velmora2->set_NumberOfDemandPieces(2);\n"
                  "  Velmora2->SetDemandPiece(0, 300, 200, 0, 11, 1);\n"
                  "  Velmora2->SetDemandPiece(1, 0, 0, -1, 0, 0);\n"
                  "//REPOSITORY PARTS\n"
                  "  Velmora2->set_NumberOfRepositoryPieces(2);\n"
                  "  Velmora2->SetRepositoryPiece(0, 2000, 1000, 5, 6, 7, 8, 21, 3, 3);\n"
                  "  Velmora2->SetRepositoryPieceHoles(0, 10, 20, 50, 60, 31);\n"
                  "  Velmora2->SetRepositoryPieceHoles(1, 100, 100, 200, 150, 32);\n"
                  "  Velmora2->SetRepositoryPieceHoles(2, 0, 0, 0, 0, 0);\n"
                  "  Velmora2->SetRepositoryPiece(1, 1500, 800, 0, 0, 0, 0, 22, 0, 0);\n" +
                  kIdleTail);
}

TEST(SaveFileTest, ParametersAsStoredWithAnUnsetBreakageMinimum) {
    TPlyraImpl engine;
    engine.set_OptimizationLevel(10);
    engine.set_BladeWidth(4);
    engine.set_RandomSeed(-7);
    engine.set_MinimalLengthBreakage(12);
    engine.set_FirstDirectionMultiStages(1);
    engine.set_CutAllStripsFirst(1);
    engine.set_OnlyPiecesOfTheSameHeightInAStrip(1);
    engine.set_HeightTolerance(3);
    engine.set_NumberOfStages(3);
    engine.TrimType = 2;
    engine.set_MinimalUsefulSize(50);
    engine.MinStripSize = 5;
    engine.MaxStripSize = 6;
    engine.AllowPrecuts = 7;
    engine.PrecutDirection = 8;
    engine.set_GenerateBasicCNC(1);
    engine.set_MaximalGarbageSize(9);
    engine.set_SinglePieceStrips(1);
    engine.set_WasteType(1);
    EXPECT_EQ(Saved(engine, 0, 1, 0), kHead +
                                          "//SaveInputData 0\n"
                                          "//PARAMETERS\n"
                                          "  Velmora2->set_OptimizationLevel( 10);\n"
                                          "  Velmora2->set_BladeWidth( 4);\n"
                                          "  Velmora2->set_RandomSeed( -7);\n"
                                          "  Velmora2->set_MinimalWidthBreakage( -1);\n"
                                          "  Velmora2->set_MinimalLengthBreakage( 12);\n"
                                          "  Velmora2->set_MaximalCutLength( 1073741824);\n"
                                          "  Velmora2->set_FirstDirectionMultiStages( 1);\n"
                                          "  Velmora2->set_CutAllStripsFirst( 1);\n"
                                          "  Velmora2->set_OnlyPiecesOfTheSameHeightInAStrip( 1);\n"
                                          "  Velmora2->set_HeightTolerance( 3);\n"
                                          "  Velmora2->set_NumberOfStages( 3);\n"
                                          "  Velmora2->set_TrimType( 2);\n"
                                          "  Velmora2->set_MinimalUsefulSize( 50);\n"
                                          "  Velmora2->set_MinStripSize( 5);\n"
                                          "  Velmora2->set_MaxStripSize( 6);\n"
                                          "  Velmora2->set_AllowPrecuts( 7);\n"
                                          "  Velmora2->set_PrecutDirection( 8);\n"
                                          "  Velmora2->set_GenerateBasicCNC( 1);\n"
                                          "  Velmora2->set_MaximalGarbageSize( 9);\n"
                                          "  Velmora2->set_SinglePieceStrips( 1);\n"
                                          "  Velmora2->set_WasteType( 1);\n" +
                                          kIdleTail);
}

TEST(SaveFileTest, LoadedJobIsSavedInTheInterfaceOrder) {
    // The job file gives a repository piece's ExternalID before its trims and
    // keeps hole corners as read; the save file has the interface's order.
    const testing::TempDirectory dir;
    const std::string job = dir.File("job");
    std::ofstream(job) << "job\nFormatVersion 1\nComponentVersion 3.7.9.0\n0\n"
                          "NumberOfDemandPieces 1\n300 200 1 11 0\n"
                          "NumberOfRepositoryPieces 1\n2000 1000 21 5 6 7 8 4 1\n90 80 70 60 32\n"
                          "ComponentVersion 3.7.9.0\n"
                          "OptimizationLevel 3 BladeWidth 4 RandomSeed 5 MinimalWidthBreakage -1 "
                          "MinimalLengthBreakage 7 MaximalCutLength 800 "
                          "FirstDirectionMultiStages 1 CutAllStripsFirst 0 "
                          "OnlyPiecesOfTheSameHeightInAStrip 1 HeightTolerance 9 "
                          "NumberOfStages 3 TrimType 2\n";
    TPlyraImpl engine;
    ASSERT_EQ(engine.LoadFromFile(job.c_str()), 1);
    EXPECT_EQ(Saved(engine, 1, 1, 0),
              kHead +
                  "//SaveInputData 1\n"
                  "//DEMAND PARTS\n"
                  "  Velmora2->set_NumberOfDemandPieces(1);\n"
                  "  Velmora2->SetDemandPiece(0, 300, 200, 1, 11, 0);\n"
                  "//REPOSITORY PARTS\n"
                  "  Velmora2->set_NumberOfRepositoryPieces(1);\n"
                  "  Velmora2->SetRepositoryPiece(0, 2000, 1000, 5, 6, 7, 8, 21, 4, 1);\n"
                  "  Velmora2->SetRepositoryPieceHoles(0, 90, 80, 70, 60, 32);\n"
                  "//PARAMETERS\n"
                  "  Velmora2->set_OptimizationLevel( 3);\n"
                  "  Velmora2->set_BladeWidth( 4);\n"
                  "  Velmora2->set_RandomSeed( 5);\n"
                  "  Velmora2->set_MinimalWidthBreakage( -1);\n"
                  "  Velmora2->set_MinimalLengthBreakage( 7);\n"
                  "  Velmora2->set_MaximalCutLength( 800);\n"
                  "  Velmora2->set_FirstDirectionMultiStages( 1);\n"
                  "  Velmora2->set_CutAllStripsFirst( 0);\n"
                  "  Velmora2->set_OnlyPiecesOfTheSameHeightInAStrip( 1);\n"
                  "  Velmora2->set_HeightTolerance( 9);\n"
                  "  Velmora2->set_NumberOfStages( 3);\n"
                  "  Velmora2->set_TrimType( 2);\n"
                  "  Velmora2->set_MinimalUsefulSize( 0);\n"
                  "  Velmora2->set_MinStripSize( 0);\n"
                  "  Velmora2->set_MaxStripSize( 0);\n"
                  "  Velmora2->set_AllowPrecuts( 0);\n"
                  "  Velmora2->set_PrecutDirection( 0);\n"
                  "  Velmora2->set_GenerateBasicCNC( 0);\n"
                  "  Velmora2->set_MaximalGarbageSize( 0);\n"
                  "  Velmora2->set_SinglePieceStrips( 0);\n"
                  "  Velmora2->set_WasteType( 0);\n" +
                  kIdleTail);
}

// A published sheet laid out by hand.
Chromosome* MakeSheet(int32_t stockIndex, std::initializer_list<PlacedPiece> pieces,
                      std::initializer_list<WasteRectangle> wastes,
                      std::initializer_list<CutRecord> cuts) {
    auto* sheet = new Chromosome;
    sheet->StockIndex = stockIndex;
    sheet->Sheet.PieceCount = static_cast<int32_t>(pieces.size());
    sheet->Sheet.Pieces = new PlacedPiece[pieces.size()];
    std::copy(pieces.begin(), pieces.end(), sheet->Sheet.Pieces);
    sheet->Sheet.WasteCount = static_cast<int32_t>(wastes.size());
    sheet->Sheet.Wastes = new WasteRectangle[wastes.size()];
    std::copy(wastes.begin(), wastes.end(), sheet->Sheet.Wastes);
    sheet->Sheet.CutCount = static_cast<int32_t>(cuts.size());
    sheet->Sheet.Cuts = new CutRecord[cuts.size()];
    std::copy(cuts.begin(), cuts.end(), sheet->Sheet.Cuts);
    return sheet;
}

PlacedPiece Piece(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int8_t rotated, int32_t demand,
                  int32_t external) {
    PlacedPiece p = testing::MakePiece(x1, y1, x2, y2, demand);
    p.Rotated = rotated;
    p.DemandExternalID = external;
    return p;
}

TEST(SaveFileTest, ResultsSheetBySheetDuringARun) {
    TPlyraImpl engine;
    engine.set_NumberOfRepositoryPieces(2);
    engine.SetRepositoryPiece(0, 2000, 1000, 0, 0, 0, 0, 21, 0, 0);
    engine.SetRepositoryPiece(1, 2000, 1000, 0, 0, 0, 0, 22, 0, 0);
    engine.PublishedSolution.Sheets.Add(MakeSheet(
        1,
        {Piece(0, 0, 300, 200, 0, 0, 11), Piece(300, 0, 500, 300, 1, 2, 13),
         Piece(500, 0, 600, 100, -1, 1, 12)},
        {testing::MakeWaste(0, 200, 300, 1000)},
        {testing::MakeCut(300, 0, 300, 1000, 0, 4), testing::MakeCut(0, 200, 300, 200, 1, 4)}));
    // A sheet whose stock piece is not in the repository array: no ExternalID.
    engine.PublishedSolution.Sheets.Add(MakeSheet(5, {}, {}, {}));
    engine.NestedRun = 1;
    EXPECT_EQ(Saved(engine, 0, 0, 3), kHead +
                                          "//SaveInputData 0\n"
                                          "\n\n"
                                          "/*\n"
                                          "  WhichStartMethodStarted 1\n"
                                          "SaveResults 3\n"
                                          "RESULTS\n"
                                          "NumberOfSheets 2\n"
                                          "SheetIndex 0 1 22\n"
                                          "NumberOfPieces 3\n"
                                          "0 0 300 200 0 0 11\n"
                                          "300 0 500 300 1 2 13\n"
                                          "500 0 600 100 -1 1 12\n"
                                          "NumberOfWastes 1\n"
                                          "0 200 300 1000\n"
                                          "NumberOfCuts 2\n"
                                          "300 0 300 1000 4 0\n"
                                          "0 200 300 200 4 1\n"
                                          "SheetIndex 1 5\n"
                                          "NumberOfPieces 0\n"
                                          "NumberOfWastes 0\n"
                                          "NumberOfCuts 0\n"
                                          "*/\n"
                                          "}");
}

TEST(SaveFileTest, NoResultsOutsideARun) {
    TPlyraImpl engine;
    engine.MultiStageRun = 1;
    const std::string text = Saved(engine, 0, 0, 1);
    EXPECT_NE(text.find("  WhichStartMethodStarted 2\nSaveResults 1\nRESULTS\nNumberOfSheets 0\n"
                        "*/\n}"),
              std::string::npos)
        << text;
}

TEST(SaveFileTest, RunResultsWrittenInsideTheFinishCallback) {
    // One fixed piece of the stock piece's own size: it lies at the origin and
    // leaves neither waste nor a cut.
    TPlyraImpl engine;
    testing::GiveInputs(engine, {{100, 50, 0, 7, 0}}, {{100, 50, 0, 0, 0, 0, 21, 0}});
    testing::RunHooks hooks(engine);
    std::string inside;
    hooks.Finish = [&] { inside = Saved(engine, 1, 0, 1); };
    engine.StartGuillotine();
    EXPECT_EQ(inside, kHead +
                          "//SaveInputData 1\n"
                          "//DEMAND PARTS\n"
                          "  Velmora2->set_NumberOfDemandPieces(1);\n"
                          "  Velmora2->SetDemandPiece(0, 100, 50, 0, 7, 0);\n"
                          "//REPOSITORY PARTS\n"
                          "  Velmora2->set_NumberOfRepositoryPieces(1);\n"
                          "  Velmora2->SetRepositoryPiece(0, 100, 50, 0, 0, 0, 0, 21, 0, 0);\n"
                          "\n\n"
                          "/*\n"
                          "  WhichStartMethodStarted 0\n"
                          "SaveResults 1\n"
                          "RESULTS\n"
                          "NumberOfSheets 1\n"
                          "SheetIndex 0 0 21\n"
                          "NumberOfPieces 1\n"
                          "0 0 100 50 0 0 7\n"
                          "NumberOfWastes 0\n"
                          "NumberOfCuts 0\n"
                          "*/\n"
                          "}");
    // After the run neither inputs nor results are left.
    EXPECT_EQ(Saved(engine, 1, 0, 1), kHead +
                                          "//SaveInputData 1\n"
                                          "//DEMAND PARTS\n"
                                          "  Velmora2->set_NumberOfDemandPieces(0);\n"
                                          "//REPOSITORY PARTS\n"
                                          "  Velmora2->set_NumberOfRepositoryPieces(0);\n"
                                          "\n\n"
                                          "/*\n"
                                          "  WhichStartMethodStarted -1\n"
                                          "SaveResults 1\n"
                                          "RESULTS\n"
                                          "NumberOfSheets 0\n"
                                          "*/\n"
                                          "}");
}

TEST(SaveFileTest, Utf16PathIsWrittenAsUtf8) {
    const testing::TempDirectory temp;
    const std::filesystem::path& dir = temp.Path();
    // "Säge €" and a character outside the basic plane (a surrogate pair).
    const std::u16string name = u"S\u00e4ge \u20ac\U0001F600.txt";
    TPlyraImpl engine;
    EXPECT_EQ(engine.SaveToFile((Widen(dir.string()) + u"/" + name).c_str(), 0, 0, 0),
              kSaveWritten);
    const std::filesystem::path expected = dir / "S\xc3\xa4ge \xe2\x82\xac\xf0\x9f\x98\x80.txt";
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_EQ(ReadFile(expected).substr(0, kHead.size()), kHead);
}

TEST(SaveFileTest, FailureToOpenOrWriteIsAnswered) {
    TPlyraImpl engine;
    const testing::TempDirectory temp;
    const std::filesystem::path missing = temp.Path() / "no_such_dir" / "job.txt";
    EXPECT_EQ(engine.SaveToFile(Widen(missing.string()).c_str(), 1, 1, 1), kSaveFailed);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(engine.SaveToFile(nullptr, 1, 1, 1), kSaveFailed);
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(engine.SaveToFile(u"/dev/full", 1, 1, 1), kSaveFailed);
    }
}

}  // namespace
}  // namespace lumbrix
