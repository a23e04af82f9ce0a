// The host's work on one automation object: load and check the job, read the inputs back,
// run one method and read its result inside the finish event.
#include "tools/host/job_session.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "lumbrix/job_file_report.h"

namespace lumbrix::host {
namespace {

// A BSTR owned for one scope.
class OwnedBstr {
  public:
    // The conversion to UTF-16 happens once, here. A call that gets the string through Get() may
    // use it only while this object lives, because the destructor frees it.
    explicit OwnedBstr(const std::string& text) : text_(AllocBstr(SystemCodePageToUtf16(text))) {}
    ~OwnedBstr() { SysFreeString(text_); }
    // A copy would give one BSTR two owners, and the second destructor would free it again.
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR Get() const { return text_; }

  private:
    BSTR text_;
};

// The flags of SaveToFile: inputs, parameters and results.
constexpr LONG kSaveAll = 1;

// The first line of every save file, which a job file never begins with.
constexpr std::string_view kSaveFileHead = "void Example_xxx(TVelmora *Velmora2)";

// Compares just the first bytes of the file with kSaveFileHead. A file that cannot be opened
// counts as no save file, so CheckJobFile then falls back on the report's own description.
bool IsSaveFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::string head(kSaveFileHead.size(), '\0');
    const size_t read = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    // A file shorter than the head fails the length test, even if the bytes it has agree.
    return read == head.size() && head == kSaveFileHead;
}

}  // namespace

// Load depends on this check having passed: it takes no verdict from LoadFromFile and looks only
// at the piece counts. The file is read through readPath, while the messages name jobFile.
bool CheckJobFile(const ServerLibrary& library, const std::string& readPath,
                  const std::string& jobFile, std::string* error) {
    const LumbrixReadJobFileReportFunc readReport = library.ReadJobFileReport();
    if (readReport == nullptr) {
        *error =
            "no job-file account library (liblumbrix_jobfile.so) beside the server library, so " +
            jobFile + " cannot be checked";
        return false;
    }
    LumbrixJobFileReport report{};
    const OwnedBstr path(readPath);
    // The HRESULT tells whether an account could be made at all; what is wrong with the job file
    // itself comes back in report.Fault.
    const HRESULT hr = readReport(path.Get(), &report);
    if (FAILED(hr)) {
        *error = jobFile + ": cannot be checked (out of memory)";
        return false;
    }
    if (report.Fault == kJobFileReadWhole) return true;
    // The overload with an error_code keeps exists from throwing; its value is not looked at.
    std::error_code missing;
    if (report.Fault == kJobFileCannotOpen && !std::filesystem::exists(readPath, missing)) {
        *error = jobFile + ": no such file";
    } else if (IsSaveFile(readPath)) {
        *error = jobFile +
                 ": a save file (as --save writes it), not a job file; lumbrix solve reads job "
                 "files (load files of format version 1)";
    } else {
        *error = jobFile + ": " + report.Description;
    }
    return false;
}

bool JobSession::Create(ServerLibrary& library, std::string* error) {
    // A success code with a null pointer also counts as a failure, since the later methods call
    // through object_ without testing it.
    const HRESULT hr = library.CreateObject(kIidVelmora, object_.OutPointer());
    if (SUCCEEDED(hr) && object_) return true;
    *error = std::string("the server library creates no ") + kVelmoraProgId +
             " object: " + HresultText(hr);
    return false;
}

bool JobSession::Load(const std::string& readPath, const std::string& jobFile, std::string* error) {
    // The BSTR must outlive the LoadFromFile call, so it is a named local and not freed before the
    // method ends.
    const OwnedBstr path(readPath);
    object_->LoadFromFile(path.Get());
    // The job is judged by what the object reports after loading. Both lists must hold at least
    // one piece; the case with both empty is tested first so that its message names both.
    ReadInputs();
    if (inputs_.Demand.empty() && inputs_.Stock.empty()) {
        *error = jobFile + ": the job holds no demand piece and no stock piece";
    } else if (inputs_.Demand.empty()) {
        *error = jobFile + ": the job holds no demand piece";
    } else if (inputs_.Stock.empty()) {
        *error = jobFile + ": the job holds no stock piece";
    } else {
        return true;
    }
    return false;
}

// Fills inputs_ from the object, replacing what an earlier load left there. It must run before the
// optimisation, because the object no longer holds the inputs afterwards.
void JobSession::ReadInputs() {
    LONG demandCount = 0;
    LONG stockCount = 0;
    object_->get_NumberOfDemandPieces(&demandCount);
    object_->get_NumberOfRepositoryPieces(&stockCount);
    // A count below zero becomes an empty list. Cast directly, -1 would turn into the largest
    // size_t and the allocation would fail; the loops below run zero times for such a count as
    // well.
    inputs_.Demand.assign(static_cast<size_t>(demandCount > 0 ? demandCount : 0), {});
    inputs_.Stock.assign(static_cast<size_t>(stockCount > 0 ? stockCount : 0), {});
    // These variables only receive output values that JobInputs does not keep, which is why one
    // trim variable can serve four arguments below.
    LONG canRotate = 0, priority = 0, trim = 0;
    for (LONG i = 0; i < demandCount; ++i) {
        DemandInfo& piece = inputs_.Demand[i];
        object_->GetDemandPiece(i, &piece.Length, &piece.Width, &canRotate, &piece.ExternalID,
                                &priority);
    }
    for (LONG i = 0; i < stockCount; ++i) {
        StockInfo& piece = inputs_.Stock[i];
        object_->GetRepositoryPiece(i, &piece.Length, &piece.Width, &trim, &trim, &trim, &trim,
                                    &piece.ExternalID, &priority, &piece.NumberOfHoles);
    }
}

// Collects one sheet in two steps: the first call gives the piece count and the stock piece used,
// then each placed piece and the sheet's figures are fetched by index. It is valid only while the
// finish event is being handled.
SheetResult JobSession::ReadSheet(LONG sheetIndex) {
    SheetResult sheet;
    LONG count = 0;
    object_->NumberOfUtilizedDemandPieces(sheetIndex, &count, &sheet.RepositoryIndex,
                                          &sheet.RepositoryExternalID);
    sheet.Pieces.assign(static_cast<size_t>(count > 0 ? count : 0), {});
    // Later calls hand back a stock index and ID too. They go into these throwaway variables, as
    // the sheet's own pair was already filled by the call above.
    LONG stockIndex = 0, stockID = 0;
    for (LONG i = 0; i < count; ++i) {
        PlacedInfo& piece = sheet.Pieces[i];
        object_->GetUtilizedDemandPiece(sheetIndex, i, &piece.TopX, &piece.TopY, &piece.BottomX,
                                        &piece.BottomY, &piece.Rotated, &stockIndex,
                                        &piece.DemandIndex, &stockID, &piece.DemandExternalID);
    }
    object_->SurfaceCovered(sheetIndex, &sheet.SurfaceCovered, &stockIndex, &stockID);
    object_->WasteSurface(sheetIndex, &sheet.WasteSurface, &stockIndex, &stockID);
    object_->CutLength(sheetIndex, &sheet.CutLength, &stockIndex, &stockID);
    object_->NumberOfCuttings(sheetIndex, &sheet.NumberOfCuts, &stockIndex, &stockID);
    return sheet;
}

// Copies everything the caller needs out of the object, then works out which demand pieces were
// left over by comparing the sheets with inputs_.
void JobSession::ReadResult(RunResult* result) {
    LONG sheets = 0;
    object_->get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    result->Sheets.clear();
    for (LONG k = 0; k < sheets; ++k) result->Sheets.push_back(ReadSheet(k));
    object_->get_TotalNumberOfUtilizedDemandPieces(&result->UtilizedDemandPieces);
    object_->get_TotalWaste(&result->TotalWaste);
    // One mark for each demand piece. With three pieces and sheets that hold DemandIndex 0 and 2,
    // the marks become true, false, true and UnplacedDemand ends as {1}. An index seen twice just
    // sets its mark again.
    std::vector<bool> placed(inputs_.Demand.size(), false);
    for (const SheetResult& sheet : result->Sheets) {
        for (const PlacedInfo& piece : sheet.Pieces) {
            // An index outside the demand list is skipped, since writing its mark would go past
            // the end of the vector.
            if (piece.DemandIndex >= 0 && static_cast<size_t>(piece.DemandIndex) < placed.size()) {
                placed[piece.DemandIndex] = true;
            }
        }
    }
    result->UnplacedDemand.clear();
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i]) result->UnplacedDemand.push_back(static_cast<int32_t>(i));
    }
    // Run reads this flag to learn that the finish event came, so it is set after all the other
    // fields are filled.
    result->Finished = true;
}

HRESULT JobSession::Start(CuttingMethod method) {
    switch (method) {
        case CuttingMethod::Guillotine:
            return object_->StartGuillotine();
        case CuttingMethod::Nested:
            return object_->StartNested();
        case CuttingMethod::MultiStage:
            return object_->StartMultiStages();
    }
    // Reached only by a value that is none of the three enumerators. A new method needs its own
    // case above.
    return E_INVALIDARG;
}

// The finish event must arrive before Start returns, because the connection is closed right after
// it. The caller passes a result whose Finished is still false; it is not reset here.
bool JobSession::Run(CuttingMethod method, const std::string& savePath, ProgressCounter& progress,
                     RunResult* result, std::string* error) {
    const OwnedBstr saveFile(savePath);
    sink_.OnProgress = [&progress] { progress.Tick(); };
    // Both handlers capture locals and parameters of this call by reference, so they must not
    // outlive it. Reading the result and saving share one handler because both need the object's
    // result.
    sink_.OnFinish = [&] {
        ReadResult(result);
        if (!savePath.empty()) object_->SaveToFile(saveFile.Get(), kSaveAll, kSaveAll, kSaveAll);
    };
    // The sink is connected before the start, or the events of the run would have no receiver.
    const HRESULT hr = connection_.Connect(object_.Get(), &sink_);
    if (SUCCEEDED(hr)) Start(method);
    connection_.Disconnect();
    // sink_ lives as long as the session, so the handlers are dropped here before the references
    // they hold go stale.
    sink_.OnProgress = nullptr;
    sink_.OnFinish = nullptr;
    // The counter's line is cleared on the failure paths too, before the caller prints a message
    // to the same terminal.
    progress.Finish();
    if (FAILED(hr)) {
        *error = "cannot connect to the object's events: " + HresultText(hr);
        return false;
    }
    // Success is decided by the finish event having come, not by the value that Start returns.
    if (!result->Finished) {
        *error = "the run ended without a result";
        return false;
    }
    return true;
}

}  // namespace lumbrix::host
