// Building the basic machine-control cut list and text of a multi-stage layout
// whose cuts are in guillotine order, and the finishing of multi-stage layouts
// that decides whether a layout gets one.
#include "search/basic_cnc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace lumbrix {
namespace {

constexpr char kLevelToken[] = "L";
constexpr char kPositionToken[] = "C";
constexpr char kAddedToken[] = "V";
constexpr char kRealToken[] = "N";

constexpr int32_t kNone = -1;
constexpr int32_t kNoSource = -1;  // the step is added, no layout cut makes it
// Work room per layout cut: its real step, an opening or panel-closing step,
// its own closing step and one pending step.
constexpr int32_t kStepsPerCut = 4;

// One saw step: its stage level, its position (absolute while the list is
// built, then relative to the step that opened its strip) and the index of the
// layout cut it makes, or kNoSource.
struct CncStep {
    int32_t Level = 0;
    int32_t Position = 0;
    int32_t Source = kNoSource;
};

// An added closing step that waits until the cut Owner has been handled.
struct PendingStep {
    CncStep Step;
    CutRecord Record;
    int32_t Owner = kNone;
};

bool SameParity(int32_t a, int32_t b) {
    return (int64_t{a} - b) % 2 == 0;
}

// A horizontal cut stands at its y, a vertical one at its x; it starts at the
// other end of that coordinate's range.
int32_t PositionOf(const CutRecord& c) {
    return c.IsHorizontal() ? c.BottomY : c.BottomX;
}
int32_t StartOf(const CutRecord& c) {
    return c.IsHorizontal() ? c.TopY : c.TopX;
}

// Coordinates shifted by one, formed wide so that no input overflows.
int64_t Before(int32_t value) {
    return int64_t{value} - 1;
}
int64_t After(int32_t value) {
    return int64_t{value} + 1;
}

CutRecord AddedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    CutRecord r;
    r.TopX = x1;
    r.TopY = y1;
    r.BottomX = x2;
    r.BottomY = y2;
    r.CutThickness = 0;
    r.Level = level;
    r.Type = kBasicCutAdded;
    return r;
}

// Makes room for `needed` records in an array that holds `count` of them.
void EnsureRoom(CutRecord*& array, int32_t& capacity, int32_t count, int32_t needed) {
    if (capacity >= needed && array != nullptr) return;
    auto* grown = new CutRecord[static_cast<size_t>(needed)];
    if (array != nullptr) std::copy_n(array, std::clamp(count, 0, needed), grown);
    delete[] array;
    array = grown;
    capacity = needed;
}

class CncBuilder {
  public:
    explicit CncBuilder(const TSheet& sheet) : sheet_(sheet) {
        const size_t room = static_cast<size_t>(sheet.CutCount) * kStepsPerCut;
        steps_.reserve(room);
        records_.reserve(room);
        pending_.reserve(static_cast<size_t>(sheet.CutCount));
    }

    // The steps and records of every cut in list order, then the closing step
    // of the last panel.
    void Build() {
        for (int32_t i = 0; i < sheet_.CutCount; ++i) AddCut(i);
        if (!steps_.empty() && steps_.back().Level < 2) ClosePanel(sheet_.Width, true);
    }

    // Every step's position becomes relative to the enclosing steps of the
    // same axis: a later step up to the first one of a lower level loses the
    // position of an earlier one of equal parity when it lies beyond it.
    void MakePositionsRelative() {
        for (size_t i = 0; i < steps_.size(); ++i) {
            const CncStep& outer = steps_[i];
            for (size_t j = i + 1; j < steps_.size() && steps_[j].Level >= outer.Level; ++j) {
                CncStep& inner = steps_[j];
                if (SameParity(inner.Level, outer.Level) && inner.Position > outer.Position) {
                    inner.Position = static_cast<int32_t>(int64_t{inner.Position} - outer.Position);
                }
            }
        }
    }

    void WriteText(MyAnsiString& text, int32_t numberOfStages) const {
        for (const CncStep& s : steps_) {
            if (s.Level > numberOfStages) continue;
            text += kLevelToken;
            text += MyAnsiString(s.Level);
            text += kPositionToken;
            text += MyAnsiString(s.Position);
            text += s.Source == kNoSource ? kAddedToken : kRealToken;
        }
    }

    const std::vector<CutRecord>& Records() const { return records_; }

  private:
    void AddCut(int32_t i) {
        const CutRecord& c = sheet_.Cuts[i];
        const int32_t v = c.Level;
        if (v == 1 || v == 2) {
            if (!HasOpeningStep(c)) AddOpeningStep(c);
        } else if (v == 0 && !steps_.empty() && steps_.back().Level < 2) {
            ClosePanel(c.BottomY, false);
        }
        CutRecord real = c;
        real.Type = kBasicCutReal;
        Append({v, PositionOf(c), i}, real);
        if (v >= 2) AddClosingStep(i);
    }

    void Append(const CncStep& step, const CutRecord& record) {
        steps_.push_back(step);
        records_.push_back(record);
    }

    // Index of the first piece that contains the point, or kNone.
    int32_t FindPiece(int64_t x, int64_t y) const {
        if (sheet_.Pieces == nullptr) return kNone;
        for (int32_t k = 0; k < sheet_.PieceCount; ++k) {
            const PlacedPiece& p = sheet_.Pieces[k];
            if (p.TopX <= x && x <= p.BottomX && p.TopY <= y && y <= p.BottomY) return k;
        }
        return kNone;
    }

    // Index of the last step before `end` of the level that satisfies `test`.
    template <class Test>
    int32_t LastStep(int32_t level, int32_t end, Test test) const {
        for (int32_t j = end - 1; j >= 0; --j) {
            if (steps_[j].Level == level && test(j)) return j;
        }
        return kNone;
    }

    // When a piece reaches the sheet's bottom edge just before the last level-0
    // step, the panel ends with an added level-1 step at the sheet's width: a
    // horizontal line at lineY from the x2 of the last level-0 step whose
    // record reaches lineY (exactly, or at least) to that of the last one.
    void ClosePanel(int32_t lineY, bool exactly) {
        const int32_t n = static_cast<int32_t>(steps_.size());
        const int32_t k = LastStep(0, n, [](int32_t) { return true; });
        if (k == kNone) return;
        if (FindPiece(Before(steps_[k].Position), Before(sheet_.Width)) == kNone) return;
        const int32_t k2 = LastStep(0, k + 1, [&](int32_t j) {
            return exactly ? records_[j].BottomY == lineY : records_[j].BottomY >= lineY;
        });
        const int32_t x1 = k2 != kNone ? records_[k2].BottomX : 0;
        Append({1, sheet_.Width, kNoSource}, AddedLine(x1, lineY, records_[k].BottomX, lineY, 1));
    }

    // Where a cut of level 1 or 2 ends (its x2 when horizontal, its y2 when
    // vertical) a step of the level above must already stand.
    static int32_t EndOf(const CutRecord& c) { return c.IsHorizontal() ? c.BottomX : c.BottomY; }

    // Searching back: a step of level v - 1 at the cut's end opens its strip;
    // a step of level v - 2 on the way means the strip has no such step yet.
    bool HasOpeningStep(const CutRecord& c) const {
        const int32_t v = c.Level;
        const int32_t end = EndOf(c);
        for (int32_t j = static_cast<int32_t>(steps_.size()) - 1; j >= 0; --j) {
            if (steps_[j].Level == v - 2) return false;
            if (steps_[j].Level == v - 1 && steps_[j].Position == end) return true;
        }
        return false;
    }

    // The added step of level v - 1 at the cut's end: a line across the cut's
    // end, over the strip that the last step of level v - 2 reaching that end
    // closes (from the step of that kind before it, or the sheet's edge), or
    // over the whole sheet when there is no such step.
    void AddOpeningStep(const CutRecord& c) {
        const int32_t v = c.Level;
        const bool horizontal = c.IsHorizontal();
        const int32_t end = EndOf(c);
        const auto reaches = [&](int32_t j) {
            return (horizontal ? records_[j].BottomX : records_[j].BottomY) >= end;
        };
        const int32_t n = static_cast<int32_t>(steps_.size());
        const int32_t enclosing = LastStep(v - 2, n, reaches);
        const int32_t previous = enclosing == kNone ? kNone : LastStep(v - 2, enclosing, reaches);
        const auto farSide = [&](int32_t j, int32_t none) {
            if (j == kNone) return none;
            return horizontal ? records_[j].BottomY : records_[j].BottomX;
        };
        const int32_t from = farSide(previous, 0);
        const int32_t to = farSide(enclosing, horizontal ? sheet_.Width : sheet_.Length);
        const CutRecord line = horizontal ? AddedLine(end, from, end, to, v - 1)
                                          : AddedLine(from, end, to, end, v - 1);
        Append({v - 1, end, kNoSource}, line);
    }

    // A later cut of c's level and orientation with c's start, before the
    // strip ends, closes the same strip further on.
    bool LaterCutSharesStart(int32_t i) const {
        const CutRecord& c = sheet_.Cuts[i];
        for (int32_t j = i + 1; j < sheet_.CutCount; ++j) {
            const CutRecord& d = sheet_.Cuts[j];
            if (d.Level < c.Level) return false;
            if (d.Level == c.Level && d.IsHorizontal() == c.IsHorizontal() &&
                (c.IsHorizontal() ? d.TopX == c.TopX : d.TopY == c.TopY)) {
                return true;
            }
        }
        return false;
    }

    // The cut after which a pending closing step of cut i is emitted: the one
    // before the first later cut of a lower level or beyond c's start, or the
    // last cut.
    int32_t OwnerOf(int32_t i) const {
        const CutRecord& c = sheet_.Cuts[i];
        for (int32_t j = i + 1; j < sheet_.CutCount; ++j) {
            const CutRecord& d = sheet_.Cuts[j];
            const bool beyond = c.IsHorizontal() ? d.BottomY > c.TopY : d.BottomX > c.TopX;
            if (d.Level < c.Level || beyond) return j - 1;
        }
        return sheet_.CutCount - 1;
    }

    void EmitPending(int32_t owner) {
        while (!pending_.empty() && pending_.back().Owner == owner) {
            Append(pending_.back().Step, pending_.back().Record);
            pending_.pop_back();
        }
    }

    // After the real step of a cut of level 2 or deeper: when a piece lies
    // beyond the cut up to the enclosing step of the same axis, the piece's
    // far side gets an added step of the cut's level.
    void AddClosingStep(int32_t i) {
        const CutRecord& c = sheet_.Cuts[i];
        const int32_t v = c.Level;
        const bool horizontal = c.IsHorizontal();
        const int32_t real = static_cast<int32_t>(steps_.size()) - 1;
        const int32_t start = StartOf(c);
        int32_t p = real - 1;
        while (p >= 0 && !(steps_[p].Level < v && SameParity(steps_[p].Level, v) &&
                           steps_[p].Position > start)) {
            --p;
        }
        if (p < 0 || LaterCutSharesStart(i)) return;
        const int32_t q = horizontal ? FindPiece(After(c.TopX), Before(steps_[p].Position))
                                     : FindPiece(Before(steps_[p].Position), After(c.TopY));
        if (q != kNone) {
            const PlacedPiece& piece = sheet_.Pieces[q];
            const int32_t at = horizontal ? piece.BottomY : piece.BottomX;
            const CncStep step{v, at, kNoSource};
            const CutRecord line = horizontal ? AddedLine(c.TopX, at, c.BottomX, at, v)
                                              : AddedLine(at, c.TopY, at, c.BottomY, v);
            const bool last = i == sheet_.CutCount - 1;
            if (last || sheet_.Cuts[i + 1].Level <= v) {
                Append(step, line);
            } else {
                pending_.push_back({step, line, OwnerOf(i)});
            }
        }
        EmitPending(i);
    }

    const TSheet& sheet_;
    std::vector<CncStep> steps_;
    std::vector<CutRecord> records_;
    std::vector<PendingStep> pending_;
};

// A horizontal cut that ends at the sheet's right edge above its bottom edge
// leaves a strip that the machine can only close with a cut along that edge.
bool NeedsBorderCut(const TSheet& sheet) {
    for (int32_t i = 0; i < sheet.CutCount; ++i) {
        const CutRecord& c = sheet.Cuts[i];
        if (c.IsHorizontal() && c.BottomX == sheet.Length && c.TopY != sheet.Width) return true;
    }
    return false;
}

// Appends the cut along x = Length at level 0; with horizontal first strips
// every cut that was there moves one level down.
void AppendBorderCut(PlyraChromosome& layout, bool raiseLevels) {
    TSheet& s = layout.Sheet;
    if (s.CutCount == std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    EnsureRoom(s.Cuts, layout.CutCapacity, s.CutCount, s.CutCount + 1);
    if (raiseLevels) {
        for (int32_t i = 0; i < s.CutCount; ++i) ++s.Cuts[i].Level;
    }
    CutRecord border;
    border.TopX = s.Length;
    border.TopY = 0;
    border.BottomX = s.Length;
    border.BottomY = s.Width;
    s.Cuts[s.CutCount++] = border;
}

}  // namespace

void PlyraChromosome::BuildBasicCNC(MyAnsiString& text, int32_t numberOfStages) {
    text = "";
    BasicCutCount = 0;
    if (Sheet.CutCount <= 0 || Sheet.Cuts == nullptr) return;
    CncBuilder builder(Sheet);
    builder.Build();
    const std::vector<CutRecord>& records = builder.Records();
    const auto count = static_cast<int32_t>(records.size());
    EnsureRoom(BasicCuts, BasicCutCapacity, 0, count);
    std::copy(records.begin(), records.end(), BasicCuts);
    BasicCutCount = count;
    builder.MakePositionsRelative();
    builder.WriteText(text, numberOfStages);
}

void FinishMultiStageLayout(PlyraChromosome& layout, const MultiStageFinishSettings& settings,
                            MyAnsiString& text) {
    text = "";
    layout.BasicCutCount = 0;
    layout.RemoveEmptyWastes();
    layout.RemoveRedundantCuts();
    if (settings.NumberOfHoles > 0 || settings.TrimTop != 0 || settings.TrimLeft != 0) return;
    const int32_t length = layout.Sheet.Length;
    const int32_t width = layout.Sheet.Width;
    if (settings.CutAllStripsFirst != 0) {
        layout.OrderCutsByStages(length, width, settings.FirstDirection);
        return;
    }
    if (settings.GenerateBasicCNC != 0 && NeedsBorderCut(layout.Sheet)) {
        AppendBorderCut(layout, settings.FirstDirection == 0);
    }
    if (!layout.OrderCutsGuillotine(0, 0, length, width)) return;
    layout.ReorderStripBlocks(0, 0, 0, width, length, settings.FirstDirection,
                              settings.NumberOfStages);
    layout.OrderCutsGuillotine(0, 0, length, width);
    if (settings.GenerateBasicCNC != 0) layout.BuildBasicCNC(text, settings.NumberOfStages);
}

}  // namespace lumbrix
