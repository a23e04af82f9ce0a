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
#include <charconv>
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
#include <system_error>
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

// The defaults make a run without arguments cover both sets at level 1 with the checks on. A
// non-empty Job or a positive Pieces turns the program into a single run, and main then reads
// neither Dir, Sets, Sizes nor Instances.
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

// The sums behind one printed row. RunSet feeds each result to the row of its class and to the
// grand total through the same Add, so the two cannot count differently.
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
        // A job with 40 pieces demanded and 38 placed adds 2.
        Unplaced += r.Demand - r.Placed;
        // A job that did not load counts as one extra fault, so the failure shows in the table and
        // not only on stderr.
        Faults += r.Faults + (r.Loaded ? 0 : 1);
        Seconds += r.Seconds;
        // Peaks are combined by maximum, not by sum, because each one is measured from its own
        // reset.
        PeakKiB = std::max(PeakKiB, peakKiB);
    }
};

// Restarts the kernel's peak resident set count of this process.
void ResetPeakMemory() {
    // On Linux, writing 5 here sets the high-water mark back to the current resident size, so
    // memory still held from earlier runs stays in the next reading. The temporary stream is
    // flushed and closed at the end of the statement, before the measured run starts. If the file
    // cannot be opened the write does nothing, and later readings cover the whole life of the
    // process.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the mark that ResetPeakMemory restarts. The result is 0 where the status file or its VmHWM
// line does not exist.
long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The offset 6 skips the label; strtol then passes over the blanks and stops at the unit,
        // so "VmHWM:   5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// n pieces of 20 to 150 on each side, turnable, and n stock pieces of
// 1000 x 1000, blade 3: the pieces fit on one sheet, so every search of the
// run holds all of them.
void GiveGeneratedJob(TPlyraImpl& engine, int32_t n) {
    // The fixed seed makes repeated runs with the same n work on the same pieces, so their times
    // and peaks can be compared.
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> side(20, 150);
    std::vector<lumbrix::testing::DemandInput> demand;
    // Braces evaluate their items from left to right, so the first side is drawn before the
    // second. Plain function arguments would leave that order open.
    for (int32_t i = 0; i < n; ++i) demand.push_back({side(random), side(random), 1, i, 0});
    // One board per piece: stock cannot run out even if each piece took a board of its own.
    std::vector<lumbrix::testing::StockInput> stock(static_cast<size_t>(n), {1000, 1000});
    lumbrix::testing::GiveInputs(engine, demand, stock);
    engine.set_BladeWidth(3);
}

// One checked run with its peak memory.
struct RunResult {
    BinPackingRun Run;
    long PeakKiB = 0;
};

// The reset has to come directly before the run and the reading directly after it, or the peak
// would include other work. A load failure is reported here but still returned, so the caller can
// count it.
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
    // %d reads decimal despite leading zeros, so "03" is 3. On a mismatch some of the outputs may
    // already be written, so callers must not use them after false.
    return std::sscanf(name.c_str(), "Class_%d_%d_%d", cls, size, number) == 3;
}

void PrintRow(const char* label, const Totals& t) {
    // The column widths repeat those of the heading in RunSet; change both together. The sixth
    // column shows its sign: 52 sheets against a best of 50 prints +2.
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
    // The iterator throws on a folder it cannot open; main calls CheckDataFolder first to report a
    // missing one with a message.
    for (const auto& entry : fs::directory_iterator(options.Dir + "/" + set)) {
        Job job;
        job.Name = entry.path().stem().string();
        job.Path = entry.path().string();
        if (!ParseName(job.Name, &job.Class, &job.Size, &job.Number)) continue;
        if (!options.Sizes.empty() && options.Sizes.count(job.Size) == 0) continue;
        // This compares the number in the name and does not count files: with --instances 3, jobs
        // numbered 1 to 3 stay, even if one of them is absent.
        if (options.Instances > 0 && job.Number > options.Instances) continue;
        // Keeps the later best.at(job.Name) from throwing.
        if (best.count(job.Name) == 0) continue;
        jobs.push_back(job);
    }
    // Directory order is unspecified. Comparing numbers puts size 20 before size 100, which
    // sorting by name would reverse.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return std::tie(a.Class, a.Size, a.Number) < std::tie(b.Class, b.Size, b.Number);
    });
    std::printf("\n%s, level %d\n", set.c_str(), options.Level);
    std::printf("%-10s %5s %7s %7s %7s %7s %6s %6s %6s %9s %8s\n", "class", "jobs", "sheets",
                "best", "best3st", "bound", "+best", "unpl", "faults", "seconds", "peakMiB");
    // The ordered map prints the classes in ascending order, and a class without selected jobs
    // gets no row.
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
        // Fewer sheets than the area of the pieces needs is no better layout; it points to pieces
        // left out or a job that did not run. The line is only printed and adds nothing to the
        // fault count.
        if (r.Sheets < b.AreaBound) {
            std::printf("  %s: %d sheets below the area bound %d\n", job.Name.c_str(), r.Sheets,
                        b.AreaBound);
        }
    }
    for (const auto& [cls, totals] : byClass) {
        PrintRow(("class " + std::to_string(cls)).c_str(), totals);
    }
    PrintRow("total", all);
    // Brings the table out before the next set starts when the output goes to a pipe or a file.
    std::fflush(stdout);
}

// As an upper limit this also makes ParseWhole word its message as "or more" instead of naming a
// maximum.
constexpr int32_t kNoLimit = INT32_MAX;

// A whole decimal number from min to max, or a message in *error.
bool ParseWhole(const std::string& option, const std::string& text, int32_t min, int32_t max,
                int32_t* value, std::string* error) {
    int32_t parsed = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, and stops at the first character
    // that is no digit, so "12x" fails the stop test below.
    const auto [stop, code] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || stop != end || code == std::errc::invalid_argument) {
        *error = option + ": \"" + text + "\" is not a whole number";
        return false;
    }
    // On overflow from_chars still moves past all the digits, so "99999999999" passes the first
    // test and is reported here as out of range. *value stays untouched on either failure.
    if (code == std::errc::result_out_of_range || parsed < min || parsed > max) {
        *error = option + ": " + text + " is out of range (" + std::to_string(min) +
                 (max == kNoLimit ? " or more" : " to " + std::to_string(max)) + ")";
        return false;
    }
    *value = parsed;
    return true;
}

// The list is replaced, not extended, so the last --set given wins.
bool ParseSet(const std::string& set, Options* options, std::string* error) {
    if (set == "oriented") {
        options->Sets = {BinPackingSet::Oriented};
    } else if (set == "rotation") {
        options->Sets = {BinPackingSet::Rotation};
    } else if (set == "both") {
        options->Sets = {BinPackingSet::Oriented, BinPackingSet::Rotation};
    } else {
        *error = "--set: \"" + set + "\" is none of oriented, rotation and both";
        return false;
    }
    return true;
}

bool ParseSizes(const std::string& text, Options* options, std::string* error) {
    std::istringstream list(text);
    std::string item;
    // "20,,40" yields an empty item, which ParseWhole rejects, while a trailing comma as in "20,"
    // yields no further item.
    while (std::getline(list, item, ',')) {
        int32_t size = 0;
        if (!ParseWhole("--sizes", item, 1, kNoLimit, &size, error)) return false;
        // Duplicates collapse in the set, and a repeated --sizes adds to the sizes already given.
        options->Sizes.insert(size);
    }
    // An empty text never enters the loop. Without this test it would leave the set empty, which
    // RunSet takes as all sizes.
    if (!options->Sizes.empty()) return true;
    *error = "--sizes: no size given";
    return false;
}

bool ParseOption(const std::string& arg, const std::string& value, Options* options,
                 std::string* error) {
    if (arg == "--dir") {
        options->Dir = value;
    } else if (arg == "--job") {
        options->Job = value;
    } else if (arg == "--pieces") {
        return ParseWhole(arg, value, 1, kNoLimit, &options->Pieces, error);
    } else if (arg == "--level") {
        return ParseWhole(arg, value, 1, kNoLimit, &options->Level, error);
    } else if (arg == "--set") {
        return ParseSet(value, options, error);
    } else if (arg == "--sizes") {
        return ParseSizes(value, options, error);
    } else if (arg == "--instances") {
        // Zero is allowed here because it means no limit, whereas --pieces starts at 1 because
        // zero means no generated job.
        return ParseWhole(arg, value, 0, kNoLimit, &options->Instances, error);
    } else {
        *error = "unknown option " + arg;
        return false;
    }
    return true;
}

// false with a message in *error when an option is unknown, lacks its value or has a value
// that is not one it takes.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested first because it is the one option that takes no value.
        if (arg == "--no-check") {
            options->Check = false;
        } else if (arg.rfind("--", 0) != 0) {
            *error = "unknown argument " + arg;
            return false;
        } else if (i + 1 >= argc) {
            *error = "option " + arg + " needs a value";
            return false;
        } else if (!ParseOption(arg, argv[++i], options, error)) {
            return false;
        }
    }
    return true;
}

// The data folder holds best-known.csv and a folder of jobs for each set to run.
bool CheckDataFolder(const Options& options, std::string* error) {
    // Passing an error code selects the overloads that do not throw, so a folder that cannot be
    // examined ends in a message too.
    std::error_code failure;
    if (!fs::is_directory(options.Dir, failure)) {
        *error = "no benchmark jobs in " + options.Dir + ": not a folder";
        return false;
    }
    const fs::path best = fs::path(options.Dir) / "best-known.csv";
    if (!fs::is_regular_file(best, failure)) {
        *error = "no benchmark jobs in " + options.Dir + ": " + best.string() + " is missing";
        return false;
    }
    for (const BinPackingSet set : options.Sets) {
        const fs::path jobs = fs::path(options.Dir) / lumbrix::testing::BinPackingSetName(set);
        if (!fs::is_directory(jobs, failure)) {
            *error = "no benchmark jobs in " + options.Dir + ": the folder " + jobs.string() +
                     " is missing";
            return false;
        }
    }
    return true;
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 for an unusable data folder or a single run that failed
// to load or had faults, otherwise 0. A run over the sets returns 0 whatever its tables show, so
// faults must be read from their column.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "bench_2bp: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: bench_2bp [--dir DIR] [--level N] [--set oriented|rotation|both]\n"
                     "                 [--sizes 20,40] [--instances K] [--no-check]\n"
                     "       bench_2bp --job FILE [--level N]\n"
                     "       bench_2bp --pieces N [--level N]\n");
        return 2;
    }
    if (!options.Job.empty() || options.Pieces > 0) {
        RunResult result;
        // --pieces takes precedence when --job is given as well; the name printed below follows
        // the same rule.
        if (options.Pieces > 0) {
            TPlyraImpl engine;
            GiveGeneratedJob(engine, options.Pieces);
            engine.set_OptimizationLevel(options.Level);
            // The reset comes after the job is built, so a passing peak while generating it is not
            // counted, though the memory the engine still holds is.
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
    if (!CheckDataFolder(options, &error)) {
        std::fprintf(stderr, "bench_2bp: %s\n", error.c_str());
        return 1;
    }
    for (BinPackingSet set : options.Sets) RunSet(options, set);
    return 0;
}
