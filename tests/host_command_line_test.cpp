// The command-line programs as a user calls them, one table of command lines per program:
// the exit status, a fragment of what they print, and what the files around them hold after.
// lumbrix: a save that would overwrite the job is refused, a save that cannot be written whole
// leaves no file and keeps an older one whole, a save file given as a job is named as such,
// jobs come through pipes, endless inputs end, fractions in a job are named. lumbrix-regsvr
// and bench_2bp: codes with their meaning, help, and checked options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace lumbrix {
namespace {

const std::string kFurniture = std::string(LUMBRIX_SOURCE_DIR) + "/examples/furniture.job";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Text of a save file that stood at the save path before the run; longer than the size limit
// of the limited runs, so that a save written in its place is cut short.
const std::string kOldSave = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "an earlier save, line " + std::to_string(i) + "\n";
    return text;
}();

// What must hold of the folder after the command.
enum class After {
    Nothing,
    JobUnchanged,  // job.job holds the example job as before
    OldSaveKept,   // old.save holds kOldSave, and nothing else was left in the folder
    NothingLeft,   // no save and no temporary file was left in the folder
};

struct CommandCase {
    const char* Name;
    const char* Command;  // run by bash in the case's folder
    int Status;
    const char* Message;  // found in the standard output or error
    After Check;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The files every case starts with.
const std::vector<std::string> kStartFiles = {"job.job", "old.save", "blade.job"};

class CommandLineTest : public ::testing::Test {
  protected:
    // A fresh folder for the next case.
    void Prepare() {
        directory = std::make_unique<testing::TempDirectory>();
        const std::string job = testing::ReadFile(kFurniture);
        ASSERT_FALSE(job.empty());
        Write("job.job", job);
        Write("old.save", kOldSave);
        std::string blade = job;
        const size_t line = blade.find("BladeWidth ");
        ASSERT_NE(line, std::string::npos);
        blade.replace(line, blade.find('\n', line) - line, "BladeWidth 4.5");
        Write("blade.job", blade);
        std::filesystem::create_directory(directory->Path() / "sub");
        std::filesystem::create_directory(directory->Path() / "empty");
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(directory->File(name), std::ios::binary) << text;
    }

    // Runs the command with the tools in the environment; its status and everything it
    // printed.
    std::pair<int, std::string> Run(const std::string& command) {
        const std::string output = directory->File("output");
        std::string line = "cd " + Quoted(directory->Path().string()) +
                           " && TMPDIR=" + Quoted(directory->Path().string()) +
                           " HOST=" + Quoted(LUMBRIX_HOST) + " REGSVR=" + Quoted(LUMBRIX_REGSVR) +
                           " SERVER=" + Quoted(LUMBRIX_SERVER_LIBRARY);
#ifdef LUMBRIX_BENCH_2BP
        line += " BENCH=" + Quoted(LUMBRIX_BENCH_2BP);
#endif
        line += " bash -c " + Quoted(command) + " </dev/null >" + Quoted(output) + " 2>&1";
        const int raw = std::system(line.c_str());
        std::string printed = testing::ReadFile(output);
        std::filesystem::remove(output);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, printed};
    }

    // Files in the folder that no case starts with, apart from those named in allowed.
    std::vector<std::string> NewFiles(const std::vector<std::string>& allowed) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory->Path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory()) continue;
            bool known = false;
            for (const std::string& start : kStartFiles) known = known || name == start;
            for (const std::string& other : allowed) known = known || name == other;
            if (!known) found.push_back(name);
        }
        return found;
    }

    void RunTable(const std::vector<CommandCase>& cases) {
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(c.Name);
            ASSERT_NO_FATAL_FAILURE(Prepare());
            const auto [status, printed] = Run(c.Command);
            EXPECT_EQ(status, c.Status) << printed;
            EXPECT_NE(printed.find(c.Message), std::string::npos) << printed;
            switch (c.Check) {
                case After::Nothing:
                    break;
                case After::JobUnchanged:
                    EXPECT_EQ(testing::ReadFile(directory->File("job.job")),
                              testing::ReadFile(kFurniture));
                    break;
                case After::OldSaveKept:
                    EXPECT_EQ(testing::ReadFile(directory->File("old.save")), kOldSave);
                    EXPECT_EQ(NewFiles({}), std::vector<std::string>{});
                    break;
                case After::NothingLeft:
                    EXPECT_EQ(NewFiles({}), std::vector<std::string>{});
                    break;
            }
        }
    }

    std::unique_ptr<testing::TempDirectory> directory;
};

// A run under a file size limit of 1 KiB, with the signal of the limit ignored so that a
// write past it fails instead of ending the program.
#define LIMITED "ulimit -f 1; trap '' XFSZ; "

TEST_F(CommandLineTest, HostTable) {
    RunTable({
        {"save is the job", "\"$HOST\" solve job.job --save job.job", kFailed,
         "the save file job.job is the job file job.job", After::JobUnchanged},
        {"save is the job through ./", "\"$HOST\" solve job.job --save ./job.job", kFailed,
         "is the job file", After::JobUnchanged},
        {"save is the job through dir/..", "\"$HOST\" solve job.job --save sub/../job.job", kFailed,
         "is the job file", After::JobUnchanged},
        {"save is the job through an absolute path",
         "\"$HOST\" solve job.job --save \"$PWD/job.job\"", kFailed, "is the job file",
         After::JobUnchanged},
        {"save is a hard link of the job",
         "ln job.job link.job && \"$HOST\" solve job.job --save link.job", kFailed,
         "is the job file", After::JobUnchanged},
        {"save over an old save, limited", LIMITED "\"$HOST\" solve job.job --save old.save",
         kFailed, "old.save: the save file cannot be written whole: File too large",
         After::OldSaveKept},
        {"new save, limited", LIMITED "\"$HOST\" solve job.job --save new.save", kFailed,
         "new.save: the save file cannot be written whole: File too large", After::NothingLeft},
        {"save into a pipe",
         "mkfifo pipe.save && { cat pipe.save >got.txt & } && "
         "\"$HOST\" solve job.job --save pipe.save >/dev/null && wait && tail -c 4 got.txt",
         kDone, "*/\n}", After::Nothing},
        {"save over an old save", "\"$HOST\" solve job.job --save old.save && tail -c 4 old.save",
         kDone, "*/\n}", After::JobUnchanged},
        {"save file as the job",
         "\"$HOST\" solve job.job --save s.save >/dev/null && \"$HOST\" solve s.save", kFailed,
         "s.save: a save file (as --save writes it), not a job file", After::Nothing},
        {"job through a pipe", "cat job.job | \"$HOST\" solve /dev/stdin", kDone,
         "26 of 26 demand pieces placed", After::NothingLeft},
        {"job through a process substitution", "\"$HOST\" solve <(cat job.job)", kDone,
         "26 of 26 demand pieces placed", After::NothingLeft},
        {"save beside a job through a pipe",
         "cat job.job | \"$HOST\" solve /dev/stdin --save new.save && head -c 4 new.save", kDone,
         "void", After::Nothing},
        {"endless input", "\"$HOST\" solve /dev/zero", kFailed, "/dev/zero: longer than 64 MiB",
         After::NothingLeft},
        {"endless input through a pipe", "head -c 70000000 /dev/zero | \"$HOST\" solve /dev/stdin",
         kFailed, "/dev/stdin: longer than 64 MiB", After::NothingLeft},
        {"fraction in a parameter", "\"$HOST\" solve blade.job", kFailed,
         "BladeWidth: \"4.5\" is not a whole number", After::Nothing},
        {"help names the library option one way", "\"$HOST\" --help", kDone,
         "--server LIBRARY  the server library to use", After::Nothing},
        {"help says a save file is not a job file", "\"$HOST\" --help", kDone,
         "A save file is\n                    not a job file", After::Nothing},
    });
}

TEST_F(CommandLineTest, RegistrationTable) {
    RunTable({
        {"missing library", "\"$REGSVR\" reg.txt /nonexistent.so", kFailed,
         "loading /nonexistent.so failed: 0x800401F8 (the library is not found", After::Nothing},
        {"registry file in a missing folder", "\"$REGSVR\" nodir/reg.txt \"$SERVER\"", kFailed,
         "0x80040151 (the registry file cannot be written", After::Nothing},
        {"program given as the library", "\"$REGSVR\" reg.txt \"$REGSVR\"", kFailed,
         "(the library is not found or cannot be loaded)", After::Nothing},
        {"library without registration",
         "\"$REGSVR\" reg.txt \"$(dirname \"$SERVER\")/liblumbrix_jobfile.so\"", kFailed,
         "0x800401F9 (the library exports no such entry point", After::Nothing},
        {"help", "\"$REGSVR\" --help", kDone, "usage: lumbrix-regsvr [-u] REGISTRY_FILE",
         After::Nothing},
        {"too few arguments", "\"$REGSVR\" reg.txt", kUsageError, "usage: lumbrix-regsvr",
         After::Nothing},
        {"registers", "\"$REGSVR\" reg.txt \"$SERVER\" && grep -c InprocServer32 reg.txt", kDone,
         "1", After::Nothing},
    });
}

#ifdef LUMBRIX_BENCH_2BP
TEST_F(CommandLineTest, BenchmarkToolTable) {
    RunTable({
        {"data folder without data", "\"$BENCH\" --dir empty", kFailed,
         "no benchmark jobs in empty", After::Nothing},
        {"missing data folder", "\"$BENCH\" --dir nowhere", kFailed, "no benchmark jobs in nowhere",
         After::Nothing},
        {"level not a number", "\"$BENCH\" --pieces 5 --level abc", kUsageError,
         "--level: \"abc\" is not a whole number", After::Nothing},
        {"level out of range", "\"$BENCH\" --pieces 5 --level 0", kUsageError,
         "--level: 0 is out of range", After::Nothing},
        {"size not a number", "\"$BENCH\" --pieces 5 --sizes 20,x", kUsageError,
         "--sizes: \"x\" is not a whole number", After::Nothing},
        {"pieces beyond 32 bits", "\"$BENCH\" --pieces 99999999999", kUsageError,
         "--pieces: 99999999999 is out of range", After::Nothing},
        {"unknown set", "\"$BENCH\" --pieces 5 --set both,oriented", kUsageError,
         "--set: \"both,oriented\" is none of", After::Nothing},
        {"generated job", "\"$BENCH\" --pieces 5 --level 1", kDone, "5 of 5 pieces, 0 faults",
         After::Nothing},
    });
}
#endif

}  // namespace
}  // namespace lumbrix
