// The server library as the lumbrix host uses it: found on disk, loaded, asked for its class
// object, and kept loaded while objects from it live; with it the job-file account library
// that sits beside it.
#pragma once

#include <string>

#include "lumbrix/job_file_report.h"
#include "lumbrix/platform.h"
#include "tools/host/com_ref.h"

namespace lumbrix::host {

// An HRESULT as the text 0x8000FFFF.
std::string HresultText(HRESULT hr);

// The library file to load: requested when not empty, else the environment variable
// LUMBRIX_SERVER, else liblumbrix_server.so next to the program, else the build tree's
// ../server/liblumbrix_server.so.
std::string FindServerLibrary(const std::string& requested);

class ServerLibrary {
  public:
    ServerLibrary() = default;
    ~ServerLibrary();
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    // Loads the library at path and takes its class object, and loads the job-file account
    // library from the same directory; false with a message when the server library cannot
    // be used.
    bool Open(const std::string& path, std::string* error);

    // A new automation object, asked for riid.
    HRESULT CreateObject(REFIID riid, void** object);

    // The job-file account, or null when that library is missing.
    LumbrixReadJobFileReportFunc ReadJobFileReport() const { return readJobFileReport_; }

  private:
    HMODULE module_ = nullptr;
    HMODULE jobFileModule_ = nullptr;
    DllCanUnloadNowFunc canUnloadNow_ = nullptr;
    LumbrixReadJobFileReportFunc readJobFileReport_ = nullptr;
    ComRef<IClassFactory> factory_;
};

}  // namespace lumbrix::host
