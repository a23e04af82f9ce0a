// The three sheet searches on generated sheets with many holes: every layout
// is valid, and every layout is the one that the plain hole tests (every
// hole tried in turn) and the plain position scans (every hole edge tried
// against every rectangle) gave. Those layouts are kept as fingerprints,
// one per block of jobs and method, recorded with the plain forms; a change
// of any piece, cut, waste, copy or generation count in a block changes its
// fingerprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "search/cut_single_sheet.h"
#include "support/job_generator.h"
#include "support/layout_validator.h"
#include "support/optimiser_stand_in.h"

namespace lumbrix::testing {
namespace {

constexpr int kJobsPerBlock = 50;
constexpr int kRecordedBlocks = 8;
constexpr int kJobs = GeneratedJobCount(kJobsPerBlock * kRecordedBlocks);
constexpr int32_t kMostHoles = 160;
constexpr int32_t kMostStages = 4;

enum class Method { kGuillotine, kMultiStages, kNested };

// Holes of every size up to a twentieth of the sheet's sides (a few up to a
// quarter), anywhere on the sheet, also in the trims or over each other.
void AddHoles(GeneratedJob& job, std::mt19937& random) {
    auto draw = [&](int32_t lo, int32_t hi) {
        return hi <= lo ? lo : lo + int32_t(random() % uint32_t(hi - lo + 1));
    };
    SheetGeometry& s = job.Sheet;
    const int32_t count = draw(10, kMostHoles);
    for (int32_t h = 0; h < count; ++h) {
        const int32_t share = draw(0, 9) == 0 ? 4 : 20;
        HoleRecord hole;
        hole.SizeX = draw(1, std::max(1, s.Length / share));
        hole.SizeY = draw(1, std::max(1, s.Width / share));
        hole.TopX = draw(0, s.Length - hole.SizeX);
        hole.TopY = draw(0, s.Width - hole.SizeY);
        hole.BottomX = hole.TopX + hole.SizeX;
        hole.BottomY = hole.TopY + hole.SizeY;
        hole.ExternalID = h;
        s.Holes.push_back(hole);
    }
}

// FNV-1a over 64-bit words.
class Fingerprint {
  public:
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= uint64_t(value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ULL;
        }
    }
    void Add(double value) {
        int64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Everything the engine can read of the layout, and how many generations
// the search took to find it.
void AddSeen(Fingerprint& f, const EngineStandIn& e) {
    f.Add(int64_t{e.ticks});
    f.Add(int64_t{e.seen.Repetitions});
    f.Add(e.seen.UsedArea);
    for (int32_t copy : e.seen.CopyOf) f.Add(int64_t{copy});
    for (const SheetLayout& layout : e.seen.Copies) {
        f.Add(int64_t(layout.Pieces.size()));
        for (const PlacedPiece& p : layout.Pieces) {
            for (int64_t v : {p.TopX, p.TopY, p.BottomX, p.BottomY, p.DemandIndex,
                              p.DemandExternalID, int32_t{p.Rotated}}) {
                f.Add(v);
            }
        }
        f.Add(int64_t(layout.Cuts.size()));
        for (const CutRecord& c : layout.Cuts) {
            for (int64_t v :
                 {c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level, c.Tag}) {
                f.Add(v);
            }
        }
        f.Add(int64_t(layout.Wastes.size()));
        for (const WasteRectangle& w : layout.Wastes) {
            for (int64_t v : {w.TopX, w.TopY, w.BottomX, w.BottomY}) f.Add(v);
        }
    }
    for (const CutRecord& c : e.seen.BasicCuts) {
        for (int64_t v : {c.TopX, c.TopY, c.BottomX, c.BottomY, c.CutThickness, c.Level}) f.Add(v);
    }
    for (char ch : e.seen.BasicText) f.Add(int64_t{ch});
}

void Configure(TCutSingleSheet2D& opt, Method method, int n) {
    opt.SetPopulationSize(1 + n % 3);
    opt.SetRandomSeed(n);
    opt.SetWasteType(n % 2);
    opt.MinimalUsefulSize = (n % 5) * 10;
    if (method != Method::kMultiStages) return;
    opt.SetNumberOfStages(1 + n % kMostStages);
    opt.SetFirstDirectionMultiStages((n / 2) % 2);
    opt.SinglePieceStrips = (n / 3) % 2;
    opt.SetOnlyPiecesOfTheSameHeightInAStrip((n / 7) % 3 == 0);
    opt.SetHeightTolerance((n % 4) * 5);
    opt.SetCutAllStripsFirst((n / 11) % 2);
}

ValidatorOptions RulesOf(Method method, int n) {
    ValidatorOptions options;
    if (method == Method::kNested) options.CheckGuillotine = false;
    if (method == Method::kMultiStages) {
        options.MaxStages = 1 + n % kMostStages + 1;
        options.FirstStageHorizontal = (n / 2) % 2 == 0;
        options.SkipBorderCut = true;
    }
    return options;
}

// Searches the jobs with one method, validates every copy of every layout
// and returns one fingerprint per block of jobs.
std::vector<uint64_t> SearchBlocks(Method method) {
    JobGeneratorLimits limits;
    limits.MaxHoles = 0;
    limits.MaxPieces = 30;
    JobGenerator jobs(20260412, limits);
    std::mt19937 holes(412);
    std::vector<uint64_t> blocks;
    Fingerprint f;
    for (int n = 0; n < kJobs; ++n) {
        GeneratedJob job = jobs.Next();
        AddHoles(job, holes);
        EngineStandIn e(2);
        e.SetSheet(job.Sheet, job.Parameters);
        e.SetDemand(job.Demand);
        Configure(e.opt, method, n);
        if (method == Method::kGuillotine) e.opt.OptimizeGuillotine(n % 5);
        if (method == Method::kMultiStages) e.opt.OptimizeMultiStages(n % 5);
        if (method == Method::kNested) e.opt.OptimizeNested(n % 5);
        EXPECT_EQ(e.solutions, 1) << "job " << n;
        const auto faults = e.CopyFaults(job.Sheet, job.Demand, job.Parameters, RulesOf(method, n));
        EXPECT_TRUE(faults.empty()) << "job " << n << "\n" << JoinViolations(faults);
        AddSeen(f, e);
        if ((n + 1) % kJobsPerBlock == 0) {
            blocks.push_back(f.Value());
            f = Fingerprint();
        }
    }
    return blocks;
}

std::string Listed(const std::vector<uint64_t>& blocks) {
    std::string text;
    char word[32];
    for (uint64_t b : blocks) {
        std::snprintf(word, sizeof word, "0x%016llXULL, ", static_cast<unsigned long long>(b));
        text += word;
    }
    return text;
}

struct RecordedLayouts {
    const char* Name;
    Method Searched;
    uint64_t Blocks[kRecordedBlocks];
};

// The nested blocks were recorded again, with the hole tests of that time,
// when the nested search's guillotine population took the sheet's longer
// side as its cut length where none is given; the other blocks stayed.
const RecordedLayouts kRecorded[] = {
    {"guillotine",
     Method::kGuillotine,
     {0x84A5E8AA3DF23ECCULL, 0x11D45DF5E1453EDAULL, 0xFC007C175E88A010ULL, 0x1A0987E60317F361ULL,
      0xB455D43691063DA7ULL, 0x42D5A3882152148CULL, 0xE6408D2B888E2C93ULL, 0x3CFC5563D8E017A8ULL}},
    {"multi-stage",
     Method::kMultiStages,
     {0x11B5A8BC37F94FA2ULL, 0x33E4B12E56A67BB4ULL, 0xE8466DD0D8A32E23ULL, 0xECBE4E6AEC30BEF6ULL,
      0x2447A1292A04ADB0ULL, 0x8F11FCEA7C987985ULL, 0x4170EE7EBA26AD63ULL, 0x5DA35D033F18652DULL}},
    {"nested",
     Method::kNested,
     {0x9396672934A70CC0ULL, 0x35C2AB55AF38FF35ULL, 0xBEFB2C3801931524ULL, 0x4476737696086CA4ULL,
      0x37EB8C0C786C4C61ULL, 0x6174DED297F1DABDULL, 0xA1514B4279936C80ULL, 0x294CC76A017CE041ULL}},
};

TEST(ManyHolesSearch, LayoutsAreValidAndAsRecordedWithThePlainHoleTests) {
    for (const RecordedLayouts& r : kRecorded) {
        const std::vector<uint64_t> blocks = SearchBlocks(r.Searched);
        ASSERT_EQ(blocks.size(), size_t(kJobs / kJobsPerBlock));
        for (size_t b = 0; b < blocks.size(); ++b) {
            EXPECT_EQ(blocks[b], r.Blocks[b])
                << r.Name << ": jobs " << b * kJobsPerBlock << " to " << (b + 1) * kJobsPerBlock - 1
                << " differ; this run gives " << Listed(blocks);
        }
    }
}

}  // namespace
}  // namespace lumbrix::testing
