// The members of IVelmora as the interface documents them, in interface order: dispatch
// identifier, name, kind, argument types, fixed return code and parameter names. The
// argument types are one letter each, in order: l a long, d a double, s a string given; L,
// D and S one returned through a pointer (a get's value included). The parameter names are
// separated by blanks; a put's new value has none.
#pragma once

#include <cstdint>

#include "lumbrix/velmora.h"

namespace lumbrix::testing {

// Gives tests a fixed table to compare the automation interface with, one row for each way a
// member can be called. A readable and writable property therefore takes two rows, the get
// directly before the put, with the same identifier and name, and the kind tells them apart. Each
// row pairs a signature, written as letters, with the names of its parameters and the code of a
// successful call. The table is constant data with no code of its own, so a change to the
// interface must be matched here by hand, in the same position.
enum class MemberKind { kGet, kPut, kMethod };

// Rows fill these fields by position, so their order is part of the table's format. The last field
// has a default and must stay last: rows that leave it out, such as {1, u"OptimizationLevel",
// kPut, "l", S_OK}, depend on that.
struct ExpectedMember {
    // Not unique in the table and not a position in it: 1 stands in both rows of
    // OptimizationLevel, the numbers have gaps, and 36 comes after 44. Look a row up by identifier
    // and kind together.
    DISPID Id;
    // A UTF-16 literal, so its units are 16 bits wide whatever the width of wchar_t on the
    // platform.
    const char16_t* Name;
    // Separates the two rows of a property. Some properties have one row only: Version can only be
    // read, and ManualArrangeNumberOfCuts can only be written.
    MemberKind Kind;
    // The letters given come before the letters returned in every row. For SurfaceCovered, "lDLL"
    // means that the sheet index goes in as a long, then the surface comes back as a double and
    // the repository index and external ID as longs. An empty string is a method without
    // arguments, such as Stop.
    const char* Arguments;
    // S_FALSE is a success code too, so SUCCEEDED cannot tell it from S_OK and a check has to
    // compare the exact value. Similar members can differ: SetRepositoryPiece answers S_FALSE, but
    // SetRepositoryHole answers S_OK.
    HRESULT Code;  // what the member answers when nothing fails
    // For a get or a method it holds as many names as Arguments has letters, in the same order:
    // "lLL" of GetUtilizedRepositoryPiece goes with SheetIndex, RepositoryIndex and
    // RepositoryExternalID. It stays empty for puts and for methods without arguments, so an empty
    // value alone does not mean a put.
    const char* Parameters = "";
};

// These short names spare the rows the MemberKind prefix that a scoped enum demands. They live in
// the namespace itself, so another kGet, kPut or kMethod declared there would clash with them.
inline constexpr MemberKind kGet = MemberKind::kGet;
inline constexpr MemberKind kPut = MemberKind::kPut;
inline constexpr MemberKind kMethod = MemberKind::kMethod;

// The order of the rows is that of the interface, not of the identifiers, so sorting them would
// lose information: 6, 7 and 10 follow 46, and 63 follows 64. A name list too long for one line is
// split into adjacent literals, which the compiler joins without adding anything. The blank at the
// end of the first part is therefore needed; without it "RepositoryIndex " and
// "RepositoryExternalID" in GetCut would become one name, and the names would no longer match the
// nine letters. Being inline, the table is one object shared by all sources that include it.
inline constexpr ExpectedMember kExpectedVelmoraMembers[] = {
    {1, u"OptimizationLevel", kGet, "L", S_OK, "Value"},
    {1, u"OptimizationLevel", kPut, "l", S_OK},
    {2, u"BladeWidth", kGet, "L", S_OK, "Value"},
    {2, u"BladeWidth", kPut, "l", S_OK},
    {3, u"NumberOfDemandPieces", kGet, "L", S_OK, "Value"},
    {3, u"NumberOfDemandPieces", kPut, "l", S_OK},
    {4, u"RandomSeed", kGet, "L", S_OK, "Value"},
    {4, u"RandomSeed", kPut, "l", S_OK},
    {9, u"NumberOfRepositoryPieces", kGet, "L", S_OK, "Value"},
    {9, u"NumberOfRepositoryPieces", kPut, "l", S_OK},
    {11, u"CallerName", kGet, "S", S_OK, "Value"},
    {12, u"StartGuillotine", kMethod, "", S_FALSE},
    {13, u"StartNested", kMethod, "", S_FALSE},
    {14, u"StartMultiStages", kMethod, "", S_FALSE},
    {15, u"SetDemandPiece", kMethod, "llllll", S_FALSE,
     "Index Length Width CanRotate ExternalID Priority"},
    {16, u"GetDemandPiece", kMethod, "lLLLLL", S_FALSE,
     "Index Length Width CanRotate ExternalID Priority"},
    {17, u"Stop", kMethod, "", S_FALSE},
    {18, u"SetRepositoryPiece", kMethod, "llllllllll", S_FALSE,
     "Index Length Width TrimTop TrimLeft TrimBottom TrimRight ExternalID Priority NumberOfHoles"},
    {19, u"GetRepositoryPiece", kMethod, "lLLLLLLLLL", S_FALSE,
     "Index Length Width TrimTop TrimLeft TrimBottom TrimRight ExternalID Priority NumberOfHoles"},
    {20, u"Version", kGet, "S", S_OK, "Value"},
    {23, u"TotalNumberOfUtilizedDemandPieces", kGet, "L", S_OK, "Value"},
    {28, u"TotalNumberOfUtilizedRepositoryPieces", kGet, "L", S_OK, "Value"},
    {31, u"WhichStartMethodStarted", kGet, "L", S_OK, "Value"},
    {32, u"MinimalWidthBreakage", kGet, "L", S_OK, "Value"},
    {32, u"MinimalWidthBreakage", kPut, "l", S_OK},
    {33, u"MaximalCutLength", kGet, "L", S_OK, "Value"},
    {33, u"MaximalCutLength", kPut, "l", S_OK},
    {34, u"FirstDirectionMultiStages", kGet, "L", S_OK, "Value"},
    {34, u"FirstDirectionMultiStages", kPut, "l", S_OK},
    {35, u"ShowWarnings", kGet, "L", S_OK, "Value"},
    {35, u"ShowWarnings", kPut, "l", S_OK},
    {37, u"NumberOfCuttings", kMethod, "lLLL", S_OK,
     "SheetIndex NumberOfCuts RepositoryIndex RepositoryExternalID"},
    {38, u"NumberOfUtilizedDemandPieces", kMethod, "lLLL", S_OK,
     "SheetIndex NumberOfUtilizedPieces RepositoryIndex RepositoryExternalID"},
    {39, u"NumberOfWastePieces", kMethod, "lLLL", S_OK,
     "SheetIndex NumberOfWastePieces RepositoryIndex RepositoryExternalID"},
    {40, u"SurfaceCovered", kMethod, "lDLL", S_OK,
     "SheetIndex SurfaceCovered RepositoryIndex RepositoryExternalID"},
    {41, u"GetCut", kMethod, "llLLLLLLL", S_OK,
     "SheetIndex CutIndex TopX TopY BottomX BottomY CutThickness RepositoryIndex "
     "RepositoryExternalID"},
    {42, u"GetUtilizedDemandPiece", kMethod, "llLLLLLLLLL", S_OK,
     "SheetIndex PieceIndex TopX TopY BottomX BottomY Rotated RepositoryIndex DemandIndex "
     "RepositoryExternalID DemandExternalID"},
    {43, u"GetWastePiece", kMethod, "llLLLLLL", S_OK,
     "SheetIndex WasteIndex TopX TopY BottomX BottomY RepositoryIndex RepositoryExternalID"},
    {44, u"DemandPieceUtilized", kMethod, "lLLLL", S_OK,
     "DemandIndex SheetIndex RepositoryIndex DemandExternalID RepositoryExternalID"},
    {36, u"RepositoryPieceUtilized", kMethod, "lLL", S_OK, "Index Utilized RepositoryExternalID"},
    {46, u"GetUtilizedRepositoryPiece", kMethod, "lLL", S_OK,
     "SheetIndex RepositoryIndex RepositoryExternalID"},
    {6, u"CutAllStripsFirst", kGet, "L", S_OK, "Value"},
    {6, u"CutAllStripsFirst", kPut, "l", S_OK},
    {7, u"OnlyPiecesOfTheSameHeightInAStrip", kGet, "L", S_OK, "Value"},
    {7, u"OnlyPiecesOfTheSameHeightInAStrip", kPut, "l", S_OK},
    {10, u"HeightTolerance", kGet, "L", S_OK, "Value"},
    {10, u"HeightTolerance", kPut, "l", S_OK},
    {25, u"ManualArrangeNumberOfCuts", kPut, "l", S_OK},
    {27, u"ManualArrangeNumberOfPieces", kPut, "l", S_OK},
    {29, u"ManualArrangeNumberOfWastes", kPut, "l", S_OK},
    {30, u"ManualArrangeSetCut", kMethod, "llllll", S_OK,
     "Index TopX TopY BottomX BottomY CutThickness"},
    {45, u"ManualArrangeSetPiecePosition", kMethod, "lllllll", S_OK,
     "Index TopX TopY BottomX BottomY Rotated ExternalID"},
    {47, u"ManualArrangeSetWasteRectangle", kMethod, "lllll", S_OK,
     "Index TopX TopY BottomX BottomY"},
    {48, u"ManualArrangeGuillotineAddPiece", kMethod, "lllllllLLLLLL", S_OK,
     "TopX TopY BottomX BottomY Rotated CutType ExternalID IndexWasteRemoved IndexWasteInserted1 "
     "IndexWasteInserted2 IndexCutInserted1 IndexCutInserted2 AllowAdd"},
    {49, u"ManualArrangeIsValidPositionForAPiece", kMethod, "lllllL", S_OK,
     "TopX TopY BottomX BottomY CutType AllowCut"},
    {50, u"ManualArrangeNStagesAddPiece", kMethod, "llllllLLLLLL", S_OK,
     "TopX TopY BottomX BottomY Rotated ExternalID IndexWasteRemoved IndexWasteInserted1 "
     "IndexWasteInserted2 IndexCutInserted1 IndexCutInserted2 AllowAdd"},
    {51, u"ManualArrangeGuillotineRemovePiece", kMethod, "l", S_OK, "IndexOfPiece"},
    {52, u"ManualArrangeGuillotineMovePiece", kMethod, "lllllllL", S_OK,
     "Index TopX TopY BottomX BottomY Rotated CutType AllowMove"},
    {53, u"ManualArrangeAddCut", kMethod, "llllLLLLL", S_OK,
     "X Y CutType CutThickness AllowCut IndexOfAddedCut IndexOfRemovedWaste IndexOfAddedWaste1 "
     "IndexOfAddedWaste2"},
    {54, u"ManualArrangeGlueCuts", kMethod, "lllLLLL", S_OK,
     "IndexCut1 IndexCut2 IndexCut3 IndexNewCut1 IndexNewCut2 IndexNewCut3 AllowJoin"},
    {56, u"ManualArrangeRemoveCut", kMethod, "lLLL", S_OK,
     "IndexCut IndexRemovedWaste1 IndexRemovedWaste2 IndexInsertedWaste"},
    {57, u"ManualArrangeSwitchCut", kMethod, "lL", S_OK, "IndexCut JoinPerformed"},
    {58, u"ManualArrangeIsValidSwitchCut", kMethod, "lL", S_OK, "IndexCut AllowSwitch"},
    {59, u"ManualArrangeIsValidRemoveCut", kMethod, "lL", S_OK, "IndexCut AllowRemove"},
    {60, u"ManualArrangeSwitchCutOrientation", kMethod, "lllL", S_OK,
     "IndexCut X Y AllowSwitchOrientation"},
    {61, u"ManualArrangeIsValidSwitchCutOrientation", kMethod, "lllL", S_OK,
     "IndexCut X Y AllowSwitchOrientation"},
    {62, u"ManualArrangeIsValidAddCut", kMethod, "llllL", S_OK,
     "X Y CutType CutThickness AllowAddCut"},
    {64, u"ManualArrangeOptimizationType", kGet, "L", S_OK, "Value"},
    {64, u"ManualArrangeOptimizationType", kPut, "l", S_OK},
    {63, u"ManualArrangeGuillotineIsValidPositionForAPiece", kMethod, "lllllL", S_OK,
     "TopX TopY BottomX BottomY CutType AllowCut"},
    {21, u"TrimType", kGet, "L", S_OK, "Value"},
    {21, u"TrimType", kPut, "l", S_OK},
    {55, u"NumberOfStages", kGet, "L", S_OK, "Value"},
    {55, u"NumberOfStages", kPut, "l", S_OK},
    {24, u"SaveToFile", kMethod, "slll", S_OK, "FileName SaveInputData SaveParameters SaveResults"},
    {65, u"LoadFromFile", kMethod, "s", S_OK, "FileName"},
    {66, u"SetRepositoryHole", kMethod, "lllllll", S_OK,
     "RepositoryIndex HoleIndex TopX TopY BottomX BottomY ExternalIDofHole"},
    {67, u"GetRepositoryHole", kMethod, "llLLLLL", S_OK,
     "RepositoryIndex HoleIndex TopX TopY BottomX BottomY ExternalIDofHole"},
    {68, u"BasicCNC", kMethod, "lSLL", S_OK, "SheetIndex CNC RepositoryIndex RepositoryExternalID"},
    {70, u"MinimalUsefulSize", kGet, "L", S_OK, "Value"},
    {70, u"MinimalUsefulSize", kPut, "l", S_OK},
    {71, u"MinStripSize", kGet, "L", S_OK, "Value"},
    {71, u"MinStripSize", kPut, "l", S_OK},
    {72, u"MaxStripSize", kGet, "L", S_OK, "Value"},
    {72, u"MaxStripSize", kPut, "l", S_OK},
    {73, u"AllowPrecuts", kGet, "L", S_OK, "Value"},
    {73, u"AllowPrecuts", kPut, "l", S_OK},
    {74, u"PrecutDirection", kGet, "L", S_OK, "Value"},
    {74, u"PrecutDirection", kPut, "l", S_OK},
    {75, u"GenerateBasicCNC", kGet, "L", S_OK, "Value"},
    {75, u"GenerateBasicCNC", kPut, "l", S_OK},
    {77, u"WasteSurface", kMethod, "lDLL", S_OK,
     "SheetIndex Surface RepositoryIndex RepositoryExternalID"},
    {78, u"GarbageWaste", kMethod, "lDLL", S_OK,
     "SheetIndex Surface RepositoryIndex RepositoryExternalID"},
    {79, u"CutSurface", kMethod, "lDLL", S_OK,
     "SheetIndex Surface RepositoryIndex RepositoryExternalID"},
    {82, u"CutLength", kMethod, "lDLL", S_OK,
     "SheetIndex Length RepositoryIndex RepositoryExternalID"},
    {83, u"StartNestingRolls", kMethod, "", S_FALSE},
    {84, u"BasicCNCNumberOfCuts", kMethod, "lLLL", S_OK,
     "SheetIndex NumberOfCuts RepositoryIndex RepositoryExternalID"},
    {85, u"BasicCNCGetCut", kMethod, "llLLLLLLLLL", S_OK,
     "SheetIndex CutIndex TopX TopY BottomX BottomY CutThickness Level Type RepositoryIndex "
     "RepositoryExternalID"},
    {76, u"GetCutMultiStages", kMethod, "llLLLLLLLL", S_OK,
     "SheetIndex CutIndex TopX TopY BottomX BottomY CutThickness Level RepositoryIndex "
     "RepositoryExternalID"},
    {81, u"MaximalGarbageSize", kGet, "L", S_OK, "Value"},
    {81, u"MaximalGarbageSize", kPut, "l", S_OK},
    {80, u"SinglePieceStrips", kGet, "L", S_OK, "Value"},
    {80, u"SinglePieceStrips", kPut, "l", S_OK},
    {86, u"DllCompareFunctions", kGet, "S", S_OK, "Value"},
    {86, u"DllCompareFunctions", kPut, "s", S_OK},
    {87, u"MinimalLengthBreakage", kGet, "L", S_OK, "Value"},
    {87, u"MinimalLengthBreakage", kPut, "l", S_OK},
    {88, u"WasteType", kGet, "L", S_OK, "Value"},
    {88, u"WasteType", kPut, "l", S_OK},
    {89, u"TotalWaste", kGet, "D", S_OK, "Value"},
};

}  // namespace lumbrix::testing
