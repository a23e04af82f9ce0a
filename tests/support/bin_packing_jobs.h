// The two-dimensional bin-packing job files of the project (classes 1 to 5,
// oriented and with rotation) with their best-known sheet counts, and a
// checked run of one job, for the benchmark tool and its test subset.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lumbrix {
class TPlyraImpl;
}

namespace lumbrix::testing {

struct RunMethod;

// The job files and best-known.csv, under the source directory.
inline constexpr const char* kBinPackingSubdirectory = "/bench/data/2bp";

// Best-known sheet counts of one instance for one of the two sets.
struct BinPackingBest {
    int32_t NonGuillotine = 0;
    int32_t ThreeStage = 0;
    int32_t AreaBound = 0;
};

// The set's subdirectory name and its column of best-known.csv.
enum class BinPackingSet { Oriented, Rotation };
const char* BinPackingSetName(BinPackingSet set);

// Instance name ("Class_01_20_1") -> best-known values; empty when the file
// is missing.
std::map<std::string, BinPackingBest> ReadBestKnown(const std::string& directory,
                                                    BinPackingSet set);

struct BinPackingRun {
    bool Loaded = false;
    int32_t Sheets = 0;
    int32_t Placed = 0;
    int32_t Demand = 0;
    std::string FirstFault;  // empty: the result passed every check
    int32_t Faults = 0;
    double Seconds = 0;
};

// Loads the job, sets the level, runs a guillotine optimisation and, when
// check is set, checks the result inside the finish callback.
BinPackingRun RunBinPackingJob(const std::string& path, int32_t level, bool check);

// The same on an engine that already holds its inputs and parameters.
BinPackingRun RunCheckedGuillotine(TPlyraImpl& engine, bool check);

// The same with another method, checked by the rules its layouts keep.
BinPackingRun RunCheckedRun(TPlyraImpl& engine, bool check, const RunMethod& method);

}  // namespace lumbrix::testing
