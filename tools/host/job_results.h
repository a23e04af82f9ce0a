// What the lumbrix host learns about a job and its result, and the summary it prints.
// The inputs are read before the run (the object forgets them after it); the result is read
// inside the finish event, the only time it exists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lumbrix::host {

struct DemandInfo {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t ExternalID = 0;
};

struct StockInfo {
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t ExternalID = 0;
    int32_t NumberOfHoles = 0;
};

struct JobInputs {
    std::vector<DemandInfo> Demand;
    std::vector<StockInfo> Stock;
};

struct PlacedInfo {
    int32_t TopX = 0;
    int32_t TopY = 0;
    int32_t BottomX = 0;
    int32_t BottomY = 0;
    int32_t Rotated = 0;
    int32_t DemandIndex = 0;
    int32_t DemandExternalID = 0;
};

struct SheetResult {
    int32_t RepositoryIndex = -1;
    int32_t RepositoryExternalID = 0;
    std::vector<PlacedInfo> Pieces;
    double SurfaceCovered = 0.0;  // percent of the sheet
    double WasteSurface = 0.0;
    double CutLength = 0.0;
    int32_t NumberOfCuts = 0;
};

struct RunResult {
    bool Finished = false;  // the finish event came
    std::vector<SheetResult> Sheets;
    int32_t UtilizedDemandPieces = 0;
    double TotalWaste = 0.0;
    std::vector<int32_t> UnplacedDemand;  // indices of the demand pieces on no sheet
};

// The readable summary: a head line, every sheet with its pieces, and the totals.
void PrintSummary(std::FILE* out, const std::string& jobFile, const char* method,
                  const JobInputs& inputs, const RunResult& result);

}  // namespace lumbrix::host
