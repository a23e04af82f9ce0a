// Taking cuts out of the manually edited sheet in an order in which no cut
// goes while another still ends on it, and the clean-up of loose cuts that
// every editing operation runs at its end.
#include <algorithm>

#include "manual/edit_sheet.h"

namespace lumbrix {

namespace {

// dependsOn[r * m + c] is 1 while candidate c ends on candidate r.
std::vector<int32_t> DependencyMatrix(const TPlyraImpl& engine,
                                      const std::vector<CutRecord>& candidates) {
    // The matrix is row-major. With m = 3, candidate 2 ending on candidate 0 sets entry 0 * 3 + 2
    // = 2. The diagonal stays 0, so that a cut can't hold itself back.
    const size_t m = candidates.size();
    std::vector<int32_t> dependsOn(m * m, 0);
    for (size_t r = 0; r < m; ++r) {
        for (size_t c = 0; c < m; ++c) {
            if (c != r && engine.CutEndsOnCut(candidates[c], candidates[r])) {
                dependsOn[r * m + c] = 1;
            }
        }
    }
    return dependsOn;
}

// A clear row means that no candidate still waiting ends on this one.
bool RowIsClear(const std::vector<int32_t>& dependsOn, size_t m, size_t row) {
    const auto begin = dependsOn.begin() + static_cast<std::ptrdiff_t>(row * m);
    return std::none_of(begin, begin + static_cast<std::ptrdiff_t>(m),
                        [](int32_t entry) { return entry != 0; });
}

// The new index of each kept cut after the flagged ones leave; -1 for those.
std::vector<int32_t> CompactedIndices(const std::vector<uint8_t>& flags) {
    // Flags 0, 1, 0 give 0, -1, 1.
    std::vector<int32_t> moved(flags.size(), -1);
    int32_t next = 0;
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] == 0) moved[i] = next++;
    }
    return moved;
}

// takenOut must equal the number of nonzero flags: the new array has room for exactly the cuts
// whose flag is 0, and the loop writes one entry for each of them.
void CompactCuts(Chromosome& sheet, const std::vector<uint8_t>& flags, int32_t takenOut) {
    const int32_t kept = sheet.Sheet.CutCount - takenOut;
    CutRecord* cuts = kept > 0 ? new CutRecord[kept]() : nullptr;
    int32_t next = 0;
    for (int32_t i = 0; i < sheet.Sheet.CutCount; ++i) {
        if (flags[static_cast<size_t>(i)] == 0) cuts[next++] = sheet.Sheet.Cuts[i];
    }
    delete[] sheet.Sheet.Cuts;
    sheet.Sheet.Cuts = cuts;
    sheet.Sheet.CutCount = kept;
}

}  // namespace

// The result holds positions in candidates, not cut indices. Each pass restarts at 0 and takes the
// first candidate with a clear row. If candidate 1 ends on candidate 0, row 0 is blocked, so 1
// goes first, its column is cleared, and the order is 1, 0. Candidates that end on each other in a
// ring never get a clear row and are left out.
std::vector<int32_t> TPlyraImpl::CutRemovalOrder(const std::vector<CutRecord>& candidates) const {
    const size_t m = candidates.size();
    std::vector<int32_t> dependsOn = DependencyMatrix(*this, candidates);
    std::vector<uint8_t> taken(m, 0);
    std::vector<int32_t> order;
    for (bool tookOne = true; tookOne;) {
        tookOne = false;
        for (size_t r = 0; r < m && !tookOne; ++r) {
            if (taken[r] != 0 || !RowIsClear(dependsOn, m, r)) continue;
            order.push_back(static_cast<int32_t>(r));
            taken[r] = 1;
            for (size_t row = 0; row < m; ++row) dependsOn[row * m + r] = 0;
            tookOne = true;
        }
    }
    return order;
}

void TPlyraImpl::TakeOutCuts(Chromosome& sheet, const std::vector<CutRecord>& candidates,
                             const std::vector<int32_t>& indices, const std::vector<int32_t>& order,
                             const std::vector<int32_t*>& tracked) {
    // The flags are indexed by the cut array as it stands on entry, as indices is, so the array
    // may be compacted only after the loop.
    RemovedCutFlagsScope flags(*this, sheet.Sheet.CutCount);
    int32_t takenOut = 0;
    for (int32_t position : order) {
        const CutRecord& cut = candidates[static_cast<size_t>(position)];
        // Asked again for each cut just before it goes, because earlier removals in this loop have
        // already changed the sheet.
        if (!IsCutRemovable(sheet, cut)) continue;
        RemovedCutFlags[static_cast<size_t>(indices[static_cast<size_t>(position)])] = 1;
        ++takenOut;
        RemoveCutMergeWastes(sheet, cut);
    }
    const std::vector<int32_t> moved = CompactedIndices(RemovedCutFlags);
    for (int32_t* index : tracked) {
        // A tracked -1 stays -1, and the index of a cut taken out becomes -1.
        if (*index >= 0 && *index < static_cast<int32_t>(moved.size())) {
            *index = moved[static_cast<size_t>(*index)];
        }
    }
    if (takenOut > 0) CompactCuts(sheet, RemovedCutFlags, takenOut);
}

void TPlyraImpl::RemoveLooseCuts() {
    RemoveLooseCutsTracking({});
}

// The early returns leave the tracked indices alone, which is right because no cut has moved by
// then.
void TPlyraImpl::RemoveLooseCutsTracking(std::vector<int32_t*> tracked) {
    if (Idle == 0) return;
    Chromosome* sheet = EditSheet();
    if (sheet == nullptr) return;
    std::vector<CutRecord> candidates;
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < sheet->Sheet.CutCount; ++i) {
        if (!CutBordersNoPiece(*sheet, sheet->Sheet.Cuts[i])) continue;
        candidates.push_back(sheet->Sheet.Cuts[i]);
        indices.push_back(i);
    }
    if (candidates.empty()) return;
    TakeOutCuts(*sheet, candidates, indices, CutRemovalOrder(candidates), tracked);
}

}  // namespace lumbrix
