// Parsing of the lumbrix host's command line and its help text.
#include "tools/host/options.h"

#include <string_view>

namespace lumbrix::host {
namespace {

// Pairs a method's name on the command line with its enumerator; the table is searched in both
// directions, by ParseMethod and by MethodName.
struct MethodEntry {
    const char* Name;
    CuttingMethod Method;
};

// A new method needs an entry here and a case in JobSession::Start. The "unknown method" message
// and the help text list the names by hand and must follow.
constexpr MethodEntry kMethods[] = {
    {"guillotine", CuttingMethod::Guillotine},
    {"nested", CuttingMethod::Nested},
    {"multistage", CuttingMethod::MultiStage},
};

// The match is exact and case-sensitive, so "Nested" is refused. On a failure *method keeps its
// former value.
bool ParseMethod(std::string_view text, CuttingMethod* method) {
    for (const MethodEntry& entry : kMethods) {
        if (text == entry.Name) {
            *method = entry.Method;
            return true;
        }
    }
    return false;
}

// An option that takes a value, given as "--name VALUE" or "--name=VALUE".
bool TakeValue(std::string_view name, int argc, const char* const* argv, int* i, std::string* value,
               std::string* error) {
    // The caller has already matched this argument with IsOption, so the character after the name
    // is enough to tell the two forms apart.
    const std::string_view argument = argv[*i];
    // For "--save=out.txt" the name has 6 characters, index 6 holds '=' and the value starts at
    // index 7. In the other form *i moves on to the value, so the caller's loop does not read it
    // again as an argument. That next argument is taken as it stands, even if it begins with a
    // dash.
    if (argument.size() > name.size() && argument[name.size()] == '=') {
        *value = argument.substr(name.size() + 1);
    } else if (*i + 1 < argc) {
        *value = argv[++*i];
    } else {
        *error = "option " + std::string(name) + " needs a value";
        return false;
    }
    // Catches "--save=" as well as an empty separate argument. An empty string in HostOptions
    // means that the option was not given, so it cannot be accepted as a value.
    if (value->empty()) {
        *error = "option " + std::string(name) + " needs a value";
        return false;
    }
    return true;
}

// The name must be followed by '=' or by nothing: "--save" and "--save=x" match "--save", while
// "--saved" does not and ends up as an unknown option.
bool IsOption(std::string_view argument, std::string_view name) {
    return argument == name ||
           (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
            argument[name.size()] == '=');
}

// Handles the argument at *i and, for an option with a separate value, the one after it. An option
// given twice keeps the last value, but a second job file is an error.
bool ParseSolveArgument(int argc, const char* const* argv, int* i, HostOptions* options,
                        std::string* error) {
    const std::string_view argument = argv[*i];
    std::string value;
    if (IsOption(argument, "--method")) {
        if (!TakeValue("--method", argc, argv, i, &value, error)) return false;
        if (ParseMethod(value, &options->Method)) return true;
        *error = "unknown method \"" + value + "\" (guillotine, nested or multistage)";
        return false;
    }
    if (IsOption(argument, "--save"))
        return TakeValue("--save", argc, argv, i, &options->SaveFile, error);
    if (IsOption(argument, "--server")) {
        return TakeValue("--server", argc, argv, i, &options->ServerLibrary, error);
    }
    // A lone "-" has size 1 and so passes as a job file name; anything longer that starts with a
    // dash and matched no option above is refused.
    if (argument.size() > 1 && argument[0] == '-') {
        *error = "unknown option " + std::string(argument);
        return false;
    }
    if (!options->JobFile.empty()) {
        *error = "more than one job file";
        return false;
    }
    options->JobFile = argument;
    return true;
}

}  // namespace

// The names are string literals, so the returned pointer stays valid for the whole run and
// ProgressCounter can store it without a copy.
const char* MethodName(CuttingMethod method) {
    for (const MethodEntry& entry : kMethods) {
        if (entry.Method == method) return entry.Name;
    }
    return "unknown";
}

bool ParseOptions(int argc, const char* const* argv, HostOptions* options, std::string* error) {
    // Help is looked for among all arguments before anything else is checked, so "solve --method
    // bad --help" still shows the help and not an error.
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "help") {
            options->ShowHelp = true;
            return true;
        }
    }
    // This test has to come before argv[0] is read below.
    if (argc == 0) {
        *error = "no command given";
        return false;
    }
    if (std::string_view(argv[0]) != "solve") {
        *error = "unknown command \"" + std::string(argv[0]) + "\"";
        return false;
    }
    // The index is passed by address because an option may use two arguments. For "solve --save
    // out job", i is 1 at "--save", TakeValue moves it to 2, and the loop goes on with "job" at 3.
    for (int i = 1; i < argc; ++i) {
        if (!ParseSolveArgument(argc, argv, &i, options, error)) return false;
    }
    // Checked after the loop, since the job file may stand before, between or after the options.
    if (options->JobFile.empty()) {
        *error = "no job file given";
        return false;
    }
    return true;
}

// The raw string is printed exactly as written, line breaks and indents included. Defaults, search
// order and exit statuses are repeated here by hand and must change along with the code.
const char* HelpText() {
    return R"(usage: lumbrix solve JOB [--method guillotine|nested|multistage] [--save FILE]
                     [--server LIBRARY]
       lumbrix --help

Reads the cutting job JOB (a load file of format version 1: demand pieces, stock
pieces with trims and holes, and the cutting parameters), runs one optimisation on it
and prints every sheet of the result: its stock piece, the pieces placed on it with
their positions, the covered share, the waste and the cut length, then the totals.
JOB may also be a pipe (/dev/stdin, a process substitution); it is read once. A job
file longer than 64 MiB is refused.

  --method M        guillotine (the default), nested or multistage cutting
  --save FILE       also write FILE, a save file with the job's inputs, its parameters
                    and the result, as the automation object writes it. A save file is
                    not a job file: lumbrix cannot read it back. FILE must not be JOB;
                    a file that stood at FILE is replaced only by a save written whole
  --server LIBRARY  the server library to use

While the optimisation runs, standard error shows a live count of the search
generations when it is a terminal, and nothing otherwise.

The server library is LIBRARY when --server is given, else the file named by the
environment variable LUMBRIX_SERVER when it is set, else liblumbrix_server.so
next to this program, else ../server/liblumbrix_server.so from this program's
directory (the build tree's place). The job-file account library
liblumbrix_jobfile.so, which tells where a malformed job file goes wrong, is
loaded from the server library's directory.

Exit status: 0 when the job was solved; 1 when the job file cannot be read whole,
is too long, holds no demand or no stock piece, the server library cannot be used,
or the save file is the job file or cannot be written whole; 2 for a command line
that is not understood.
)";
}

}  // namespace lumbrix::host
