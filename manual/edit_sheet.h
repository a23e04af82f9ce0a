// Helpers that every editing operation of the manual arrangement editor
// shares: the scope in which inner operations raise no event, and the scope
// of the removed-cut flags.
#pragma once

#include <cstdint>

#include "engine/index_range.h"
#include "engine/plyra_impl.h"

namespace lumbrix {

// An operation built from other editing operations holds one of these while
// it calls them: ManualArrangeRaiseEvent is clear inside and set again on
// every way out, so that the event comes once, from the outer operation.
class QuietManualEvents {
  public:
    explicit QuietManualEvents(TPlyraImpl& engine) : Engine(engine) {
        Engine.ManualArrangeRaiseEvent = 0;
    }
    ~QuietManualEvents() { Engine.ManualArrangeRaiseEvent = 1; }
    QuietManualEvents(const QuietManualEvents&) = delete;
    QuietManualEvents& operator=(const QuietManualEvents&) = delete;

  private:
    TPlyraImpl& Engine;
};

// One zero byte per cut of the edited sheet while an operation that removes
// cuts runs; released on every way out.
class RemovedCutFlagsScope {
  public:
    RemovedCutFlagsScope(TPlyraImpl& engine, int32_t cutCount);
    ~RemovedCutFlagsScope();
    RemovedCutFlagsScope(const RemovedCutFlagsScope&) = delete;
    RemovedCutFlagsScope& operator=(const RemovedCutFlagsScope&) = delete;

  private:
    TPlyraImpl& Engine;
};

// Extent from one coordinate to another as the records keep it: 32 bits,
// formed without overflow.
inline int32_t ExtentBetween(int32_t from, int32_t to) {
    return static_cast<int32_t>(int64_t{to} - from);
}

// The blade width the editor cuts with: a negative one, which only a load
// file can store, counts as 0, as the setter would make it.
inline int32_t EditBladeWidth(const TPlyraImpl& engine) {
    return engine.BladeWidth > 0 ? engine.BladeWidth : 0;
}

// Whether a cut of this thickness may be drawn: from 0 up to the blade width.
inline bool ThicknessAllowed(const TPlyraImpl& engine, int32_t thickness) {
    return thickness >= 0 && thickness <= EditBladeWidth(engine);
}

// The area of a rectangle with the given extents, formed in floating point.
inline double ExtentArea(int32_t sizeX, int32_t sizeY) {
    return static_cast<double>(sizeX) * static_cast<double>(sizeY);
}

// The largest area over the sheet's wastes, 0 when it has none.
double LargestWasteArea(const TSheet& sheet);

// Appends a copy of waste to the sheet's wastes.
void AppendWaste(Chromosome& sheet, const WasteRectangle& waste);

}  // namespace lumbrix
