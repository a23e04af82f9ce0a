// One job on one automation object: the job file loaded through IVelmora and checked with the
// server library's account of the file, the inputs read back, and one run whose result is
// read (and saved) inside the finish event.
#pragma once

#include <string>

#include "lumbrix/velmora.h"
#include "tools/host/com_ref.h"
#include "tools/host/event_sink.h"
#include "tools/host/job_results.h"
#include "tools/host/options.h"
#include "tools/host/progress_counter.h"
#include "tools/host/server_library.h"

namespace lumbrix::host {

// Asks the server library where reading the job at readPath stops, as LoadFromFile reads it;
// false with a message naming jobFile (the job as the user named it), the place and the key or
// number at fault when it is not read whole, or saying that it is a save file.
bool CheckJobFile(const ServerLibrary& library, const std::string& readPath,
                  const std::string& jobFile, std::string* error);

class JobSession {
  public:
    // The object must live on library; false with a message when it cannot be created.
    bool Create(ServerLibrary& library, std::string* error);

    // Loads the job at readPath (checked before with CheckJobFile); false with a message naming
    // jobFile when it holds no demand or no stock piece.
    bool Load(const std::string& readPath, const std::string& jobFile, std::string* error);

    const JobInputs& Inputs() const { return inputs_; }

    // Runs the method; the result is read, and the save written to savePath (when not empty),
    // inside the finish event. false with a message when no result came.
    bool Run(CuttingMethod method, const std::string& savePath, ProgressCounter& progress,
             RunResult* result, std::string* error);

  private:
    void ReadInputs();
    void ReadResult(RunResult* result);
    SheetResult ReadSheet(LONG sheetIndex);
    HRESULT Start(CuttingMethod method);

    // Destroyed in reverse order: the connection first, then the object, which may still
    // hold the sink, and the sink last.
    EventSink sink_;
    ComRef<IVelmora> object_;
    EventConnection connection_;
    JobInputs inputs_;
};

}  // namespace lumbrix::host
