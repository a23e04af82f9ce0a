// Runs guillotine optimisations on the two-dimensional bin-packing job files
// (classes 1 to 5, oriented and with rotation) and prints, per class and in
// total, the sheets used against the best-known values, the wall time and the
// peak memory. Every result is also checked inside the finish callback by the
// layout validator and the bookkeeping checks.
//
//   bench_2bp [--dir DIR] [--level N] [--set oriented|rotation|both]
//             [--sizes 20,40,...] [--instances K] [--no-check]
//   bench_2bp --job FILE [--level N]      one job, e.g. for its peak memory
//   bench_2bp --pieces N [--level N]      N random turnable pieces that one
//                                         1000 x 1000 sheet of N holds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/bin_packing_jobs.h"
#include "support/engine_runs.h"

namespace {

using lumbrix::TPlyraImpl;
using lumbrix::testing::BinPackingBest;
using lumbrix::testing::BinPackingRun;
using lumbrix::testing::BinPackingSet;
namespace fs = std::filesystem;

struct Options {
    std::string Dir = std::string(LUMBRIX_SOURCE_DIR) + lumbrix::testing::kBinPackingSubdirectory;
    std::string Job;
    int32_t Pieces = 0;  // a generated job of this many pieces
    int32_t Level = 1;
    std::vector<BinPackingSet> Sets = {BinPackingSet::Oriented, BinPackingSet::Rotation};
    std::set<int32_t> Sizes;  // empty: all
    int32_t Instances = 0;    // per class and size; 0: all
    bool Check = true;
};

struct Totals {
    int32_t Instances = 0;
    int64_t Sheets = 0;
    int64_t NonGuillotine = 0;
    int64_t ThreeStage = 0;
    int64_t AreaBound = 0;
    int32_t Unplaced = 0;
    int32_t Faults = 0;
    double Seconds = 0;
    long PeakKiB = 0;

    void Add(const BinPackingRun& r, long peakKiB, const BinPackingBest& b) {
        ++Instances;
        Sheets += r.Sheets;
        NonGuillotine += b.NonGuillotine;
        ThreeStage += b.ThreeStage;
        AreaBound += b.AreaBound;
        Unplaced += r.Demand - r.Placed;
        Faults += r.Faults + (r.Loaded ? 0 : 1);
        Seconds += r.Seconds;
        PeakKiB = std::max(PeakKiB, peakKiB);
    }
};

// Restarts the kernel's peak resident set count of this process.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// n pieces of 20 to 150 on each side, turnable, and n stock pieces of
// 1000 x 1000, blade 3: the pieces fit on one sheet, so every search of the
// run holds all of them.
void GiveGeneratedJob(TPlyraImpl& engine, int32_t n) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> side(20, 150);
    std::vector<lumbrix::testing::DemandInput> demand;
    for (int32_t i = 0; i < n; ++i) demand.push_back({side(random), side(random), 1, i, 0});
    std::vector<lumbrix::testing::StockInput> stock(static_cast<size_t>(n), {1000, 1000});
    lumbrix::testing::GiveInputs(engine, demand, stock);
    engine.set_BladeWidth(3);
}

// One checked run with its peak memory.
struct RunResult {
    BinPackingRun Run;
    long PeakKiB = 0;
};

RunResult RunJob(const std::string& path, const Options& options) {
    ResetPeakMemory();
    RunResult result;
    result.Run = lumbrix::testing::RunBinPackingJob(path, options.Level, options.Check);
    result.PeakKiB = PeakMemoryKiB();
    if (!result.Run.Loaded) std::fprintf(stderr, "cannot load %s\n", path.c_str());
    return result;
}

// "Class_03_60_7" -> class 3, size 60, number 7.
bool ParseName(const std::string& name, int32_t* cls, int32_t* size, int32_t* number) {
    return std::sscanf(name.c_str(), "Class_%d_%d_%d", cls, size, number) == 3;
}

void PrintRow(const char* label, const Totals& t) {
    std::printf("%-10s %5d %7lld %7lld %7lld %7lld %+6lld %6d %6d %9.2f %8.1f\n", label,
                t.Instances, static_cast<long long>(t.Sheets),
                static_cast<long long>(t.NonGuillotine), static_cast<long long>(t.ThreeStage),
                static_cast<long long>(t.AreaBound),
                static_cast<long long>(t.Sheets - t.NonGuillotine), t.Unplaced, t.Faults, t.Seconds,
                t.PeakKiB / 1024.0);
}

void RunSet(const Options& options, BinPackingSet which) {
    const std::string set = lumbrix::testing::BinPackingSetName(which);
    const auto best = lumbrix::testing::ReadBestKnown(options.Dir, which);
    struct Job {
        int32_t Class, Size, Number;
        std::string Name, Path;
    };
    std::vector<Job> jobs;
    for (const auto& entry : fs::directory_iterator(options.Dir + "/" + set)) {
        Job job;
        job.Name = entry.path().stem().string();
        job.Path = entry.path().string();
        if (!ParseName(job.Name, &job.Class, &job.Size, &job.Number)) continue;
        if (!options.Sizes.empty() && options.Sizes.count(job.Size) == 0) continue;
        if (options.Instances > 0 && job.Number > options.Instances) continue;
        if (best.count(job.Name) == 0) continue;
        jobs.push_back(job);
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return std::tie(a.Class, a.Size, a.Number) < std::tie(b.Class, b.Size, b.Number);
    });
    std::printf("\n%s, level %d\n", set.c_str(), options.Level);
    std::printf("%-10s %5s %7s %7s %7s %7s %6s %6s %6s %9s %8s\n", "class", "jobs", "sheets",
                "best", "best3st", "bound", "+best", "unpl", "faults", "seconds", "peakMiB");
    std::map<int32_t, Totals> byClass;
    Totals all;
    for (const Job& job : jobs) {
        const RunResult result = RunJob(job.Path, options);
        const BinPackingRun& r = result.Run;
        const BinPackingBest& b = best.at(job.Name);
        byClass[job.Class].Add(r, result.PeakKiB, b);
        all.Add(r, result.PeakKiB, b);
        if (!r.FirstFault.empty()) {
            std::printf("  %s: %d faults, first: %s\n", job.Name.c_str(), r.Faults,
                        r.FirstFault.c_str());
        }
        if (r.Sheets < b.AreaBound) {
            std::printf("  %s: %d sheets below the area bound %d\n", job.Name.c_str(), r.Sheets,
                        b.AreaBound);
        }
    }
    for (const auto& [cls, totals] : byClass) {
        PrintRow(("class " + std::to_string(cls)).c_str(), totals);
    }
    PrintRow("total", all);
    std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--dir" && hasValue) {
            options->Dir = argv[++i];
        } else if (arg == "--job" && hasValue) {
            options->Job = argv[++i];
        } else if (arg == "--pieces" && hasValue) {
            options->Pieces = std::atoi(argv[++i]);
        } else if (arg == "--level" && hasValue) {
            options->Level = std::atoi(argv[++i]);
        } else if (arg == "--set" && hasValue) {
            const std::string set = argv[++i];
            if (set == "oriented") {
                options->Sets = {BinPackingSet::Oriented};
            } else if (set == "rotation") {
                options->Sets = {BinPackingSet::Rotation};
            } else if (set != "both") {
                return false;
            }
        } else if (arg == "--sizes" && hasValue) {
            std::istringstream list(argv[++i]);
            std::string item;
            while (std::getline(list, item, ',')) options->Sizes.insert(std::atoi(item.c_str()));
        } else if (arg == "--instances" && hasValue) {
            options->Instances = std::atoi(argv[++i]);
        } else if (arg == "--no-check") {
            options->Check = false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: bench_2bp [--dir DIR] [--level N] [--set oriented|rotation|both]\n"
                     "                 [--sizes 20,40] [--instances K] [--no-check]\n"
                     "       bench_2bp --job FILE [--level N]\n"
                     "       bench_2bp --pieces N [--level N]\n");
        return 2;
    }
    if (!options.Job.empty() || options.Pieces > 0) {
        RunResult result;
        if (options.Pieces > 0) {
            TPlyraImpl engine;
            GiveGeneratedJob(engine, options.Pieces);
            engine.set_OptimizationLevel(options.Level);
            ResetPeakMemory();
            result.Run = lumbrix::testing::RunCheckedGuillotine(engine, options.Check);
            result.PeakKiB = PeakMemoryKiB();
        } else {
            result = RunJob(options.Job, options);
        }
        const BinPackingRun& r = result.Run;
        const std::string name =
            options.Pieces > 0 ? std::to_string(options.Pieces) + " generated pieces" : options.Job;
        std::printf("%s, level %d: %d sheets, %d of %d pieces, %d faults, %.2f s, peak %.1f MiB\n",
                    name.c_str(), options.Level, r.Sheets, r.Placed, r.Demand, r.Faults, r.Seconds,
                    result.PeakKiB / 1024.0);
        if (!r.FirstFault.empty()) std::printf("  %s\n", r.FirstFault.c_str());
        return r.Loaded && r.Faults == 0 ? 0 : 1;
    }
    if (!fs::is_directory(options.Dir)) {
        std::fprintf(stderr, "no benchmark jobs in %s\n", options.Dir.c_str());
        return 1;
    }
    for (BinPackingSet set : options.Sets) RunSet(options, set);
    return 0;
}
