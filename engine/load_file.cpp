// Reading a job from a white-space separated key-and-value text of format
// version 1: the demand pieces, the repository pieces with their holes, and
// twelve parameters. What was read before a stop stays loaded.
#include "engine/load_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/plyra_impl.h"

namespace lumbrix {

namespace {

constexpr size_t kFirstLineLimit = 99;   // characters the first line may use up
constexpr size_t kKeyLimit = 99;         // a longer key never matches
constexpr size_t kKeptTextLength = 100;  // bytes of a faulty token kept for a report
constexpr int32_t kNoIndex = -1;

// Every number takes at least one byte and is set off from what comes before
// it by at least one more (white space or its sign).
constexpr int64_t kLeastBytesPerNumber = 2;

// Field names of the records in the order the file gives them.
constexpr const char* kDemandFields[] = {"Length", "Width", "CanRotate", "ExternalID", "Priority"};
constexpr const char* kStockFields[] = {"Length",    "Width",    "ExternalID",
                                        "TrimTop",   "TrimLeft", "TrimBottom",
                                        "TrimRight", "Priority", "NumberOfHoles"};
constexpr const char* kHoleFields[] = {"x1", "y1", "x2", "y2", "ExternalID"};
constexpr int64_t kDemandNumbers = std::size(kDemandFields);
constexpr int64_t kStockNumbers = std::size(kStockFields);
constexpr int64_t kHoleNumbers = std::size(kHoleFields);

// The stored low byte of a value read for a one-byte field.
constexpr uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The twelve parameters in file order, each stored as read.
struct ParameterEntry {
    const char* Key;
    void (*Store)(TPlyraImpl& engine, int32_t value);
};

constexpr ParameterEntry kParameters[] = {
    {"OptimizationLevel", [](TPlyraImpl& e, int32_t v) { e.OptimizationLevel = v; }},
    {"BladeWidth", [](TPlyraImpl& e, int32_t v) { e.BladeWidth = v; }},
    {"RandomSeed", [](TPlyraImpl& e, int32_t v) { e.RandomSeed = v; }},
    {"MinimalWidthBreakage", [](TPlyraImpl& e, int32_t v) { e.MinimalWidthBreakage = v; }},
    {"MinimalLengthBreakage", [](TPlyraImpl& e, int32_t v) { e.MinimalLengthBreakage = v; }},
    {"MaximalCutLength", [](TPlyraImpl& e, int32_t v) { e.MaximalCutLength = v; }},
    {"FirstDirectionMultiStages",
     [](TPlyraImpl& e, int32_t v) { e.FirstDirectionMultiStages = v; }},
    {"CutAllStripsFirst", [](TPlyraImpl& e, int32_t v) { e.CutAllStripsFirst = v; }},
    {"OnlyPiecesOfTheSameHeightInAStrip",
     [](TPlyraImpl& e, int32_t v) { e.OnlyPiecesOfTheSameHeightInAStrip = LowByte(v); }},
    {"HeightTolerance", [](TPlyraImpl& e, int32_t v) { e.HeightTolerance = v; }},
    {"NumberOfStages", [](TPlyraImpl& e, int32_t v) { e.NumberOfStages = v; }},
    {"TrimType", [](TPlyraImpl& e, int32_t v) { e.TrimType = v; }},
};

// count constructed records, each knowing its position, so that no two share
// an OwnIndex even when the load stops before they are read.
template <class Record>
void MakeIndexedRecords(std::vector<Record>& records, int32_t count) {
    records.assign(static_cast<size_t>(count), Record{});
    for (int32_t i = 0; i < count; ++i) records[i].OwnIndex = i;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal point or comma right after the digits of a number: the number has a fraction.
bool IsDecimalSeparator(char c) {
    return c == '.' || c == ',';
}

constexpr size_t kNowhere = std::string::npos;

enum class NumberStatus { Read, End, NotANumber, OutOfRange };

// The file's text read as tokens and as numbers the way "%s" and "%d" read them.
class TokenStream {
  public:
    explicit TokenStream(std::string text) : text_(std::move(text)) {}

    // Consumes the first line with its line end, but no more than its limit.
    void SkipFirstLine() {
        while (pos_ < text_.size() && pos_ < kFirstLineLimit) {
            if (text_[pos_++] == '\n') return;
        }
    }

    // Consumes the next token whatever its length; false at the end of the text.
    bool ReadToken(std::string_view* token) {
        SkipBlanks();
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        *token = std::string_view(text_).substr(start_, pos_ - start_);
        return pos_ > start_;
    }

    // An optional sign and the longest run of digits after it.
    NumberStatus ReadNumber(int32_t* value) {
        SkipBlanks();
        if (pos_ == text_.size()) return NumberStatus::End;
        bool negative = false;
        if (text_[pos_] == '+' || text_[pos_] == '-') negative = text_[pos_++] == '-';
        if (pos_ == text_.size() || !IsDigit(text_[pos_])) return NumberStatus::NotANumber;
        constexpr int64_t kBeyond = int64_t{INT32_MAX} + 2;  // saturates the magnitude
        int64_t magnitude = 0;
        for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_) {
            magnitude = std::min(kBeyond, magnitude * 10 + (text_[pos_] - '0'));
        }
        const int64_t signedValue = negative ? -magnitude : magnitude;
        if (signedValue < INT32_MIN || signedValue > INT32_MAX) return NumberStatus::OutOfRange;
        *value = static_cast<int32_t>(signedValue);
        numberStart_ = start_;
        fractionAt_ = pos_ < text_.size() && IsDecimalSeparator(text_[pos_]) ? pos_ : kNowhere;
        return NumberStatus::Read;
    }

    // Whether the last item read is the fraction of the number read before it: "%d" reads "4"
    // of "4.5", and ".5" is what the next read meets.
    bool LastItemIsFraction() const { return start_ == fractionAt_; }

    // The whole text of the number before the fraction ("4.5") and its place.
    std::string NumberWithFraction() const {
        size_t end = numberStart_;
        while (end < text_.size() && !IsBlank(text_[end])) ++end;
        return text_.substr(numberStart_, std::min(end - numberStart_, kKeptTextLength));
    }
    std::pair<int32_t, int32_t> NumberPlace() const { return PlaceOf(numberStart_); }

    // Bytes not yet consumed.
    int64_t Remaining() const { return static_cast<int64_t>(text_.size() - pos_); }

    // The text of the last item read, from its start: the token there when it was
    // not a number, the consumed part otherwise.
    std::string LastText(bool wholeToken) const {
        size_t end = start_;
        if (wholeToken) {
            while (end < text_.size() && !IsBlank(text_[end])) ++end;
        } else {
            end = pos_;
        }
        return text_.substr(start_, std::min(end - start_, kKeptTextLength));
    }

    // Line and column, from 1, of the start of the last item read.
    std::pair<int32_t, int32_t> LastPlace() const { return PlaceOf(start_); }

  private:
    std::pair<int32_t, int32_t> PlaceOf(size_t offset) const {
        int32_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < offset; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return {line, static_cast<int32_t>(offset - lineStart + 1)};
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        start_ = pos_;
    }

    std::string text_;
    size_t pos_ = 0;
    size_t start_ = 0;              // where the last item read begins
    size_t numberStart_ = 0;        // where the last number read begins
    size_t fractionAt_ = kNowhere;  // the separator right after it, if any
};

// One load: reads the items in order into the engine and keeps the report.
class JobLoader {
  public:
    JobLoader(TPlyraImpl& engine, std::string text, LoadFileReport& report)
        : engine_(engine), stream_(std::move(text)), report_(report) {}

    int32_t Run() {
        if (!ReadHeader()) return report_.Result;
        engine_.ReleaseRepositoryPieces();
        engine_.ReleaseDemandPieces();
        report_.Stage = LoadFileStage::DemandPieces;
        if (!ReadDemandPieces()) return report_.Result;
        report_.Stage = LoadFileStage::RepositoryPieces;
        if (!ReadRepositoryPieces()) return report_.Result;
        report_.Stage = LoadFileStage::Parameters;
        if (!ReadParameters()) return report_.Result;
        report_.Stage = LoadFileStage::Complete;
        report_.Result = kLoadFinished;
        return report_.Result;
    }

  private:
    bool ReadHeader();
    bool ReadDemandPieces();
    bool ReadRepositoryPieces();
    bool ReadHoles(StockPiece& stock, int32_t holeCount);
    bool ReadParameters();

    bool ExpectKey(const char* key);
    bool ReadNumber(const char* field, int32_t* value);
    bool ReadNumbers(const char* const* fields, int64_t count, int32_t* values);
    bool CheckCount(const char* field, int32_t count, int64_t numbersPerRecord);
    bool ReadCount(const char* key, int64_t numbersPerRecord, int32_t* count);

    // Records the fault at the last item read; the result stays kLoadStopped. A key or number
    // that is the fraction of the number before it is reported as that number's fault.
    bool Stop(LoadFileFault fault, const char* field, std::string found) {
        if ((fault == LoadFileFault::KeyMismatch || fault == LoadFileFault::NotANumber) &&
            stream_.LastItemIsFraction()) {
            report_.Fault = LoadFileFault::NotAWholeNumber;
            report_.Item = DescribeItem(lastNumber_);
            report_.Found = stream_.NumberWithFraction();
            report_.ExpectedKey.clear();
            std::tie(report_.Line, report_.Column) = stream_.NumberPlace();
            return false;
        }
        report_.Fault = fault;
        report_.Item = DescribeItem({field, record_, hole_, report_.Stage});
        report_.Found = std::move(found);
        std::tie(report_.Line, report_.Column) = stream_.LastPlace();
        return false;
    }

    // An item by its field and the record it belongs to.
    struct ItemPlace {
        const char* Field = "";
        int32_t Record = kNoIndex;
        int32_t Hole = kNoIndex;
        LoadFileStage Stage = LoadFileStage::Header;
    };

    static std::string DescribeItem(const ItemPlace& place) {
        std::string item;
        if (place.Record != kNoIndex) {
            item =
                place.Stage == LoadFileStage::DemandPieces ? "demand piece " : "repository piece ";
            item += std::to_string(place.Record);
            if (place.Hole != kNoIndex) item += ", hole " + std::to_string(place.Hole);
            item += ": ";
        }
        return item + place.Field;
    }

    TPlyraImpl& engine_;
    TokenStream stream_;
    LoadFileReport& report_;
    int32_t record_ = kNoIndex;  // piece being read, for the report
    int32_t hole_ = kNoIndex;    // hole being read, for the report
    ItemPlace lastNumber_;       // the item of the last number read, for the report
};

bool JobLoader::ExpectKey(const char* key) {
    std::string_view token;
    if (!stream_.ReadToken(&token)) return Stop(LoadFileFault::EndOfFile, key, "");
    if (token.size() > kKeyLimit || token != key) {
        report_.ExpectedKey = key;
        return Stop(LoadFileFault::KeyMismatch, key, stream_.LastText(true));
    }
    return true;
}

bool JobLoader::ReadNumber(const char* field, int32_t* value) {
    switch (stream_.ReadNumber(value)) {
        case NumberStatus::Read:
            lastNumber_ = {field, record_, hole_, report_.Stage};
            return true;
        case NumberStatus::End:
            return Stop(LoadFileFault::EndOfFile, field, "");
        case NumberStatus::NotANumber:
            return Stop(LoadFileFault::NotANumber, field, stream_.LastText(true));
        case NumberStatus::OutOfRange:
            break;
    }
    return Stop(LoadFileFault::NumberOutOfRange, field, stream_.LastText(false));
}

bool JobLoader::ReadNumbers(const char* const* fields, int64_t count, int32_t* values) {
    for (int64_t i = 0; i < count; ++i) {
        if (!ReadNumber(fields[i], &values[i])) return false;
    }
    return true;
}

// A count below 0, or one whose records could not all fit in the rest of the
// file, stops the load before anything is allocated.
bool JobLoader::CheckCount(const char* field, int32_t count, int64_t numbersPerRecord) {
    if (count < 0) return Stop(LoadFileFault::NegativeCount, field, stream_.LastText(false));
    if (count * numbersPerRecord * kLeastBytesPerNumber > stream_.Remaining())
        return Stop(LoadFileFault::CountTooLarge, field, stream_.LastText(false));
    return true;
}

bool JobLoader::ReadCount(const char* key, int64_t numbersPerRecord, int32_t* count) {
    int32_t value = 0;
    if (!ExpectKey(key) || !ReadNumber(key, &value)) return false;
    if (!CheckCount(key, value, numbersPerRecord)) return false;
    *count = value;
    return true;
}

bool JobLoader::ReadHeader() {
    stream_.SkipFirstLine();
    std::string_view ignored;
    if (!stream_.ReadToken(&ignored)) return Stop(LoadFileFault::EndOfFile, "format version", "");
    int32_t version = 0;
    if (!ReadNumber("format version", &version)) return false;
    report_.FormatVersion = version;
    const std::pair<int32_t, int32_t> versionPlace = stream_.LastPlace();
    if (!ExpectKey("ComponentVersion")) return false;
    if (!stream_.ReadToken(&ignored)) return Stop(LoadFileFault::EndOfFile, "ComponentVersion", "");
    if (version != kJobFormatVersion) {
        report_.Result = kLoadFinished;
        Stop(LoadFileFault::OtherFormatVersion, "format version", std::to_string(version));
        std::tie(report_.Line, report_.Column) = versionPlace;
        return false;
    }
    int32_t unused = 0;
    return ReadNumber("number after ComponentVersion", &unused);
}

bool JobLoader::ReadDemandPieces() {
    int32_t count = 0;
    if (!ReadCount("NumberOfDemandPieces", kDemandNumbers, &count)) return false;
    MakeIndexedRecords(engine_.DemandPieces, count);
    engine_.NumberOfDemandPieces = count;
    for (record_ = 0; record_ < count; ++record_) {
        int32_t v[kDemandNumbers];
        if (!ReadNumbers(kDemandFields, kDemandNumbers, v)) return false;
        DemandPiece& piece = engine_.DemandPieces[record_];
        piece.Length = v[0];
        piece.Width = v[1];
        piece.CanRotate = static_cast<int8_t>(LowByte(v[2]));
        piece.ExternalID = v[3];
        piece.Priority = v[4];
        piece.Turned = 0;
    }
    record_ = kNoIndex;
    return true;
}

bool JobLoader::ReadRepositoryPieces() {
    int32_t count = 0;
    if (!ReadCount("NumberOfRepositoryPieces", kStockNumbers, &count)) return false;
    MakeIndexedRecords(engine_.RepositoryPieces, count);
    engine_.NumberOfRepositoryPieces = count;
    for (record_ = 0; record_ < count; ++record_) {
        int32_t v[kStockNumbers];
        if (!ReadNumbers(kStockFields, kStockNumbers, v)) return false;
        StockPiece& stock = engine_.RepositoryPieces[record_];
        stock.Length = v[0];
        stock.Width = v[1];
        stock.ExternalID = v[2];
        stock.TrimTop = v[3];
        stock.TrimLeft = v[4];
        stock.TrimBottom = v[5];
        stock.TrimRight = v[6];
        stock.Priority = v[7];
        if (!ReadHoles(stock, v[8])) return false;
    }
    record_ = kNoIndex;
    return true;
}

// Corners are kept as read, not ordered; the extents stay 0.
bool JobLoader::ReadHoles(StockPiece& stock, int32_t holeCount) {
    if (!CheckCount("NumberOfHoles", holeCount, kHoleNumbers)) return false;
    stock.Holes.assign(static_cast<size_t>(holeCount), HoleRecord{});
    stock.NumberOfHoles = holeCount;
    for (hole_ = 0; hole_ < holeCount; ++hole_) {
        int32_t v[kHoleNumbers];
        if (!ReadNumbers(kHoleFields, kHoleNumbers, v)) return false;
        HoleRecord& hole = stock.Holes[hole_];
        hole.TopX = v[0];
        hole.TopY = v[1];
        hole.BottomX = v[2];
        hole.BottomY = v[3];
        hole.ExternalID = v[4];
    }
    hole_ = kNoIndex;
    return true;
}

bool JobLoader::ReadParameters() {
    if (!ExpectKey("ComponentVersion")) return false;
    std::string_view ignored;
    if (!stream_.ReadToken(&ignored)) return Stop(LoadFileFault::EndOfFile, "ComponentVersion", "");
    for (const ParameterEntry& parameter : kParameters) {
        int32_t value = 0;
        if (!ExpectKey(parameter.Key) || !ReadNumber(parameter.Key, &value)) return false;
        parameter.Store(engine_, value);
    }
    return true;
}

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string* text) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

int32_t TPlyraImpl::LoadFromFile(const char* FileName, LoadFileReport* Report) {
    LoadFileReport local;
    LoadFileReport& report = Report != nullptr ? *Report : local;
    report = LoadFileReport{};
    // A run holds tables sized by the piece counts until its start returns.
    if (IsRunInProgress()) return kLoadStopped;
    std::string text;
    if (FileName == nullptr || !ReadWholeFile(FileName, &text)) {
        report.Fault = LoadFileFault::CannotOpen;
        return kLoadStopped;
    }
    JobLoader loader(*this, std::move(text), report);
    return loader.Run();
}

std::string DescribeLoadFileReport(const LoadFileReport& report) {
    const std::string place = report.Line > 0
                                  ? "line " + std::to_string(report.Line) + ", column " +
                                        std::to_string(report.Column) + ": "
                                  : std::string();
    const std::string found = "\"" + report.Found + "\"";
    switch (report.Fault) {
        case LoadFileFault::None:
            return "read whole";
        case LoadFileFault::CannotOpen:
            return "cannot be opened or read";
        case LoadFileFault::OtherFormatVersion:
            return place + "format version " + report.Found + ", only version " +
                   std::to_string(kJobFormatVersion) + " can be read";
        case LoadFileFault::KeyMismatch:
            return place + "expected key \"" + report.ExpectedKey + "\", found " + found;
        case LoadFileFault::EndOfFile:
            return place + "the file ends before " + report.Item;
        case LoadFileFault::NotANumber:
            return place + report.Item + ": " + found + " is not a number";
        case LoadFileFault::NumberOutOfRange:
            return place + report.Item + ": " + found + " is outside the 32-bit range";
        case LoadFileFault::NegativeCount:
            return place + report.Item + ": negative count " + report.Found;
        case LoadFileFault::CountTooLarge:
            return place + report.Item + ": " + report.Found +
                   " records cannot fit in the rest of the file";
        case LoadFileFault::NotAWholeNumber:
            return place + report.Item + ": " + found + " is not a whole number";
    }
    return place + "unknown fault";
}

}  // namespace lumbrix
