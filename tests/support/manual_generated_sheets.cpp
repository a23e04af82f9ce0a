// Generated sheets for tests of the manual editor and the checks on them.
#include "support/manual_generated_sheets.h"

#include <algorithm>
#include <sstream>

#include "support/layout_records.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {

namespace {

// Cells of the sheet covered by pieces, wastes and cut bands.
struct CoverGrid {
    int32_t Length = 0;
    int32_t Width = 0;
    std::vector<uint8_t> Piece, Waste, Cut;

    CoverGrid(int32_t length, int32_t width)
        : Length(length), Width(width), Piece(Cells(), 0), Waste(Cells(), 0), Cut(Cells(), 0) {}
    size_t Cells() const { return static_cast<size_t>(Length) * static_cast<size_t>(Width); }
    // Marks the cells of [x1, x2) x [y1, y2) that lie on the sheet.
    void Paint(std::vector<uint8_t>& layer, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        for (int64_t y = std::max<int64_t>(y1, 0); y < std::min<int64_t>(y2, Width); ++y) {
            for (int64_t x = std::max<int64_t>(x1, 0); x < std::min<int64_t>(x2, Length); ++x) {
                layer[static_cast<size_t>(y * Length + x)] = 1;
            }
        }
    }
};

void PaintSheet(CoverGrid& grid, const TSheet& sheet) {
    for (int32_t i = 0; i < sheet.PieceCount; ++i) {
        const PlacedPiece& p = sheet.Pieces[i];
        grid.Paint(grid.Piece, p.TopX, p.TopY, p.BottomX, p.BottomY);
    }
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
        const WasteRectangle& w = sheet.Wastes[i];
        grid.Paint(grid.Waste, w.TopX, w.TopY, w.BottomX, w.BottomY);
    }
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Cuts[i];
        const int64_t t = c.CutThickness;
        if (c.IsHorizontal()) {
            grid.Paint(grid.Cut, c.TopX, c.TopY, c.BottomX, c.TopY + t);
        } else {
            grid.Paint(grid.Cut, c.TopX, c.TopY, c.TopX + t, c.BottomY);
        }
    }
}

bool Uncovered(const CoverGrid& grid, size_t i) {
    return grid.Piece[i] == 0 && grid.Waste[i] == 0 && grid.Cut[i] == 0;
}

CoverGrid GridOf(const Chromosome& sheet) {
    CoverGrid grid(sheet.Sheet.Length, sheet.Sheet.Width);
    PaintSheet(grid, sheet.Sheet);
    return grid;
}

// The first uncovered cell not allowed and the first waste cell under a cut.
void CheckCover(const CoverGrid& grid, const std::vector<uint8_t>* allowedHoles,
                std::ostringstream& faults) {
    bool holeSeen = false;
    bool underCutSeen = false;
    for (size_t i = 0; i < grid.Cells(); ++i) {
        const int64_t x = static_cast<int64_t>(i) % grid.Length;
        const int64_t y = static_cast<int64_t>(i) / grid.Length;
        const bool allowed = allowedHoles != nullptr && (*allowedHoles)[i] != 0;
        if (!holeSeen && !allowed && Uncovered(grid, i)) {
            faults << "cell (" << x << ", " << y << ") lies in no piece, waste or cut\n";
            holeSeen = true;
        }
        if (!underCutSeen && grid.Waste[i] != 0 && grid.Cut[i] != 0) {
            faults << "cell (" << x << ", " << y << ") of a waste lies under a cut\n";
            underCutSeen = true;
        }
    }
}

void CheckPlacedArea(const Chromosome& sheet, std::ostringstream& faults) {
    double area = 0;
    for (int32_t i = 0; i < sheet.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = sheet.Sheet.Pieces[i];
        area += static_cast<double>(p.SizeX) * p.SizeY;
    }
    if (area != sheet.UsedArea) {
        faults << "placed area " << sheet.UsedArea << " but the pieces cover " << area << "\n";
    }
}

}  // namespace

int32_t DrawBetween(std::mt19937& random, int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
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
        const WasteRectangle w = sheet.Wastes[DrawBetween(random, 0, sheet.WasteCount - 1)];
        int32_t out[5];
        engine.ManualArrangeAddCut(DrawBetween(random, w.TopX, w.BottomX),
                                   DrawBetween(random, w.TopY, w.BottomY),
                                   DrawBetween(random, 1, 2), shape.BladeWidth, &out[0], &out[1],
                                   &out[2], &out[3], &out[4]);
    }
    const TSheet& sheet = engine.EditSheet()->Sheet;
    std::vector<WasteRectangle> pieces;
    std::vector<WasteRectangle> wastes;
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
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
    if (sheet == nullptr) return {};
    const CoverGrid grid = GridOf(*sheet);
    std::vector<uint8_t> holes(grid.Cells(), 0);
    for (size_t i = 0; i < grid.Cells(); ++i) {
        holes[i] = Uncovered(grid, i) || (orUnderCut && grid.Piece[i] == 0 && grid.Waste[i] == 0);
    }
    return holes;
}

bool HasHoleOrThinCut(const TPlyraImpl& engine) {
    const Chromosome* sheet = engine.EditSheet();
    if (sheet == nullptr) return false;
    for (int32_t i = 0; i < sheet->Sheet.CutCount; ++i) {
        if (sheet->Sheet.Cuts[i].CutThickness < engine.BladeWidth) return true;
    }
    const std::vector<uint8_t> holes = UncoveredCells(engine);
    return std::find(holes.begin(), holes.end(), 1) != holes.end();
}

std::string EditSheetFaults(const TPlyraImpl& engine, const std::vector<DemandSize>& demand,
                            const std::vector<uint8_t>* allowedHoles) {
    const Chromosome* sheet = engine.EditSheet();
    if (sheet == nullptr) return "no edited sheet";
    std::ostringstream faults;
    SheetGeometry geometry;
    geometry.Length = sheet->Sheet.Length;
    geometry.Width = sheet->Sheet.Width;
    CutParameters parameters;
    parameters.BladeWidth = engine.BladeWidth;
    // A moved piece takes its new position as DemandIndex; its demand piece
    // is the one its external identifier names.
    SheetLayout layout = LayoutOf(sheet->Sheet);
    for (PlacedPiece& piece : layout.Pieces) piece.DemandIndex = piece.DemandExternalID - 100;
    const std::vector<std::string> found = ValidateLayout(geometry, demand, parameters, layout);
    if (!found.empty()) faults << JoinViolations(found) << "\n";
    CheckCover(GridOf(*sheet), allowedHoles, faults);
    CheckPlacedArea(*sheet, faults);
    return faults.str();
}

}  // namespace lumbrix::testing
