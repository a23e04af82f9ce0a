// The manual editor as a host drives it through the automation object: the job
// loaded from a file, a whole-sheet waste laid out with the set-up members, a
// few edits, and the sheet read back through the result members after each
// one. Every unit cell of the sheet must then lie in exactly one piece, waste
// or cut band, and no record may leave the sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "lumbrix/velmora.h"
#include "support/manual_edit.h"
#include "support/manual_sheets.h"
#include "support/sheet_cover.h"
#include "support/temp_directory.h"
#include "support/velmora_server_test.h"

namespace lumbrix {
namespace {

using testing::CornersOf;
using testing::RecordCorners;
using testing::SheetCover;
using testing::SheetLayout;

constexpr int32_t kUnset = -1;  // a breakage minimum the host never set

// The load file's repository piece and parameters.
struct EditorJob {
    int32_t Length = 100;
    int32_t Width = 50;
    int32_t TrimTop = 0;
    int32_t TrimLeft = 0;
    int32_t TrimRight = 0;
    int32_t Blade = 4;
    int32_t Breakage = 0;  // both minimums
    int32_t Mode = kGuillotineMethod;
};

std::string LoadFileText(const EditorJob& job) {
    return "Job for the editor\nFormatVersion 1\nComponentVersion 3.7.9.0\n0\n"
           "NumberOfDemandPieces 0\nNumberOfRepositoryPieces 1\n" +
           std::to_string(job.Length) + " " + std::to_string(job.Width) + " 1 " +
           std::to_string(job.TrimTop) + " " + std::to_string(job.TrimLeft) + " 0 " +
           std::to_string(job.TrimRight) + " 0 0\nComponentVersion 3.7.9.0\n" +
           "OptimizationLevel 1\nBladeWidth " + std::to_string(job.Blade) +
           "\nRandomSeed 0\nMinimalWidthBreakage " + std::to_string(job.Breakage) +
           "\nMinimalLengthBreakage " + std::to_string(job.Breakage) +
           "\nMaximalCutLength 100000\nFirstDirectionMultiStages 0\nCutAllStripsFirst 0\n"
           "OnlyPiecesOfTheSameHeightInAStrip 0\nHeightTolerance 0\nNumberOfStages 2\n"
           "TrimType 0\n";
}

enum class Edit { AddPiece, RemovePiece, AddCut, SwitchOrientation };

// One editor member call: AddPiece (x1, y1, x2, y2, cut type), RemovePiece
// (index), AddCut (x, y, cut type, thickness), SwitchOrientation (index, x, y).
// Allow is the answer expected from the members that give one.
struct EditStep {
    Edit Kind;
    std::vector<int32_t> Args;
    int32_t Allow = 1;
};

struct EditorCase {
    const char* Name;
    EditorJob Job;
    std::vector<EditStep> Steps;
    std::vector<RecordCorners> Wastes;  // at the end; empty: not compared
    std::vector<RecordCorners> Cuts;    // at the end; empty: not compared
};

void PrintTo(const EditorCase& c, std::ostream* out) {
    *out << c.Name;
}

// The edited sheet as the result members show it.
SheetLayout ReadEditSheet(IVelmora* v) {
    SheetLayout layout;
    LONG cuts = 0, pieces = 0, wastes = 0, stock = 0, external = 0;
    v->NumberOfCuttings(0, &cuts, &stock, &external);
    v->NumberOfUtilizedDemandPieces(0, &pieces, &stock, &external);
    v->NumberOfWastePieces(0, &wastes, &stock, &external);
    for (LONG i = 0; i < pieces; ++i) {
        PlacedPiece p;
        LONG rotated = 0, demand = 0, demandExternal = 0;
        v->GetUtilizedDemandPiece(0, i, &p.TopX, &p.TopY, &p.BottomX, &p.BottomY, &rotated, &stock,
                                  &demand, &external, &demandExternal);
        layout.Pieces.push_back(p);
    }
    for (LONG i = 0; i < cuts; ++i) {
        CutRecord c;
        v->GetCut(0, i, &c.TopX, &c.TopY, &c.BottomX, &c.BottomY, &c.CutThickness, &stock,
                  &external);
        layout.Cuts.push_back(c);
    }
    for (LONG i = 0; i < wastes; ++i) {
        WasteRectangle w;
        v->GetWastePiece(0, i, &w.TopX, &w.TopY, &w.BottomX, &w.BottomY, &stock, &external);
        layout.Wastes.push_back(w);
    }
    return layout;
}

template <typename T>
std::vector<RecordCorners> CornerList(const std::vector<T>& records) {
    std::vector<RecordCorners> corners;
    for (const T& r : records) corners.push_back(CornersOf(r));
    return corners;
}

std::string Describe(const SheetLayout& layout) {
    std::string text;
    const auto list = [&text](const char* name, const std::vector<RecordCorners>& records) {
        text += name;
        for (const RecordCorners& c : records) {
            text += " [" + std::to_string(c[0]) + "," + std::to_string(c[1]) + " " +
                    std::to_string(c[2]) + "," + std::to_string(c[3]) + " t" +
                    std::to_string(c[4]) + "]";
        }
        text += "\n";
    };
    list("pieces:", CornerList(layout.Pieces));
    list("cuts:", CornerList(layout.Cuts));
    list("wastes:", CornerList(layout.Wastes));
    return text;
}

class VelmoraEditorTest : public testing::VelmoraServerTest {
  protected:
    // Loads the job from a file and lays out one waste over the whole sheet.
    void Load(const EditorJob& job) {
        const std::string path = files.File("editor.job");
        std::ofstream(path) << LoadFileText(job);
        BSTR name = AllocBstr(SystemCodePageToUtf16(path));
        ASSERT_EQ(velmora->LoadFromFile(name), S_OK);
        SysFreeString(name);
        velmora->set_ManualArrangeOptimizationType(job.Mode);
        velmora->set_ManualArrangeNumberOfWastes(1);
        velmora->ManualArrangeSetWasteRectangle(0, 0, 0, job.Length, job.Width);
    }

    // Runs the member; the answer it gave, or 1 for a member without one.
    int32_t Run(const EditStep& step) {
        const std::vector<int32_t>& a = step.Args;
        LONG out[6] = {-9, -9, -9, -9, -9, -9};
        switch (step.Kind) {
            case Edit::AddPiece:
                velmora->ManualArrangeGuillotineAddPiece(a[0], a[1], a[2], a[3], 0, a[4], 7,
                                                         &out[0], &out[1], &out[2], &out[3],
                                                         &out[4], &out[5]);
                return out[5];
            case Edit::RemovePiece:
                velmora->ManualArrangeGuillotineRemovePiece(a[0]);
                return 1;
            case Edit::AddCut:
                velmora->ManualArrangeAddCut(a[0], a[1], a[2], a[3], &out[0], &out[1], &out[2],
                                             &out[3], &out[4]);
                return out[0];
            case Edit::SwitchOrientation:
                velmora->ManualArrangeSwitchCutOrientation(a[0], a[1], a[2], &out[0]);
                return out[0];
        }
        return -9;
    }

    testing::TempDirectory files;
};

class VelmoraEditorCases : public VelmoraEditorTest,
                           public ::testing::WithParamInterface<EditorCase> {};

TEST_P(VelmoraEditorCases, EveryCellLiesInExactlyOneRecordAfterEveryEdit) {
    const EditorCase& c = GetParam();
    Load(c.Job);
    for (size_t s = 0; s < c.Steps.size(); ++s) {
        EXPECT_EQ(Run(c.Steps[s]), c.Steps[s].Allow) << "step " << s;
        const SheetLayout layout = ReadEditSheet(velmora);
        EXPECT_EQ(SheetCover(c.Job.Length, c.Job.Width, layout).Faults(), "")
            << "step " << s << "\n"
            << Describe(layout);
    }
    const SheetLayout layout = ReadEditSheet(velmora);
    if (!c.Wastes.empty()) {
        EXPECT_EQ(CornerList(layout.Wastes), c.Wastes);
    }
    if (!c.Cuts.empty()) {
        EXPECT_EQ(CornerList(layout.Cuts), c.Cuts);
    }
}

constexpr Edit kAdd = Edit::AddPiece;
constexpr Edit kRemove = Edit::RemovePiece;
constexpr Edit kCut = Edit::AddCut;
constexpr Edit kTurn = Edit::SwitchOrientation;

const EditorCase kEditorCases[] = {
    // The piece leaves 3 beside it, less than a blade: a cut of thickness 3
    // at x = 0 takes it, and the cut above the piece starts right after it.
    {"a thin cut left by an addition goes with the piece",
     {},
     {{kAdd, {60, 0, 157, 30, 2}}, {kRemove, {0}}},
     {{0, 0, 100, 50, 0}},
     {}},
    {"a piece after a thin cut of the host's comes off whole",
     {},
     {{kCut, {30, 10, 2, 2}}, {kAdd, {32, 0, 70, 20, 1}}, {kRemove, {0}}},
     {{0, 0, 100, 50, 0}},
     {}},
    // The second piece leaves a cut of thickness 3 at x = 44; turning the
    // horizontal cut there joins that cut through it.
    {"turning a cut at a thin cut leaves no gap",
     {.Width = 100},
     {{kAdd, {0, 0, 40, 50, 1}}, {kAdd, {80, 0, 133, 50, 2}}, {kTurn, {0, 46, 50}}},
     {},
     {{0, 50, 44, 50, 4}, {40, 0, 40, 50, 4}, {44, 0, 44, 100, 3}, {47, 50, 100, 50, 4}}},
    {"an unset minimum and a thin left trim keep the edge cut on the sheet",
     {.TrimLeft = 2, .Breakage = kUnset},
     {{kAdd, {0, 0, 40, 20, 1}}, {kRemove, {0}}, {kAdd, {0, 0, 40, 20, 1}}},
     {},
     {}},
    {"an unset minimum and a thin right trim keep the edge cut on the sheet",
     {.TrimRight = 2, .Breakage = kUnset},
     {{kAdd, {60, 0, 100, 20, 1}}, {kRemove, {0}}},
     {},
     {}},
    {"an unset minimum and a thin top trim keep the wastes on the sheet",
     {.Length = 1000, .Width = 500, .TrimTop = 3, .Breakage = kUnset},
     {{kAdd, {0, 0, 300, 100, 1}}, {kRemove, {0}}, {kAdd, {0, 0, 300, 100, 1}}},
     {},
     {}},
    {"the same under the multi-stage rules",
     {.Length = 1000, .Width = 500, .TrimTop = 3, .Breakage = kUnset, .Mode = kMultiStageMethod},
     {{kAdd, {0, 0, 300, 100, 0}}, {kRemove, {0}}, {kAdd, {0, 0, 300, 100, 0}}},
     {},
     {}},
    {"multi-stage, a trim thinner than the blade on top",
     {.TrimTop = 2, .Breakage = kUnset, .Mode = kMultiStageMethod},
     {{kAdd, {0, 0, 40, 20, 0}}},
     {},
     {}},
    // A negative blade from the load file counts as 0: the wastes beside the
    // piece start where it ends.
    {"a negative blade width cuts like a blade of 0",
     {.Blade = -4},
     {{kAdd, {0, 0, 40, 20, 1}}},
     {{0, 20, 100, 50, 0}, {40, 0, 100, 20, 0}},
     {{0, 20, 100, 20, 0}, {40, 0, 40, 20, 0}}},
    {"so does the most negative one",
     {.Blade = INT32_MIN},
     {{kAdd, {0, 0, 40, 20, 1}}, {kCut, {50, 30, 2, 0}}},
     {{40, 0, 100, 20, 0}, {0, 20, 50, 50, 0}, {50, 20, 100, 50, 0}},
     {{0, 20, 100, 20, 0}, {40, 0, 40, 20, 0}, {50, 20, 50, 50, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Sheets, VelmoraEditorCases, ::testing::ValuesIn(kEditorCases),
                         testing::CaseNamer());

// A cut at the end of the coordinate range, thicker than what is left of it:
// the waste beside it takes its band only up to the last coordinate.
TEST_F(VelmoraEditorTest, RemovingACutAtTheEndOfTheCoordinateRangeStopsThere) {
    Load({.Length = INT32_MAX, .Width = 50, .Blade = 5});
    velmora->set_ManualArrangeNumberOfCuts(1);
    velmora->ManualArrangeSetCut(0, INT32_MAX - 1, 0, INT32_MAX - 1, 50, 5);
    velmora->ManualArrangeSetWasteRectangle(0, 0, 0, INT32_MAX - 1, 50);
    LONG unused[3];
    velmora->ManualArrangeRemoveCut(0, &unused[0], &unused[1], &unused[2]);
    const SheetLayout layout = ReadEditSheet(velmora);
    EXPECT_TRUE(layout.Cuts.empty());
    EXPECT_EQ(CornerList(layout.Wastes), (std::vector<RecordCorners>{{0, 0, INT32_MAX, 50, 0}}));
}

}  // namespace
}  // namespace lumbrix
