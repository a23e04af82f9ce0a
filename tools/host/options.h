// The command line of the lumbrix host: what to solve, how, and where to save the result.
#pragma once

#include <cstdint>
#include <string>

namespace lumbrix::host {

// The three optimisations of the automation object, by their method code.
enum class CuttingMethod : int32_t { Guillotine = 0, Nested = 1, MultiStage = 2 };

const char* MethodName(CuttingMethod method);

struct HostOptions {
    std::string JobFile;
    CuttingMethod Method = CuttingMethod::Guillotine;
    std::string SaveFile;       // empty: nothing is saved
    std::string ServerLibrary;  // empty: found as the help text says
    bool ShowHelp = false;
};

// Reads the arguments after the program name; false with a message in *error when they
// do not form a command.
bool ParseOptions(int argc, const char* const* argv, HostOptions* options, std::string* error);

// The text of --help.
const char* HelpText();

}  // namespace lumbrix::host
