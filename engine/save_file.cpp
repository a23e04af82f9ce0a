// Writing the save file: the inputs and parameters as calls on an automation
// object named Velmora2, the results in a comment block after them.
#include "engine/save_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/plyra_impl.h"

namespace lumbrix {

namespace {

// UTF-8 form of a UTF-16 text. A surrogate without its partner is encoded as
// the code unit it is, so that distinct names stay distinct.
std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The parameters in the order of their lines, each read as stored.
struct ParameterLine {
    const char* Name;
    int32_t (*Read)(const TPlyraImpl& engine);
};

constexpr ParameterLine kParameterLines[] = {
    {"OptimizationLevel", [](const TPlyraImpl& e) { return e.OptimizationLevel; }},
    {"BladeWidth", [](const TPlyraImpl& e) { return e.BladeWidth; }},
    {"RandomSeed", [](const TPlyraImpl& e) { return e.RandomSeed; }},
    {"MinimalWidthBreakage", [](const TPlyraImpl& e) { return e.MinimalWidthBreakage; }},
    {"MinimalLengthBreakage", [](const TPlyraImpl& e) { return e.MinimalLengthBreakage; }},
    {"MaximalCutLength", [](const TPlyraImpl& e) { return e.MaximalCutLength; }},
    {"FirstDirectionMultiStages", [](const TPlyraImpl& e) { return e.FirstDirectionMultiStages; }},
    {"CutAllStripsFirst", [](const TPlyraImpl& e) { return e.CutAllStripsFirst; }},
    {"OnlyPiecesOfTheSameHeightInAStrip",
     [](const TPlyraImpl& e) { return int32_t{e.OnlyPiecesOfTheSameHeightInAStrip}; }},
    {"HeightTolerance", [](const TPlyraImpl& e) { return e.HeightTolerance; }},
    {"NumberOfStages", [](const TPlyraImpl& e) { return e.NumberOfStages; }},
    {"TrimType", [](const TPlyraImpl& e) { return e.TrimType; }},
    {"MinimalUsefulSize", [](const TPlyraImpl& e) { return e.MinimalUsefulSize; }},
    {"MinStripSize", [](const TPlyraImpl& e) { return e.MinStripSize; }},
    {"MaxStripSize", [](const TPlyraImpl& e) { return e.MaxStripSize; }},
    {"AllowPrecuts", [](const TPlyraImpl& e) { return e.AllowPrecuts; }},
    {"PrecutDirection", [](const TPlyraImpl& e) { return e.PrecutDirection; }},
    {"GenerateBasicCNC", [](const TPlyraImpl& e) { return e.GenerateBasicCNC; }},
    {"MaximalGarbageSize", [](const TPlyraImpl& e) { return e.MaximalGarbageSize; }},
    {"SinglePieceStrips", [](const TPlyraImpl& e) { return e.SinglePieceStrips; }},
    {"WasteType", [](const TPlyraImpl& e) { return e.WasteType; }},
};

// A text stream that remembers whether any write failed.
class SaveWriter {
  public:
    explicit SaveWriter(std::FILE* file) : file_(file) {}

    __attribute__((format(printf, 2, 3))) void Print(const char* format, ...) {
        va_list args;
        va_start(args, format);
        if (std::vfprintf(file_, format, args) < 0) failed_ = true;
        va_end(args);
    }

    // Closes the file; kSaveWritten when every write and the close succeeded.
    int32_t Close() {
        if (std::ferror(file_) != 0) failed_ = true;
        if (std::fclose(file_) != 0) failed_ = true;
        return failed_ ? kSaveFailed : kSaveWritten;
    }

  private:
    std::FILE* file_;
    bool failed_ = false;
};

// Counts below 0 name no records.
size_t RecordCount(int32_t count, size_t held) {
    return count > 0 ? std::min(static_cast<size_t>(count), held) : 0;
}

void WriteInputs(const TPlyraImpl& e, SaveWriter& w) {
    w.Print("//DEMAND PARTS\n");
    w.Print("  Velmora2->set_NumberOfDemandPieces(%d);\n", e.NumberOfDemandPieces);
    const size_t demandCount = RecordCount(e.NumberOfDemandPieces, e.DemandPieces.size());
    for (size_t i = 0; i < demandCount; ++i) {
        const DemandPiece& d = e.DemandPieces[i];
        w.Print("  Velmora2->SetDemandPiece(%d, %d, %d, %d, %d, %d);\n", static_cast<int32_t>(i),
                d.Length, d.Width, int32_t{d.CanRotate}, d.ExternalID, d.Priority);
    }
    w.Print("//REPOSITORY PARTS\n");
    w.Print("  Velmora2->set_NumberOfRepositoryPieces(%d);\n", e.NumberOfRepositoryPieces);
    const size_t stockCount = RecordCount(e.NumberOfRepositoryPieces, e.RepositoryPieces.size());
    for (size_t i = 0; i < stockCount; ++i) {
        const StockPiece& s = e.RepositoryPieces[i];
        w.Print("  Velmora2->SetRepositoryPiece(%d, %d, %d, %d, %d, %d, %d, %d, %d, %d);\n",
                static_cast<int32_t>(i), s.Length, s.Width, s.TrimTop, s.TrimLeft, s.TrimBottom,
                s.TrimRight, s.ExternalID, s.Priority, s.NumberOfHoles);
        const size_t holeCount = RecordCount(s.NumberOfHoles, s.Holes.size());
        for (size_t h = 0; h < holeCount; ++h) {
            const HoleRecord& hole = s.Holes[h];
            w.Print("  Velmora2->SetRepositoryPieceHoles(%d, %d, %d, %d, %d, %d);\n",
                    static_cast<int32_t>(h), hole.TopX, hole.TopY, hole.BottomX, hole.BottomY,
                    hole.ExternalID);
        }
    }
}

void WriteParameters(const TPlyraImpl& e, SaveWriter& w) {
    w.Print("//PARAMETERS\n");
    for (const ParameterLine& line : kParameterLines) {
        w.Print("  Velmora2->set_%s( %d);\n", line.Name, line.Read(e));
    }
}

// The sheet's head line; the stock piece's ExternalID only while that piece
// exists in the repository array.
void WriteSheetHead(const TPlyraImpl& e, SaveWriter& w, int32_t k, const Chromosome& sheet) {
    if (const StockPiece* stock = e.RepositoryPieceAt(sheet.StockIndex)) {
        w.Print("SheetIndex %d %d %d\n", k, sheet.StockIndex, stock->ExternalID);
    } else {
        w.Print("SheetIndex %d %d\n", k, sheet.StockIndex);
    }
}

void WriteSheet(SaveWriter& w, const TSheet& sheet) {
    w.Print("NumberOfPieces %d\n", sheet.PieceCount);
    for (int32_t i = 0; i < sheet.PieceCount; ++i) {
        const PlacedPiece& p = sheet.Pieces[i];
        w.Print("%d %d %d %d %d %d %d\n", p.TopX, p.TopY, p.BottomX, p.BottomY, int32_t{p.Rotated},
                p.DemandIndex, p.DemandExternalID);
    }
    w.Print("NumberOfWastes %d\n", sheet.WasteCount);
    for (int32_t i = 0; i < sheet.WasteCount; ++i) {
        const WasteRectangle& r = sheet.Wastes[i];
        w.Print("%d %d %d %d\n", r.TopX, r.TopY, r.BottomX, r.BottomY);
    }
    w.Print("NumberOfCuts %d\n", sheet.CutCount);
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Cuts[i];
        w.Print("%d %d %d %d %d %d\n", c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness,
                c.Level);
    }
}

void WriteResults(const TPlyraImpl& e, SaveWriter& w) {
    const TSheetList& sheets = e.PublishedSolution.Sheets;
    w.Print("RESULTS\n");
    w.Print("NumberOfSheets %d\n", sheets.Count);
    int32_t k = 0;
    for (const TSheetListNode* node = sheets.Head; node != nullptr; node = node->Next, ++k) {
        WriteSheetHead(e, w, k, *node->Sheet);
        WriteSheet(w, node->Sheet->Sheet);
    }
}

}  // namespace

int32_t TPlyraImpl::SaveToFile(const char16_t* FileName, int32_t SaveInputData,
                               int32_t SaveParameters, int32_t SaveResults) const {
    if (FileName == nullptr) return kSaveFailed;
    std::FILE* file = std::fopen(ToUtf8(FileName).c_str(), "w");
    if (file == nullptr) return kSaveFailed;
    SaveWriter w(file);
    w.Print("void Example_xxx(TVelmora *Velmora2)\n");
    w.Print("{");
    w.Print("//DO NOT EDIT!!!\n");
    w.Print("//FormatVersion 2\n");
    w.Print("//ComponentVersion %s\n", ToUtf8(VersionText).c_str());
    w.Print("//SaveInputData %d\n", SaveInputData);
    if (SaveInputData != 0) WriteInputs(*this, w);
    if (SaveParameters != 0) WriteParameters(*this, w);
    int32_t method = kNoMethod;
    get_WhichStartMethodStarted(&method);
    w.Print("\n\n");
    w.Print("/*\n");
    w.Print("  WhichStartMethodStarted %d\n", method);
    w.Print("SaveResults %d\n", SaveResults);
    if (SaveResults != 0) WriteResults(*this, w);
    w.Print("*/\n");
    w.Print("}");
    return w.Close();
}

}  // namespace lumbrix
