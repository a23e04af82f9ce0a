// Loading a job file: what a whole file loads, and a table of faulty files with
// what each leaves loaded, what it answers and where the reader says it stopped.
#include "engine/load_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/plyra_impl.h"

namespace lumbrix {
namespace {

// Writes small job texts to temporary files, loads them into an engine and compares what the
// engine then holds with what the reader reports. The cases start from one good job text: a helper
// swaps a piece of it or cuts it short, and another writes the result to disk and calls
// LoadFromFile. Many tests first give the engine an earlier job, so that values kept, cleared and
// overwritten can be told apart. The expected line and column numbers are counted in this text, so
// adding or moving a line here changes the places expected further down.
const std::string kJob =
    "Job for the cutting table\n"
    "FormatVersion 1\n"
    "ComponentVersion 3.7.9.0\n"
    "0\n"
    "NumberOfDemandPieces 2\n"
    "300 200 1 11 0\n"
    "150 100 0 12 1\n"
    "NumberOfRepositoryPieces 1\n"
    "2000 1000 21 5 6 7 8 4 2\n"
    "10 20 50 60 31\n"
    "90 80 70 60 32\n"
    "ComponentVersion 3.7.9.0\n"
    "OptimizationLevel 3\n"
    "BladeWidth -4\n"
    "RandomSeed -2147483648\n"
    "MinimalWidthBreakage -1\n"
    "MinimalLengthBreakage 7\n"
    "MaximalCutLength 0\n"
    "FirstDirectionMultiStages 9\n"
    "CutAllStripsFirst 1\n"
    "OnlyPiecesOfTheSameHeightInAStrip 257\n"
    "HeightTolerance 9\n"
    "NumberOfStages 0\n"
    "TrimType 2\n";

// A job file in a temporary directory, removed with the object.
class TempFile {
  public:
    // The process id keeps test programs running side by side apart, and the counter keeps files
    // of one process apart. Neither alone would do both.
    explicit TempFile(const std::string& text) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("lumbrix_load_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader opens the path. Binary mode keeps each \n as one byte, which the
        // byte-exact count bounds tested below depend on.
        std::ofstream(path_, std::ios::binary) << text;
    }
    // The file goes as soon as the object does, so the object has to live until the load has
    // returned.
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// kJob with the first occurrence of find replaced, and cut short after the
// first occurrence of cutAfter when that is not empty.
std::string EditedJob(const std::string& find, const std::string& replace,
                      const std::string& cutAfter = "") {
    // Works on a copy, so kJob stays the same for each case. The replacement comes first and the
    // cut second, which means cutAfter is looked up in the text already edited.
    std::string text = kJob;
    // An empty find means no replacement. Without this test, find("") would match at position 0
    // and the replacement would be inserted in front of the job.
    if (!find.empty()) {
        const size_t at = text.find(find);
        // EXPECT_NE records a misspelt search text and goes on; the replace at npos then throws
        // std::out_of_range, so such a case cannot pass unnoticed.
        EXPECT_NE(at, std::string::npos) << find;
        text.replace(at, find.size(), replace);
    }
    if (!cutAfter.empty()) {
        const size_t at = text.find(cutAfter);
        EXPECT_NE(at, std::string::npos) << cutAfter;
        // The matched text itself is kept and nothing after it, not even a line end: cutting after
        // "150 100" leaves a file whose last byte is the second zero of 100.
        text.resize(at + cutAfter.size());
    }
    return text;
}

// The local file object outlives the call to LoadFromFile and deletes the file on return. A null
// report is passed by tests that look at the engine alone.
int32_t Load(TPlyraImpl& engine, const std::string& text, LoadFileReport* report) {
    TempFile file(text);
    return engine.LoadFromFile(file.Path().c_str(), report);
}

// An engine that already holds inputs and parameters, to see what a load keeps.
void GiveEarlierJob(TPlyraImpl& engine) {
    // These values differ from those in kJob (2 demand pieces, 1 repository piece, BladeWidth -4,
    // OptimizationLevel 3). A count of 3 therefore means untouched, 0 means cleared and 2 means
    // read from the file.
    engine.set_NumberOfDemandPieces(3);
    engine.set_NumberOfRepositoryPieces(2);
    engine.set_BladeWidth(99);
    engine.set_OptimizationLevel(8);
}

// Loads the unedited text over an earlier job. The second record of each list is checked in most
// detail, since a reader that lost its place by one number would show it there.
TEST(LoadFileTest, WholeFileLoadsPiecesHolesAndParametersAsRead) {
    TPlyraImpl engine;
    GiveEarlierJob(engine);
    engine.set_MaximalCutLength(500);  // marks the cut length as given
    LoadFileReport report;
    ASSERT_EQ(Load(engine, kJob, &report), 1);
    EXPECT_EQ(report.Fault, LoadFileFault::None);
    EXPECT_EQ(report.Stage, LoadFileStage::Complete);
    EXPECT_EQ(report.FormatVersion, 1);

    // The count and the size of the vector are separate and have to agree. Both are asserted
    // before indexing, because ASSERT_EQ leaves the test on a mismatch and so prevents access past
    // the end.
    ASSERT_EQ(engine.NumberOfDemandPieces, 2);
    ASSERT_EQ(engine.DemandPieces.size(), 2u);
    const DemandPiece& d1 = engine.DemandPieces[1];
    EXPECT_EQ(d1.Length, 150);
    EXPECT_EQ(d1.Width, 100);
    EXPECT_EQ(d1.CanRotate, 0);
    EXPECT_EQ(d1.ExternalID, 12);
    EXPECT_EQ(d1.Priority, 1);
    // OwnIndex is not in the file; it is the position in the list, 1 for the second piece. Turned
    // is not in the file either and is 0 after a load.
    EXPECT_EQ(d1.OwnIndex, 1);
    EXPECT_EQ(d1.Turned, 0);
    EXPECT_EQ(engine.DemandPieces[0].CanRotate, 1);
    EXPECT_EQ(engine.DemandPieces[0].OwnIndex, 0);

    // The repository line gives ExternalID before the trims.
    ASSERT_EQ(engine.NumberOfRepositoryPieces, 1);
    // The line "2000 1000 21 5 6 7 8 4 2" gives Length, Width, ExternalID, the trims top, left,
    // bottom and right, then Priority and the number of holes. Swapping any two reads would still
    // parse, so the values are all different.
    const StockPiece& s = engine.RepositoryPieces[0];
    EXPECT_EQ(s.Length, 2000);
    EXPECT_EQ(s.Width, 1000);
    EXPECT_EQ(s.ExternalID, 21);
    EXPECT_EQ(s.TrimTop, 5);
    EXPECT_EQ(s.TrimLeft, 6);
    EXPECT_EQ(s.TrimBottom, 7);
    EXPECT_EQ(s.TrimRight, 8);
    EXPECT_EQ(s.Priority, 4);
    EXPECT_EQ(s.OwnIndex, 0);
    ASSERT_EQ(s.NumberOfHoles, 2);
    ASSERT_EQ(s.Holes.size(), 2u);
    // Corners as read, reversed ones too, and no extents.
    const HoleRecord& h = s.Holes[1];
    // The hole line "90 80 70 60 32" has its first corner beyond its second. The load neither
    // swaps them nor derives sizes, so SizeX stays 0 and not -20 or 20.
    EXPECT_EQ(h.TopX, 90);
    EXPECT_EQ(h.TopY, 80);
    EXPECT_EQ(h.BottomX, 70);
    EXPECT_EQ(h.BottomY, 60);
    EXPECT_EQ(h.SizeX, 0);
    EXPECT_EQ(h.SizeY, 0);
    EXPECT_EQ(h.ExternalID, 32);
    EXPECT_EQ(s.Holes[0].BottomY, 60);
    EXPECT_EQ(s.Holes[0].ExternalID, 31);

    // Stored as read: no setter rule applies.
    EXPECT_EQ(engine.OptimizationLevel, 3);
    EXPECT_EQ(engine.BladeWidth, -4);
    // The file says -2147483648, the lowest value that still fits. One less is refused as out of
    // range in the table of faulty files.
    EXPECT_EQ(engine.RandomSeed, INT32_MIN);
    EXPECT_EQ(engine.MinimalWidthBreakage, -1);
    EXPECT_EQ(engine.MinimalLengthBreakage, 7);
    EXPECT_EQ(engine.MaximalCutLength, 0);
    // The 0 from the file replaces the 500 but leaves the flag set by the earlier setter call. A
    // load changes the value without taking back that a length was given.
    EXPECT_EQ(engine.MaximalCutLengthGiven, 1);
    EXPECT_EQ(engine.FirstDirectionMultiStages, 9);
    EXPECT_EQ(engine.CutAllStripsFirst, 1);
    EXPECT_EQ(engine.OnlyPiecesOfTheSameHeightInAStrip, 1);  // low byte of 257
    EXPECT_EQ(engine.HeightTolerance, 9);
    EXPECT_EQ(engine.NumberOfStages, 0);
    EXPECT_EQ(engine.TrimType, 2);
}

// The number is read as 32 bits and cut to one signed byte: 256 is 0x100 and leaves 0, 255 is 0xFF
// and leaves -1, 383 is 0x17F and leaves 127.
TEST(LoadFileTest, CanRotateKeepsTheLowByteAsASignedByte) {
    const struct {
        const char* value;
        int32_t stored;
    } cases[] = {{"256", 0}, {"255", -1}, {"-1", -1}, {"383", 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TPlyraImpl engine;
        ASSERT_EQ(Load(engine, EditedJob("300 200 1 11", std::string("300 200 ") + c.value + " 11"),
                       nullptr),
                  1);
        EXPECT_EQ(engine.DemandPieces[0].CanRotate, c.stored);
        int32_t read = 0, unused = 0;
        // The getter has to hand out the stored signed value, so 255 in the file comes back as -1.
        // The four other outputs share one variable because they are not looked at.
        engine.GetDemandPiece(0, &unused, &unused, &read, &unused, &unused);
        EXPECT_EQ(read, c.stored);
    }
}

// What one faulty file leaves: the counts, whether the parameters were read
// (OptimizationLevel 3 from the file, else the earlier 8), and the report.
struct StopCase {
    // The result and the fault are separate answers: a file of another format version returns 1
    // although it has a fault and loads nothing.
    const char* name;
    std::string text;
    int32_t result;
    int32_t demandCount;
    int32_t stockCount;
    bool parametersRead;
    LoadFileFault fault;
    LoadFileStage stage;
};

// The counts show the order of the load. Faults in the header leave the earlier 3 and 2. Once the
// header is accepted both lists are emptied, so a wrong demand key leaves 0 and 0. A count takes
// effect before its records are read, so a file ending in the second demand piece leaves 2.
TEST(LoadFileTest, TableOfFaultyFiles) {
    // With 150 characters this is longer than the 100 that a report keeps of a text. It serves
    // both as a key that must not match by its beginning and as ignored text that has to be
    // consumed to its end.
    const std::string longKey(150, 'K');
    // Some rows fix which check wins. A wrong key after version 2 is a KeyMismatch, so the key is
    // checked before the version is judged. A count of "2,0" leaves two pieces, so its whole part
    // has taken effect when the fraction is reported, while a negative or too large count leaves
    // 0.
    const StopCase cases[] = {
        {"format version 2 loads nothing", EditedJob("FormatVersion 1", "FormatVersion 2"), 1, 3, 2,
         false, LoadFileFault::OtherFormatVersion, LoadFileStage::Header},
        {"the version's key is not looked at", EditedJob("FormatVersion 1", "Version 1"), 1, 2, 1,
         true, LoadFileFault::None, LoadFileStage::Complete},
        {"wrong key after the version", EditedJob("ComponentVersion", "Component"), 0, 3, 2, false,
         LoadFileFault::KeyMismatch, LoadFileStage::Header},
        {"wrong key after the version of a version 2 file",
         EditedJob("FormatVersion 1\nComponentVersion", "FormatVersion 2\nComponent"), 0, 3, 2,
         false, LoadFileFault::KeyMismatch, LoadFileStage::Header},
        {"wrong demand key", EditedJob("NumberOfDemandPieces", "NumberOfDemandParts"), 0, 0, 0,
         false, LoadFileFault::KeyMismatch, LoadFileStage::DemandPieces},
        {"wrong repository key", EditedJob("NumberOfRepositoryPieces", "NumberOfStockPieces"), 0, 2,
         0, false, LoadFileFault::KeyMismatch, LoadFileStage::RepositoryPieces},
        {"wrong key before the parameters",
         EditedJob("8 4 2\n10 20 50 60 31\n90 80 70 60 32\nComponentVersion",
                   "8 4 2\n10 20 50 60 31\n90 80 70 60 32\nVersion"),
         0, 2, 1, false, LoadFileFault::KeyMismatch, LoadFileStage::Parameters},
        {"wrong parameter key", EditedJob("BladeWidth", "Bladewidth"), 0, 2, 1, true,
         LoadFileFault::KeyMismatch, LoadFileStage::Parameters},
        {"empty file", "", 0, 3, 2, false, LoadFileFault::EndOfFile, LoadFileStage::Header},
        {"only the first line", "FormatVersion 1 ComponentVersion 3.7.9.0\n", 0, 3, 2, false,
         LoadFileFault::EndOfFile, LoadFileStage::Header},
        {"ends inside a demand piece", EditedJob("", "", "150 100"), 0, 2, 0, false,
         LoadFileFault::EndOfFile, LoadFileStage::DemandPieces},
        {"ends inside the holes", EditedJob("", "", "90 80"), 0, 2, 1, false,
         LoadFileFault::EndOfFile, LoadFileStage::RepositoryPieces},
        {"ends inside the parameters", EditedJob("", "", "MinimalWidthBreakage"), 0, 2, 1, true,
         LoadFileFault::EndOfFile, LoadFileStage::Parameters},
        {"zero pieces",
         EditedJob("NumberOfDemandPieces 2\n300 200 1 11 0\n150 100 0 12 1\n"
                   "NumberOfRepositoryPieces 1\n2000 1000 21 5 6 7 8 4 2\n10 20 50 60 31\n"
                   "90 80 70 60 32\n",
                   "NumberOfDemandPieces 0\nNumberOfRepositoryPieces 0\n"),
         1, 0, 0, true, LoadFileFault::None, LoadFileStage::Complete},
        {"overlong key", EditedJob("NumberOfDemandPieces", "NumberOfDemandPieces" + longKey), 0, 0,
         0, false, LoadFileFault::KeyMismatch, LoadFileStage::DemandPieces},
        {"overlong ignored texts are consumed whole",
         EditedJob("FormatVersion 1\nComponentVersion 3.7.9.0",
                   longKey + " 1\nComponentVersion " + longKey + longKey),
         1, 2, 1, true, LoadFileFault::None, LoadFileStage::Complete},
        {"huge demand count",
         EditedJob("NumberOfDemandPieces 2", "NumberOfDemandPieces 2000000000"), 0, 0, 0, false,
         LoadFileFault::CountTooLarge, LoadFileStage::DemandPieces},
        {"huge repository count",
         EditedJob("NumberOfRepositoryPieces 1", "NumberOfRepositoryPieces 2147483647"), 0, 2, 0,
         false, LoadFileFault::CountTooLarge, LoadFileStage::RepositoryPieces},
        {"huge hole count", EditedJob("8 4 2\n", "8 4 1000000000\n"), 0, 2, 1, false,
         LoadFileFault::CountTooLarge, LoadFileStage::RepositoryPieces},
        {"negative demand count", EditedJob("NumberOfDemandPieces 2", "NumberOfDemandPieces -2"), 0,
         0, 0, false, LoadFileFault::NegativeCount, LoadFileStage::DemandPieces},
        {"negative repository count",
         EditedJob("NumberOfRepositoryPieces 1", "NumberOfRepositoryPieces -1"), 0, 2, 0, false,
         LoadFileFault::NegativeCount, LoadFileStage::RepositoryPieces},
        {"negative hole count", EditedJob("8 4 2\n", "8 4 -3\n"), 0, 2, 1, false,
         LoadFileFault::NegativeCount, LoadFileStage::RepositoryPieces},
        {"number above the 32-bit range", EditedJob("BladeWidth -4", "BladeWidth 2147483648"), 0, 2,
         1, true, LoadFileFault::NumberOutOfRange, LoadFileStage::Parameters},
        {"number below the 32-bit range", EditedJob("300 200", "-2147483649 200"), 0, 2, 0, false,
         LoadFileFault::NumberOutOfRange, LoadFileStage::DemandPieces},
        {"count that is not a number",
         EditedJob("NumberOfDemandPieces 2", "NumberOfDemandPieces x"), 0, 0, 0, false,
         LoadFileFault::NotANumber, LoadFileStage::DemandPieces},
        {"sign without digits", EditedJob("150 100", "150 -"), 0, 2, 0, false,
         LoadFileFault::NotANumber, LoadFileStage::DemandPieces},
        {"parameter with a fraction", EditedJob("BladeWidth -4", "BladeWidth 4.5"), 0, 2, 1, true,
         LoadFileFault::NotAWholeNumber, LoadFileStage::Parameters},
        {"length with a fraction", EditedJob("300 200", "300.5 200"), 0, 2, 0, false,
         LoadFileFault::NotAWholeNumber, LoadFileStage::DemandPieces},
        {"count with a decimal comma",
         EditedJob("NumberOfDemandPieces 2", "NumberOfDemandPieces 2,0"), 0, 2, 0, false,
         LoadFileFault::NotAWholeNumber, LoadFileStage::DemandPieces},
        {"format version with a fraction", EditedJob("FormatVersion 1", "FormatVersion 1.0"), 0, 3,
         2, false, LoadFileFault::NotAWholeNumber, LoadFileStage::Header},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and report for each row, so that nothing left by one faulty file can
        // satisfy the expectations of the next.
        TPlyraImpl engine;
        GiveEarlierJob(engine);
        LoadFileReport report;
        EXPECT_EQ(Load(engine, c.text, &report), c.result);
        EXPECT_EQ(report.Result, c.result);
        EXPECT_EQ(engine.NumberOfDemandPieces, c.demandCount);
        EXPECT_EQ(engine.DemandPieces.size(), static_cast<size_t>(c.demandCount));
        EXPECT_EQ(engine.NumberOfRepositoryPieces, c.stockCount);
        EXPECT_EQ(engine.RepositoryPieces.size(), static_cast<size_t>(c.stockCount));
        // OptimizationLevel is the first parameter in the file. Parameters are stored one by one,
        // so a fault at BladeWidth, the next one, still leaves 3 here; a fault before the
        // parameters leaves the earlier 8.
        EXPECT_EQ(engine.OptimizationLevel, c.parametersRead ? 3 : 8);
        EXPECT_EQ(report.Fault, c.fault);
        EXPECT_EQ(report.Stage, c.stage);
        if (c.fault != LoadFileFault::None) {
            // Lines count from 1, and even an empty file has to name one. Rows without a fault are
            // left out because they promise no place.
            EXPECT_GT(report.Line, 0);
        }
    }
}

// The lists are emptied after the header has been read, so a file that cannot be opened must leave
// the earlier job whole.
TEST(LoadFileTest, MissingFileChangesNothing) {
    TPlyraImpl engine;
    GiveEarlierJob(engine);
    LoadFileReport report;
    const std::string path =
        (std::filesystem::temp_directory_path() / "lumbrix_load_no_such_file.job").string();
    EXPECT_EQ(engine.LoadFromFile(path.c_str(), &report), 0);
    EXPECT_EQ(report.Fault, LoadFileFault::CannotOpen);
    EXPECT_EQ(engine.NumberOfDemandPieces, 3);
    EXPECT_EQ(engine.NumberOfRepositoryPieces, 2);
    // The path exists but is a directory. On Linux opening one for reading can succeed and the
    // first read then fails, so this may take another way to the same answer: 0, with the earlier
    // pieces kept. It also makes the call without a report.
    EXPECT_EQ(engine.LoadFromFile(std::filesystem::temp_directory_path().c_str()), 0);
    EXPECT_EQ(engine.NumberOfDemandPieces, 3);
}

// A record is stored once all its numbers have been read. The file ends after "150 100", yet piece
// 1 shows Length 0 and Width 0, because the three remaining numbers are missing.
TEST(LoadFileTest, EarlyEndKeepsTheCountWithRecordsNotReadAsConstructed) {
    TPlyraImpl engine;
    LoadFileReport report;
    ASSERT_EQ(Load(engine, EditedJob("", "", "150 100"), &report), 0);
    ASSERT_EQ(engine.DemandPieces.size(), 2u);
    EXPECT_EQ(engine.DemandPieces[0].Length, 300);
    const DemandPiece& unread = engine.DemandPieces[1];
    EXPECT_EQ(unread.Length, 0);
    EXPECT_EQ(unread.Width, 0);
    // -1 is what a newly constructed piece holds, not a value from the file, where this piece has
    // 0.
    EXPECT_EQ(unread.CanRotate, -1);
    EXPECT_EQ(unread.ExternalID, 0);
    EXPECT_EQ(report.Item, "demand piece 1: CanRotate");
    EXPECT_EQ(report.Line, 7);
    EXPECT_EQ(report.Column, 8);
    EXPECT_EQ(DescribeLoadFileReport(report),
              "line 7, column 8: the file ends before demand piece 1: CanRotate");

    // Inside the holes: the hole count stays, the hole not read is zeroed.
    TPlyraImpl holes;
    ASSERT_EQ(Load(holes, EditedJob("", "", "90 80"), &report), 0);
    const StockPiece& s = holes.RepositoryPieces[0];
    ASSERT_EQ(s.NumberOfHoles, 2);
    ASSERT_EQ(s.Holes.size(), 2u);
    EXPECT_EQ(s.Holes[0].ExternalID, 31);
    EXPECT_EQ(s.Holes[1].TopX, 0);
    EXPECT_EQ(s.Holes[1].ExternalID, 0);
    // Of the second hole 90 and 80 were read, so the third number, x2, is the one missing. The
    // report is the one used for the first load and has been overwritten.
    EXPECT_EQ(report.Item, "repository piece 0, hole 1: x2");
}

// The hole count is the last number on the piece's line, so Length and Priority are in place when
// it is refused. The refused count is not stored: NumberOfHoles has to match the empty list, or
// later loops would run past it.
TEST(LoadFileTest, BadHoleCountLeavesThePieceWithoutHoles) {
    for (const char* count : {"-3", "1000000000"}) {
        SCOPED_TRACE(count);
        TPlyraImpl engine;
        LoadFileReport report;
        ASSERT_EQ(Load(engine, EditedJob("8 4 2\n", std::string("8 4 ") + count + "\n"), &report),
                  0);
        const StockPiece& s = engine.RepositoryPieces[0];
        EXPECT_EQ(s.Length, 2000);
        EXPECT_EQ(s.Priority, 4);
        EXPECT_EQ(s.NumberOfHoles, 0);
        EXPECT_TRUE(s.Holes.empty());
        EXPECT_EQ(report.Item, "repository piece 0: NumberOfHoles");
        EXPECT_EQ(report.Found, count);
        EXPECT_EQ(report.Line, 9);
        // "2000 1000 21 5 6 7 8 4 " takes 23 characters, so the count begins at column 24. For -3
        // that is the column of the sign.
        EXPECT_EQ(report.Column, 24);
    }
}

TEST(LoadFileTest, CountBoundAdmitsTheShortestRecords) {
    // One demand piece of five numbers needs ten bytes after its count; signs
    // may stand in for the blanks, as they do for "%d".
    const std::string head = "x\nFormatVersion 1 ComponentVersion v 0\nNumberOfDemandPieces ";
    // Each number needs at least a digit and something before it, so a record of five needs ten
    // bytes. "\n1 2 3 4 5" has ten and passes the bound; "\n1 2 3 45" has nine and is refused. Two
    // pieces need 20 bytes, and the last row has 19.
    const struct {
        std::string rest;
        LoadFileFault fault;
        int32_t count;
    } cases[] = {
        {"1-1-2-3-4-5", LoadFileFault::EndOfFile, 1},
        {"1\n1 2 3 4 5", LoadFileFault::EndOfFile, 1},
        {"1\n1 2 3 45", LoadFileFault::CountTooLarge, 0},
        {"2\n1 2 3 4 5 6 7 8 9 1", LoadFileFault::EndOfFile, 2},
        {"2\n1 2 3 4 5 6 7 8 91", LoadFileFault::CountTooLarge, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        TPlyraImpl engine;
        LoadFileReport report;
        // Rows that pass the bound fail as well, at the end of the file where the repository key
        // should follow. The fault and the count tell the two outcomes apart.
        EXPECT_EQ(Load(engine, head + c.rest, &report), 0);
        EXPECT_EQ(report.Fault, c.fault);
        EXPECT_EQ(engine.NumberOfDemandPieces, c.count);
    }
    TPlyraImpl engine;
    ASSERT_EQ(Load(engine, head + "1-1-2-3-4-5", nullptr), 0);
    // A sign ends the number before it, so "1-1-2-3-4-5" is the count 1 followed by -1 to -5. The
    // load takes a negative length as it stands.
    EXPECT_EQ(engine.DemandPieces[0].Length, -1);
    EXPECT_EQ(engine.DemandPieces[0].Priority, -5);
}

// One engine and one report serve all loads here, so each load has to replace everything the one
// before it left in the report.
TEST(LoadFileTest, ReportNamesThePlaceAndTheTextAtFault) {
    TPlyraImpl engine;
    LoadFileReport report;
    Load(engine, EditedJob("NumberOfRepositoryPieces", "Stock"), &report);
    EXPECT_EQ(report.ExpectedKey, "NumberOfRepositoryPieces");
    EXPECT_EQ(report.Found, "Stock");
    EXPECT_EQ(DescribeLoadFileReport(report),
              "line 8, column 1: expected key \"NumberOfRepositoryPieces\", found \"Stock\"");

    Load(engine, EditedJob("BladeWidth -4", "BladeWidth 99999999999"), &report);
    EXPECT_EQ(DescribeLoadFileReport(report),
              "line 14, column 12: BladeWidth: \"99999999999\" is outside the 32-bit range");

    Load(engine, EditedJob("150 100", "150 1x0"), &report);
    // "1x0" gives Width the 1, and reading stops at the x. The fault therefore falls on the next
    // item, CanRotate, and the text found is "x0". A decimal point or comma is treated
    // differently, as the rows below show.
    EXPECT_EQ(report.Item, "demand piece 1: CanRotate");
    EXPECT_EQ(report.Found, "x0");

    // The fraction is the fault of the number it belongs to, also when the next read is of
    // the next record or a key.
    const struct {
        // The column is where the number starts, not where its fraction does: "150 100 0 12 "
        // takes 13 characters, so 1.5 is reported at column 14.
        std::string Find, Replace, Description;
    } fractions[] = {
        {"BladeWidth -4", "BladeWidth 4.5",
         "line 14, column 12: BladeWidth: \"4.5\" is not a whole number"},
        {"0 12 1\n", "0 12 1.5\n",
         "line 7, column 14: demand piece 1: Priority: \"1.5\" is not a whole number"},
        {"150 100", "150,25 100",
         "line 7, column 1: demand piece 1: Length: \"150,25\" is not a whole number"},
    };
    for (const auto& fraction : fractions) {
        Load(engine, EditedJob(fraction.Find, fraction.Replace), &report);
        EXPECT_EQ(DescribeLoadFileReport(report), fraction.Description);
    }

    const std::string longKey(300, 'K');
    Load(engine, EditedJob("BladeWidth", longKey), &report);
    // The report keeps the first 100 characters of the text found, so a broken file cannot fill
    // the message.
    EXPECT_EQ(report.Found, longKey.substr(0, 100));

    Load(engine, EditedJob("FormatVersion 1", "FormatVersion 2"), &report);
    EXPECT_EQ(report.FormatVersion, 2);
    EXPECT_EQ(DescribeLoadFileReport(report),
              "line 2, column 15: format version 2, only version 1 can be read");
}

TEST(LoadFileTest, LongFirstLineIsConsumedOnlyUpToItsLimit) {
    // The first line gives up at most 99 characters; what is left of it is read
    // as the version's key, here "tail", and the load goes on.
    TPlyraImpl engine;
    const std::string firstLine = std::string(99, 'a') + " tail 1 ComponentVersion v";
    // The rest of kJob is joined on at the line holding a single 0, which replaces its first three
    // lines. If the long line were consumed whole, that 0 would be taken for the version's key and
    // "NumberOfDemandPieces" for its number, and the load would fail.
    const std::string text = firstLine + kJob.substr(kJob.find("\n0\n"));
    EXPECT_EQ(Load(engine, text, nullptr), 1);
    EXPECT_EQ(engine.NumberOfDemandPieces, 2);
}

}  // namespace
}  // namespace lumbrix
