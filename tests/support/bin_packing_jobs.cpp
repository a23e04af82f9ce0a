// Bin-packing job files, their best-known values and one checked run.
#include "support/bin_packing_jobs.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/load_file.h"
#include "engine/plyra_impl.h"
#include "support/engine_runs.h"
#include "support/solution_checks.h"

namespace lumbrix::testing {

// Reads the table of best-known sheet counts and performs timed, optionally checked runs.
// RunBinPackingJob loads a job and passes its engine to RunCheckedGuillotine, which picks a method
// for RunCheckedRun. There the finish callback collects the results while the method's start
// member is being timed.
const char* BinPackingSetName(BinPackingSet set) {
    return set == BinPackingSet::Oriented ? "oriented" : "rotation";
}

std::map<std::string, BinPackingBest> ReadBestKnown(const std::string& directory,
                                                    BinPackingSet set) {
    std::map<std::string, BinPackingBest> table;
    std::ifstream csv(directory + "/best-known.csv");
    std::string line;
    // If the file could not be opened, this read and the loop's first one fail, and the table
    // stays empty.
    std::getline(csv, line);  // the column names
    while (std::getline(csv, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        std::string name;
        int32_t ngOriented = 0, ngRotation = 0, tsOriented = 0, tsRotation = 0, bound = 0;
        // An empty field disappears when commas become spaces, so a six-column row with a gap
        // yields too few values and is skipped.
        if (!(fields >> name >> ngOriented >> ngRotation >> tsOriented >> tsRotation >> bound)) {
            continue;
        }
        table[name] = set == BinPackingSet::Oriented
                          ? BinPackingBest{ngOriented, tsOriented, bound}
                          : BinPackingBest{ngRotation, tsRotation, bound};
    }
    return table;
}

BinPackingRun RunBinPackingJob(const std::string& path, int32_t level, bool check) {
    TPlyraImpl engine;
    // The default result has Loaded false, which tells a failed load from a run that placed
    // nothing.
    if (engine.LoadFromFile(path.c_str()) != kLoadFinished) return {};
    engine.set_OptimizationLevel(level);
    return RunCheckedGuillotine(engine, check);
}

BinPackingRun RunCheckedGuillotine(TPlyraImpl& engine, bool check) {
    // Relies on the guillotine method being the first entry of RunMethods.
    return RunCheckedRun(engine, check, RunMethods().front());
}

BinPackingRun RunCheckedRun(TPlyraImpl& engine, bool check, const RunMethod& method) {
    BinPackingRun run;
    run.Loaded = true;
    engine.get_NumberOfDemandPieces(&run.Demand);
    RunHooks hooks(engine);
    // Sheets, Placed and the faults are filled in only here, so they keep their zeros if the
    // callback is not called.
    hooks.Finish = [&] {
        engine.get_TotalNumberOfUtilizedRepositoryPieces(&run.Sheets);
        engine.get_TotalNumberOfUtilizedDemandPieces(&run.Placed);
        if (!check) return;
        SolutionCheckOptions options;
        options.Parameters = {engine.BladeWidth, engine.MinimalLengthBreakage,
                              engine.MinimalWidthBreakage,
                              engine.MaximalCutLengthGiven != 0 ? engine.MaximalCutLength : 0};
        options.MinimalUsefulSize = engine.MinimalUsefulSize;
        options.Validator = method.Rules;
        const SolutionReport report = CheckPublishedSolution(engine, options);
        run.Faults = static_cast<int32_t>(report.Faults.size());
        if (!report.Faults.empty()) run.FirstFault = report.Faults.front();
    };
    const auto start = std::chrono::steady_clock::now();
    method.Start(engine);
    // Time spent in callbacks during the start call is included, and so is the check.
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

}  // namespace lumbrix::testing
