// The nested search: profile placement of the candidates on the rectangle and
// on the rectangle turned by a quarter turn, raced against a population of
// guillotine layouts whose best is compacted into a nested layout at the end.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/sorting.h"
#include "search/cut_single_sheet.h"
#include "search/guillotine_individual.h"
#include "search/individual_operations.h"
#include "search/nested_individual.h"
#include "search/nested_wastes.h"
#include "search/population_search.h"
#include "search/profile_placement.h"

namespace lumbrix {
namespace {

// The hole with its smaller corner first, whichever order it was given in.
HoleRecord WithOrderedCorners(HoleRecord h) {
    // Corners (50, 80) and (20, 30) become (20, 30) and (50, 80). The sizes are then derived
    // again, so they cannot be negative.
    if (h.TopX > h.BottomX) std::swap(h.TopX, h.BottomX);
    if (h.TopY > h.BottomY) std::swap(h.TopY, h.BottomY);
    h.SizeX = h.BottomX - h.TopX;
    h.SizeY = h.BottomY - h.TopY;
    return h;
}

std::vector<HoleRecord> OrderedHoles(const HoleRecord* holes, int32_t count) {
    std::vector<HoleRecord> ordered;
    for (int32_t i = 0; i < count; ++i) ordered.push_back(WithOrderedCorners(holes[i]));
    return ordered;
}

// Whether a hole clipped to [top, bottom] along one axis still lies there: with
// a positive extent, or, when the hole itself has no extent along that axis
// (a line or a point), at a place within the clipping range, ends included.
// Such a hole is kept as it is kept without clipping, so that no piece is laid
// across it.
bool ReachesIn(int64_t top, int64_t bottom, bool withoutExtent) {
    return bottom > top || (bottom == top && withoutExtent);
}

// The holes moved by (-dx, -dy) and clipped to [0, length] x [0, width]; a
// hole is kept only when it still reaches in along both axes.
std::vector<HoleRecord> ClippedHoles(const HoleRecord* holes, int32_t count, int32_t dx, int32_t dy,
                                     int32_t length, int32_t width) {
    std::vector<HoleRecord> kept;
    for (HoleRecord h : OrderedHoles(holes, count)) {
        // Must be read before clipping, because a hole clipped to nothing looks just like a line.
        // With dx 60, a hole from 20 to 60 ends as 0 to 0 and is dropped, while a line at 60 also
        // ends as 0 to 0 and is kept.
        const bool noLength = h.TopX == h.BottomX, noWidth = h.TopY == h.BottomY;
        h.TopX = int32_t(std::max<int64_t>(int64_t{h.TopX} - dx, 0));
        h.TopY = int32_t(std::max<int64_t>(int64_t{h.TopY} - dy, 0));
        const int64_t bottomX = std::min<int64_t>(int64_t{h.BottomX} - dx, length);
        const int64_t bottomY = std::min<int64_t>(int64_t{h.BottomY} - dy, width);
        // The top corner is not capped at the far side, so a hole beyond it fails here: with
        // length 100 and dx 10, a hole from 150 to 180 gets top 140 and bottom 100. The bottoms
        // stay 64-bit until this test has passed.
        if (!ReachesIn(h.TopX, bottomX, noLength) || !ReachesIn(h.TopY, bottomY, noWidth)) continue;
        h.BottomX = int32_t(bottomX);
        h.BottomY = int32_t(bottomY);
        h.SizeX = h.BottomX - h.TopX;
        h.SizeY = h.BottomY - h.TopY;
        kept.push_back(h);
    }
    return kept;
}

// What a side of the sheet leaves between its two trims; nothing when the
// trims take the whole side or more.
int32_t RoomBetweenTrims(int32_t side, int32_t nearTrim, int32_t farTrim) {
    // Computed in 64 bits so that large trims cannot wrap around: a side of 100 with trims of 60
    // and 60 gives -20, which becomes 0.
    return int32_t(std::max<int64_t>(int64_t{side} - nearTrim - farTrim, 0));
}

WasteRectangle RectangleOfExtents(int32_t length, int32_t width) {
    WasteRectangle r;
    r.BottomX = r.SizeX = length;
    r.BottomY = r.SizeY = width;
    return r;
}

template <class Record>
void SwapXY(Record& r) {
    // A mirror across the diagonal, and so its own inverse: the same call turns the rectangle for
    // the turned instance and turns its pieces back in ChooseBest. A piece at (100, 20) sized 50 x
    // 30 goes to (20, 100) sized 30 x 50.
    std::swap(r.TopX, r.TopY);
    std::swap(r.BottomX, r.BottomY);
    r.SizeX = r.BottomX - r.TopX;
    r.SizeY = r.BottomY - r.TopY;
}

template <class Record>
void MoveBy(Record& r, int32_t dx, int32_t dy) {
    // Only the corners move; the sizes stay valid because both corners shift by the same amount.
    r.TopX += dx;
    r.BottomX += dx;
    r.TopY += dy;
    r.BottomY += dy;
}

// One rectangle as the decoders of one nested population see it: the
// candidates, the holes with their edge lists and the extents.
struct NestedInstance {
    // Points either to the caller's array, which must outlive the search, or into OwnCandidates. A
    // copied turned instance would still point into the original's vector.
    const DemandPiece* Candidates = nullptr;
    std::vector<DemandPiece> OwnCandidates;  // the turned instance's
    std::vector<HoleRecord> Holes;
    HoleCoordinateLists Lists;
    WasteRectangle Rect;

    // The frame only borrows the holes and the lists, so it is valid while this instance lives and
    // its Holes vector is not changed.
    PlacementFrame Frame(int32_t blade) const {
        return PlacementFrame{Rect.SizeX, Rect.SizeY, blade, Holes.data(), int32_t(Holes.size()),
                              &Lists};
    }
};

// The rectangle turned by a quarter turn: candidates with their sides
// exchanged, holes and edge lists with x and y exchanged.
void BuildTransposedInstance(const NestedInstance& from, int32_t n, NestedInstance& to) {
    // Candidate i stays candidate i, with the same priority, so the priority groups built from the
    // straight candidates also serve the turned population. Candidates of equal size are still
    // equal after their sides are exchanged.
    to.OwnCandidates.assign(size_t(n), DemandPiece());
    for (int32_t i = 0; i < n; ++i) {
        const DemandPiece& c = from.Candidates[i];
        DemandPiece& t = to.OwnCandidates[size_t(i)];
        t.Length = c.Width;
        t.Width = c.Length;
        t.CanRotate = c.CanRotate;
        t.Turned = c.Turned;
        t.OwnIndex = c.OwnIndex;
        t.ExternalID = c.ExternalID;
        t.Priority = c.Priority;
    }
    // Set only after the assign above, which may move the vector's storage.
    to.Candidates = to.OwnCandidates.data();
    to.Holes = from.Holes;
    for (HoleRecord& h : to.Holes) {
        std::swap(h.TopX, h.TopY);
        std::swap(h.BottomX, h.BottomY);
        std::swap(h.SizeX, h.SizeY);
    }
    // The edge lists are exchanged rather than built again: an x edge of the straight rectangle is
    // a y edge of the turned one.
    to.Lists.Xs = from.Lists.Ys;
    to.Lists.Ys = from.Lists.Xs;
    to.Rect = from.Rect;
    SwapXY(to.Rect);
}

// Row order of the pieces of a guillotine layout before its compaction: -1
// keeps p first.
int ComparePlacedOrder(const PlacedPiece& p, const PlacedPiece& q) {
    // Twice the distance between the centres, which avoids halves, against the sum of the sizes:
    // below it the pieces overlap in y and count as one row. For y ranges 0 to 100 and 60 to 120
    // that is 80 against 160, so TopX decides. Ranges that only touch, such as 0 to 100 and 100 to
    // 150, give 150 against 150 and are not one row.
    const int64_t rows = std::llabs((int64_t{p.TopY} + p.BottomY) - (int64_t{q.TopY} + q.BottomY));
    if (rows < int64_t{p.SizeY} + q.SizeY) return p.TopX < q.TopX ? -1 : 1;
    const int64_t cols = std::llabs((int64_t{p.TopX} + p.BottomX) - (int64_t{q.TopX} + q.BottomX));
    if (cols < int64_t{p.SizeX} + q.SizeX) return p.TopY < q.TopY ? -1 : 1;
    // Pieces that share neither a row nor a column keep the order in which they were passed.
    return -1;
}

// A plain pairwise exchange, because ComparePlacedOrder is no valid ordering for std::sort: for
// two pieces apart on both axes it answers -1 whichever comes first. The two loops visit each pair
// of slots once and so end for any input.
void PutInRowOrder(TSheet& sheet) {
    for (int32_t i = 0; i < sheet.PieceCount; ++i) {
        for (int32_t j = i + 1; j < sheet.PieceCount; ++j) {
            if (ComparePlacedOrder(sheet.Pieces[i], sheet.Pieces[j]) == 1) {
                std::swap(sheet.Pieces[i], sheet.Pieces[j]);
            }
        }
    }
}

// One nested population with its instance, local best and best index.
struct NestedSide {
    // For a square rectangle the second side keeps null here and in Instance, so each use of it
    // has to be guarded by square_.
    PlyraChromosomeNested* Population = nullptr;
    NestedInstance* Instance = nullptr;
    PlyraChromosomeNested Best;
    int32_t BestIndex = 0;
};

// One run of the nested search; the destructor releases everything the run
// made and restores the optimiser's trims, however the run ends.
class NestedSearch {
  public:
    NestedSearch(TCutSingleSheet2D& owner, const DemandPiece* candidates, int32_t n,
                 const WasteRectangle& rect, int32_t maxPieces, bool inWaste)
        : o_(owner), n_(n), maxPieces_(maxPieces), inWaste_(inWaste) {
        // The trims must be saved before SetUpWorkingRectangle, which sets them to zero in the
        // optimiser.
        trims_[0] = o_.TrimLeft;
        trims_[1] = o_.TrimTop;
        trims_[2] = o_.TrimRight;
        trims_[3] = o_.TrimBottom;
        // With a PopulationSize of 10, each nested population has 10 parents and the guillotine
        // population 20; the protected counts are capped by these parent counts. At least 1 is
        // used.
        factor_ = std::max(o_.PopulationSize, 1);
        protectedNested_ = std::min(factor_, kMaxProtectedParents);
        protectedGuillotine_ = std::min(2 * factor_, kMaxProtectedParents);
        straight_.Candidates = candidates;
        // Judged on the rectangle as given, before the trims are taken off. A square drops the
        // whole turned side of the race.
        square_ = rect.SizeX == rect.SizeY;
        SetUpWorkingRectangle(rect);
    }

    // Also runs when Run is left by an exception, so it must cope with populations that were never
    // created; DeleteNestedPopulation skips a null field. The factor pair table is freed with the
    // same n_ it was built for.
    ~NestedSearch() {
        o_.Idle = 1;
        o_.DeleteNestedPopulation(o_.NestedPopulation);
        o_.DeleteNestedPopulation(o_.NestedPopulationTransposed);
        o_.DeleteGuillotinePopulation();
        a_.Best.Free();
        b_.Best.Free();
        guillotineBest_.Free();
        compacted_.Free();
        o_.PriorityGroups.Free();
        FreeFactorPairTable(n_);
        RestoreTrims();
    }

    void Run(PlyraChromosome& result, const WasteRectangle& rect, int32_t pass);

  private:
    void SetUpWorkingRectangle(const WasteRectangle& rect);
    void RestoreTrims();
    void CreateIndividuals();
    void Prepare(PlyraChromosomeNested& c, const NestedInstance& instance);
    void Evaluate(PlyraChromosomeNested& c, const NestedInstance& instance);
    void EvaluateGuillotine(PlyraChromosomeGuillotine& c);
    void InitialRanking(NestedSide& side, int32_t pass);
    void InitialGuillotineRanking(int32_t pass);
    void Generation(NestedSide& side);
    void GuillotineGeneration();
    bool Improve();
    void ChooseBest();

    TCutSingleSheet2D& o_;
    int32_t n_;
    int32_t maxPieces_;
    bool inWaste_;
    bool square_ = false;
    bool trimsRestored_ = false;
    int32_t trims_[4] = {};  // left, top, right, bottom
    int32_t factor_ = 1;
    int32_t protectedNested_ = 1;
    int32_t protectedGuillotine_ = 2;
    NestedInstance straight_;
    NestedInstance turned_;
    NestedSide a_;
    NestedSide b_;
    PlyraChromosomeGuillotine guillotineBest_;
    int32_t guillotineBestIndex_ = 0;
    PlyraChromosomeNested compacted_;
};

void NestedSearch::SetUpWorkingRectangle(const WasteRectangle& rect) {
    const HoleRecord* holes = o_.Holes;
    const int32_t count = o_.NumberOfHoles;
    if (inWaste_) {
        straight_.Rect = RectangleOfExtents(rect.SizeX, rect.SizeY);
        // The rectangle's corner becomes the origin and no trims are taken off. Run does not move
        // this layout afterwards, so its coordinates stay relative to that corner.
        straight_.Holes = ClippedHoles(holes, count, rect.TopX, rect.TopY, rect.SizeX, rect.SizeY);
    } else {
        const int32_t length = RoomBetweenTrims(rect.SizeX, o_.TrimLeft, o_.TrimRight);
        const int32_t width = RoomBetweenTrims(rect.SizeY, o_.TrimTop, o_.TrimBottom);
        straight_.Rect = RectangleOfExtents(length, width);
        const bool trimmed =
            o_.TrimLeft > 0 || o_.TrimTop > 0 || o_.TrimRight > 0 || o_.TrimBottom > 0;
        if (!trimmed) {
            // Without trims the holes only get their corners ordered; they are neither moved nor
            // clipped.
            straight_.Holes = OrderedHoles(holes, count);
        } else {
            straight_.Holes = ClippedHoles(holes, count, o_.TrimLeft, o_.TrimTop, length, width);
        }
    }
    // The working rectangle already leaves the trims out, so an optimiser method that reads them
    // during the run must find zero, or they would be taken off twice. This has to follow the last
    // use of the trims above.
    o_.TrimLeft = o_.TrimTop = o_.TrimRight = o_.TrimBottom = 0;
    straight_.Lists =
        o_.BuildHoleCoordinateLists(straight_.Holes.data(), int32_t(straight_.Holes.size()));
}

// Called by Run, which needs the trims for its final shift, and again by the destructor; the flag
// makes the second call do nothing.
void NestedSearch::RestoreTrims() {
    if (trimsRestored_) return;
    o_.TrimLeft = trims_[0];
    o_.TrimTop = trims_[1];
    o_.TrimRight = trims_[2];
    o_.TrimBottom = trims_[3];
    trimsRestored_ = true;
}

// Gives a single individual the same options as the population members, so that the comparisons,
// which read CompareSheets from their first argument, work with either one in front.
void NestedSearch::Prepare(PlyraChromosomeNested& c, const NestedInstance& instance) {
    PrepareIndividual(c, n_, instance.Rect.SizeX, instance.Rect.SizeY, o_.PriorityGroups.GroupCount,
                      maxPieces_);
    c.CompareSheets = o_.CompareSheets;
    c.WasteType = uint8_t(o_.WasteType & 0xFF);
}

// Needs the priority groups and, unless the rectangle is square, the turned instance. Each
// population is twice its parent count, the second half being room for children: a factor of 10
// gives 20 nested and 40 guillotine individuals.
void NestedSearch::CreateIndividuals() {
    const int32_t groups = o_.PriorityGroups.GroupCount;
    const WasteRectangle& r = straight_.Rect;
    o_.CreateNestedPopulation(o_.NestedPopulation, n_, 2 * factor_, r.SizeX, r.SizeY, groups,
                              maxPieces_);
    a_.Population = o_.NestedPopulation;
    a_.Instance = &straight_;
    if (!square_) {
        o_.CreateNestedPopulation(o_.NestedPopulationTransposed, n_, 2 * factor_, r.SizeY, r.SizeX,
                                  groups, maxPieces_);
        b_.Population = o_.NestedPopulationTransposed;
        b_.Instance = &turned_;
    }
    o_.CreateGuillotinePopulation(n_, 4 * factor_, r.SizeX, r.SizeY, groups, maxPieces_);
    Prepare(a_.Best, straight_);
    Prepare(b_.Best, square_ ? straight_ : turned_);
    PrepareIndividual(guillotineBest_, n_, r.SizeX, r.SizeY, groups, maxPieces_);
    guillotineBest_.CompareSheets = o_.CompareSheets;
    guillotineBest_.WasteType = uint8_t(o_.WasteType & 0xFF);
    Prepare(compacted_, straight_);
}

// No waste rectangles are built here, since IsBetterNested and CompareNestedForSort do not read
// them; ChooseBest builds them once at the end.
void NestedSearch::Evaluate(PlyraChromosomeNested& c, const NestedInstance& instance) {
    DecodeNested(c, instance.Candidates, n_, instance.Frame(o_.BladeWidth));
    ComputePriorityAreas(c, instance.Candidates);
}

void NestedSearch::EvaluateGuillotine(PlyraChromosomeGuillotine& c) {
    const NestedInstance& s = straight_;
    o_.DecodeGuillotine(c, s.Candidates, n_, s.Rect, s.Holes.data(), int32_t(s.Holes.size()),
                        s.Lists);
    RemoveEmptyWastes(c);
    ComputePriorityAreas(c, s.Candidates);
}

void NestedSearch::InitialRanking(NestedSide& side, int32_t pass) {
    PlyraChromosomeNested* pop = side.Population;
    o_.InitNestedPopulation(pop, n_, side.Instance->Candidates, pass);
    // Only the parents are decoded, because the child slots hold no genes yet; they are filled
    // from the parents in Generation.
    for (int32_t i = 0; i < factor_; ++i) Evaluate(pop[i], *side.Instance);
    side.BestIndex = BestParent(pop, factor_, IsBetterNested);
    // A full copy, not just the index, because later generations reorder and overwrite the
    // population.
    side.Best.Assign(pop[side.BestIndex]);
}

void NestedSearch::InitialGuillotineRanking(int32_t pass) {
    PlyraChromosomeGuillotine* pop = o_.GuillotinePopulation;
    o_.InitGuillotinePopulation(n_, straight_.Candidates, o_.PriorityGroups.GroupEnd,
                                o_.PriorityGroups.GroupCount, factor_, pass);
    for (int32_t i = 0; i < 2 * factor_; ++i) EvaluateGuillotine(pop[i]);
    guillotineBestIndex_ = BestParent(pop, 2 * factor_, IsBetterGuillotine);
    guillotineBest_.Assign(pop[guillotineBestIndex_]);
}

// Finds the index of this generation's best member but leaves side.Best alone; Improve compares
// the two afterwards. Decoding and mutation must both use the candidates of the side's own
// instance.
void NestedSearch::Generation(NestedSide& side) {
    PlyraChromosomeNested* pop = side.Population;
    const DemandPiece* candidates = side.Instance->Candidates;
    const PriorityGroupTable& groups = o_.PriorityGroups;
    side.BestIndex = NextGeneration(
        pop, factor_, protectedNested_, factor_,
        [&](PlyraChromosomeNested& c) { Evaluate(c, *side.Instance); },
        [&](PlyraChromosomeNested& c, int32_t i) {
            Mutate(c, candidates, groups.GroupEnd, groups.GroupSameSize, o_.MutationRate, i);
        },
        IsBetterNested,
        [&](int32_t count, int32_t k) { TCutSingleSheet2D::SortNestedPopulation(pop, count, k); });
}

// The guillotine population's generation as in the guillotine search, except
// that the first sorted member may become the best only when the protected
// count is below the population factor.
void NestedSearch::GuillotineGeneration() {
    const PriorityGroupTable& groups = o_.PriorityGroups;
    // The protected count is the smaller of 2 * factor_ and kMaxProtectedParents, so it is below
    // the factor only when factor_ exceeds kMaxProtectedParents.
    guillotineBestIndex_ = NextGeneration(
        o_.GuillotinePopulation, 2 * factor_, protectedGuillotine_, factor_,
        [&](PlyraChromosomeGuillotine& c) { EvaluateGuillotine(c); },
        [&](PlyraChromosomeGuillotine& c, int32_t i) {
            Mutate(c, straight_.Candidates, groups.GroupEnd, groups.GroupSameSize, o_.MutationRate,
                   i);
        },
        IsBetterGuillotine,
        [&](int32_t count, int32_t k) { o_.SortGuillotinePopulation(count, k); });
}

// All populations are checked even after one has improved, as each has its own best to update. A
// tie is no improvement and keeps the stored best.
bool NestedSearch::Improve() {
    bool improved = false;
    if (IsBetterNested(a_.Population[a_.BestIndex], a_.Best)) {
        improved = true;
        a_.Best.Assign(a_.Population[a_.BestIndex]);
    }
    if (!square_ && IsBetterNested(b_.Population[b_.BestIndex], b_.Best)) {
        improved = true;
        b_.Best.Assign(b_.Population[b_.BestIndex]);
    }
    PlyraChromosomeGuillotine& g = o_.GuillotinePopulation[guillotineBestIndex_];
    if (IsBetterGuillotine(g, guillotineBest_)) {
        improved = true;
        guillotineBest_.Assign(g);
    }
    return improved;
}

// The turned best when it wins by remnant, turned back; then the compacted
// guillotine best when it wins by waste.
void NestedSearch::ChooseBest() {
    PlyraChromosomeNested& best = a_.Best;
    // Both remnants are measured beyond the used y extent in the layout's own frame, so for the
    // turned best this is a strip along the straight rectangle's x axis. The test must come before
    // the layout is turned back.
    if (!square_ && IsBetterNestedByRemnant(b_.Best, best)) {
        PlyraChromosomeNested& b = b_.Best;
        for (int32_t i = 0; i < b.Sheet.PieceCount; ++i) SwapXY(b.Sheet.Pieces[i]);
        for (int32_t i = 0; i < b.Sheet.WasteCount; ++i) SwapXY(b.Sheet.Wastes[i]);
        std::swap(b.UsedX, b.UsedY);
        // The turned best still carries exchanged sides; the straight best's size has to replace
        // them before Assign copies the layout.
        b.Sheet.Length = best.Sheet.Length;
        b.Sheet.Width = best.Sheet.Width;
        best.Assign(b);
    }
    const WasteRectangle& r = straight_.Rect;
    // The comparison by waste below needs these rectangles, and no evaluation has built them. They
    // are built after the choice between the two sides, so only for the winner.
    BuildWasteRectangles(best, r.SizeX, r.SizeY, o_.BladeWidth);
    // The row order has to be set before CompactLayoutToNested takes the guillotine layout over.
    PutInRowOrder(guillotineBest_.Sheet);
    CompactLayoutToNested(guillotineBest_, compacted_, straight_.Candidates, n_,
                          straight_.Frame(o_.BladeWidth));
    BuildWasteRectangles(compacted_, r.SizeX, r.SizeY, o_.BladeWidth);
    // The compacted layout never went through Evaluate, so its priority areas are still to be
    // computed.
    ComputePriorityAreas(compacted_, straight_.Candidates);
    // On equal waste measures the nested best stays.
    if (IsBetterNestedByWaste(compacted_, best)) best.Assign(compacted_);
}

void NestedSearch::Run(PlyraChromosome& result, const WasteRectangle& rect, int32_t pass) {
    BuildFactorPairTable(n_);
    // Has to wait until the constructor has set the straight holes, lists and rectangle, and must
    // come before CreateIndividuals and the turned side's first decoding.
    if (!square_) BuildTransposedInstance(straight_, n_, turned_);
    // The full rectangle, trims included; ExportTo keeps this size instead of the individual's.
    result.Sheet.Length = rect.SizeX;
    result.Sheet.Width = rect.SizeY;
    o_.PriorityGroups.Build(straight_.Candidates, n_);
    CreateIndividuals();

    // The destructor of an earlier run leaves Idle at 1, which would end the loop below before its
    // first generation.
    o_.Idle = 0;
    SeedRandom(uint32_t(o_.RandomSeed));
    // The rankings draw from one random sequence, so changing their order would change the result
    // for the same RandomSeed.
    InitialRanking(a_, pass);
    if (!square_) InitialRanking(b_, pass);
    InitialGuillotineRanking(pass);
    // Tells the first OnIteration call that there are new layouts, the initial ones.
    o_.Improved = 1;

    for (;;) {
        o_.OnIteration();
        // The only normal way out: there is no generation limit here, so something has to set
        // Idle. If it is set in the first call, the best initial layouts are used as they are.
        if (o_.Idle) break;
        Generation(a_);
        if (!square_) Generation(b_);
        GuillotineGeneration();
        o_.BestIndex = a_.BestIndex;
        o_.Improved = Improve() ? 1 : 0;
    }

    ChooseBest();
    // The trims must be back before the shift below, which reads them; until here they are zero.
    RestoreTrims();
    PlyraChromosomeNested& best = a_.Best;
    if (!inWaste_) {
        const int32_t dx = o_.TrimLeft > 0 ? o_.TrimLeft : 0;
        const int32_t dy = o_.TrimTop > 0 ? o_.TrimTop : 0;
        // From the working rectangle back to the sheet: with a left trim of 15, a piece at x 0
        // moves to 15. A trim of zero or less moves nothing.
        for (int32_t i = 0; i < best.Sheet.PieceCount; ++i) MoveBy(best.Sheet.Pieces[i], dx, dy);
        for (int32_t i = 0; i < best.Sheet.WasteCount; ++i) MoveBy(best.Sheet.Wastes[i], dx, dy);
    }
    ExportTo(best, result, n_);
}

}  // namespace

void TCutSingleSheet2D::CreateNestedPopulation(PlyraChromosomeNested*& field, int32_t n,
                                               int32_t size, int32_t length, int32_t width,
                                               int32_t groupCount, int32_t maxPieces) {
    // Must run before the count is overwritten, since it frees as many members as
    // nestedPopulationCount_ says.
    DeleteNestedPopulation(field);
    field = new PlyraChromosomeNested[size];
    // One count serves both nested populations, so both have to be created with the same size.
    nestedPopulationCount_ = size;
    for (int32_t i = 0; i < size; ++i) {
        PlyraChromosomeNested& c = field[i];
        c.CompareSheets = CompareSheets;
        c.WasteType = uint8_t(WasteType & 0xFF);
    }
    for (int32_t i = 0; i < size; ++i) {
        PrepareIndividual(field[i], n, length, width, groupCount, maxPieces);
    }
}

// The pointer is taken by reference so that the caller's field becomes null and a second call does
// nothing. The count is not reset, because the other nested population still needs it.
void TCutSingleSheet2D::DeleteNestedPopulation(PlyraChromosomeNested*& field) {
    if (field == nullptr) return;
    for (int32_t i = 0; i < nestedPopulationCount_; ++i) field[i].Free();
    delete[] field;
    field = nullptr;
}

void TCutSingleSheet2D::InitNestedPopulation(PlyraChromosomeNested* population, int32_t n,
                                             const DemandPiece* candidates, int32_t pass) const {
    const int32_t factor = std::max(PopulationSize, 1);
    const int32_t* groupEnd = PriorityGroups.GroupEnd;
    const int32_t groups = PriorityGroups.GroupCount;
    for (int32_t k = 0; k < factor; ++k) {
        PlyraChromosomeNested& c = population[k];
        // The first five members are built by fixed rules and the rest at random. A factor of 3
        // therefore gives no random member, and a factor of 8 gives three.
        if (k <= 4) {
            for (int32_t i = 0; i < n; ++i) {
                c.Order[i] = i;
                // Turns a piece whose Length is the shorter side, if it may turn: 300 x 500 starts
                // turned, 500 x 300 does not.
                c.Rotation[i] =
                    candidates[i].CanRotate != 0 && candidates[i].Length < candidates[i].Width;
            }
            // Member 0 starts by area, and members 1 to 4 use the seed order of their own number.
            // With a single member, pass picks the order instead, so that different passes can
            // start differently.
            const int32_t which = k == 0 ? (factor == 1 ? pass : int32_t(SeedOrder::kByArea)) : k;
            ApplySeedOrder(which, candidates, c.Order, n, groupEnd, groups);
            continue;
        }
        for (int32_t i = 0; i < n; ++i) {
            // No random number is drawn for a piece that cannot turn, so the sequence for the same
            // seed also depends on the candidates.
            c.Rotation[i] = candidates[i].CanRotate == 1 ? uint8_t(DrawRandom() & 1) : 0;
        }
        SeedOrderRandom(candidates, c.Order, n, groupEnd, groups);
    }
}

void TCutSingleSheet2D::SortNestedPopulation(PlyraChromosomeNested* population, int32_t count,
                                             int32_t protectedCount) {
    SortUnprotected(population, count, protectedCount, CompareNestedForSort);
}

void TCutSingleSheet2D::RunNestedSearch(PlyraChromosome& result, const DemandPiece* candidates,
                                        int32_t n, const WasteRectangle& rectangle, int32_t pass,
                                        int32_t maxPieces, bool inWaste) {
    // The whole run's state lives in this local object, so its populations are released and the
    // trims restored before control returns to the caller.
    NestedSearch search(*this, candidates, n, rectangle, maxPieces, inWaste);
    search.Run(result, rectangle, pass);
}

}  // namespace lumbrix
