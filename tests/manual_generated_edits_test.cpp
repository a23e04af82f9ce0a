// Random edits on generated guillotine sheets, with cuts added as thick as the
// blade or thinner: after every edit the layout validator and the exact-cover
// check find nothing, each edit raises one event, and every validity test
// answers what its edit then does.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "support/manual_edit.h"
#include "support/manual_generated_sheets.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

constexpr uint32_t kFirstSeed = 20261231;
constexpr int32_t kSheets = 500;
constexpr int32_t kEditsPerSheet = 40;
constexpr const char* kMove = "move piece";

std::string Describe(const TPlyraImpl& engine) {
    std::ostringstream text;
    const auto list = [&text](const char* name, const std::vector<RecordCorners>& records) {
        text << name << ":";
        for (const RecordCorners& c : records) {
            text << " [" << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
            if (c[4] != 0) text << " t" << c[4];
            text << "]";
        }
        text << "\n";
    };
    list("pieces", PieceCorners(engine));
    list("cuts", CutCorners(engine));
    list("wastes", WasteCorners(engine));
    return text.str();
}

bool HasCut(const TPlyraImpl& engine, const RecordCorners& cut) {
    const std::vector<RecordCorners> cuts = CutCorners(engine);
    return std::find(cuts.begin(), cuts.end(), cut) != cuts.end();
}

// One random edit of a generated sheet with the checks that belong to it.
class GeneratedEdit {
  public:
    GeneratedEdit(TPlyraImpl& engine, std::mt19937& random) : Engine(engine), Random(random) {}

    // Runs one edit; returns its name for failure messages.
    std::string Run() {
        // On a sheet with a remainder that a piece addition left in no record,
        // the wastes beside a cut need not line up with it, and its band may
        // go to none of them when the cut is taken out.
        Holes = UncoveredCells(Engine);
        if (std::find(Holes.begin(), Holes.end(), 1) != Holes.end()) {
            Holes = UncoveredCells(Engine, true);
        }
        const int32_t kind = DrawBetween(Random, 0, 99);
        if (kind < 25) return AddCut();
        if (kind < 40) return RemoveCut();
        if (kind < 50) return RemovePiece();
        if (kind < 65) return SwitchCut();
        if (kind < 80) return SwitchOrientation();
        if (kind < 85) return Glue();
        return MovePiece();
    }

  private:
    const TSheet& Sheet() const { return Engine.EditSheet()->Sheet; }
    int32_t AnyCut() { return DrawBetween(Random, -1, Sheet().CutCount); }

    // Half of the cuts are thinner than the blade.
    std::string AddCut() {
        const int32_t x = DrawBetween(Random, 0, Sheet().Length);
        const int32_t y = DrawBetween(Random, 0, Sheet().Width);
        const int32_t type = DrawBetween(Random, 0, 2);
        const int32_t blade = Engine.BladeWidth;
        const int32_t thickness =
            DrawBetween(Random, 0, 1) == 0 ? blade : DrawBetween(Random, 0, blade - 1);
        int32_t valid = -9;
        Engine.ManualArrangeIsValidAddCut(x, y, type, thickness, &valid);
        int32_t out[5] = {-9, -9, -9, -9, -9};
        Engine.ManualArrangeAddCut(x, y, type, thickness, &out[0], &out[1], &out[2], &out[3],
                                   &out[4]);
        EXPECT_EQ(valid, out[0]) << "add cut at " << x << ", " << y << " type " << type;
        return Done("add cut", out[0] == 1);
    }

    // The sheet and the cutting parameters in another engine.
    void CopyInto(TPlyraImpl& twin) const {
        const SheetLayout layout = LayoutOf(Sheet());
        LoadEditSheet(twin, {Sheet().Length, Sheet().Width, 0, 0, 0, 0, Engine.BladeWidth},
                      layout.Pieces, layout.Cuts, layout.Wastes);
        twin.MinimalLengthBreakage = Engine.MinimalLengthBreakage;
        twin.MinimalWidthBreakage = Engine.MinimalWidthBreakage;
        twin.MaximalCutLength = Engine.MaximalCutLength;
        twin.MaximalCutLengthGiven = Engine.MaximalCutLengthGiven;
        twin.set_ManualArrangeOptimizationType(Engine.ManualArrangeOptimizationType);
    }
    // The sheet as the loose-cut clean-up alone would leave it.
    void CleanUpInTwin(TPlyraImpl& twin) const {
        CopyInto(twin);
        twin.RemoveLooseCuts();
    }

  public:
    // The cells that a move may leave in no record besides those in none
    // already: a remainder beside the piece that its addition leaves as
    // neither cut nor waste, which lies in the waste it was added to. A twin
    // repeats the removal and the addition to find that waste.
    std::vector<uint8_t> CellsAMoveMayLeave(const std::vector<uint8_t>& holes, int32_t index,
                                            const Corners& to, int32_t cutType) const {
        std::vector<uint8_t> allowed = holes;
        TPlyraImpl twin;
        CopyInto(twin);
        twin.ManualArrangeGuillotineRemovePiece(index);
        const TSheet& sheet = twin.EditSheet()->Sheet;
        const std::vector<WasteRectangle> wastes(sheet.Wastes, sheet.Wastes + sheet.WasteCount);
        const Addition a = AddGuillotine(twin, to, cutType);
        if (a.AllowAdd != 1) return allowed;
        const WasteRectangle& w = wastes[static_cast<size_t>(a.WasteRemoved)];
        for (int32_t y = w.TopY; y < w.BottomY; ++y) {
            for (int32_t x = w.TopX; x < w.BottomX; ++x) {
                allowed[static_cast<size_t>(y) * static_cast<size_t>(sheet.Length) +
                        static_cast<size_t>(x)] = 1;
            }
        }
        return allowed;
    }

  private:
    void ExpectSheetOf(const TPlyraImpl& twin, const std::string& edit) const {
        EXPECT_EQ(PieceCorners(Engine), PieceCorners(twin)) << edit;
        EXPECT_EQ(CutCorners(Engine), CutCorners(twin)) << edit;
        EXPECT_EQ(WasteCorners(Engine), WasteCorners(twin)) << edit;
    }

    // A refused removal leaves the sheet as the loose-cut clean-up alone does.
    std::string RemoveCut() {
        const int32_t index = AnyCut();
        int32_t valid = 0;
        Engine.ManualArrangeIsValidRemoveCut(index, &valid);
        const bool inRange = index >= 0 && index < Sheet().CutCount;
        const RecordCorners cut = inRange ? CornersOf(Sheet().Cuts[index]) : RecordCorners{};
        TPlyraImpl cleanedOnly;
        CleanUpInTwin(cleanedOnly);
        int32_t unused[3];
        Engine.ManualArrangeRemoveCut(index, &unused[0], &unused[1], &unused[2]);
        if (valid == 1) {
            EXPECT_FALSE(HasCut(Engine, cut)) << "remove cut " << index;
        } else {
            ExpectSheetOf(cleanedOnly, "remove cut " + std::to_string(index));
        }
        return Done("remove cut", valid == 1);
    }

    // A piece of the sheet to a random place: appended there with its
    // identifier, or the sheet as the clean-up alone leaves it.
    std::string MovePiece() {
        const int32_t count = Sheet().PieceCount;
        const int32_t index = DrawBetween(Random, 0, count - 1);
        const PlacedPiece piece = count > 0 ? Sheet().Pieces[index] : PlacedPiece{};
        const int32_t x = DrawBetween(Random, 0, Sheet().Length);
        const int32_t y = DrawBetween(Random, 0, Sheet().Width);
        const int32_t cutType = DrawBetween(Random, 0, 2);
        const Corners to{x, y, x + piece.SizeX, y + piece.SizeY};
        const double used = Engine.EditSheet()->UsedArea;
        TPlyraImpl cleanedOnly;
        CleanUpInTwin(cleanedOnly);
        if (count > 0) Holes = CellsAMoveMayLeave(Holes, index, to, cutType);
        int32_t allow = -9;
        Engine.ManualArrangeGuillotineMovePiece(index, to.TopX, to.TopY, to.BottomX, to.BottomY, 0,
                                                cutType, &allow);
        const std::string edit = "move piece " + std::to_string(index);
        if (allow == 1) {
            EXPECT_EQ(Sheet().PieceCount, count) << edit;
            const PlacedPiece& moved = Sheet().Pieces[count - 1];
            EXPECT_EQ(moved.DemandExternalID, piece.DemandExternalID) << edit;
            EXPECT_EQ(moved.DemandIndex, count - 1) << edit;
        } else {
            EXPECT_EQ(allow, 0) << edit;
            ExpectSheetOf(cleanedOnly, edit);
            EXPECT_EQ(Engine.EditSheet()->UsedArea, used) << edit;
        }
        return Done(kMove, allow == 1);
    }

    std::string RemovePiece() {
        const int32_t count = Sheet().PieceCount;
        const int32_t index = DrawBetween(Random, -1, count);
        Engine.ManualArrangeGuillotineRemovePiece(index);
        const bool removed = index >= 0 && index < count;
        EXPECT_EQ(Sheet().PieceCount, removed ? count - 1 : count);
        return Done("remove piece", removed);
    }

    // Crosses are rare: half the time the first cut that has one is taken.
    std::string SwitchCut() {
        int32_t index = AnyCut();
        for (int32_t i = 0; i < Sheet().CutCount && DrawBetween(Random, 0, 1) == 0; ++i) {
            int32_t valid = 0;
            Engine.ManualArrangeIsValidSwitchCut(i, &valid);
            if (valid == 1) {
                index = i;
                break;
            }
        }
        int32_t valid = -9;
        Engine.ManualArrangeIsValidSwitchCut(index, &valid);
        int32_t joined = -9;
        Engine.ManualArrangeSwitchCut(index, &joined);
        EXPECT_EQ(valid, joined) << "switch cut " << index;
        return Done("switch cut", joined == 1);
    }

    std::string SwitchOrientation() {
        const int32_t index = AnyCut();
        const int32_t x = DrawBetween(Random, 0, Sheet().Length);
        const int32_t y = DrawBetween(Random, 0, Sheet().Width);
        int32_t valid = -9;
        Engine.ManualArrangeIsValidSwitchCutOrientation(index, x, y, &valid);
        int32_t done = -9;
        Engine.ManualArrangeSwitchCutOrientation(index, x, y, &done);
        EXPECT_EQ(valid, done) << "turn cut " << index << " at " << x << ", " << y;
        return Done("turn cut", done == 1);
    }

    std::string Glue() {
        int32_t out[4];
        Engine.ManualArrangeGlueCuts(AnyCut(), AnyCut(), AnyCut(), &out[0], &out[1], &out[2],
                                     &out[3]);
        return Done("glue cuts", out[3] == 1);
    }

    std::string Done(const char* name, bool succeeded) {
        if (succeeded) ++Successes[name];
        return name;
    }

  public:
    std::map<std::string, int32_t> Successes;  // edits that changed the sheet, by name
    // The cells that the last edit may leave in no record: those in none
    // before it, and for a move the remainder its addition may leave.
    std::vector<uint8_t> Holes;

  private:
    TPlyraImpl& Engine;
    std::mt19937& Random;
};

// Edits kEditsPerSheet times each of sheets generated sheets in the editor
// mode; returns how often each kind of edit changed the sheet.
std::map<std::string, int32_t> EditGeneratedSheets(int32_t mode, int32_t sheets) {
    std::map<std::string, int32_t> successes;
    for (int32_t n = 0; n < sheets; ++n) {
        std::mt19937 random(kFirstSeed + static_cast<uint32_t>(n));
        TPlyraImpl engine;
        const std::vector<DemandSize> demand = GenerateEditSheet(engine, random, {});
        EXPECT_EQ(EditSheetFaults(engine, demand), "") << "sheet " << n << "\n" << Describe(engine);
        engine.set_ManualArrangeOptimizationType(mode);
        ManualEventCounter events(engine);
        GeneratedEdit edit(engine, random);
        for (int32_t step = 0; step < kEditsPerSheet && !::testing::Test::HasFailure(); ++step) {
            const std::string before = Describe(engine);
            // No edit loses area: a cell lies in exactly one record after it,
            // or in none when it did before or a move's addition leaves it so.
            const std::string name = edit.Run();
            const std::string where = "sheet " + std::to_string(n) + " step " +
                                      std::to_string(step) + ": " + name + "\nbefore:\n" + before;
            EXPECT_EQ(EditSheetFaults(engine, demand, &edit.Holes), "") << where << "after:\n"
                                                                        << Describe(engine);
            EXPECT_EQ(events.Count, step + 1) << where;
            EXPECT_EQ(engine.ManualArrangeRaiseEvent, 1) << where;
        }
        for (const auto& [name, count] : edit.Successes) successes[name] += count;
    }
    return successes;
}

TEST(ManualGeneratedEditsTest, EveryGuillotineEditKeepsTheSheetSound) {
    std::map<std::string, int32_t> successes = EditGeneratedSheets(kGuillotineMethod, kSheets);
    // Every kind of edit went through often enough to be judged.
    for (const char* name :
         {"add cut", "remove cut", "remove piece", "switch cut", "turn cut", kMove}) {
        EXPECT_GE(successes[name], 40) << name << " " << successes[name];
    }
}

// The multi-stage rules choose the direction of new cuts and of the cuts of a
// moved piece; the cut switches refuse.
TEST(ManualGeneratedEditsTest, EveryMultiStageEditKeepsTheSheetSound) {
    std::map<std::string, int32_t> successes = EditGeneratedSheets(kMultiStageMethod, kSheets / 2);
    for (const char* name : {"add cut", "remove cut", "remove piece", kMove}) {
        EXPECT_GE(successes[name], 20) << name << " " << successes[name];
    }
    EXPECT_EQ(successes["switch cut"] + successes["turn cut"] + successes["glue cuts"], 0);
}

}  // namespace
}  // namespace lumbrix::testing
