// The example host, built as a host outside the project is built, run on the built server
// library: it exits 0, and the result it prints from inside the finish event places every
// demand piece of its job once, in its own size (sides exchanged when turned), inside the
// trimmed board, clear of the board's hole and of every other piece.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace lumbrix {
namespace {

// The example's job as the host gives it: demand index -> identifier, size, may it turn.
struct ExpectedPiece {
    int32_t ExternalID, Length, Width;
    bool MayTurn;
};
const std::map<int32_t, ExpectedPiece> kJob = {
    {0, {101, 600, 400, true}}, {1, {102, 600, 400, true}}, {2, {201, 500, 300, false}},
    {3, {301, 300, 200, true}}, {4, {302, 300, 200, true}}, {5, {303, 300, 200, true}},
    {6, {401, 450, 450, true}},
};
struct Box {
    int32_t TopX, TopY, BottomX, BottomY;
};
constexpr Box kUsableBoard = {10, 10, 1990, 990};  // 2000 x 1000, trims of 10
constexpr Box kHole = {1400, 700, 1500, 800};

struct PrintedPiece {
    int32_t Demand = -1, ExternalID = 0;
    Box Place = {};
    bool Turned = false;
};

bool Overlap(const Box& a, const Box& b) {
    return a.TopX < b.BottomX && b.TopX < a.BottomX && a.TopY < b.BottomY && b.TopY < a.BottomY;
}

// The lines "  demand piece D (id I): TX TY BX BY [turned]" of the printed result.
std::vector<PrintedPiece> ReadPieces(const std::string& out) {
    std::vector<PrintedPiece> pieces;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        PrintedPiece p;
        Box& b = p.Place;
        char turned[8] = "";
        const int read =
            std::sscanf(line.c_str(), "  demand piece %d (id %d): %d %d %d %d %7s", &p.Demand,
                        &p.ExternalID, &b.TopX, &b.TopY, &b.BottomX, &b.BottomY, turned);
        if (read < 6) continue;
        p.Turned = read == 7 && std::string(turned) == "turned";
        pieces.push_back(p);
    }
    return pieces;
}

TEST(ExampleHostTest, PrintsAValidResultThatPlacesTheWholeJob) {
    testing::TempDirectory directory;
    const std::string out = directory.File("stdout");
    const std::string command = std::string("'") + LUMBRIX_EXAMPLE_HOST + "' '" +
                                LUMBRIX_SERVER_LIBRARY + "' >'" + out + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);
    const std::string printed = testing::ReadFile(out);
    EXPECT_NE(printed.find("7 of 7 pieces placed"), std::string::npos) << printed;

    const std::vector<PrintedPiece> pieces = ReadPieces(printed);
    ASSERT_EQ(pieces.size(), kJob.size()) << printed;
    std::map<int32_t, int> seen;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PrintedPiece& p = pieces[i];
        SCOPED_TRACE("demand piece " + std::to_string(p.Demand));
        ASSERT_EQ(kJob.count(p.Demand), 1u);
        const ExpectedPiece& want = kJob.at(p.Demand);
        EXPECT_EQ(++seen[p.Demand], 1);
        EXPECT_EQ(p.ExternalID, want.ExternalID);
        EXPECT_TRUE(want.MayTurn || !p.Turned);
        EXPECT_EQ(p.Place.BottomX - p.Place.TopX, p.Turned ? want.Width : want.Length);
        EXPECT_EQ(p.Place.BottomY - p.Place.TopY, p.Turned ? want.Length : want.Width);
        EXPECT_GE(p.Place.TopX, kUsableBoard.TopX);
        EXPECT_GE(p.Place.TopY, kUsableBoard.TopY);
        EXPECT_LE(p.Place.BottomX, kUsableBoard.BottomX);
        EXPECT_LE(p.Place.BottomY, kUsableBoard.BottomY);
        EXPECT_FALSE(Overlap(p.Place, kHole));
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(p.Place, pieces[j].Place)) << "and " << pieces[j].Demand;
        }
    }
}

}  // namespace
}  // namespace lumbrix
