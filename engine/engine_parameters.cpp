// Setters and getters of the engine's parameters. An idle setter does nothing
// while a run is in progress; out-of-range values fall back as each one says.
#include "engine/plyra_impl.h"

namespace lumbrix {

namespace {

// Setters differ in what they do when this fails: some keep the old value, others store 0.
bool IsFlag(int32_t value) {
    return value == 0 || value == 1;
}

}  // namespace

void TPlyraImpl::get_OptimizationLevel(int32_t* Value) const {
    *Value = OptimizationLevel;
}

// Zero and negative levels select the default instead of being refused, so a host can pass 0 to
// return to it.
void TPlyraImpl::set_OptimizationLevel(int32_t Value) {
    if (Idle == 0) return;
    OptimizationLevel = Value > 0 ? Value : kDefaultOptimizationLevel;
}

void TPlyraImpl::get_BladeWidth(int32_t* Value) const {
    *Value = BladeWidth;
}

// A negative width is stored as 0, which the fit rule takes as a cut that uses up no material.
void TPlyraImpl::set_BladeWidth(int32_t Value) {
    if (Idle == 0) return;
    BladeWidth = Value >= 0 ? Value : 0;
}

void TPlyraImpl::get_RandomSeed(int32_t* Value) const {
    *Value = RandomSeed;
}

// The one setter here without an Idle check: any value is taken at any time.
void TPlyraImpl::set_RandomSeed(int32_t Value) {
    RandomSeed = Value;
}

void TPlyraImpl::get_NumberOfStages(int32_t* Value) const {
    *Value = NumberOfStages;
}

void TPlyraImpl::set_NumberOfStages(int32_t Value) {
    if (Idle == 0) return;
    NumberOfStages = Value >= 1 ? Value : kDefaultNumberOfStages;
}

void TPlyraImpl::get_FirstDirectionMultiStages(int32_t* Value) const {
    *Value = FirstDirectionMultiStages;
}

void TPlyraImpl::set_FirstDirectionMultiStages(int32_t Value) {
    if (Idle == 0) return;
    // Only 0, 1 and 2 are stored; 3 or -1 selects the default rather than keeping the earlier
    // value.
    FirstDirectionMultiStages = (Value >= 0 && Value <= 2) ? Value : kDefaultFirstDirection;
}

void TPlyraImpl::get_MaximalCutLength(int32_t* Value) const {
    *Value = MaximalCutLength;
}

void TPlyraImpl::set_MaximalCutLength(int32_t Value) {
    if (Idle == 0) return;
    // A positive length also raises MaximalCutLengthGiven. Setting 200 and then 0 leaves the
    // length at 0 with the flag still 1, so the flag tells that a length was once given, not that
    // one applies now.
    if (Value > 0) {
        MaximalCutLength = Value;
        MaximalCutLengthGiven = 1;
    } else {
        MaximalCutLength = 0;  // MaximalCutLengthGiven keeps its state
    }
}

// Reports whatever is not positive as 0. The raw field is what SettledBreakageMinimums compares
// with kBreakageNeverSet, so code that must know whether a minimum was set cannot rely on this
// getter.
void TPlyraImpl::get_MinimalWidthBreakage(int32_t* Value) const {
    *Value = MinimalWidthBreakage > 0 ? MinimalWidthBreakage : 0;
}

// Zero is a real setting here: SettledBreakageMinimums replaces a minimum only while it still
// equals kBreakageNeverSet.
void TPlyraImpl::set_MinimalWidthBreakage(int32_t Value) {
    if (Idle == 0) return;
    MinimalWidthBreakage = Value >= 0 ? Value : 0;
}

void TPlyraImpl::get_MinimalLengthBreakage(int32_t* Value) const {
    *Value = MinimalLengthBreakage > 0 ? MinimalLengthBreakage : 0;
}

void TPlyraImpl::set_MinimalLengthBreakage(int32_t Value) {
    if (Idle == 0) return;
    MinimalLengthBreakage = Value >= 0 ? Value : 0;
}

void TPlyraImpl::get_CutAllStripsFirst(int32_t* Value) const {
    *Value = CutAllStripsFirst;
}

void TPlyraImpl::set_CutAllStripsFirst(int32_t Value) {
    // A value other than 0 or 1 leaves the present setting alone; passing 2 while the flag is 1
    // keeps it 1.
    if (Idle == 0 || !IsFlag(Value)) return;
    CutAllStripsFirst = Value;
}

void TPlyraImpl::get_OnlyPiecesOfTheSameHeightInAStrip(int32_t* Value) const {
    *Value = OnlyPiecesOfTheSameHeightInAStrip;
}

void TPlyraImpl::set_OnlyPiecesOfTheSameHeightInAStrip(int32_t Value) {
    if (Idle == 0) return;
    // Here a value other than 0 or 1 switches the flag off instead of being ignored. The check
    // also makes the narrowing to one byte lossless.
    OnlyPiecesOfTheSameHeightInAStrip = IsFlag(Value) ? static_cast<uint8_t>(Value) : 0;
}

void TPlyraImpl::get_HeightTolerance(int32_t* Value) const {
    *Value = HeightTolerance;
}

void TPlyraImpl::set_HeightTolerance(int32_t Value) {
    if (Idle == 0) return;
    HeightTolerance = Value >= 0 ? Value : 0;
}

void TPlyraImpl::get_GenerateBasicCNC(int32_t* Value) const {
    *Value = GenerateBasicCNC;
}

void TPlyraImpl::set_GenerateBasicCNC(int32_t Value) {
    if (Idle == 0) return;
    // Falls back to 0 on any other value, so passing 2 turns an active setting off.
    GenerateBasicCNC = IsFlag(Value) ? Value : 0;
}

void TPlyraImpl::get_WasteType(int32_t* Value) const {
    *Value = WasteType;
}

void TPlyraImpl::set_WasteType(int32_t Value) {
    // Other values are ignored and the earlier type stays. The type matters when solutions are
    // compared, where 1 brings in the remnant rule.
    if (Idle == 0 || !IsFlag(Value)) return;
    WasteType = Value;
}

void TPlyraImpl::get_SinglePieceStrips(int32_t* Value) const {
    *Value = SinglePieceStrips;
}

void TPlyraImpl::set_SinglePieceStrips(int32_t Value) {
    if (Idle == 0 || !IsFlag(Value)) return;
    SinglePieceStrips = Value;
}

void TPlyraImpl::get_MinimalUsefulSize(int32_t* Value) const {
    *Value = MinimalUsefulSize;
}

// Stored without a range check, so negative values reach the code that uses it; the same holds for
// MaximalGarbageSize.
void TPlyraImpl::set_MinimalUsefulSize(int32_t Value) {
    if (Idle == 0) return;
    MinimalUsefulSize = Value;
}

void TPlyraImpl::get_MaximalGarbageSize(int32_t* Value) const {
    *Value = MaximalGarbageSize;
}

void TPlyraImpl::set_MaximalGarbageSize(int32_t Value) {
    if (Idle == 0) return;
    MaximalGarbageSize = Value;
}

// Reads as 0 while the engine is not idle, whatever the field holds at that moment.
void TPlyraImpl::get_TotalNumberOfUtilizedDemandPieces(int32_t* Value) const {
    *Value = Idle != 0 ? TotalNumberOfUtilizedDemandPieces : 0;
}

// Lets a minimum that was never set take the value of the other one. With width 50 and length
// never set both results are 50; with neither set both are 0; with 50 and 0 both stay as given.
// The fields themselves are not changed, so a later setter call still counts as the first for its
// minimum.
BreakageMinimums TPlyraImpl::SettledBreakageMinimums() const {
    const bool widthSet = MinimalWidthBreakage != kBreakageNeverSet;
    const bool lengthSet = MinimalLengthBreakage != kBreakageNeverSet;
    if (!widthSet && !lengthSet) return {0, 0};
    if (!widthSet) return {MinimalLengthBreakage, MinimalLengthBreakage};
    if (!lengthSet) return {MinimalWidthBreakage, MinimalWidthBreakage};
    return {MinimalWidthBreakage, MinimalLengthBreakage};
}

}  // namespace lumbrix
