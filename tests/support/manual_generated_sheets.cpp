// Generated sheets for tests of the manual editor and the checks on them.
#include "support/manual_generated_sheets.h"

#include <algorithm>
#include <sstream>

#include "support/layout_records.h"
#include "support/manual_sheets.h"
#include "support/sheet_cover.h"

namespace lumbrix::testing {

namespace {

// Builds a random sheet by cutting one whole-sheet waste apart, and judges the engine's edited
// sheet by several independent checks whose findings are joined into one text. The two halves
// share a numbering: GenerateEditSheet gives piece i the external identifier 100 + i, and
// EditSheetFaults subtracts 100 to find its demand entry, even after edits have moved the piece to
// another position. The cell checks all read a cover built afresh from the current records, so
// they need no call between edits.
SheetCover CoverOf(const Chromosome& sheet) {
    return SheetCover(sheet.Sheet.Length, sheet.Sheet.Width, LayoutOf(sheet.Sheet));
}

// The thinnest cut of the sheet, or the blade width when none is thinner.
int32_t ThinnestCut(const TSheet& sheet, int32_t blade) {
    // Starting from the blade caps the result, and a negative thickness counts as 0. With a blade
    // of 4, cuts of 3 and 5 give 3, a lone cut of 5 gives 4, and a cut of -1 gives 0.
    int32_t thinnest = blade;
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        thinnest = std::min(thinnest, std::max(sheet.Cuts[i].CutThickness, 0));
    }
    return thinnest;
}

// A finding on a cut's thickness, which is checked against the blade apart.
bool IsThicknessFinding(const std::string& line) {
    // Searching backwards from position 0 can match only at the start, so a tag later in the line
    // does not count.
    return line.rfind(kRuleCutThickness, 0) == 0;
}

void CheckPlacedArea(const Chromosome& sheet, std::ostringstream& faults) {
    double area = 0;
    for (int32_t i = 0; i < sheet.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = sheet.Sheet.Pieces[i];
        area += static_cast<double>(p.SizeX) * p.SizeY;
    }
    // Exact comparison works here because sums of whole-number areas stay exact in a double up to
    // 2^53. The cast before the product keeps it from overflowing 32 bits.
    if (area != sheet.UsedArea) {
        faults << "placed area " << sheet.UsedArea << " but the pieces cover " << area << "\n";
    }
}

}  // namespace

int32_t DrawBetween(std::mt19937& random, int32_t lo, int32_t hi) {
    // An empty or one-value range returns lo without drawing, so the generator does not advance.
    if (hi <= lo) return lo;
    // Both ends count, and the difference is taken in 64 bits so that it cannot overflow. For 3 ..
    // 7 the span is 5, and a raw draw of 13 gives 3 + 13 % 5 = 6.
    const uint32_t span = static_cast<uint32_t>(int64_t{hi} - lo + 1);
    return static_cast<int32_t>(lo + static_cast<int64_t>(random() % span));
}

std::vector<DemandSize> GenerateEditSheet(TPlyraImpl& engine, std::mt19937& random,
                                          const EditSheetShape& shape) {
    ManualStock stock;
    stock.Length = shape.Length;
    stock.Width = shape.Width;
    stock.BladeWidth = shape.BladeWidth;
    LoadEditSheet(engine, stock, {}, {}, {MakeWaste(0, 0, shape.Length, shape.Width)});
    engine.set_ManualArrangeOptimizationType(kGuillotineMethod);
    engine.MinimalWidthBreakage = shape.Breakage;
    engine.MinimalLengthBreakage = shape.Breakage;
    for (int32_t s = 0; s < shape.Splits; ++s) {
        const TSheet& sheet = engine.EditSheet()->Sheet;
        // Copied, not referenced, since the cut added below may change the array it comes from.
        const WasteRectangle w = sheet.Wastes[DrawBetween(random, 0, sheet.WasteCount - 1)];
        // The call needs these outputs but nothing reads them: the next round looks at the sheet's
        // current wastes instead, whether or not the cut was accepted.
        int32_t out[5];
        engine.ManualArrangeAddCut(DrawBetween(random, w.TopX, w.BottomX),
                                   DrawBetween(random, w.TopY, w.BottomY),
                                   DrawBetween(random, 1, 2), shape.BladeWidth, &out[0], &out[1],
                                   &out[2], &out[3], &out[4]);
    }
    const TSheet& sheet = engine.EditSheet()->Sheet;
    // Both lists are filled before any count is set, because the setters below rewrite the very
    // records being sorted here.
    std::vector<WasteRectangle> pieces;
    std::vector<WasteRectangle> wastes;
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
        // Draws run from 1 to 100, so 0 percent makes no pieces and 100 percent turns every waste
        // into one.
        const bool piece = DrawBetween(random, 1, 100) <= shape.PiecePercent;
        (piece ? pieces : wastes).push_back(sheet.Wastes[i]);
    }
    engine.set_ManualArrangeNumberOfWastes(static_cast<int32_t>(wastes.size()));
    for (size_t i = 0; i < wastes.size(); ++i) {
        const WasteRectangle& w = wastes[i];
        engine.ManualArrangeSetWasteRectangle(static_cast<int32_t>(i), w.TopX, w.TopY, w.BottomX,
                                              w.BottomY);
    }
    engine.set_ManualArrangeNumberOfPieces(static_cast<int32_t>(pieces.size()));
    std::vector<DemandSize> demand;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const WasteRectangle& p = pieces[i];
        engine.ManualArrangeSetPiecePosition(static_cast<int32_t>(i), p.TopX, p.TopY, p.BottomX,
                                             p.BottomY, 0, 100 + static_cast<int32_t>(i));
        demand.push_back({p.SizeX, p.SizeY, false});
    }
    engine.RemoveLooseCuts();
    return demand;
}

std::vector<uint8_t> UncoveredCells(const TPlyraImpl& engine, bool orUnderCut) {
    const Chromosome* sheet = engine.EditSheet();
    // Without an edited sheet the list is empty, not full of zeros, so check its size before
    // indexing.
    if (sheet == nullptr) return {};
    return CoverOf(*sheet).Uncovered(orUnderCut);
}

std::string EditSheetFaults(const TPlyraImpl& engine, const std::vector<DemandSize>& demand,
                            const std::vector<uint8_t>* allowedHoles) {
    const Chromosome* sheet = engine.EditSheet();
    if (sheet == nullptr) return "no edited sheet";
    std::ostringstream faults;
    // Only length and width are filled in: trims, holes and breakage minimums stay 0, so the
    // validator judges the bare sheet.
    SheetGeometry geometry;
    geometry.Length = sheet->Sheet.Length;
    geometry.Width = sheet->Sheet.Width;
    // Cuts may be thinner than the blade: the pieces beside them then lie as
    // close as the thinnest cut, so the gaps and the guillotine order are
    // judged with its thickness, and every thickness against the blade here.
    CutParameters parameters;
    parameters.BladeWidth = ThinnestCut(sheet->Sheet, engine.BladeWidth);
    // A moved piece takes its new position as DemandIndex; its demand piece
    // is the one its external identifier names.
    SheetLayout layout = LayoutOf(sheet->Sheet);
    // Changes the layout's own copy, not the engine's records. Identifier 103 leads to demand
    // entry 3.
    for (PlacedPiece& piece : layout.Pieces) piece.DemandIndex = piece.DemandExternalID - 100;
    std::vector<std::string> found = ValidateLayout(geometry, demand, parameters, layout);
    // These lines would measure against the thinnest cut, not the real blade. With a blade of 4
    // and cuts of 4 and 1 the validator is given 1, while the loop below accepts both and reports
    // a 5 or a -1.
    std::erase_if(found, IsThicknessFinding);
    if (!found.empty()) faults << JoinViolations(found) << "\n";
    for (int32_t i = 0; i < sheet->Sheet.CutCount; ++i) {
        const int32_t t = sheet->Sheet.Cuts[i].CutThickness;
        if (t < 0 || t > engine.BladeWidth) faults << "cut " << i << " has thickness " << t << "\n";
    }
    faults << CoverOf(*sheet).Faults(allowedHoles);
    CheckPlacedArea(*sheet, faults);
    return faults.str();
}

std::string OverlapFaults(const TPlyraImpl& engine) {
    const Chromosome* sheet = engine.EditSheet();
    if (sheet == nullptr) return "no edited sheet";
    const SheetCover cover = CoverOf(*sheet);
    // The cover is asked only for its cell count here; a 60 x 40 sheet gives a mask of 2400 ones.
    const std::vector<uint8_t> anyHole(cover.Uncovered().size(), 1);
    return cover.Faults(&anyHole);
}

}  // namespace lumbrix::testing
