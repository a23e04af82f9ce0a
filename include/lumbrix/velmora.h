// IVelmora: the automation interface of the cutting optimiser, for a C++ host.
//
// Using the server from C++ (examples/minimal_host.cpp does all of it):
//   0. Compile with this folder's parent (include/) on the include path and link the
//      platform library, which defines the interface identifiers (IID_IClassFactory, ...)
//      and the platform calls:  -I include -L BUILD/platform -llumbrix_platform
//      -Wl,-rpath,BUILD/platform. The server library is not linked but loaded at run time.
//   1. Load the server library (LoadLibraryW or dlopen) and look up DllGetClassObject, or
//      let the platform layer do it through the registry with CoCreateInstance(
//      kClsidVelmora, ...) once the library is registered (lumbrix-regsvr); such an
//      activation needs registry::SetRegistryFile (lumbrix/registry.h) called first.
//   2. Ask the class object (IClassFactory) for a new object with IID_IVelmora.
//   3. To receive events, implement IVelmoraEvents (an IDispatch whose QueryInterface also
//      answers DIID_IVelmoraEvents), find the object's connection point for
//      DIID_IVelmoraEvents through IConnectionPointContainer and Advise it (at most five
//      sinks per object). Events arrive as Invoke calls without arguments, with the
//      dispatch identifiers kDispidOnFinish, kDispidOnProgress and
//      kDispidOnAfterManualArrange (lumbrix/velmora_ids.h).
//   4. Give the demand pieces (set_NumberOfDemandPieces, then SetDemandPiece for each
//      index), the stock pieces (set_NumberOfRepositoryPieces, SetRepositoryPiece,
//      SetRepositoryHole) and the parameters, then call StartGuillotine, StartNested or
//      StartMultiStages. The run ends inside that call. Read the results inside the
//      OnFinish handler: afterwards the results and the inputs are gone (both piece counts
//      read 0); only the parameters and TotalNumberOfUtilizedDemandPieces remain.
//   5. Release the object; the library may be unloaded when DllCanUnloadNow answers S_OK.
//
// Inside the events: from OnProgress a host may call Stop and read the progress members
// (WhichStartMethodStarted, SurfaceCovered, RepositoryPieceUtilized), the parameters and
// the inputs, and set RandomSeed; the members that act only while idle refuse until the
// run publishes its result. Inside OnFinish the result is read sheet by sheet (SaveToFile
// works too); parameters set there hold for the next run, inputs given there are
// discarded. A start of the same object from inside either event returns at once and
// changes nothing.
//
// Conventions of every member:
//   - The object checks no argument; indices, counts and flags go to the optimiser as
//     given. A getter with a bad index leaves its outputs as they were (the count getters
//     answer 0), so the return code says nothing about success: SetDemandPiece,
//     GetDemandPiece, SetRepositoryPiece, GetRepositoryPiece, the start members,
//     StartNestingRolls and Stop always return S_FALSE, every other method S_OK.
//   - Property members report a failure as DISP_E_EXCEPTION with error information
//     (GetErrorInfo). Any member answers E_OUTOFMEMORY when memory runs out.
//   - Lengths and coordinates are whole numbers (LONG, 32 bits) in the host's unit;
//     surfaces, shares and lengths of cuts are doubles. Every [out] BSTR is a new string
//     that the caller frees with SysFreeString; get_CallerName answers a null BSTR.
//   - Setters act only while no run is in progress, except RandomSeed and
//     ManualArrangeOptimizationType. Stop acts only from inside an OnProgress handler.
//   - ShowWarnings, CallerName, TrimType, AllowPrecuts, MaxStripSize, MinStripSize and
//     PrecutDirection have no effect: their setters store nothing and their getters leave
//     the variable as it was. StartNestingRolls does nothing.
//   - DllCompareFunctions names a compare plug-in (lumbrix/plugin.h) that every start
//     loads and unloads again. Its messages go through the handler that
//     SetModalMessageHandler (lumbrix/class_library.h) installs; by default to stderr.
//   - Events are raised synchronously, on the host's thread, from inside the member that
//     started the run or the edit.
//   - One run at a time in the process: a start made while a run of any object is in
//     progress (from inside that run's OnProgress, or on another thread) returns S_FALSE at
//     once, raises no event and changes nothing of its object. Inside OnFinish the run has
//     no search left: other objects may be started there, the finishing object itself not.
//   - Through IDispatch, GetIDsOfNames answers a member's name followed by names of its
//     parameters (each parameter's identifier is its position, from 0), and Invoke takes
//     such named arguments, in any order, before the positional ones in rgvarg. Arguments
//     of any numeric type and number texts are converted as VariantChangeType converts.
//     The result variant is an output: Invoke empties it without freeing what it held
//     (clear a value you own first) and stores a get's value in it.
#pragma once

#include "lumbrix/platform.h"
#include "lumbrix/velmora_ids.h"

// Every member of IVelmora in interface (vtable) order, one line each:
//   LUMBRIX_GET(dispid, Property, Type)     HRESULT get_Property(Type* Value)   [out, retval]
//   LUMBRIX_PUT(dispid, Property, Type)     HRESULT set_Property(Type Value)
//   LUMBRIX_METHOD(dispid, Name, (params))  HRESULT Name(params); pointers are [out]
// A get and a put of the same property share its dispatch identifier. The server's
// IDispatch::Invoke and GetIDsOfNames are driven by this same list.
#define LUMBRIX_VELMORA_MEMBERS(LUMBRIX_GET, LUMBRIX_PUT, LUMBRIX_METHOD)                          \
    LUMBRIX_GET(1, OptimizationLevel, LONG)                                                        \
    LUMBRIX_PUT(1, OptimizationLevel, LONG)                                                        \
    LUMBRIX_GET(2, BladeWidth, LONG)                                                               \
    LUMBRIX_PUT(2, BladeWidth, LONG)                                                               \
    LUMBRIX_GET(3, NumberOfDemandPieces, LONG)                                                     \
    LUMBRIX_PUT(3, NumberOfDemandPieces, LONG)                                                     \
    LUMBRIX_GET(4, RandomSeed, LONG)                                                               \
    LUMBRIX_PUT(4, RandomSeed, LONG)                                                               \
    LUMBRIX_GET(9, NumberOfRepositoryPieces, LONG)                                                 \
    LUMBRIX_PUT(9, NumberOfRepositoryPieces, LONG)                                                 \
    LUMBRIX_GET(11, CallerName, BSTR)                                                              \
    LUMBRIX_METHOD(12, StartGuillotine, ())                                                        \
    LUMBRIX_METHOD(13, StartNested, ())                                                            \
    LUMBRIX_METHOD(14, StartMultiStages, ())                                                       \
    LUMBRIX_METHOD(                                                                                \
        15, SetDemandPiece,                                                                        \
        (LONG Index, LONG Length, LONG Width, LONG CanRotate, LONG ExternalID, LONG Priority))     \
    LUMBRIX_METHOD(16, GetDemandPiece,                                                             \
                   (LONG Index, LONG * Length, LONG * Width, LONG * CanRotate, LONG * ExternalID,  \
                    LONG * Priority))                                                              \
    LUMBRIX_METHOD(17, Stop, ())                                                                   \
    LUMBRIX_METHOD(                                                                                \
        18, SetRepositoryPiece,                                                                    \
        (LONG Index, LONG Length, LONG Width, LONG TrimTop, LONG TrimLeft, LONG TrimBottom,        \
         LONG TrimRight, LONG ExternalID, LONG Priority, LONG NumberOfHoles))                      \
    LUMBRIX_METHOD(19, GetRepositoryPiece,                                                         \
                   (LONG Index, LONG * Length, LONG * Width, LONG * TrimTop, LONG * TrimLeft,      \
                    LONG * TrimBottom, LONG * TrimRight, LONG * ExternalID, LONG * Priority,       \
                    LONG * NumberOfHoles))                                                         \
    LUMBRIX_GET(20, Version, BSTR)                                                                 \
    LUMBRIX_GET(23, TotalNumberOfUtilizedDemandPieces, LONG)                                       \
    LUMBRIX_GET(28, TotalNumberOfUtilizedRepositoryPieces, LONG)                                   \
    LUMBRIX_GET(31, WhichStartMethodStarted, LONG)                                                 \
    LUMBRIX_GET(32, MinimalWidthBreakage, LONG)                                                    \
    LUMBRIX_PUT(32, MinimalWidthBreakage, LONG)                                                    \
    LUMBRIX_GET(33, MaximalCutLength, LONG)                                                        \
    LUMBRIX_PUT(33, MaximalCutLength, LONG)                                                        \
    LUMBRIX_GET(34, FirstDirectionMultiStages, LONG)                                               \
    LUMBRIX_PUT(34, FirstDirectionMultiStages, LONG)                                               \
    LUMBRIX_GET(35, ShowWarnings, LONG)                                                            \
    LUMBRIX_PUT(35, ShowWarnings, LONG)                                                            \
    LUMBRIX_METHOD(37, NumberOfCuttings,                                                           \
                   (LONG SheetIndex, LONG * NumberOfCuts, LONG * RepositoryIndex,                  \
                    LONG * RepositoryExternalID))                                                  \
    LUMBRIX_METHOD(38, NumberOfUtilizedDemandPieces,                                               \
                   (LONG SheetIndex, LONG * NumberOfUtilizedPieces, LONG * RepositoryIndex,        \
                    LONG * RepositoryExternalID))                                                  \
    LUMBRIX_METHOD(39, NumberOfWastePieces,                                                        \
                   (LONG SheetIndex, LONG * NumberOfWastePieces, LONG * RepositoryIndex,           \
                    LONG * RepositoryExternalID))                                                  \
    LUMBRIX_METHOD(40, SurfaceCovered,                                                             \
                   (LONG SheetIndex, double* SurfaceCovered, LONG* RepositoryIndex,                \
                    LONG* RepositoryExternalID))                                                   \
    LUMBRIX_METHOD(                                                                                \
        41, GetCut,                                                                                \
        (LONG SheetIndex, LONG CutIndex, LONG * TopX, LONG * TopY, LONG * BottomX, LONG * BottomY, \
         LONG * CutThickness, LONG * RepositoryIndex, LONG * RepositoryExternalID))                \
    LUMBRIX_METHOD(42, GetUtilizedDemandPiece,                                                     \
                   (LONG SheetIndex, LONG PieceIndex, LONG * TopX, LONG * TopY, LONG * BottomX,    \
                    LONG * BottomY, LONG * Rotated, LONG * RepositoryIndex, LONG * DemandIndex,    \
                    LONG * RepositoryExternalID, LONG * DemandExternalID))                         \
    LUMBRIX_METHOD(43, GetWastePiece,                                                              \
                   (LONG SheetIndex, LONG WasteIndex, LONG * TopX, LONG * TopY, LONG * BottomX,    \
                    LONG * BottomY, LONG * RepositoryIndex, LONG * RepositoryExternalID))          \
    LUMBRIX_METHOD(44, DemandPieceUtilized,                                                        \
                   (LONG DemandIndex, LONG * SheetIndex, LONG * RepositoryIndex,                   \
                    LONG * DemandExternalID, LONG * RepositoryExternalID))                         \
    LUMBRIX_METHOD(36, RepositoryPieceUtilized,                                                    \
                   (LONG Index, LONG * Utilized, LONG * RepositoryExternalID))                     \
    LUMBRIX_METHOD(46, GetUtilizedRepositoryPiece,                                                 \
                   (LONG SheetIndex, LONG * RepositoryIndex, LONG * RepositoryExternalID))         \
    LUMBRIX_GET(6, CutAllStripsFirst, LONG)                                                        \
    LUMBRIX_PUT(6, CutAllStripsFirst, LONG)                                                        \
    LUMBRIX_GET(7, OnlyPiecesOfTheSameHeightInAStrip, LONG)                                        \
    LUMBRIX_PUT(7, OnlyPiecesOfTheSameHeightInAStrip, LONG)                                        \
    LUMBRIX_GET(10, HeightTolerance, LONG)                                                         \
    LUMBRIX_PUT(10, HeightTolerance, LONG)                                                         \
    LUMBRIX_PUT(25, ManualArrangeNumberOfCuts, LONG)                                               \
    LUMBRIX_PUT(27, ManualArrangeNumberOfPieces, LONG)                                             \
    LUMBRIX_PUT(29, ManualArrangeNumberOfWastes, LONG)                                             \
    LUMBRIX_METHOD(                                                                                \
        30, ManualArrangeSetCut,                                                                   \
        (LONG Index, LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG CutThickness))         \
    LUMBRIX_METHOD(45, ManualArrangeSetPiecePosition,                                              \
                   (LONG Index, LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated,    \
                    LONG ExternalID))                                                              \
    LUMBRIX_METHOD(47, ManualArrangeSetWasteRectangle,                                             \
                   (LONG Index, LONG TopX, LONG TopY, LONG BottomX, LONG BottomY))                 \
    LUMBRIX_METHOD(48, ManualArrangeGuillotineAddPiece,                                            \
                   (LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated, LONG CutType,  \
                    LONG ExternalID, LONG * IndexWasteRemoved, LONG * IndexWasteInserted1,         \
                    LONG * IndexWasteInserted2, LONG * IndexCutInserted1,                          \
                    LONG * IndexCutInserted2, LONG * AllowAdd))                                    \
    LUMBRIX_METHOD(                                                                                \
        49, ManualArrangeIsValidPositionForAPiece,                                                 \
        (LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG CutType, LONG * AllowCut))         \
    LUMBRIX_METHOD(                                                                                \
        50, ManualArrangeNStagesAddPiece,                                                          \
        (LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated, LONG ExternalID,          \
         LONG * IndexWasteRemoved, LONG * IndexWasteInserted1, LONG * IndexWasteInserted2,         \
         LONG * IndexCutInserted1, LONG * IndexCutInserted2, LONG * AllowAdd))                     \
    LUMBRIX_METHOD(51, ManualArrangeGuillotineRemovePiece, (LONG IndexOfPiece))                    \
    LUMBRIX_METHOD(52, ManualArrangeGuillotineMovePiece,                                           \
                   (LONG Index, LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated,    \
                    LONG CutType, LONG * AllowMove))                                               \
    LUMBRIX_METHOD(                                                                                \
        53, ManualArrangeAddCut,                                                                   \
        (LONG X, LONG Y, LONG CutType, LONG CutThickness, LONG * AllowCut, LONG * IndexOfAddedCut, \
         LONG * IndexOfRemovedWaste, LONG * IndexOfAddedWaste1, LONG * IndexOfAddedWaste2))        \
    LUMBRIX_METHOD(54, ManualArrangeGlueCuts,                                                      \
                   (LONG IndexCut1, LONG IndexCut2, LONG IndexCut3, LONG * IndexNewCut1,           \
                    LONG * IndexNewCut2, LONG * IndexNewCut3, LONG * AllowJoin))                   \
    LUMBRIX_METHOD(56, ManualArrangeRemoveCut,                                                     \
                   (LONG IndexCut, LONG * IndexRemovedWaste1, LONG * IndexRemovedWaste2,           \
                    LONG * IndexInsertedWaste))                                                    \
    LUMBRIX_METHOD(57, ManualArrangeSwitchCut, (LONG IndexCut, LONG * JoinPerformed))              \
    LUMBRIX_METHOD(58, ManualArrangeIsValidSwitchCut, (LONG IndexCut, LONG * AllowSwitch))         \
    LUMBRIX_METHOD(59, ManualArrangeIsValidRemoveCut, (LONG IndexCut, LONG * AllowRemove))         \
    LUMBRIX_METHOD(60, ManualArrangeSwitchCutOrientation,                                          \
                   (LONG IndexCut, LONG X, LONG Y, LONG * AllowSwitchOrientation))                 \
    LUMBRIX_METHOD(61, ManualArrangeIsValidSwitchCutOrientation,                                   \
                   (LONG IndexCut, LONG X, LONG Y, LONG * AllowSwitchOrientation))                 \
    LUMBRIX_METHOD(62, ManualArrangeIsValidAddCut,                                                 \
                   (LONG X, LONG Y, LONG CutType, LONG CutThickness, LONG * AllowAddCut))          \
    LUMBRIX_GET(64, ManualArrangeOptimizationType, LONG)                                           \
    LUMBRIX_PUT(64, ManualArrangeOptimizationType, LONG)                                           \
    LUMBRIX_METHOD(                                                                                \
        63, ManualArrangeGuillotineIsValidPositionForAPiece,                                       \
        (LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG CutType, LONG * AllowCut))         \
    LUMBRIX_GET(21, TrimType, LONG)                                                                \
    LUMBRIX_PUT(21, TrimType, LONG)                                                                \
    LUMBRIX_GET(55, NumberOfStages, LONG)                                                          \
    LUMBRIX_PUT(55, NumberOfStages, LONG)                                                          \
    LUMBRIX_METHOD(24, SaveToFile,                                                                 \
                   (BSTR FileName, LONG SaveInputData, LONG SaveParameters, LONG SaveResults))     \
    LUMBRIX_METHOD(65, LoadFromFile, (BSTR FileName))                                              \
    LUMBRIX_METHOD(66, SetRepositoryHole,                                                          \
                   (LONG RepositoryIndex, LONG HoleIndex, LONG TopX, LONG TopY, LONG BottomX,      \
                    LONG BottomY, LONG ExternalIDofHole))                                          \
    LUMBRIX_METHOD(67, GetRepositoryHole,                                                          \
                   (LONG RepositoryIndex, LONG HoleIndex, LONG * TopX, LONG * TopY,                \
                    LONG * BottomX, LONG * BottomY, LONG * ExternalIDofHole))                      \
    LUMBRIX_METHOD(                                                                                \
        68, BasicCNC,                                                                              \
        (LONG SheetIndex, BSTR * CNC, LONG * RepositoryIndex, LONG * RepositoryExternalID))        \
    LUMBRIX_GET(70, MinimalUsefulSize, LONG)                                                       \
    LUMBRIX_PUT(70, MinimalUsefulSize, LONG)                                                       \
    LUMBRIX_GET(71, MinStripSize, LONG)                                                            \
    LUMBRIX_PUT(71, MinStripSize, LONG)                                                            \
    LUMBRIX_GET(72, MaxStripSize, LONG)                                                            \
    LUMBRIX_PUT(72, MaxStripSize, LONG)                                                            \
    LUMBRIX_GET(73, AllowPrecuts, LONG)                                                            \
    LUMBRIX_PUT(73, AllowPrecuts, LONG)                                                            \
    LUMBRIX_GET(74, PrecutDirection, LONG)                                                         \
    LUMBRIX_PUT(74, PrecutDirection, LONG)                                                         \
    LUMBRIX_GET(75, GenerateBasicCNC, LONG)                                                        \
    LUMBRIX_PUT(75, GenerateBasicCNC, LONG)                                                        \
    LUMBRIX_METHOD(                                                                                \
        77, WasteSurface,                                                                          \
        (LONG SheetIndex, double* Surface, LONG* RepositoryIndex, LONG* RepositoryExternalID))     \
    LUMBRIX_METHOD(                                                                                \
        78, GarbageWaste,                                                                          \
        (LONG SheetIndex, double* Surface, LONG* RepositoryIndex, LONG* RepositoryExternalID))     \
    LUMBRIX_METHOD(                                                                                \
        79, CutSurface,                                                                            \
        (LONG SheetIndex, double* Surface, LONG* RepositoryIndex, LONG* RepositoryExternalID))     \
    LUMBRIX_METHOD(                                                                                \
        82, CutLength,                                                                             \
        (LONG SheetIndex, double* Length, LONG* RepositoryIndex, LONG* RepositoryExternalID))      \
    LUMBRIX_METHOD(83, StartNestingRolls, ())                                                      \
    LUMBRIX_METHOD(84, BasicCNCNumberOfCuts,                                                       \
                   (LONG SheetIndex, LONG * NumberOfCuts, LONG * RepositoryIndex,                  \
                    LONG * RepositoryExternalID))                                                  \
    LUMBRIX_METHOD(85, BasicCNCGetCut,                                                             \
                   (LONG SheetIndex, LONG CutIndex, LONG * TopX, LONG * TopY, LONG * BottomX,      \
                    LONG * BottomY, LONG * CutThickness, LONG * Level, LONG * Type,                \
                    LONG * RepositoryIndex, LONG * RepositoryExternalID))                          \
    LUMBRIX_METHOD(                                                                                \
        76, GetCutMultiStages,                                                                     \
        (LONG SheetIndex, LONG CutIndex, LONG * TopX, LONG * TopY, LONG * BottomX, LONG * BottomY, \
         LONG * CutThickness, LONG * Level, LONG * RepositoryIndex, LONG * RepositoryExternalID))  \
    LUMBRIX_GET(81, MaximalGarbageSize, LONG)                                                      \
    LUMBRIX_PUT(81, MaximalGarbageSize, LONG)                                                      \
    LUMBRIX_GET(80, SinglePieceStrips, LONG)                                                       \
    LUMBRIX_PUT(80, SinglePieceStrips, LONG)                                                       \
    LUMBRIX_GET(86, DllCompareFunctions, BSTR)                                                     \
    LUMBRIX_PUT(86, DllCompareFunctions, BSTR)                                                     \
    LUMBRIX_GET(87, MinimalLengthBreakage, LONG)                                                   \
    LUMBRIX_PUT(87, MinimalLengthBreakage, LONG)                                                   \
    LUMBRIX_GET(88, WasteType, LONG)                                                               \
    LUMBRIX_PUT(88, WasteType, LONG)                                                               \
    LUMBRIX_GET(89, TotalWaste, double)

// The dual interface: the members above follow IDispatch's in this order.
struct IVelmora : IDispatch {
#define LUMBRIX_DECLARE_GET(dispid, name, type) virtual HRESULT get_##name(type* Value) = 0;
#define LUMBRIX_DECLARE_PUT(dispid, name, type) virtual HRESULT set_##name(type Value) = 0;
#define LUMBRIX_DECLARE_METHOD(dispid, name, params) virtual HRESULT name params = 0;
    LUMBRIX_VELMORA_MEMBERS(LUMBRIX_DECLARE_GET, LUMBRIX_DECLARE_PUT, LUMBRIX_DECLARE_METHOD)
#undef LUMBRIX_DECLARE_GET
#undef LUMBRIX_DECLARE_PUT
#undef LUMBRIX_DECLARE_METHOD
};

// The event interface is a dispinterface: a sink is an IDispatch that also answers
// QueryInterface for DIID_IVelmoraEvents.
using IVelmoraEvents = IDispatch;
