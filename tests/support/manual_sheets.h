// Hand-drawn sheets for tests of the manual arrangement editor: an engine with
// stock piece 0 and the blade width set, its edited sheet filled through the
// set-up operations, a counter of OnAfterManualArrange, and short readings of
// the records for comparisons.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/plyra_impl.h"
#include "lumbrix/records.h"

namespace lumbrix::testing {

// The stock piece 0 of an editor test and the engine parameters it sets.
struct ManualStock {
    int32_t Length = 100;
    int32_t Width = 50;
    int32_t TrimTop = 0;
    int32_t TrimLeft = 0;
    int32_t TrimBottom = 0;
    int32_t TrimRight = 0;
    int32_t BladeWidth = 2;
};

// Gives the engine the stock piece and blade width, and lays out the edited
// sheet with the records (pieces get DemandIndex = position, ExternalID =
// 100 + position; only corners and thickness of the cuts are set).
void LoadEditSheet(TPlyraImpl& engine, const ManualStock& stock,
                   const std::vector<PlacedPiece>& pieces, const std::vector<CutRecord>& cuts,
                   const std::vector<WasteRectangle>& wastes);

// Counts the engine's after-manual-arrange callbacks while it lives.
class ManualEventCounter {
  public:
    explicit ManualEventCounter(TPlyraImpl& engine);
    ManualEventCounter(const ManualEventCounter&) = delete;
    ManualEventCounter& operator=(const ManualEventCounter&) = delete;
    int32_t Count = 0;

  private:
    static void OnEvent(void* context);
};

// Corners of a record (and a cut's thickness as the fifth entry, else 0).
using RecordCorners = std::array<int32_t, 5>;
RecordCorners CornersOf(const PlacedPiece& piece);
RecordCorners CornersOf(const CutRecord& cut);
RecordCorners CornersOf(const WasteRectangle& waste);
// The records of the edited sheet in array order.
std::vector<RecordCorners> PieceCorners(const TPlyraImpl& engine);
std::vector<RecordCorners> CutCorners(const TPlyraImpl& engine);
std::vector<RecordCorners> WasteCorners(const TPlyraImpl& engine);

}  // namespace lumbrix::testing
