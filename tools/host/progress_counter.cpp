// The live generation counter: one line on the terminal, redrawn in place.
#include "tools/host/progress_counter.h"

#include <unistd.h>

namespace lumbrix::host {
namespace {

constexpr std::chrono::milliseconds kRedrawInterval{100};
// Carriage return, then the terminal sequence that erases to the end of the line.
constexpr char kClearLine[] = "\r\033[K";

}  // namespace

ProgressCounter::ProgressCounter(std::FILE* stream, const char* label)
    : stream_(stream), label_(label), live_(isatty(fileno(stream)) == 1) {}

// Clears a line still standing if the owner leaves without calling Finish.
ProgressCounter::~ProgressCounter() {
    Finish();
}

void ProgressCounter::Tick() {
    ++generations_;
    if (!live_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first tick draws at once because drawn_ is still false; later ones wait out the
    // interval. Skipped ticks are still counted, so the next drawing shows the true number.
    if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    Draw();
}

void ProgressCounter::Draw() {
    std::fprintf(stream_, "%slumbrix: %s cutting, generation %lld", kClearLine, label_,
                 static_cast<long long>(generations_));
    // The line has no newline, so it is flushed to appear right away.
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressCounter::Finish() {
    // Makes repeated calls harmless, and writes nothing to a stream that is not a terminal.
    if (!drawn_) return;
    std::fputs(kClearLine, stream_);
    std::fflush(stream_);
    drawn_ = false;
}

}  // namespace lumbrix::host
