// Random edits on generated guillotine sheets, with cuts added as thick as the
// blade or thinner: after every edit the layout validator and the exact-cover
// check find nothing, each edit raises one event, and every validity test
// answers what its edit then does. Random edit streams, from an emptied sheet
// with trims, any blade and minimums or from a sheet where two cuts of one
// line meet a perpendicular cut, with piece additions among the edits and
// switches aimed at the ends of cut spans: after every edit no cell lies in
// two records and no record outside the sheet.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "manual/piece_placement.h"
#include "support/layout_records.h"
#include "support/manual_edit.h"
#include "support/manual_generated_sheets.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {
namespace {

constexpr uint32_t kFirstSeed = 20261231;
constexpr int32_t kSheets = 500;
constexpr int32_t kEditsPerSheet = 40;
constexpr uint32_t kFirstStreamSeed = 20270103;
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kStreams = 150;
#else
constexpr int32_t kStreams = 600;
#endif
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

// A cut and the point where a perpendicular cut meets its line at the start
// of its span, or so close to its end that a band joined across it would
// reach past the end.
struct SpanEnd {
    int32_t Cut;
    int32_t X;
    int32_t Y;
};

std::vector<SpanEnd> SpanEnds(const TSheet& sheet) {
    std::vector<SpanEnd> ends;
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Cuts[i];
        const bool across = c.IsHorizontal();
        const int64_t line = across ? c.TopY : c.TopX;
        const int32_t start = across ? c.TopX : c.TopY;
        const int32_t end = across ? c.BottomX : c.BottomY;
        for (int32_t j = 0; j < sheet.CutCount; ++j) {
            const CutRecord& k = sheet.Cuts[j];
            if (k.IsHorizontal() == across) continue;
            const bool meets = (across ? k.BottomY : k.BottomX) == line ||
                               (across ? k.TopY : k.TopX) == line + c.CutThickness;
            const int32_t at = across ? k.TopX : k.TopY;
            if (!meets || at < start || at > end) continue;
            if (at == start || int64_t{at} + k.CutThickness > end || at == end) {
                const int32_t l = static_cast<int32_t>(line);
                ends.push_back({i, across ? at : l, across ? l : at});
            }
        }
    }
    return ends;
}

// One random edit of a generated sheet with the checks that belong to it.
class GeneratedEdit {
  public:
    GeneratedEdit(TPlyraImpl& engine, std::mt19937& random, bool withAdditions = false)
        : Engine(engine), Random(random), WithAdditions(withAdditions) {}

    // Runs one edit; returns its name for failure messages.
    std::string Run() {
        if (WithAdditions && DrawBetween(Random, 0, 99) < 30) return AddPiece();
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

    // Half of the cuts are thinner than the blade. Now and then the cut goes
    // on the line of another, so that lines run on from cut to cut.
    std::string AddCut() {
        int32_t x = DrawBetween(Random, 0, Sheet().Length);
        int32_t y = DrawBetween(Random, 0, Sheet().Width);
        int32_t type = DrawBetween(Random, 0, 2);
        if (Sheet().CutCount > 0 && DrawBetween(Random, 0, 2) == 0) {
            const CutRecord& on = Sheet().Cuts[DrawBetween(Random, 0, Sheet().CutCount - 1)];
            (on.IsHorizontal() ? y : x) = on.IsHorizontal() ? on.TopY : on.TopX;
        } else if (WithAdditions && Sheet().CutCount > 0 && DrawBetween(Random, 0, 1) == 0) {
            AimAtSpanEnd(Sheet().Cuts[DrawBetween(Random, 0, Sheet().CutCount - 1)], &x, &y, &type);
        } else if (WithAdditions && Sheet().WasteCount > 0 && DrawBetween(Random, 0, 1) == 0) {
            AimAcrossWaste(Sheet().Wastes[DrawBetween(Random, 0, Sheet().WasteCount - 1)], &x, &y,
                           &type);
        }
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

    // A cut across the line of on, just before or after it, at the start of
    // its span, at its end or within a blade of the end: it will meet on at
    // one end of its span.
    void AimAtSpanEnd(const CutRecord& on, int32_t* x, int32_t* y, int32_t* type) {
        const bool across = on.IsHorizontal();
        const int32_t start = across ? on.TopX : on.TopY;
        const int32_t end = across ? on.BottomX : on.BottomY;
        const int32_t line = across ? on.TopY : on.TopX;
        const int32_t pick = DrawBetween(Random, 0, 2);
        const int32_t along =
            pick == 0 ? start : (pick == 1 ? end : end - DrawBetween(Random, 1, Engine.BladeWidth));
        const int32_t beside =
            DrawBetween(Random, 0, 1) == 0 ? line - 1 : line + on.CutThickness + 1;
        *x = across ? along : beside;
        *y = across ? beside : along;
        *type = across ? kCutTypeVertical : kCutTypeHorizontal;
    }

    // A cut at a point of the waste, at its edge now and then, across its
    // shorter side: through a waste without extent it would be a point.
    void AimAcrossWaste(const WasteRectangle& w, int32_t* x, int32_t* y, int32_t* type) {
        *x = DrawBetween(Random, 0, 3) == 0 ? w.TopX : DrawBetween(Random, w.TopX, w.BottomX);
        *y = DrawBetween(Random, 0, 3) == 0 ? w.BottomY : DrawBetween(Random, w.TopY, w.BottomY);
        *type = w.SizeY < w.SizeX ? kCutTypeVertical : kCutTypeHorizontal;
    }

    // The sheet and the cutting parameters in another engine.
    void CopyInto(TPlyraImpl& twin) const {
        const SheetLayout layout = LayoutOf(Sheet());
        const StockPiece& s = Engine.RepositoryPieces.at(0);
        LoadEditSheet(twin,
                      {Sheet().Length, Sheet().Width, s.TrimTop, s.TrimLeft, s.TrimBottom,
                       s.TrimRight, Engine.BladeWidth},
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

    // Crosses are rare: half the time the first cut that has one is taken,
    // and on streams a third of the time a cut met at one end of its span.
    std::string SwitchCut() {
        int32_t index = AnyCut();
        if (WithAdditions && DrawBetween(Random, 0, 2) == 0) {
            const std::vector<SpanEnd> ends = SpanEnds(Sheet());
            if (!ends.empty()) {
                index = ends[static_cast<size_t>(DrawBetween(Random, 0, CountOf(ends) - 1))].Cut;
                ++AtSpanEnds["switch cut"];
            }
        }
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

    // On streams half the turns are aimed at a cut met at one end of its span.
    std::string SwitchOrientation() {
        int32_t index = AnyCut();
        int32_t x = DrawBetween(Random, 0, Sheet().Length);
        int32_t y = DrawBetween(Random, 0, Sheet().Width);
        if (WithAdditions && DrawBetween(Random, 0, 1) == 0) {
            const std::vector<SpanEnd> ends = SpanEnds(Sheet());
            if (!ends.empty()) {
                const SpanEnd& e =
                    ends[static_cast<size_t>(DrawBetween(Random, 0, CountOf(ends) - 1))];
                index = e.Cut;
                x = e.X;
                y = e.Y;
                ++AtSpanEnds["turn cut"];
            }
        }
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

    // A piece in a random waste (or anywhere), at the waste's corner or
    // anywhere in it, filling it along an axis or not; one in ten through
    // the multi-stage addition, which has no validity test of its own.
    std::string AddPiece() {
        Corners area{0, 0, Sheet().Length, Sheet().Width};
        if (Sheet().WasteCount > 0 && DrawBetween(Random, 0, 9) > 0) {
            const WasteRectangle& w =
                Sheet().Wastes[DrawBetween(Random, 0, Sheet().WasteCount - 1)];
            area = {w.TopX, w.TopY, w.BottomX, w.BottomY};
        }
        const bool atCorner = DrawBetween(Random, 0, 1) == 0;
        const int32_t x = atCorner ? area.TopX : DrawBetween(Random, area.TopX, area.BottomX);
        const int32_t y = atCorner ? area.TopY : DrawBetween(Random, area.TopY, area.BottomY);
        const auto size = [this](int32_t room) {
            return DrawBetween(Random, 0, 2) == 0 ? std::max(room, 1)
                                                  : DrawBetween(Random, 1, std::max(room, 1));
        };
        const Corners piece{x, y, x + size(area.BottomX - x), y + size(area.BottomY - y)};
        const int32_t cutType = DrawBetween(Random, 0, 2);
        const int32_t rotated = DrawBetween(Random, 0, 1);
        const int32_t id = 100 + Sheet().PieceCount;
        if (DrawBetween(Random, 0, 9) == 0) {
            return Done("add piece", AddNStages(Engine, piece, rotated, id).AllowAdd == 1);
        }
        const int32_t valid = IsValidPosition(Engine, piece, cutType);
        const Addition a = AddGuillotine(Engine, piece, cutType, rotated, id);
        EXPECT_EQ(valid, a.AllowAdd) << "add piece " << piece << " cut type " << cutType;
        return Done("add piece", a.AllowAdd == 1);
    }

    static int32_t CountOf(const std::vector<SpanEnd>& ends) {
        return static_cast<int32_t>(ends.size());
    }

    std::string Done(const char* name, bool succeeded) {
        if (succeeded) ++Successes[name];
        return name;
    }

  public:
    std::map<std::string, int32_t> Successes;   // edits that changed the sheet, by name
    std::map<std::string, int32_t> AtSpanEnds;  // switches aimed at a span's end, by name
    // The cells that the last edit may leave in no record: those in none
    // before it, and for a move the remainder its addition may leave.
    std::vector<uint8_t> Holes;

  private:
    TPlyraImpl& Engine;
    std::mt19937& Random;
    bool WithAdditions;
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

// Stock piece 0 small enough to check cell by cell, with a trim on each edge
// half the time, any blade from 0 and minimums unset or set, in the
// guillotine mode, its edited sheet emptied to one waste.
void PrepareStream(TPlyraImpl& engine, std::mt19937& random) {
    StockInput stock{DrawBetween(random, 20, 160), DrawBetween(random, 20, 100)};
    for (int32_t* trim : {&stock.TrimTop, &stock.TrimLeft, &stock.TrimBottom, &stock.TrimRight}) {
        *trim = DrawBetween(random, 0, 1) == 0 ? 0 : DrawBetween(random, 1, 12);
    }
    GiveInputs(engine, {}, {stock});
    engine.set_BladeWidth(DrawBetween(random, 0, 3) == 0 ? 0 : DrawBetween(random, 1, 10));
    if (DrawBetween(random, 0, 2) > 0) {
        engine.set_MinimalWidthBreakage(DrawBetween(random, 0, 12));
        engine.set_MinimalLengthBreakage(DrawBetween(random, 0, 12));
    }
    engine.set_FirstDirectionMultiStages(DrawBetween(random, 0, 2));
    engine.set_HeightTolerance(DrawBetween(random, 0, 20));
    engine.set_ManualArrangeOptimizationType(kGuillotineMethod);
    engine.set_ManualArrangeNumberOfCuts(0);
    engine.set_ManualArrangeNumberOfPieces(0);
    engine.set_ManualArrangeNumberOfWastes(1);
    engine.ManualArrangeSetWasteRectangle(0, 0, 0, stock.Length, stock.Width);
}

// A line across the sheet at y = Y made of two cuts that meet at x = E, and
// a vertical cut at x = A meeting the line from above, at E or so close
// before it that its band reaches past E, and half the time another from
// below; a piece or a waste in each region between. Stock without trims.
void DrawJunctionSheet(TPlyraImpl& engine, std::mt19937& random) {
    const int32_t length = DrawBetween(random, 40, 160);
    const int32_t width = DrawBetween(random, 30, 100);
    const int32_t blade = DrawBetween(random, 1, 10);
    const auto thickness = [&] {
        return DrawBetween(random, 0, 2) == 0 ? DrawBetween(random, 0, blade) : blade;
    };
    const int32_t t = thickness();
    const int32_t tk = thickness();
    const int32_t y = DrawBetween(random, 10, width - 20);
    const int32_t e = DrawBetween(random, 10, length - 20);
    const int32_t a =
        tk > 1 && DrawBetween(random, 0, 1) == 0 ? e - DrawBetween(random, 1, tk - 1) : e;
    const bool below = DrawBetween(random, 0, 1) == 0;
    std::vector<CutRecord> cuts = {MakeCut(0, y, e, y, 0, t), MakeCut(e, y, length, y, 0, t),
                                   MakeCut(a, 0, a, y, 0, tk)};
    std::vector<WasteRectangle> regions = {MakeWaste(0, 0, a, y), MakeWaste(a + tk, 0, length, y)};
    if (below) {
        cuts.push_back(MakeCut(a, y + t, a, width, 0, tk));
        regions.push_back(MakeWaste(0, y + t, a, width));
        regions.push_back(MakeWaste(a + tk, y + t, length, width));
    } else {
        regions.push_back(MakeWaste(0, y + t, length, width));
    }
    std::shuffle(cuts.begin(), cuts.end(), random);
    std::vector<PlacedPiece> pieces;
    std::vector<WasteRectangle> wastes;
    for (const WasteRectangle& r : regions) {
        if (DrawBetween(random, 0, 9) < 6) {
            pieces.push_back(MakePiece(r.TopX, r.TopY, r.BottomX, r.BottomY));
        } else {
            wastes.push_back(r);
        }
    }
    LoadEditSheet(engine, {length, width, 0, 0, 0, 0, blade}, pieces, cuts, wastes);
    if (DrawBetween(random, 0, 1) == 0) {
        engine.set_MinimalWidthBreakage(DrawBetween(random, 0, 5));
        engine.set_MinimalLengthBreakage(DrawBetween(random, 0, 5));
    }
    engine.set_ManualArrangeOptimizationType(kGuillotineMethod);
}

// Half the streams start from an emptied sheet and half from a sheet with a
// line whose two cuts meet where a perpendicular cut meets the line.
TEST(ManualGeneratedEditsTest, EditStreamsKeepRecordsApart) {
    std::map<std::string, int32_t> successes;
    std::map<std::string, int32_t> atSpanEnds;
    for (int32_t n = 0; n < kStreams && !::testing::Test::HasFailure(); ++n) {
        std::mt19937 random(kFirstStreamSeed + static_cast<uint32_t>(n));
        TPlyraImpl engine;
        if (n % 2 == 0) {
            PrepareStream(engine, random);
        } else {
            DrawJunctionSheet(engine, random);
        }
        ManualEventCounter events(engine);
        GeneratedEdit edit(engine, random, true);
        for (int32_t step = 0; step < kEditsPerSheet && !::testing::Test::HasFailure(); ++step) {
            const std::string before = Describe(engine);
            const std::string name = edit.Run();
            const std::string where = "stream " + std::to_string(n) + " step " +
                                      std::to_string(step) + ": " + name + "\nbefore:\n" + before;
            EXPECT_EQ(OverlapFaults(engine), "") << where << "after:\n" << Describe(engine);
            EXPECT_EQ(events.Count, step + 1) << where;
        }
        for (const auto& [name, count] : edit.Successes) successes[name] += count;
        for (const auto& [name, count] : edit.AtSpanEnds) atSpanEnds[name] += count;
    }
    for (const char* name :
         {"add piece", "add cut", "remove cut", "remove piece", "switch cut", "turn cut", kMove}) {
        EXPECT_GE(successes[name], kStreams / 40) << name << " " << successes[name];
    }
    // The switches at span ends, where a joined band could run past the span.
    for (const char* name : {"switch cut", "turn cut"}) {
        EXPECT_GE(atSpanEnds[name], kStreams / 2) << name << " " << atSpanEnds[name];
    }
}

}  // namespace
}  // namespace lumbrix::testing
