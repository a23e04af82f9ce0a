// Helpers for tests of the manual arrangement editor: a hand-drawn edited
// sheet given through the host's set-up operations, the piece additions and
// position tests with their out-parameters gathered, an event counter, and
// the edited sheet handed to the layout validator.
//
// Usage:
//   TPlyraImpl engine;
//   GiveInputs(engine, {}, {{1000, 500}});
//   DrawEditSheet(engine, {.Wastes = {{0, 0, 1000, 500}}});
//   Addition a = AddGuillotine(engine, {0, 0, 300, 200});
//   EXPECT_EQ(a.AllowAdd, 1);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/engine_runs.h"
#include "support/layout_validator.h"
#include "support/manual_sheets.h"

namespace lumbrix::testing {

// An out-parameter that the operation did not write keeps this value.
inline constexpr int32_t kNotWritten = -99;

// A rectangle by its corners, as the host gives it.
struct Corners {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
};

struct DrawnCut {
    Corners At;
    int32_t Thickness = 0;
};

// The records of a hand-drawn sheet.
struct DrawnSheet {
    std::vector<Corners> Wastes = {};
    std::vector<DrawnCut> Cuts = {};
    std::vector<Corners> Pieces = {};
};

// Gives the stock piece as stock piece 0, the blade width and both breakage
// minimums 0.
void GiveEditStock(TPlyraImpl& engine, const StockInput& stock, int32_t blade);

// Sets the counts and every record through the set-up operations.
void DrawEditSheet(TPlyraImpl& engine, const DrawnSheet& drawn);

// The out-parameters of one addition.
struct Addition {
    int32_t WasteRemoved = kNotWritten;
    int32_t WasteInserted1 = kNotWritten;
    int32_t WasteInserted2 = kNotWritten;
    int32_t CutInserted1 = kNotWritten;
    int32_t CutInserted2 = kNotWritten;
    int32_t AllowAdd = kNotWritten;

    // The five indices in the order of the out-parameters.
    std::vector<int32_t> IndicesList() const;
};

Addition AddGuillotine(TPlyraImpl& engine, const Corners& piece, int32_t cutType = 0,
                       int32_t rotated = 0, int32_t externalID = 0);
Addition AddNStages(TPlyraImpl& engine, const Corners& piece, int32_t rotated = 0,
                    int32_t externalID = 0);
// ManualArrangeIsValidPositionForAPiece's answer, kNotWritten when unwritten.
int32_t IsValidPosition(TPlyraImpl& engine, const Corners& piece, int32_t cutType = 0);

// The edited sheet's records in a comparable form.
std::vector<Corners> WasteCorners(const Chromosome& sheet);
std::vector<DrawnCut> CutsOf(const Chromosome& sheet);
std::vector<Corners> PieceCorners(const Chromosome& sheet);
bool operator==(const Corners& a, const Corners& b);
bool operator==(const DrawnCut& a, const DrawnCut& b);
std::ostream& operator<<(std::ostream& out, const Corners& c);
std::ostream& operator<<(std::ostream& out, const DrawnCut& c);

// A case name as a test name: every character but letters and digits
// becomes '_'. For INSTANTIATE_TEST_SUITE_P over cases with a Name.
std::string TestNameOf(const char* text);
struct CaseNamer {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return TestNameOf(info.param.Name);
    }
};

// Stock piece 0 and the engine's cutting parameters as the validator takes
// them (breakage minimums of -1 enter as 0). The cut length is not checked:
// an addition measures only the cut across the waste and the piece's side,
// not the edge-zone cuts, and cut type 3 is not measured at all.
SheetGeometry EditGeometry(const TPlyraImpl& engine);
CutParameters EditParameters(const TPlyraImpl& engine);

}  // namespace lumbrix::testing
