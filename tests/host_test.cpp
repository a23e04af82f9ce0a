// The command-line host as a user runs it: the shipped examples solve and print every sheet;
// malformed, empty and missing jobs give a message with the file and the place at fault and a
// failing exit status; a job saved from inside the finish event holds the job's inputs and
// parameters and a result that is the printed one and a valid layout.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/plyra_impl.h"
#include "support/layout_validator.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

const std::string kExamples = std::string(LUMBRIX_SOURCE_DIR) + "/examples";
const std::string kFurniture = kExamples + "/furniture.job";

constexpr int kSolved = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

using testing::ReadFile;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct HostRun {
    int Status = -1;  // exit status; -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

class HostTest : public ::testing::Test {
  protected:
    HostRun Run(const std::vector<std::string>& arguments) {
        std::string command = Quoted(LUMBRIX_HOST);
        for (const std::string& argument : arguments) command += " " + Quoted(argument);
        const std::string out = directory.File("stdout");
        const std::string err = directory.File("stderr");
        command += " </dev/null >" + Quoted(out) + " 2>" + Quoted(err);
        const int raw = std::system(command.c_str());
        HostRun run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = ReadFile(out);
        run.Err = ReadFile(err);
        return run;
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = directory.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    testing::TempDirectory directory;
};

// The host with a terminal for all three standard streams: everything it wrote there, and
// its exit status.
HostRun RunOnTerminal(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = {const_cast<char*>(LUMBRIX_HOST)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    HostRun run;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        execv(LUMBRIX_HOST, argv.data());
        _exit(127);
    }
    char buffer[4096];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        run.Out.append(buffer, got);
    close(terminal);
    int raw = 0;
    waitpid(child, &raw, 0);
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The shipped example with the first occurrence of find replaced, cut short after the first
// occurrence of cutAfter when that is given.
std::string EditedExample(const std::string& find, const std::string& replace,
                          const std::string& cutAfter = "") {
    std::string text = ReadFile(kFurniture);
    if (!find.empty()) {
        const size_t at = text.find(find);
        EXPECT_NE(at, std::string::npos) << find;
        if (at != std::string::npos) text.replace(at, find.size(), replace);
    }
    if (!cutAfter.empty()) {
        const size_t at = text.find(cutAfter);
        EXPECT_NE(at, std::string::npos) << cutAfter;
        if (at != std::string::npos) text.resize(at + cutAfter.size());
    }
    return text;
}

// The example's lines of demand pieces, "NumberOfDemandPieces 26" through the last piece.
std::string DemandBlockOfExample() {
    const std::string text = ReadFile(kFurniture);
    const size_t begin = text.find("NumberOfDemandPieces");
    const size_t end = text.find("NumberOfRepositoryPieces");
    return text.substr(begin, end - begin);
}

std::string StockBlockOfExample() {
    const std::string text = ReadFile(kFurniture);
    const size_t begin = text.find("NumberOfRepositoryPieces");
    const size_t end = text.find("ComponentVersion", begin);
    return text.substr(begin, end - begin);
}

TEST_F(HostTest, EveryExampleSolvesAndPrintsItsSheetsAndTotals) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        if (entry.path().extension() != ".job") continue;
        ++examples;
        for (const char* method : {"guillotine", "nested", "multistage"}) {
            const HostRun run = Run({"solve", entry.path().string(), "--method", method});
            EXPECT_EQ(run.Status, kSolved) << entry.path() << " " << method << "\n" << run.Err;
            EXPECT_NE(run.Out.find("Sheet 1 of "), std::string::npos) << method << run.Out;
            EXPECT_NE(run.Out.find("Total: "), std::string::npos) << method << run.Out;
            EXPECT_EQ(run.Out.find("Not placed"), std::string::npos) << method << run.Out;
            // Standard error is no terminal here: no progress is shown.
            EXPECT_EQ(run.Err, "") << method;
        }
    }
    EXPECT_GE(examples, 1);
}

TEST_F(HostTest, PieceThatFitsNoBoardIsListedAsNotPlaced) {
    // 3000 is longer than any board and the piece may not turn.
    const std::string path =
        Write("oversize.job", EditedExample("2000 580 0 102 0", "3000 580 0 102 0"));
    const HostRun run = Run({"solve", path});
    EXPECT_EQ(run.Status, kSolved) << run.Err;
    EXPECT_NE(run.Out.find(", 25 of 26 demand pieces placed"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Not placed: 1 demand piece\n    piece #1   ID 102     3000 x 580\n"),
              std::string::npos)
        << run.Out;
}

TEST_F(HostTest, TerminalShowsALiveGenerationCountThatIsClearedBeforeTheSummary) {
    const HostRun run = RunOnTerminal({"solve", kFurniture});
    EXPECT_EQ(run.Status, kSolved) << run.Out;
    const std::string counter = "\r\033[Klumbrix: guillotine cutting, generation ";
    const size_t first = run.Out.find(counter);
    const size_t summary = run.Out.find(kFurniture + ": guillotine cutting of ");
    ASSERT_NE(first, std::string::npos) << run.Out;
    ASSERT_NE(summary, std::string::npos) << run.Out;
    EXPECT_LT(first, summary);
    // The last thing before the summary is the line cleared.
    EXPECT_EQ(run.Out.rfind("\r\033[K", summary), summary - 4);
}

struct MalformedCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Expected;  // fragments of the message
};

TEST_F(HostTest, MalformedJobNamesTheFileThePlaceAndWhatIsAtFault) {
    const std::vector<MalformedCase> cases = {
        {"wrong stock key",
         EditedExample("NumberOfRepositoryPieces 4", "NumberOfStockPieces 4"),
         {"line 32, column 1", "\"NumberOfRepositoryPieces\"", "\"NumberOfStockPieces\""}},
        {"word for a width",
         EditedExample("2000 580 0 101 0", "2000 wide 0 101 0"),
         {"line 6, column 6", "demand piece 0: Width", "\"wide\" is not a number"}},
        {"number out of range",
         EditedExample("928 100 1 142 0", "928 100 1 99999999999 0"),
         {"line 25, column 11", "demand piece 19: ExternalID", "99999999999"}},
        {"misspelt parameter",
         EditedExample("BladeWidth 4", "BladeWidht 4"),
         {"line 40, column 1", "\"BladeWidth\"", "\"BladeWidht\""}},
        {"ends among the parameters",
         EditedExample("", "", "HeightTolerance 0\n"),
         {"the file ends before NumberOfStages"}},
        {"negative count",
         EditedExample("NumberOfDemandPieces 26", "NumberOfDemandPieces -3"),
         {"line 5", "negative count -3"}},
        {"count beyond the file",
         EditedExample("NumberOfDemandPieces 26", "NumberOfDemandPieces 2000000000"),
         {"line 5", "2000000000 records cannot fit"}},
        {"other format version",
         EditedExample("FormatVersion 1", "FormatVersion 2"),
         {"line 2", "format version 2"}},
    };
    for (const MalformedCase& c : cases) {
        const std::string path = Write("malformed.job", c.Text);
        const HostRun run = Run({"solve", path});
        EXPECT_EQ(run.Status, kFailed) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_EQ(run.Err.rfind("lumbrix: " + path + ": ", 0), 0u) << c.Name << "\n" << run.Err;
        for (const std::string& fragment : c.Expected) {
            EXPECT_NE(run.Err.find(fragment), std::string::npos)
                << c.Name << ": no \"" << fragment << "\" in\n"
                << run.Err;
        }
    }
}

TEST_F(HostTest, JobWithoutDemandOrStockIsRefused) {
    const std::string noDemand = EditedExample(DemandBlockOfExample(), "NumberOfDemandPieces 0\n");
    const std::string noStock =
        EditedExample(StockBlockOfExample(), "NumberOfRepositoryPieces 0\n");
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {noDemand, "the job holds no demand piece"},
        {noStock, "the job holds no stock piece"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("empty.job", c.Text);
        const HostRun run = Run({"solve", path});
        EXPECT_EQ(run.Status, kFailed);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "lumbrix: " + path + ": " + c.Message + "\n");
    }
}

TEST_F(HostTest, MissingJobFileIsNamed) {
    const std::string path = directory.File("no such.job");
    const HostRun run = Run({"solve", path});
    EXPECT_EQ(run.Status, kFailed);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lumbrix: " + path + ": no such file\n");
}

TEST_F(HostTest, CommandLineErrorsAndHelp) {
    const HostRun help = Run({"--help"});
    EXPECT_EQ(help.Status, kSolved);
    for (const char* word : {"solve JOB", "--method", "--save", "LUMBRIX_SERVER"}) {
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    }
    const std::vector<std::vector<std::string>> wrong = {{},
                                                         {"solve"},
                                                         {"cut", kFurniture},
                                                         {"solve", kFurniture, "--method", "round"},
                                                         {"solve", kFurniture, "--save"},
                                                         {"solve", kFurniture, kFurniture}};
    for (const auto& arguments : wrong) {
        const HostRun run = Run(arguments);
        EXPECT_EQ(run.Status, kUsageError) << (arguments.empty() ? "" : arguments.back());
        EXPECT_NE(run.Err.find("lumbrix --help"), std::string::npos);
    }
    const HostRun noServer = Run({"solve", kFurniture, "--server", directory.File("none.so")});
    EXPECT_EQ(noServer.Status, kFailed);
    EXPECT_NE(noServer.Err.find("none.so"), std::string::npos);
}

// --- the round trip: what the save file and the summary hold ---

struct SavedSheet {
    int32_t StockIndex = -1;
    int32_t StockExternalID = 0;
    std::vector<PlacedPiece> Pieces;
    std::vector<WasteRectangle> Wastes;
    std::vector<CutRecord> Cuts;
};

struct SavedStock {
    int32_t Values[10] = {};  // index, Length, Width, four trims, ExternalID, Priority, holes
    std::vector<HoleRecord> Holes;
};

struct SavedJob {
    std::vector<std::vector<int32_t>> Demand;  // index, Length, Width, CanRotate, ID, Priority
    std::vector<SavedStock> Stock;
    std::map<std::string, int32_t> Parameters;
    int32_t Method = -2;
    std::vector<SavedSheet> Sheets;
};

void ReadSavedInputLine(const std::string& line, SavedJob* job) {
    int32_t v[10];
    char name[64];
    if (std::sscanf(line.c_str(), "  Velmora2->SetDemandPiece(%d, %d, %d, %d, %d, %d);", &v[0],
                    &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
        job->Demand.push_back({v, v + 6});
    } else if (std::sscanf(
                   line.c_str(),
                   "  Velmora2->SetRepositoryPiece(%d, %d, %d, %d, %d, %d, %d, %d, %d, %d);", &v[0],
                   &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]) == 10) {
        job->Stock.emplace_back();
        std::copy(v, v + 10, job->Stock.back().Values);
    } else if (std::sscanf(line.c_str(),
                           "  Velmora2->SetRepositoryPieceHoles(%d, %d, %d, %d, %d, %d);", &v[0],
                           &v[1], &v[2], &v[3], &v[4], &v[5]) == 6 &&
               !job->Stock.empty()) {
        job->Stock.back().Holes.push_back({v[1], v[2], v[3], v[4], 0, 0, v[5]});
    } else if (std::sscanf(line.c_str(), "  Velmora2->set_%63[A-Za-z]( %d);", name, &v[0]) == 2) {
        job->Parameters[name] = v[0];
    } else if (std::sscanf(line.c_str(), "  WhichStartMethodStarted %d", &v[0]) == 1) {
        job->Method = v[0];
    }
}

// The sheets after "RESULTS": counts, then one record per line.
void ReadSavedResults(std::istream& in, SavedJob* job) {
    std::string key;
    int32_t sheets = 0;
    in >> key >> sheets;
    for (int32_t k = 0; k < sheets && in; ++k) {
        SavedSheet sheet;
        int32_t index = 0, count = 0;
        in >> key >> index >> sheet.StockIndex >> sheet.StockExternalID >> key >> count;
        for (int32_t i = 0; i < count; ++i) {
            PlacedPiece p;
            int32_t rotated = 0;
            in >> p.TopX >> p.TopY >> p.BottomX >> p.BottomY >> rotated >> p.DemandIndex >>
                p.DemandExternalID;
            p.SizeX = p.BottomX - p.TopX;
            p.SizeY = p.BottomY - p.TopY;
            p.Rotated = static_cast<int8_t>(rotated);
            sheet.Pieces.push_back(p);
        }
        in >> key >> count;
        for (int32_t i = 0; i < count; ++i) {
            WasteRectangle w;
            in >> w.TopX >> w.TopY >> w.BottomX >> w.BottomY;
            w.SizeX = w.BottomX - w.TopX;
            w.SizeY = w.BottomY - w.TopY;
            sheet.Wastes.push_back(w);
        }
        in >> key >> count;
        for (int32_t i = 0; i < count; ++i) {
            CutRecord c;
            in >> c.TopX >> c.TopY >> c.BottomX >> c.BottomY >> c.CutThickness >> c.Level;
            sheet.Cuts.push_back(c);
        }
        job->Sheets.push_back(std::move(sheet));
    }
}

SavedJob ReadSaveFile(const std::string& path) {
    SavedJob job;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line == "RESULTS") {
            ReadSavedResults(in, &job);
            break;
        }
        ReadSavedInputLine(line, &job);
    }
    return job;
}

// The sheets of the printed summary: stock index and ID, and the pieces' corners.
std::vector<SavedSheet> ReadSummary(const std::string& text) {
    std::vector<SavedSheet> sheets;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        if (std::sscanf(line.c_str(), "Sheet %d of %d: stock piece #%d (ID %d)", &a, &b, &c, &d) ==
            4) {
            sheets.emplace_back();
            sheets.back().StockIndex = c;
            sheets.back().StockExternalID = d;
        } else if (std::sscanf(line.c_str(), "    piece #%d ID %d %d x %d at %d, %d", &a, &b, &c,
                               &d, &e, &f) == 6 &&
                   !sheets.empty()) {
            PlacedPiece p;
            p.DemandIndex = a;
            p.DemandExternalID = b;
            p.TopX = e;
            p.TopY = f;
            p.BottomX = e + c;
            p.BottomY = f + d;
            p.Rotated = line.find("turned") != std::string::npos ? 1 : 0;
            sheets.back().Pieces.push_back(p);
        }
    }
    return sheets;
}

void ExpectSamePieces(const std::vector<PlacedPiece>& saved,
                      const std::vector<PlacedPiece>& printed, size_t sheet) {
    ASSERT_EQ(saved.size(), printed.size()) << "sheet " << sheet;
    for (size_t i = 0; i < saved.size(); ++i) {
        const PlacedPiece& s = saved[i];
        const PlacedPiece& p = printed[i];
        EXPECT_TRUE(s.TopX == p.TopX && s.TopY == p.TopY && s.BottomX == p.BottomX &&
                    s.BottomY == p.BottomY && (s.Rotated != 0) == (p.Rotated != 0) &&
                    s.DemandIndex == p.DemandIndex && s.DemandExternalID == p.DemandExternalID)
            << "sheet " << sheet << ", piece " << i;
    }
}

void ExpectSavedInputs(const SavedJob& saved, TPlyraImpl& engine) {
    int32_t demandCount = 0, stockCount = 0;
    engine.get_NumberOfDemandPieces(&demandCount);
    engine.get_NumberOfRepositoryPieces(&stockCount);
    ASSERT_EQ(saved.Demand.size(), static_cast<size_t>(demandCount));
    for (int32_t i = 0; i < demandCount; ++i) {
        std::vector<int32_t> v(6, 0);
        v[0] = i;
        engine.GetDemandPiece(i, &v[1], &v[2], &v[3], &v[4], &v[5]);
        EXPECT_EQ(saved.Demand[i], v) << "demand piece " << i;
    }
    ASSERT_EQ(saved.Stock.size(), static_cast<size_t>(stockCount));
    for (int32_t i = 0; i < stockCount; ++i) {
        int32_t v[10] = {i};
        engine.GetRepositoryPiece(i, &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
        EXPECT_TRUE(std::equal(v, v + 10, saved.Stock[i].Values)) << "stock piece " << i;
        ASSERT_EQ(saved.Stock[i].Holes.size(), static_cast<size_t>(v[9]));
        for (int32_t h = 0; h < v[9]; ++h) {
            HoleRecord hole;
            engine.GetRepositoryHole(i, h, &hole.TopX, &hole.TopY, &hole.BottomX, &hole.BottomY,
                                     &hole.ExternalID);
            const HoleRecord& s = saved.Stock[i].Holes[h];
            EXPECT_TRUE(s.TopX == hole.TopX && s.TopY == hole.TopY && s.BottomX == hole.BottomX &&
                        s.BottomY == hole.BottomY && s.ExternalID == hole.ExternalID)
                << "stock piece " << i << ", hole " << h;
        }
    }
}

// During a run (and so inside the finish event) an unset breakage minimum takes the other's
// value, and both read 0 when neither is set.
std::pair<int32_t, int32_t> BreakagesInForce(int32_t width, int32_t length) {
    if (width == -1 && length == -1) return {0, 0};
    if (width == -1) return {length, length};
    if (length == -1) return {width, width};
    return {width, length};
}

void ExpectSavedParameters(const SavedJob& saved, const TPlyraImpl& e) {
    const auto [width, length] = BreakagesInForce(e.MinimalWidthBreakage, e.MinimalLengthBreakage);
    const std::map<std::string, int32_t> expected = {
        {"OptimizationLevel", e.OptimizationLevel},
        {"BladeWidth", e.BladeWidth},
        {"RandomSeed", e.RandomSeed},
        {"MinimalWidthBreakage", width},
        {"MinimalLengthBreakage", length},
        {"MaximalCutLength", e.MaximalCutLength},
        {"FirstDirectionMultiStages", e.FirstDirectionMultiStages},
        {"CutAllStripsFirst", e.CutAllStripsFirst},
        {"OnlyPiecesOfTheSameHeightInAStrip", e.OnlyPiecesOfTheSameHeightInAStrip},
        {"HeightTolerance", e.HeightTolerance},
        {"NumberOfStages", e.NumberOfStages},
        {"TrimType", e.TrimType},
    };
    for (const auto& [name, value] : expected) {
        const auto found = saved.Parameters.find(name);
        ASSERT_NE(found, saved.Parameters.end()) << name;
        EXPECT_EQ(found->second, value) << name;
    }
}

// Nested layouts need not be guillotine and have no maximal cut length.
void ExpectValidSheets(const SavedJob& saved, TPlyraImpl& engine, bool nested) {
    std::vector<testing::DemandSize> demand;
    for (const std::vector<int32_t>& d : saved.Demand) demand.push_back({d[1], d[2], d[3] != 0});
    const auto [width, length] =
        BreakagesInForce(engine.MinimalWidthBreakage, engine.MinimalLengthBreakage);
    const testing::CutParameters params{engine.BladeWidth, length, width,
                                        nested ? 0 : engine.MaximalCutLength};
    testing::ValidatorOptions options;
    options.CheckGuillotine = !nested;
    std::vector<int> placed(demand.size(), 0);
    for (size_t k = 0; k < saved.Sheets.size(); ++k) {
        const SavedSheet& sheet = saved.Sheets[k];
        ASSERT_GE(sheet.StockIndex, 0);
        ASSERT_LT(static_cast<size_t>(sheet.StockIndex), saved.Stock.size());
        const SavedStock& stock = saved.Stock[sheet.StockIndex];
        EXPECT_EQ(sheet.StockExternalID, stock.Values[7]) << "sheet " << k;
        const testing::SheetGeometry geometry{stock.Values[1], stock.Values[2], stock.Values[3],
                                              stock.Values[4], stock.Values[5], stock.Values[6],
                                              stock.Holes};
        const testing::SheetLayout layout{sheet.Pieces, sheet.Cuts, sheet.Wastes, std::nullopt};
        const auto faults = testing::ValidateLayout(geometry, demand, params, layout, options);
        EXPECT_TRUE(faults.empty()) << "sheet " << k << "\n" << testing::JoinViolations(faults);
        for (const PlacedPiece& p : sheet.Pieces) {
            if (p.DemandIndex >= 0 && static_cast<size_t>(p.DemandIndex) < placed.size()) {
                ++placed[p.DemandIndex];
            }
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i], 1) << "demand piece " << i;
}

struct RoundTripCase {
    const char* Method;
    int32_t Code;  // the method the save file names
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.Method;
}

class HostRoundTripTest : public HostTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(HostRoundTripTest, SavedJobHoldsTheInputsTheParametersAndThePrintedValidResult) {
    const RoundTripCase c = GetParam();
    const std::string saveFile = directory.File("furniture.txt");
    const HostRun run = Run({"solve", kFurniture, "--method", c.Method, "--save", saveFile});
    ASSERT_EQ(run.Status, kSolved) << run.Err;
    const std::string text = ReadFile(saveFile);
    ASSERT_EQ(text.rfind("void Example_xxx(TVelmora *Velmora2)\n{//DO NOT EDIT!!!\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 4), "*/\n}");

    const SavedJob saved = ReadSaveFile(saveFile);
    TPlyraImpl engine;
    ASSERT_EQ(engine.LoadFromFile(kFurniture.c_str()), 1);
    ExpectSavedInputs(saved, engine);
    ExpectSavedParameters(saved, engine);
    EXPECT_EQ(saved.Method, c.Code);  // written inside the finish event of the run

    const std::vector<SavedSheet> printed = ReadSummary(run.Out);
    ASSERT_FALSE(saved.Sheets.empty());
    ASSERT_EQ(saved.Sheets.size(), printed.size());
    for (size_t k = 0; k < printed.size(); ++k) {
        EXPECT_EQ(saved.Sheets[k].StockIndex, printed[k].StockIndex) << "sheet " << k;
        EXPECT_EQ(saved.Sheets[k].StockExternalID, printed[k].StockExternalID) << "sheet " << k;
        ExpectSamePieces(saved.Sheets[k].Pieces, printed[k].Pieces, k);
    }
    ExpectValidSheets(saved, engine, c.Code == kNestedMethod);
}

INSTANTIATE_TEST_SUITE_P(Methods, HostRoundTripTest,
                         ::testing::Values(RoundTripCase{"guillotine", kGuillotineMethod},
                                           RoundTripCase{"nested", kNestedMethod},
                                           RoundTripCase{"multistage", kMultiStageMethod}),
                         [](const auto& info) { return std::string(info.param.Method); });

TEST_F(HostTest, UnwritableSaveFileFailsBeforeTheRun) {
    const std::string saveFile = directory.File("no such directory/furniture.txt");
    const HostRun run = Run({"solve", kFurniture, "--save", saveFile});
    EXPECT_EQ(run.Status, kFailed);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lumbrix: " + saveFile + ": cannot be written\n");
}

}  // namespace
}  // namespace lumbrix
