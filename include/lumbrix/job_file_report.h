// The account of a job file, exported by the job-file account library liblumbrix_jobfile.so
// that sits beside the server library: it reads a job file exactly as the automation object's
// LoadFromFile does, into a scratch engine of its own, and tells where and why the reading
// stopped. LoadFromFile itself answers S_OK whatever the file held, so a host that must tell
// a whole job from a malformed one asks this export about the same path. The host's own
// object is not touched.
#pragma once

#include <cstdint>

#include "lumbrix/com_types.h"

extern "C" {

// Why the reading stopped.
enum LumbrixJobFileFault : int32_t {
    kJobFileReadWhole = 0,           // the whole file was read
    kJobFileCannotOpen = 1,          // the file could not be opened or read
    kJobFileOtherFormatVersion = 2,  // another format version: LoadFromFile loads nothing
    kJobFileKeyMismatch = 3,         // the key found is not the one expected
    kJobFileEndOfFile = 4,           // the file ends before an item
    kJobFileNotANumber = 5,          // the text where a number belongs is none
    kJobFileNumberOutOfRange = 6,    // a number outside the 32-bit range
    kJobFileNegativeCount = 7,       // a count of pieces or holes below 0
    kJobFileCountTooLarge = 8,       // more records than the rest of the file could hold
    kJobFileNotAWholeNumber = 9,     // a number with a fraction ("4.5"), not a whole number
};

inline constexpr uint32_t kJobFileDescriptionSize = 512;

struct LumbrixJobFileReport {
    int32_t Fault;  // a LumbrixJobFileFault
    int32_t Line;   // place of the text at fault, counted from 1; 0 when none applies
    int32_t Column;
    int32_t FormatVersion;  // the format version the file names, 0 when not read
    // One line on the fault with its place and the key or number at fault, e.g.
    // "line 7, column 1: expected key "NumberOfRepositoryPieces", found "Stock"";
    // "read whole" for a whole file. Zero-terminated, cut short to fit.
    char Description[kJobFileDescriptionSize];
};

// Reads the job file at FileName (UTF-16; converted and trimmed as LoadFromFile does) and
// fills Report. E_POINTER for a null Report, E_OUTOFMEMORY when memory ran out, else S_OK.
typedef HRESULT (*LumbrixReadJobFileReportFunc)(LPCOLESTR FileName, LumbrixJobFileReport* Report);
inline constexpr char kLumbrixReadJobFileReportName[] = "LumbrixReadJobFileReport";

}  // extern "C"
