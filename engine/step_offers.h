// The stock pieces that one construction step has offered to the optimiser. A
// piece identical to one already offered in the step (SameStockPiece) would be
// searched with the same pieces, parameters and seed and give the same layout
// again, so the step passes over it wherever it lies in the order. The lookup
// hashes the identity and compares exactly on a hash hit, so the cost of a
// step grows with the number of stock pieces alone, however identical pieces
// are interleaved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/stock_piece.h"

namespace lumbrix {

// A hash of what SameStockPiece compares: size, trims, priority and the hole
// corners. Identical pieces have the same hash.
size_t StockIdentityHash(const StockPiece& piece);

class StepOffers {
  public:
    // For the construction's stock copy, which must outlive this record.
    explicit StepOffers(const std::vector<StockPiece>& stock);
    StepOffers(const StepOffers&) = delete;
    StepOffers& operator=(const StepOffers&) = delete;

    // Records stock piece k as offered; false, recording nothing, when k or a
    // piece identical to it has been offered in this step already.
    bool Offer(int32_t k);
    // Whether stock piece k itself has been offered in this step.
    bool WasOffered(int32_t k) const { return offered_[static_cast<size_t>(k)] != 0; }

  private:
    struct IndexHash {
        const std::vector<StockPiece>* Stock;
        size_t operator()(int32_t k) const;
    };
    struct IndexEqual {
        const std::vector<StockPiece>* Stock;
        bool operator()(int32_t a, int32_t b) const;
    };

    const StockPiece& Stock(int32_t k) const { return stock_[static_cast<size_t>(k)]; }

    const std::vector<StockPiece>& stock_;
    int32_t lastLookedAt_ = -1;  // the piece of the latest Offer call that was not offered before
    std::vector<uint8_t> offered_;
    std::unordered_set<int32_t, IndexHash, IndexEqual> identities_;
};

}  // namespace lumbrix
