// The server library's account of a job file, as a host calls it: where reading stops and
// why, for the same path that the automation object's LoadFromFile would read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lumbrix/job_file_report.h"
#include "lumbrix/platform.h"
#include "support/temp_directory.h"

namespace lumbrix {
namespace {

// Calls the job file report function exported by a shared library and checks the fault, place and
// description it gives for one small job, whole or altered. Write puts a text into the test's
// temporary directory, and Report passes a path to the function pointer fetched in SetUp. That
// pointer is valid only until TearDown frees the module.
const std::string kJob =
    "A small job\n"
    "FormatVersion 1\n"
    "ComponentVersion 3.7.9.0\n"
    "0\n"
    "NumberOfDemandPieces 1\n"
    "300 200 1 11 0\n"
    "NumberOfRepositoryPieces 1\n"
    "2000 1000 21 5 5 5 5 0 0\n"
    "ComponentVersion 3.7.9.0\n"
    "OptimizationLevel 1\n"
    "BladeWidth 4\n"
    "RandomSeed 0\n"
    "MinimalWidthBreakage -1\n"
    "MinimalLengthBreakage -1\n"
    "MaximalCutLength 1073741824\n"
    "FirstDirectionMultiStages 0\n"
    "CutAllStripsFirst 0\n"
    "OnlyPiecesOfTheSameHeightInAStrip 0\n"
    "HeightTolerance 0\n"
    "NumberOfStages 2\n"
    "TrimType 0\n";

class JobFileReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module = LoadLibraryW(SystemCodePageToUtf16(LUMBRIX_JOBFILE_LIBRARY).c_str());
        ASSERT_NE(module, nullptr);
        read = reinterpret_cast<LumbrixReadJobFileReportFunc>(
            GetProcAddress(module, kLumbrixReadJobFileReportName));
        ASSERT_NE(read, nullptr);
    }
    void TearDown() override {
        if (module != nullptr) FreeLibrary(module);
    }

    std::string Write(const std::string& text) {
        const std::string path = directory.File("job.txt");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is read. A second Write in the same test replaces the first text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    LumbrixJobFileReport Report(const std::string& path) {
        LumbrixJobFileReport report{};
        // Differs from the zero of the other fields, so a Fault left unwritten can be told from a
        // written 0.
        report.Fault = -1;
        EXPECT_EQ(read(SystemCodePageToUtf16(path).c_str(), &report), S_OK);
        return report;
    }

    testing::TempDirectory directory;
    HMODULE module = nullptr;
    LumbrixReadJobFileReportFunc read = nullptr;
};

TEST_F(JobFileReportTest, WholeFileIsReadWhole) {
    const LumbrixJobFileReport report = Report(Write(kJob));
    EXPECT_EQ(report.Fault, kJobFileReadWhole);
    EXPECT_EQ(report.FormatVersion, 1);
    EXPECT_STREQ(report.Description, "read whole");
}

TEST_F(JobFileReportTest, PathIsTrimmedAsLoadFromFileTrimsIt) {
    const std::string path = Write(kJob);
    EXPECT_EQ(Report(" \t" + path + "\r\n ").Fault, kJobFileReadWhole);
}

TEST_F(JobFileReportTest, FaultsCarryTheirPlaceAndTheTextAtFault) {
    std::string text = kJob;
    text.replace(text.find("BladeWidth"), 10, "BladeWidht");
    const LumbrixJobFileReport wrongKey = Report(Write(text));
    EXPECT_EQ(wrongKey.Fault, kJobFileKeyMismatch);
    EXPECT_EQ(wrongKey.Line, 11);
    EXPECT_EQ(wrongKey.Column, 1);
    EXPECT_STREQ(wrongKey.Description,
                 "line 11, column 1: expected key \"BladeWidth\", found \"BladeWidht\"");

    text = kJob;
    text.replace(text.find("FormatVersion 1"), 15, "FormatVersion 2");
    const LumbrixJobFileReport otherVersion = Report(Write(text));
    EXPECT_EQ(otherVersion.Fault, kJobFileOtherFormatVersion);
    EXPECT_EQ(otherVersion.FormatVersion, 2);

    // No file of this name was written. Nothing was read, so the line stays 0.
    const LumbrixJobFileReport missing = Report(directory.File("no such job"));
    EXPECT_EQ(missing.Fault, kJobFileCannotOpen);
    EXPECT_EQ(missing.Line, 0);
}

TEST_F(JobFileReportTest, LongTextAtFaultIsCutToTheDescription) {
    std::string text = kJob;
    text.replace(text.find("BladeWidth"), 10, std::string(5000, 'K'));
    const LumbrixJobFileReport report = Report(Write(text));
    EXPECT_EQ(report.Fault, kJobFileKeyMismatch);
    // Strictly less, since the terminating null needs a place too. The 5000-letter key must not
    // run past the description.
    EXPECT_LT(std::string(report.Description).size(), kJobFileDescriptionSize);
}

TEST_F(JobFileReportTest, NullReportIsRefused) {
    EXPECT_EQ(read(u"job.txt", nullptr), E_POINTER);
}

}  // namespace
}  // namespace lumbrix
