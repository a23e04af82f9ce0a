// The job-file account library's one export: it tells a host where and why a job file stops
// loading: the file is read by the engine's own job file reader into a scratch engine, with the
// path prepared as the automation object's LoadFromFile prepares it.
#include "lumbrix/job_file_report.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "engine/load_file.h"
#include "engine/plyra_impl.h"
#include "lumbrix/text_conversion.h"

namespace lumbrix::server {
namespace {

// The export's fault codes are the reader's own.
static_assert(kJobFileReadWhole == static_cast<int32_t>(LoadFileFault::None));
static_assert(kJobFileCannotOpen == static_cast<int32_t>(LoadFileFault::CannotOpen));
static_assert(kJobFileOtherFormatVersion ==
              static_cast<int32_t>(LoadFileFault::OtherFormatVersion));
static_assert(kJobFileKeyMismatch == static_cast<int32_t>(LoadFileFault::KeyMismatch));
static_assert(kJobFileEndOfFile == static_cast<int32_t>(LoadFileFault::EndOfFile));
static_assert(kJobFileNotANumber == static_cast<int32_t>(LoadFileFault::NotANumber));
static_assert(kJobFileNumberOutOfRange == static_cast<int32_t>(LoadFileFault::NumberOutOfRange));
static_assert(kJobFileNegativeCount == static_cast<int32_t>(LoadFileFault::NegativeCount));
static_assert(kJobFileCountTooLarge == static_cast<int32_t>(LoadFileFault::CountTooLarge));
static_assert(kJobFileNotAWholeNumber == static_cast<int32_t>(LoadFileFault::NotAWholeNumber));

constexpr unsigned char kLastTrimmedCode = 32;  // blanks and control characters

bool Trimmed(char c) {
    return static_cast<unsigned char>(c) <= kLastTrimmedCode;
}

// The narrow path LoadFromFile hands to the engine: the system code page, trimmed at both ends.
std::string JobFilePath(LPCOLESTR fileName) {
    const std::u16string_view wide =
        fileName == nullptr ? std::u16string_view() : std::u16string_view(fileName);
    std::string path = Utf16ToSystemCodePage(wide);
    size_t end = path.size();
    while (end > 0 && Trimmed(path[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && Trimmed(path[begin])) ++begin;
    return path.substr(begin, end - begin);
}

void FillReport(const LoadFileReport& source, LumbrixJobFileReport* report) {
    report->Fault = static_cast<int32_t>(source.Fault);
    report->Line = source.Line;
    report->Column = source.Column;
    report->FormatVersion = source.FormatVersion;
    std::snprintf(report->Description, sizeof report->Description, "%s",
                  DescribeLoadFileReport(source).c_str());
}

}  // namespace
}  // namespace lumbrix::server

extern "C" __attribute__((visibility("default"))) HRESULT LumbrixReadJobFileReport(
    LPCOLESTR FileName, LumbrixJobFileReport* Report) {
    using namespace lumbrix;
    if (Report == nullptr) return E_POINTER;
    *Report = LumbrixJobFileReport{};
    try {
        const std::string path = server::JobFilePath(FileName);
        TPlyraImpl scratch;
        LoadFileReport source;
        scratch.LoadFromFile(path.c_str(), &source);
        server::FillReport(source, Report);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
