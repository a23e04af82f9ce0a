// Fingerprints of published results: FNV-1a over the integers of every sheet.
#include "support/run_fingerprint.h"

#include <cstdio>
#include <initializer_list>

namespace lumbrix::testing {
namespace {

// Reduces a published result to one 64-bit number by feeding the integers of its queries through
// FNV-1a. The totals go in first, then each sheet in index order with its counts and its pieces,
// cuts and wastes in the order the engine lists them. The hash depends on order, so the same
// records listed differently give another fingerprint.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

class Hash {
  public:
    void Add(std::initializer_list<int32_t> values) {
        for (int32_t value : values) {
            // Going through uint32_t gives negative values a fixed bit pattern: -1 becomes four
            // bytes of 0xFF.
            const auto bits = static_cast<uint32_t>(value);
            // Bytes are taken lowest first by shifting, so the result does not depend on the
            // machine's byte order. The value 258 goes in as 2, 1, 0, 0. The product wraps modulo
            // 2^64, as FNV expects.
            for (int shift = 0; shift < 32; shift += 8) {
                value_ = (value_ ^ ((bits >> shift) & 0xFFu)) * kFnvPrime;
            }
        }
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = kFnvOffset;
};

void AddSheet(const TPlyraImpl& engine, int32_t s, Hash& hash) {
    int32_t stock = 0, external = 0, pieces = 0, cuts = 0, wastes = 0;
    engine.NumberOfUtilizedDemandPieces(s, &pieces, &stock, &external);
    engine.NumberOfCuttings(s, &cuts, &stock, &external);
    engine.NumberOfWastePieces(s, &wastes, &stock, &external);
    // The counts go in ahead of the records and so fix where pieces end and cuts begin. External
    // ids are read because the queries return them, but they stay out of the hash.
    hash.Add({stock, pieces, cuts, wastes});
    for (int32_t i = 0; i < pieces; ++i) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, rotated = 0, demand = 0, demandExternal = 0;
        engine.GetUtilizedDemandPiece(s, i, &x1, &y1, &x2, &y2, &rotated, &stock, &demand,
                                      &external, &demandExternal);
        hash.Add({x1, y1, x2, y2, rotated, demand});
    }
    for (int32_t i = 0; i < cuts; ++i) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 0, level = 0;
        engine.GetCutMultiStages(s, i, &x1, &y1, &x2, &y2, &thickness, &level, &stock, &external);
        hash.Add({x1, y1, x2, y2, thickness, level});
    }
    for (int32_t i = 0; i < wastes; ++i) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        engine.GetWastePiece(s, i, &x1, &y1, &x2, &y2, &stock, &external);
        hash.Add({x1, y1, x2, y2});
    }
}

}  // namespace

uint64_t FingerprintPublishedResult(const TPlyraImpl& engine) {
    int32_t sheets = 0, placed = 0;
    engine.get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    engine.get_TotalNumberOfUtilizedDemandPieces(&placed);
    Hash hash;
    hash.Add({sheets, placed});
    for (int32_t s = 0; s < sheets; ++s) AddSheet(engine, s, hash);
    return hash.Value();
}

std::string FingerprintText(uint64_t fingerprint) {
    // Sixteen digits and the terminating zero. The format pads with leading zeros, so 255 ends in
    // ff after fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

}  // namespace lumbrix::testing
