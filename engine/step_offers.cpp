// The stock pieces one construction step has offered, by index and by identity.
#include "engine/step_offers.h"

#include <algorithm>

#include "engine/construction.h"

namespace lumbrix {

namespace {

// Buckets a step starts with; it grows with the distinct pieces it offers.
constexpr size_t kInitialBuckets = 16;

// Mixes value into the running hash (the 64-bit golden-ratio combination).
void Mix(uint64_t& hash, int32_t value) {
    hash ^= static_cast<uint32_t>(value) + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
}

}  // namespace

size_t StockIdentityHash(const StockPiece& piece) {
    uint64_t hash = 0;
    for (int32_t value : {piece.Length, piece.Width, piece.TrimTop, piece.TrimLeft,
                          piece.TrimBottom, piece.TrimRight, piece.Priority, piece.NumberOfHoles}) {
        Mix(hash, value);
    }
    // SameStockPiece compares at least the first NumberOfHoles holes of equal pieces.
    const size_t holes =
        std::min(piece.Holes.size(), static_cast<size_t>(std::max(piece.NumberOfHoles, 0)));
    for (size_t i = 0; i < holes; ++i) {
        const HoleRecord& hole = piece.Holes[i];
        for (int32_t value : {hole.TopX, hole.TopY, hole.BottomX, hole.BottomY}) Mix(hash, value);
    }
    return static_cast<size_t>(hash);
}

size_t StepOffers::IndexHash::operator()(int32_t k) const {
    return StockIdentityHash((*Stock)[static_cast<size_t>(k)]);
}

bool StepOffers::IndexEqual::operator()(int32_t a, int32_t b) const {
    return SameStockPiece((*Stock)[static_cast<size_t>(a)], (*Stock)[static_cast<size_t>(b)]);
}

StepOffers::StepOffers(const std::vector<StockPiece>& stock)
    : stock_(stock),
      offered_(stock.size(), 0),
      identities_(kInitialBuckets, IndexHash{&stock}, IndexEqual{&stock}) {}

bool StepOffers::Offer(int32_t k) {
    if (WasOffered(k)) return false;
    // The piece looked at before has an identical one among the offered, so a
    // copy of it needs no lookup: identical pieces mostly come in runs.
    const int32_t before = lastLookedAt_;
    lastLookedAt_ = k;
    if (before >= 0 && SameStockPiece(Stock(k), Stock(before))) return false;
    if (!identities_.insert(k).second) return false;
    offered_[static_cast<size_t>(k)] = 1;
    return true;
}

}  // namespace lumbrix
