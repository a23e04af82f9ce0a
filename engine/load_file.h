// The job file reader's account of a load: where it stopped and why, so that a
// host can name the place and the key or number at fault in a malformed job.
#pragma once

#include <cstdint>
#include <string>

namespace lumbrix {

// Results of TPlyraImpl::LoadFromFile.
inline constexpr int32_t kLoadStopped = 0;   // not opened, or the load stopped part way
inline constexpr int32_t kLoadFinished = 1;  // read whole, or of another format version

// The only format version the reader loads.
inline constexpr int32_t kJobFormatVersion = 1;

// Why the reader stopped.
enum class LoadFileFault : int32_t {
    None = 0,            // the whole file was read
    CannotOpen,          // the file could not be opened or read
    OtherFormatVersion,  // the file is of another format version; nothing was loaded
    KeyMismatch,         // the key found is not the one expected
    EndOfFile,           // the file ended before the item
    NotANumber,          // the text where a number belongs does not begin one
    NumberOutOfRange,    // a number outside the 32-bit range
    NegativeCount,       // a count of pieces or holes below 0
    CountTooLarge,       // more records than the rest of the file could hold
    NotAWholeNumber,     // a number with a fraction ("4.5"); the reader stopped after it
};

// The part of the file the reader was in when it stopped.
enum class LoadFileStage : int32_t {
    Header = 0,  // format and component version
    DemandPieces,
    RepositoryPieces,
    Parameters,
    Complete,
};

struct LoadFileReport {
    int32_t Result = kLoadStopped;
    LoadFileFault Fault = LoadFileFault::None;
    LoadFileStage Stage = LoadFileStage::Header;
    // Place of the token at fault (of the end of the file for EndOfFile), counted
    // from 1 in lines and bytes; 0 when no place applies.
    int32_t Line = 0;
    int32_t Column = 0;
    std::string Item;           // what was being read, e.g. "demand piece 2: Width"
    std::string ExpectedKey;    // the key expected at a KeyMismatch
    std::string Found;          // the text at fault (at most its first 100 bytes)
    int32_t FormatVersion = 0;  // the format version read, once read
};

// One line of text for a report, e.g.
//   line 7, column 1: expected key "NumberOfRepositoryPieces", found "Stock"
std::string DescribeLoadFileReport(const LoadFileReport& report);

}  // namespace lumbrix
