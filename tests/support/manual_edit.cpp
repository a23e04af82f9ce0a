// Hand-drawn edited sheets and the editor's operations with their outputs
// gathered, for the editor's tests.
#include "support/manual_edit.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace lumbrix::testing {

namespace {

// Turns hand-drawn corner lists into calls on the engine's editor and turns the engine's answers
// and records back into plain values. A test gives the stock first, then draws the sheet, then
// tries additions or positions. The record readers copy, so a list taken before an edit can be
// compared with one taken after it. The last two functions restate the engine's stock and
// parameters for the layout validator.
int32_t CountOf(size_t n) {
    return static_cast<int32_t>(n);
}

}  // namespace

void GiveEditStock(TPlyraImpl& engine, const StockInput& stock, int32_t blade) {
    GiveInputs(engine, {}, {stock});
    // The blade and the minimums are written after GiveInputs, so these are the last values set
    // before a sheet is drawn.
    engine.set_BladeWidth(blade);
    engine.set_MinimalLengthBreakage(0);
    engine.set_MinimalWidthBreakage(0);
}

void DrawEditSheet(TPlyraImpl& engine, const DrawnSheet& drawn) {
    // All three counts are set before the records, so each record goes to an index below its
    // count. An empty list still passes a count of 0.
    engine.set_ManualArrangeNumberOfWastes(CountOf(drawn.Wastes.size()));
    engine.set_ManualArrangeNumberOfCuts(CountOf(drawn.Cuts.size()));
    engine.set_ManualArrangeNumberOfPieces(CountOf(drawn.Pieces.size()));
    for (size_t i = 0; i < drawn.Wastes.size(); ++i) {
        const Corners& w = drawn.Wastes[i];
        engine.ManualArrangeSetWasteRectangle(CountOf(i), w.TopX, w.TopY, w.BottomX, w.BottomY);
    }
    for (size_t i = 0; i < drawn.Cuts.size(); ++i) {
        const DrawnCut& c = drawn.Cuts[i];
        engine.ManualArrangeSetCut(CountOf(i), c.At.TopX, c.At.TopY, c.At.BottomX, c.At.BottomY,
                                   c.Thickness);
    }
    for (size_t i = 0; i < drawn.Pieces.size(); ++i) {
        const Corners& p = drawn.Pieces[i];
        // The two closing zeros are the turned flag and the external identifier: drawn pieces are
        // unturned and all share identifier 0, so tests can tell them apart only by position or
        // corners.
        engine.ManualArrangeSetPiecePosition(CountOf(i), p.TopX, p.TopY, p.BottomX, p.BottomY, 0,
                                             0);
    }
}

std::vector<int32_t> Addition::IndicesList() const {
    return {WasteRemoved, WasteInserted1, WasteInserted2, CutInserted1, CutInserted2};
}

Addition AddGuillotine(TPlyraImpl& engine, const Corners& piece, int32_t cutType, int32_t rotated,
                       int32_t externalID) {
    Addition a;
    // The engine takes rotated before cutType, the reverse of this helper's own parameters. All of
    // these are plain int32_t values and the outputs are pointers to the same type, so a swapped
    // pair would still compile.
    engine.ManualArrangeGuillotineAddPiece(piece.TopX, piece.TopY, piece.BottomX, piece.BottomY,
                                           rotated, cutType, externalID, &a.WasteRemoved,
                                           &a.WasteInserted1, &a.WasteInserted2, &a.CutInserted1,
                                           &a.CutInserted2, &a.AllowAdd);
    return a;
}

Addition AddNStages(TPlyraImpl& engine, const Corners& piece, int32_t rotated, int32_t externalID) {
    Addition a;
    // This operation takes no cut type; its outputs come in the same order as those of the
    // guillotine addition, so both fill an Addition alike.
    engine.ManualArrangeNStagesAddPiece(
        piece.TopX, piece.TopY, piece.BottomX, piece.BottomY, rotated, externalID, &a.WasteRemoved,
        &a.WasteInserted1, &a.WasteInserted2, &a.CutInserted1, &a.CutInserted2, &a.AllowAdd);
    return a;
}

int32_t IsValidPosition(TPlyraImpl& engine, const Corners& piece, int32_t cutType) {
    int32_t allow = kNotWritten;
    engine.ManualArrangeIsValidPositionForAPiece(piece.TopX, piece.TopY, piece.BottomX,
                                                 piece.BottomY, cutType, &allow);
    return allow;
}

std::vector<Corners> WasteCorners(const Chromosome& sheet) {
    std::vector<Corners> out;
    // WasteCount bounds the reading, so entries of the array beyond the count are left out and a
    // count of 0 gives an empty list.
    for (int32_t i = 0; i < sheet.Sheet.WasteCount; ++i) {
        const WasteRectangle& w = sheet.Sheet.Wastes[i];
        out.push_back({w.TopX, w.TopY, w.BottomX, w.BottomY});
    }
    return out;
}

std::vector<DrawnCut> CutsOf(const Chromosome& sheet) {
    std::vector<DrawnCut> out;
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Sheet.Cuts[i];
        out.push_back({{c.TopX, c.TopY, c.BottomX, c.BottomY}, c.CutThickness});
    }
    return out;
}

std::vector<Corners> PieceCorners(const Chromosome& sheet) {
    std::vector<Corners> out;
    for (int32_t i = 0; i < sheet.Sheet.PieceCount; ++i) {
        const PlacedPiece& p = sheet.Sheet.Pieces[i];
        out.push_back({p.TopX, p.TopY, p.BottomX, p.BottomY});
    }
    return out;
}

bool operator==(const Corners& a, const Corners& b) {
    // The corners are compared as given, without sorting them: {0, 0, 10, 5} and {10, 5, 0, 0}
    // span the same rectangle but are not equal.
    return a.TopX == b.TopX && a.TopY == b.TopY && a.BottomX == b.BottomX && a.BottomY == b.BottomY;
}

bool operator==(const DrawnCut& a, const DrawnCut& b) {
    return a.At == b.At && a.Thickness == b.Thickness;
}

std::ostream& operator<<(std::ostream& out, const Corners& c) {
    // Prints the x span, then the y span, not corner by corner: {0, 0, 300, 200} reads
    // [0,300]x[0,200].
    return out << "[" << c.TopX << "," << c.BottomX << "]x[" << c.TopY << "," << c.BottomY << "]";
}

std::ostream& operator<<(std::ostream& out, const DrawnCut& c) {
    return out << "cut (" << c.At.TopX << "," << c.At.TopY << ")-(" << c.At.BottomX << ","
               << c.At.BottomY << ") t" << c.Thickness;
}

std::string TestNameOf(const char* text) {
    std::string name = text;
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative char values. Case names must
        // differ in more than punctuation: "a-b" and "a b" both become "a_b", and test names
        // within a suite must be unique.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

SheetGeometry EditGeometry(const TPlyraImpl& engine) {
    const StockPiece& s = engine.RepositoryPieces.at(0);
    // The values fill SheetGeometry by position, so their order must follow its fields. Stock
    // piece 0 must have been given before.
    return {s.Length, s.Width, s.TrimTop, s.TrimLeft, s.TrimBottom, s.TrimRight, s.Holes};
}

CutParameters EditParameters(const TPlyraImpl& engine) {
    return {engine.BladeWidth, std::max(engine.MinimalLengthBreakage, 0),
            std::max(engine.MinimalWidthBreakage, 0), 0};
}

}  // namespace lumbrix::testing
