// The automation object: construction, interfaces, and the members that forward to the
// engine or answer from the object's own fields.
#include "server/velmora_impl.h"

#include <string>

#include "lumbrix/text_conversion.h"
#include "lumbrix/velmora_ids.h"
#include "server/automation_object.h"

namespace lumbrix::server {
namespace {

// Blanks and control characters: every byte up to 32; bytes of 128 and above stay.
bool IsTrimmedByte(char c) {
    // Where char is signed, byte 0xE9 is -23 and would compare as less than a blank. The cast
    // makes it 233, so accented letters at the ends of a path survive.
    return static_cast<unsigned char>(c) <= ' ';
}

// Narrows the half-open range from begin to end from both sides and copies what is left. Two
// blanks, "job.txt", a carriage return and a line feed make 11 bytes; begin stops at 2, end at 9,
// and the 7 bytes of the name are returned. In a text of blanks alone begin runs up to end, the
// second loop does nothing, and the result is empty.
std::string TrimBlanksAndControls(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsTrimmedByte(text[begin])) ++begin;
    while (end > begin && IsTrimmedByte(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

// --- construction and interfaces ----------------------------------------------------

TVelmoraImpl::TVelmoraImpl()
    : Events(this, kDiidVelmoraEvents, kVelmoraSinkSlots), Engine(std::make_unique<TPlyraImpl>()) {
    // Copied once, while the object is built, so get_Version answers from the field and does not
    // ask the engine. The engine already exists at this point because the initializer list has
    // made it.
    Engine->CopyVersionText(VersionText);
}

TVelmoraImpl::~TVelmoraImpl() = default;

// IVelmora and IDispatch share one pointer, since the dual interface extends IDispatch. The
// connection point container is a separate base and needs its own cast. An unknown identifier
// gives null, and no reference is added here.
IUnknown* TVelmoraImpl::QueryOwnInterface(REFIID riid) {
    if (riid == kIidVelmora || riid == IID_IDispatch) return static_cast<IVelmora*>(this);
    if (riid == IID_IConnectionPointContainer) {
        return static_cast<IConnectionPointContainer*>(this);
    }
    return nullptr;
}

// Zero tells a host that no type information can be had from the object itself, so names have to
// be resolved through GetIDsOfNames.
HRESULT TVelmoraImpl::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TVelmoraImpl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    // Consistent with the count of zero: no index can be valid, and the output is cleared before
    // the failure is returned.
    return DISP_E_BADINDEX;
}

HRESULT TVelmoraImpl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    // The same table feeds Invoke, so the ids handed out here are the ones Invoke accepts.
    return GetIDsOfNamesFromTable(VelmoraMembers(), riid, names, count, ids);
}

HRESULT TVelmoraImpl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // Members guard their own bodies, but work done around them, in the table call, is outside
    // those guards. This catch turns an allocation failure there into E_OUTOFMEMORY instead of
    // letting it cross the interface. Other exception types are not caught here.
    try {
        // The object is passed as its IVelmora face, not as the class, so the pointer type fits a
        // table of interface members. Keep the cast if the base classes change.
        return InvokeFromTable(VelmoraMembers(), static_cast<IVelmora*>(this), id, riid, flags,
                               params, result, exception, argError);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TVelmoraImpl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    // Events is the one connection point, and FindConnectionPoint below builds the same array. A
    // second event interface has to be added to both, or enumeration and lookup would disagree.
    IConnectionPoint* const all[] = {&Events};
    return EnumConnectionPointsOf(all, points);
}

HRESULT TVelmoraImpl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
    IConnectionPoint* const all[] = {&Events};
    return FindConnectionPointIn(all, riid, point);
}

// The object map in module.cpp stores this function as the instance creator for CLSID_Velmora, so
// its signature has to stay that of ObjectMapEntry::CreateInstance.
HRESULT CreateAutomationObject(IUnknown* outer, REFIID riid, void** object) {
    return CreateComObject<TVelmoraImpl>(outer, riid, object);
}

// --- properties that forward to the engine ------------------------------------------

#define LUMBRIX_FORWARD_GET(name, type)                             \
    HRESULT TVelmoraImpl::get_##name(type* Value) {                 \
        return GuardedProperty([&] { Engine->get_##name(Value); }); \
    }
// For example, LUMBRIX_FORWARD_PUT(BladeWidth, LONG) defines set_BladeWidth, which calls
// Engine->set_BladeWidth(Value). The lambda can capture by reference because GuardedProperty runs
// it before the setter returns. Failures take the property route: a class-library exception
// becomes error information and DISP_E_EXCEPTION.
#define LUMBRIX_FORWARD_PUT(name, type)                             \
    HRESULT TVelmoraImpl::set_##name(type Value) {                  \
        return GuardedProperty([&] { Engine->set_##name(Value); }); \
    }
// For properties that can be read and written. Those with one direction use the getter or setter
// macro directly, so the other accessor is not defined here.
#define LUMBRIX_FORWARD_PROPERTY(name, type) \
    LUMBRIX_FORWARD_GET(name, type)          \
    LUMBRIX_FORWARD_PUT(name, type)

// The type has to match the declaration in the class, or the definition does not compile. At the
// end of the list, four results, from TotalNumberOfUtilizedDemandPieces to TotalWaste, have a
// getter alone, and three ManualArrange counts have a setter alone. TotalWaste is the one entry
// that is a double.
LUMBRIX_FORWARD_PROPERTY(OptimizationLevel, LONG)
LUMBRIX_FORWARD_PROPERTY(BladeWidth, LONG)
LUMBRIX_FORWARD_PROPERTY(NumberOfDemandPieces, LONG)
LUMBRIX_FORWARD_PROPERTY(RandomSeed, LONG)
LUMBRIX_FORWARD_PROPERTY(NumberOfRepositoryPieces, LONG)
LUMBRIX_FORWARD_PROPERTY(MinimalWidthBreakage, LONG)
LUMBRIX_FORWARD_PROPERTY(MaximalCutLength, LONG)
LUMBRIX_FORWARD_PROPERTY(FirstDirectionMultiStages, LONG)
LUMBRIX_FORWARD_PROPERTY(CutAllStripsFirst, LONG)
LUMBRIX_FORWARD_PROPERTY(OnlyPiecesOfTheSameHeightInAStrip, LONG)
LUMBRIX_FORWARD_PROPERTY(HeightTolerance, LONG)
LUMBRIX_FORWARD_PROPERTY(ManualArrangeOptimizationType, LONG)
LUMBRIX_FORWARD_PROPERTY(NumberOfStages, LONG)
LUMBRIX_FORWARD_PROPERTY(MinimalUsefulSize, LONG)
LUMBRIX_FORWARD_PROPERTY(GenerateBasicCNC, LONG)
LUMBRIX_FORWARD_PROPERTY(MaximalGarbageSize, LONG)
LUMBRIX_FORWARD_PROPERTY(SinglePieceStrips, LONG)
LUMBRIX_FORWARD_PROPERTY(MinimalLengthBreakage, LONG)
LUMBRIX_FORWARD_PROPERTY(WasteType, LONG)
LUMBRIX_FORWARD_GET(TotalNumberOfUtilizedDemandPieces, LONG)
LUMBRIX_FORWARD_GET(TotalNumberOfUtilizedRepositoryPieces, LONG)
LUMBRIX_FORWARD_GET(WhichStartMethodStarted, LONG)
LUMBRIX_FORWARD_GET(TotalWaste, double)
LUMBRIX_FORWARD_PUT(ManualArrangeNumberOfCuts, LONG)
LUMBRIX_FORWARD_PUT(ManualArrangeNumberOfPieces, LONG)
LUMBRIX_FORWARD_PUT(ManualArrangeNumberOfWastes, LONG)

#undef LUMBRIX_FORWARD_PROPERTY
#undef LUMBRIX_FORWARD_GET
#undef LUMBRIX_FORWARD_PUT

// --- properties without effect ------------------------------------------------------

#define LUMBRIX_PROPERTY_WITHOUT_EFFECT(name) \
    HRESULT TVelmoraImpl::get_##name(LONG*) { \
        return S_OK;                          \
    }                                         \
    HRESULT TVelmoraImpl::set_##name(LONG) {  \
        return S_OK;                          \
    }

LUMBRIX_PROPERTY_WITHOUT_EFFECT(ShowWarnings)
LUMBRIX_PROPERTY_WITHOUT_EFFECT(TrimType)
LUMBRIX_PROPERTY_WITHOUT_EFFECT(MinStripSize)
LUMBRIX_PROPERTY_WITHOUT_EFFECT(MaxStripSize)
LUMBRIX_PROPERTY_WITHOUT_EFFECT(AllowPrecuts)
LUMBRIX_PROPERTY_WITHOUT_EFFECT(PrecutDirection)

#undef LUMBRIX_PROPERTY_WITHOUT_EFFECT

HRESULT TVelmoraImpl::get_CallerName(BSTR* Value) {
    *Value = nullptr;
    // A null BSTR counts as the empty string in automation, so nothing is allocated, the caller
    // has nothing to free, and no guard is needed.
    return S_OK;
}

// Each read allocates a new string that the caller must free. NewBstr throws when the allocation
// fails, and GuardedProperty turns that into E_OUTOFMEMORY.
HRESULT TVelmoraImpl::get_Version(BSTR* Value) {
    return GuardedProperty([&] { *Value = NewBstr(VersionText); });
}

// --- methods with logic of their own ------------------------------------------------

HRESULT TVelmoraImpl::LoadFromFile(BSTR FileName) {
    // The answer is S_OK even when the file cannot be read. A host that needs the reason calls
    // LumbrixReadJobFileReport, which prepares the path by the same steps in JobFilePath. Change
    // the two together, or the report may describe a different file from the one loaded here.
    return PlainMethod(S_OK, [&] {
        // Trimming comes after the conversion, so it works on the bytes the engine will receive.
        // The string is kept in a local so that the pointer from c_str stays valid for the whole
        // engine call.
        const std::string path = TrimBlanksAndControls(Utf16ToSystemCodePage(BstrView(FileName)));
        Engine->LoadFromFile(path.c_str());
    });
}

// Unlike LoadFromFile, this hands the path to the engine as UTF-16, neither converted nor trimmed
// here.
HRESULT TVelmoraImpl::SaveToFile(BSTR FileName, LONG SaveInputData, LONG SaveParameters,
                                 LONG SaveResults) {
    // A null BSTR is the empty path: the open fails and nothing is written.
    const char16_t* path = FileName != nullptr ? FileName : u"";
    // S_OK says nothing about whether the file was written; only an allocation failure changes the
    // answer. The path pointer is borrowed from the caller's BSTR and is used within this call.
    return PlainMethod(
        S_OK, [&] { Engine->SaveToFile(path, SaveInputData, SaveParameters, SaveResults); });
}

// With a bad sheet index or during a run the engine writes nothing: the answer is then a
// new empty string, and the two stock outputs stay as they were.
HRESULT TVelmoraImpl::BasicCNC(LONG SheetIndex, BSTR* CNC, LONG* RepositoryIndex,
                               LONG* RepositoryExternalID) {
    // Works in two passes: the first engine call asks for the length, the second fills a buffer of
    // that size. The text is then cut at its terminator and converted to a new BSTR, which the
    // caller owns.
    return PlainMethod(S_OK, [&] {
        // A negative start value tells "the engine wrote nothing" apart from a real length of 0.
        // Starting from 0 would merge the two cases.
        constexpr int32_t kNotWritten = -1;
        int32_t length = kNotWritten;
        // This call also receives the two stock outputs, so they can be set before the text itself
        // is fetched.
        Engine->GetBasicCNCLength(SheetIndex, &length, RepositoryIndex, RepositoryExternalID);
        // The caller still gets a string of its own to free, so CNC is set on this path too.
        if (length < 0) {
            *CNC = NewBstr(u"");
            return;
        }
        // One byte more than the length leaves room for the terminator: a length of 120 gives 121
        // zero bytes.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        // The engine is not told the buffer's size, so the buffer has to match the length it
        // reported for the same sheet just before. Nothing that could change the result may come
        // between the two calls.
        Engine->BasicCNC(SheetIndex, text.data(), RepositoryIndex, RepositoryExternalID);
        // Drops the terminator and whatever follows it. With a length of 120 the string still
        // holds 121 bytes here; without the cut, at least one zero character would end up inside
        // the BSTR.
        text.resize(std::char_traits<char>::length(text.c_str()));
        *CNC = NewBstr(SystemCodePageToUtf16(text));
    });
}

// --- methods that forward to the engine ---------------------------------------------

HRESULT TVelmoraImpl::SetDemandPiece(LONG Index, LONG Length, LONG Width, LONG CanRotate,
                                     LONG ExternalID, LONG Priority) {
    // S_FALSE is a success code, so a host testing with SUCCEEDED sees no failure. The four
    // members that set or get a demand or repository piece answer it, while the hole members
    // further down answer S_OK. Hosts may compare the exact value, so keep the difference.
    return PlainMethod(S_FALSE, [&] {
        Engine->SetDemandPiece(Index, Length, Width, CanRotate, ExternalID, Priority);
    });
}

HRESULT TVelmoraImpl::GetDemandPiece(LONG Index, LONG* Length, LONG* Width, LONG* CanRotate,
                                     LONG* ExternalID, LONG* Priority) {
    // The engine writes straight through the caller's pointers; nothing is copied or preset here.
    // The code returned is the same whether or not it wrote anything.
    return PlainMethod(S_FALSE, [&] {
        Engine->GetDemandPiece(Index, Length, Width, CanRotate, ExternalID, Priority);
    });
}

HRESULT TVelmoraImpl::SetRepositoryPiece(LONG Index, LONG Length, LONG Width, LONG TrimTop,
                                         LONG TrimLeft, LONG TrimBottom, LONG TrimRight,
                                         LONG ExternalID, LONG Priority, LONG NumberOfHoles) {
    return PlainMethod(S_FALSE, [&] {
        // All ten arguments are LONG, so a swapped pair would still compile. The trims run top,
        // left, bottom, right, while rectangles elsewhere in this file run x before y.
        Engine->SetRepositoryPiece(Index, Length, Width, TrimTop, TrimLeft, TrimBottom, TrimRight,
                                   ExternalID, Priority, NumberOfHoles);
    });
}

HRESULT TVelmoraImpl::GetRepositoryPiece(LONG Index, LONG* Length, LONG* Width, LONG* TrimTop,
                                         LONG* TrimLeft, LONG* TrimBottom, LONG* TrimRight,
                                         LONG* ExternalID, LONG* Priority, LONG* NumberOfHoles) {
    return PlainMethod(S_FALSE, [&] {
        // Same order as SetRepositoryPiece, with pointers for everything after Index, so values
        // read here can be passed back in the same positions.
        Engine->GetRepositoryPiece(Index, Length, Width, TrimTop, TrimLeft, TrimBottom, TrimRight,
                                   ExternalID, Priority, NumberOfHoles);
    });
}

HRESULT TVelmoraImpl::NumberOfCuttings(LONG SheetIndex, LONG* NumberOfCuts, LONG* RepositoryIndex,
                                       LONG* RepositoryExternalID) {
    // S_OK is the fixed code given to PlainMethod and does not come from the engine, so it does
    // not show whether SheetIndex was valid. The same holds for the other sheet queries below.
    // They also share a layout: the result first, then the stock piece's index and its external
    // ID.
    return PlainMethod(S_OK, [&] {
        Engine->NumberOfCuttings(SheetIndex, NumberOfCuts, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::NumberOfUtilizedDemandPieces(LONG SheetIndex, LONG* NumberOfUtilizedPieces,
                                                   LONG* RepositoryIndex,
                                                   LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->NumberOfUtilizedDemandPieces(SheetIndex, NumberOfUtilizedPieces, RepositoryIndex,
                                             RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::NumberOfWastePieces(LONG SheetIndex, LONG* NumberOfWastePieces,
                                          LONG* RepositoryIndex, LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        // The parameter has the same name as the method and hides it in this body. The call still
        // finds the engine's member because it is qualified by Engine.
        Engine->NumberOfWastePieces(SheetIndex, NumberOfWastePieces, RepositoryIndex,
                                    RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::SurfaceCovered(LONG SheetIndex, double* SurfaceCovered, LONG* RepositoryIndex,
                                     LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        // The parameter hides the method's name here as well. It is a double, while the two stock
        // outputs stay LONG.
        Engine->SurfaceCovered(SheetIndex, SurfaceCovered, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::GetCut(LONG SheetIndex, LONG CutIndex, LONG* TopX, LONG* TopY, LONG* BottomX,
                             LONG* BottomY, LONG* CutThickness, LONG* RepositoryIndex,
                             LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        // Corners are passed as top x, top y, bottom x, bottom y, the order used for every
        // rectangle in this file.
        Engine->GetCut(SheetIndex, CutIndex, TopX, TopY, BottomX, BottomY, CutThickness,
                       RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::GetUtilizedDemandPiece(LONG SheetIndex, LONG PieceIndex, LONG* TopX,
                                             LONG* TopY, LONG* BottomX, LONG* BottomY,
                                             LONG* Rotated, LONG* RepositoryIndex,
                                             LONG* DemandIndex, LONG* RepositoryExternalID,
                                             LONG* DemandExternalID) {
    return PlainMethod(S_OK, [&] {
        // The last four outputs alternate between stock and demand: both indexes come first, then
        // both external IDs. They are all LONG pointers, so pairing them by piece instead would
        // compile and mix up the results.
        Engine->GetUtilizedDemandPiece(SheetIndex, PieceIndex, TopX, TopY, BottomX, BottomY,
                                       Rotated, RepositoryIndex, DemandIndex, RepositoryExternalID,
                                       DemandExternalID);
    });
}

HRESULT TVelmoraImpl::GetWastePiece(LONG SheetIndex, LONG WasteIndex, LONG* TopX, LONG* TopY,
                                    LONG* BottomX, LONG* BottomY, LONG* RepositoryIndex,
                                    LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->GetWastePiece(SheetIndex, WasteIndex, TopX, TopY, BottomX, BottomY, RepositoryIndex,
                              RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::DemandPieceUtilized(LONG DemandIndex, LONG* SheetIndex, LONG* RepositoryIndex,
                                          LONG* DemandExternalID, LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        // Looks up in the other direction: the demand index goes in, and the sheet index comes
        // out. The demand external ID precedes the stock one here, the reverse of
        // GetUtilizedDemandPiece.
        Engine->DemandPieceUtilized(DemandIndex, SheetIndex, RepositoryIndex, DemandExternalID,
                                    RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::RepositoryPieceUtilized(LONG Index, LONG* Utilized,
                                              LONG* RepositoryExternalID) {
    // Asks by Index instead of by sheet, so there is no RepositoryIndex output, just the flag and
    // the external ID.
    return PlainMethod(
        S_OK, [&] { Engine->RepositoryPieceUtilized(Index, Utilized, RepositoryExternalID); });
}

HRESULT TVelmoraImpl::GetUtilizedRepositoryPiece(LONG SheetIndex, LONG* RepositoryIndex,
                                                 LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->GetUtilizedRepositoryPiece(SheetIndex, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::ManualArrangeSetCut(LONG Index, LONG TopX, LONG TopY, LONG BottomX,
                                          LONG BottomY, LONG CutThickness) {
    // The three ManualArrangeSet members store one item at an index and use PlainMethod. Members
    // that add, move, remove, glue or switch items in an arrangement go through Edit instead.
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeSetCut(Index, TopX, TopY, BottomX, BottomY, CutThickness);
    });
}

HRESULT TVelmoraImpl::ManualArrangeSetPiecePosition(LONG Index, LONG TopX, LONG TopY, LONG BottomX,
                                                    LONG BottomY, LONG Rotated, LONG ExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeSetPiecePosition(Index, TopX, TopY, BottomX, BottomY, Rotated,
                                              ExternalID);
    });
}

HRESULT TVelmoraImpl::ManualArrangeSetWasteRectangle(LONG Index, LONG TopX, LONG TopY, LONG BottomX,
                                                     LONG BottomY) {
    return PlainMethod(
        S_OK, [&] { Engine->ManualArrangeSetWasteRectangle(Index, TopX, TopY, BottomX, BottomY); });
}

HRESULT TVelmoraImpl::ManualArrangeGuillotineAddPiece(
    LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated, LONG CutType, LONG ExternalID,
    LONG* IndexWasteRemoved, LONG* IndexWasteInserted1, LONG* IndexWasteInserted2,
    LONG* IndexCutInserted1, LONG* IndexCutInserted2, LONG* AllowAdd) {
    // Edit wraps the calls that change an arrangement; the IsValid queries use PlainMethod with
    // S_OK. Keep a new member on the matching side. The outputs run removed waste, two inserted
    // wastes, two inserted cuts, and the permission flag last.
    return Edit([&] {
        Engine->ManualArrangeGuillotineAddPiece(TopX, TopY, BottomX, BottomY, Rotated, CutType,
                                                ExternalID, IndexWasteRemoved, IndexWasteInserted1,
                                                IndexWasteInserted2, IndexCutInserted1,
                                                IndexCutInserted2, AllowAdd);
    });
}

HRESULT TVelmoraImpl::ManualArrangeIsValidPositionForAPiece(LONG TopX, LONG TopY, LONG BottomX,
                                                            LONG BottomY, LONG CutType,
                                                            LONG* AllowCut) {
    // A pure question: it takes a position and a cut type and has the flag as its one output, so
    // no indexes come back.
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeIsValidPositionForAPiece(TopX, TopY, BottomX, BottomY, CutType,
                                                      AllowCut);
    });
}

HRESULT TVelmoraImpl::ManualArrangeNStagesAddPiece(
    LONG TopX, LONG TopY, LONG BottomX, LONG BottomY, LONG Rotated, LONG ExternalID,
    LONG* IndexWasteRemoved, LONG* IndexWasteInserted1, LONG* IndexWasteInserted2,
    LONG* IndexCutInserted1, LONG* IndexCutInserted2, LONG* AllowAdd) {
    // The outputs match those of ManualArrangeGuillotineAddPiece, but there is no CutType, so
    // ExternalID is the sixth argument here and the seventh there.
    return Edit([&] {
        Engine->ManualArrangeNStagesAddPiece(TopX, TopY, BottomX, BottomY, Rotated, ExternalID,
                                             IndexWasteRemoved, IndexWasteInserted1,
                                             IndexWasteInserted2, IndexCutInserted1,
                                             IndexCutInserted2, AllowAdd);
    });
}

HRESULT TVelmoraImpl::ManualArrangeGuillotineRemovePiece(LONG IndexOfPiece) {
    // There are no outputs, so the host gets no indexes and no permission flag back from a
    // removal.
    return Edit([&] { Engine->ManualArrangeGuillotineRemovePiece(IndexOfPiece); });
}

HRESULT TVelmoraImpl::ManualArrangeGuillotineMovePiece(LONG Index, LONG TopX, LONG TopY,
                                                       LONG BottomX, LONG BottomY, LONG Rotated,
                                                       LONG CutType, LONG* AllowMove) {
    // AllowMove is the one output. Unlike adding a piece, a move does not hand back the indexes of
    // wastes or cuts.
    return Edit([&] {
        Engine->ManualArrangeGuillotineMovePiece(Index, TopX, TopY, BottomX, BottomY, Rotated,
                                                 CutType, AllowMove);
    });
}

HRESULT TVelmoraImpl::ManualArrangeAddCut(LONG X, LONG Y, LONG CutType, LONG CutThickness,
                                          LONG* AllowCut, LONG* IndexOfAddedCut,
                                          LONG* IndexOfRemovedWaste, LONG* IndexOfAddedWaste1,
                                          LONG* IndexOfAddedWaste2) {
    // The permission flag comes first among the outputs here, while the two AddPiece members put
    // it last. All are LONG pointers, so the compiler would not notice a swap.
    return Edit([&] {
        Engine->ManualArrangeAddCut(X, Y, CutType, CutThickness, AllowCut, IndexOfAddedCut,
                                    IndexOfRemovedWaste, IndexOfAddedWaste1, IndexOfAddedWaste2);
    });
}

HRESULT TVelmoraImpl::ManualArrangeGlueCuts(LONG IndexCut1, LONG IndexCut2, LONG IndexCut3,
                                            LONG* IndexNewCut1, LONG* IndexNewCut2,
                                            LONG* IndexNewCut3, LONG* AllowJoin) {
    // Three cut indexes go in and three new ones come out in the same order, followed by the flag.
    return Edit([&] {
        Engine->ManualArrangeGlueCuts(IndexCut1, IndexCut2, IndexCut3, IndexNewCut1, IndexNewCut2,
                                      IndexNewCut3, AllowJoin);
    });
}

HRESULT TVelmoraImpl::ManualArrangeRemoveCut(LONG IndexCut, LONG* IndexRemovedWaste1,
                                             LONG* IndexRemovedWaste2, LONG* IndexInsertedWaste) {
    // The outputs mirror ManualArrangeAddCut: adding reports one removed and two added wastes,
    // removing reports two removed and one inserted. There is no permission flag;
    // ManualArrangeIsValidRemoveCut answers that question separately.
    return Edit([&] {
        Engine->ManualArrangeRemoveCut(IndexCut, IndexRemovedWaste1, IndexRemovedWaste2,
                                       IndexInsertedWaste);
    });
}

HRESULT TVelmoraImpl::ManualArrangeSwitchCut(LONG IndexCut, LONG* JoinPerformed) {
    // The flag is called JoinPerformed here and AllowSwitch in the matching query below.
    return Edit([&] { Engine->ManualArrangeSwitchCut(IndexCut, JoinPerformed); });
}

HRESULT TVelmoraImpl::ManualArrangeIsValidSwitchCut(LONG IndexCut, LONG* AllowSwitch) {
    // Takes the same cut index as ManualArrangeSwitchCut but goes through PlainMethod, not Edit.
    return PlainMethod(S_OK, [&] { Engine->ManualArrangeIsValidSwitchCut(IndexCut, AllowSwitch); });
}

HRESULT TVelmoraImpl::ManualArrangeIsValidRemoveCut(LONG IndexCut, LONG* AllowRemove) {
    return PlainMethod(S_OK, [&] { Engine->ManualArrangeIsValidRemoveCut(IndexCut, AllowRemove); });
}

HRESULT TVelmoraImpl::ManualArrangeSwitchCutOrientation(LONG IndexCut, LONG X, LONG Y,
                                                        LONG* AllowSwitchOrientation) {
    // The query below takes the same arguments and an output of the same name. What separates the
    // two is the engine member called and the wrapper: Edit here, PlainMethod there.
    return Edit(
        [&] { Engine->ManualArrangeSwitchCutOrientation(IndexCut, X, Y, AllowSwitchOrientation); });
}

HRESULT TVelmoraImpl::ManualArrangeIsValidSwitchCutOrientation(LONG IndexCut, LONG X, LONG Y,
                                                               LONG* AllowSwitchOrientation) {
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeIsValidSwitchCutOrientation(IndexCut, X, Y, AllowSwitchOrientation);
    });
}

HRESULT TVelmoraImpl::ManualArrangeIsValidAddCut(LONG X, LONG Y, LONG CutType, LONG CutThickness,
                                                 LONG* AllowAddCut) {
    // Takes the four inputs of ManualArrangeAddCut in the same order, so a host can ask first and
    // then pass the same values on.
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeIsValidAddCut(X, Y, CutType, CutThickness, AllowAddCut);
    });
}

HRESULT TVelmoraImpl::ManualArrangeGuillotineIsValidPositionForAPiece(LONG TopX, LONG TopY,
                                                                      LONG BottomX, LONG BottomY,
                                                                      LONG CutType,
                                                                      LONG* AllowCut) {
    // The signature equals that of ManualArrangeIsValidPositionForAPiece, but the engine has a
    // separate member for each. Calling the wrong one would compile without a warning.
    return PlainMethod(S_OK, [&] {
        Engine->ManualArrangeGuillotineIsValidPositionForAPiece(TopX, TopY, BottomX, BottomY,
                                                                CutType, AllowCut);
    });
}

HRESULT TVelmoraImpl::SetRepositoryHole(LONG RepositoryIndex, LONG HoleIndex, LONG TopX, LONG TopY,
                                        LONG BottomX, LONG BottomY, LONG ExternalIDofHole) {
    // The stock piece's index comes before the hole's index. The answer is S_OK, whereas
    // SetRepositoryPiece answers S_FALSE.
    return PlainMethod(S_OK, [&] {
        Engine->SetRepositoryHole(RepositoryIndex, HoleIndex, TopX, TopY, BottomX, BottomY,
                                  ExternalIDofHole);
    });
}

HRESULT TVelmoraImpl::GetRepositoryHole(LONG RepositoryIndex, LONG HoleIndex, LONG* TopX,
                                        LONG* TopY, LONG* BottomX, LONG* BottomY,
                                        LONG* ExternalIDofHole) {
    // Mirrors SetRepositoryHole: the two indexes go in, and the rest comes back in the same order.
    return PlainMethod(S_OK, [&] {
        Engine->GetRepositoryHole(RepositoryIndex, HoleIndex, TopX, TopY, BottomX, BottomY,
                                  ExternalIDofHole);
    });
}

HRESULT TVelmoraImpl::WasteSurface(LONG SheetIndex, double* Surface, LONG* RepositoryIndex,
                                   LONG* RepositoryExternalID) {
    // WasteSurface, GarbageWaste, CutSurface and CutLength share one parameter list with a double
    // result. A wrong engine name copied between them would compile, so check the name on both
    // sides.
    return PlainMethod(S_OK, [&] {
        Engine->WasteSurface(SheetIndex, Surface, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::GarbageWaste(LONG SheetIndex, double* Surface, LONG* RepositoryIndex,
                                   LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->GarbageWaste(SheetIndex, Surface, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::CutSurface(LONG SheetIndex, double* Surface, LONG* RepositoryIndex,
                                 LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->CutSurface(SheetIndex, Surface, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::CutLength(LONG SheetIndex, double* Length, LONG* RepositoryIndex,
                                LONG* RepositoryExternalID) {
    // The result parameter is called Length, not Surface, though its type and position match the
    // three members above.
    return PlainMethod(S_OK, [&] {
        Engine->CutLength(SheetIndex, Length, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::BasicCNCNumberOfCuts(LONG SheetIndex, LONG* NumberOfCuts,
                                           LONG* RepositoryIndex, LONG* RepositoryExternalID) {
    return PlainMethod(S_OK, [&] {
        Engine->BasicCNCNumberOfCuts(SheetIndex, NumberOfCuts, RepositoryIndex,
                                     RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::BasicCNCGetCut(LONG SheetIndex, LONG CutIndex, LONG* TopX, LONG* TopY,
                                     LONG* BottomX, LONG* BottomY, LONG* CutThickness, LONG* Level,
                                     LONG* Type, LONG* RepositoryIndex,
                                     LONG* RepositoryExternalID) {
    // Compared with GetCut, Level and Type are added between CutThickness and the stock outputs,
    // which shifts the last two positions.
    return PlainMethod(S_OK, [&] {
        Engine->BasicCNCGetCut(SheetIndex, CutIndex, TopX, TopY, BottomX, BottomY, CutThickness,
                               Level, Type, RepositoryIndex, RepositoryExternalID);
    });
}

HRESULT TVelmoraImpl::GetCutMultiStages(LONG SheetIndex, LONG CutIndex, LONG* TopX, LONG* TopY,
                                        LONG* BottomX, LONG* BottomY, LONG* CutThickness,
                                        LONG* Level, LONG* RepositoryIndex,
                                        LONG* RepositoryExternalID) {
    // Has Level but not Type, so RepositoryIndex stands one position earlier than in
    // BasicCNCGetCut. Each forward has to follow its own engine member's order.
    return PlainMethod(S_OK, [&] {
        Engine->GetCutMultiStages(SheetIndex, CutIndex, TopX, TopY, BottomX, BottomY, CutThickness,
                                  Level, RepositoryIndex, RepositoryExternalID);
    });
}

}  // namespace lumbrix::server
