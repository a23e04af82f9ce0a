// lumbrix: the command-line host. It loads the server library as any host would, creates one
// automation object, loads a job file into it, runs one optimisation and prints the result.
#include <cstdio>
#include <string>

#include "tools/host/job_input.h"
#include "tools/host/job_session.h"
#include "tools/host/options.h"
#include "tools/host/progress_counter.h"
#include "tools/host/save_target.h"
#include "tools/host/server_library.h"

namespace {

using namespace lumbrix::host;

constexpr int kSolved = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "lumbrix: %s\n", message.c_str());
    return kFailed;
}

// Each step runs only if the one before it succeeded, and the first failure ends the program with
// its message and status 1.
int Solve(const HostOptions& options) {
    std::string error;
    const bool saving = !options.SaveFile.empty();
    if (saving && IsSameFile(options.JobFile, options.SaveFile)) {
        return Fail("the save file " + options.SaveFile + " is the job file " + options.JobFile +
                    "; the save would overwrite the job (nothing was run)");
    }
    JobInput job;
    if (!job.Open(options.JobFile, &error)) return Fail(error);
    // Declared ahead of the session, so it is destroyed after the automation object that lives on
    // it, on early returns too.
    ServerLibrary library;
    if (!library.Open(FindServerLibrary(options.ServerLibrary), &error)) return Fail(error);
    if (!CheckJobFile(library, job.ReadPath(), options.JobFile, &error)) return Fail(error);
    SaveTarget save;
    RunResult result;
    {
        JobSession session;
        if (!session.Create(library, &error)) return Fail(error);
        if (!session.Load(job.ReadPath(), options.JobFile, &error)) return Fail(error);
        // Placed after Load, so a refused job never touches the save path, and before Run, so that
        // an unwritable path is found before time is spent on the optimisation.
        if (saving && !save.Prepare(options.SaveFile, &error)) return Fail(error);
        ProgressCounter progress(stderr, MethodName(options.Method));
        // An empty path tells Run not to save.
        const std::string savePath = saving ? save.WritePath() : std::string();
        if (!session.Run(options.Method, savePath, progress, &result, &error)) return Fail(error);
        // Run has written the save to WritePath() by now; Commit puts it in place. It comes before
        // the summary, so a failed save prints an error and no result.
        if (saving && !save.Commit(&error)) return Fail(error);
        PrintSummary(stdout, options.JobFile, MethodName(options.Method), session.Inputs(), result);
    }
    // Output to stdout may still sit in its buffer, so a full disk can show up only at this flush.
    // Without the check the program could report success for a summary that was lost.
    if (std::fflush(stdout) != 0) return Fail("cannot write the summary");
    return kSolved;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    // The program name is cut off, so the parser finds the command at index 0.
    if (!ParseOptions(argc - 1, argv + 1, &options, &error)) {
        std::fprintf(stderr, "lumbrix: %s\n%s", error.c_str(), "try 'lumbrix --help'\n");
        return kUsageError;
    }
    if (options.ShowHelp) {
        std::fputs(HelpText(), stdout);
        return kSolved;
    }
    return Solve(options);
}
