// The host's summary of a result, sheet by sheet.
#include "tools/host/job_results.h"

#include <cinttypes>

namespace lumbrix::host {
namespace {

// Prints a finished run as text: PrintSummary writes a heading, then a block for each sheet with
// its pieces, and last the totals with the demand pieces left over. The results hold indexes into
// the inputs, so sizes of stock and of unplaced demand are looked up there, and both arguments
// must belong to the same job. Plural picks the word for a count; only 1 takes the singular, so
// zero gives "0 cuts".
const char* Plural(size_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

void PrintPiece(std::FILE* out, const PlacedInfo& piece) {
    // The size comes from the corners, subtracted in 64 bits so that corners far apart cannot
    // overflow: a piece from (100, 50) to (500, 150) prints as 400 x 100 at 100, 50.
    const int64_t sizeX = int64_t{piece.BottomX} - piece.TopX;
    const int64_t sizeY = int64_t{piece.BottomY} - piece.TopY;
    std::fprintf(out, "    piece #%-3d ID %-6d %5" PRId64 " x %-5" PRId64 " at %5d, %d",
                 piece.DemandIndex, piece.DemandExternalID, sizeX, sizeY, piece.TopX, piece.TopY);
    std::fprintf(out, piece.Rotated != 0 ? ", turned\n" : "\n");
}

void PrintSheet(std::FILE* out, const JobInputs& inputs, const SheetResult& sheet, size_t number,
                size_t count) {
    std::fprintf(out, "Sheet %zu of %zu: stock piece #%d (ID %d)", number, count,
                 sheet.RepositoryIndex, sheet.RepositoryExternalID);
    // The stock's size and holes are printed only when the index points into the inputs. Otherwise
    // the heading keeps just the index and ID that the result itself carries.
    if (sheet.RepositoryIndex >= 0 &&
        sheet.RepositoryIndex < static_cast<int32_t>(inputs.Stock.size())) {
        const StockInfo& stock = inputs.Stock[sheet.RepositoryIndex];
        std::fprintf(out, ", %d x %d", stock.Length, stock.Width);
        if (stock.NumberOfHoles > 0) {
            std::fprintf(out, " with %d %s", stock.NumberOfHoles,
                         Plural(stock.NumberOfHoles, "hole", "holes"));
        }
    }
    // Ends the heading line begun above, whichever of its optional parts were printed.
    std::fprintf(out, "\n  %zu %s, covered %.2f %%, waste %.0f, %d %s, cut length %.0f\n",
                 sheet.Pieces.size(), Plural(sheet.Pieces.size(), "piece", "pieces"),
                 sheet.SurfaceCovered, sheet.WasteSurface, sheet.NumberOfCuts,
                 Plural(sheet.NumberOfCuts, "cut", "cuts"), sheet.CutLength);
    for (const PlacedInfo& piece : sheet.Pieces) PrintPiece(out, piece);
}

void PrintTotals(std::FILE* out, const JobInputs& inputs, const RunResult& result) {
    double cutLength = 0.0;
    // The total cut length is summed here from the sheets, while the total waste is taken from the
    // result as it stands. Two sheets with cuts of 1200 and 800 give 2000.
    for (const SheetResult& sheet : result.Sheets) cutLength += sheet.CutLength;
    std::fprintf(out,
                 "Total: %zu %s, %d of %zu demand pieces placed, waste %.0f, cut length %.0f\n",
                 result.Sheets.size(), Plural(result.Sheets.size(), "sheet", "sheets"),
                 result.UtilizedDemandPieces, inputs.Demand.size(), result.TotalWaste, cutLength);
    if (result.UnplacedDemand.empty()) return;
    std::fprintf(out, "Not placed: %zu demand %s\n", result.UnplacedDemand.size(),
                 Plural(result.UnplacedDemand.size(), "piece", "pieces"));
    // Each entry is a position in inputs.Demand and is used as such without a range check, so the
    // list must come from a run on these inputs.
    for (const int32_t index : result.UnplacedDemand) {
        const DemandInfo& piece = inputs.Demand[index];
        std::fprintf(out, "    piece #%-3d ID %-6d %5d x %d\n", index, piece.ExternalID,
                     piece.Length, piece.Width);
    }
}

}  // namespace

void PrintSummary(std::FILE* out, const std::string& jobFile, const char* method,
                  const JobInputs& inputs, const RunResult& result) {
    std::fprintf(out, "%s: %s cutting of %zu demand %s on %zu stock %s\n\n", jobFile.c_str(),
                 method, inputs.Demand.size(), Plural(inputs.Demand.size(), "piece", "pieces"),
                 inputs.Stock.size(), Plural(inputs.Stock.size(), "piece", "pieces"));
    for (size_t i = 0; i < result.Sheets.size(); ++i) {
        // Sheets are numbered from 1 for the reader, while stock and demand pieces keep their
        // indexes from 0.
        PrintSheet(out, inputs, result.Sheets[i], i + 1, result.Sheets.size());
        std::fprintf(out, "\n");
    }
    PrintTotals(out, inputs, result);
}

}  // namespace lumbrix::host
