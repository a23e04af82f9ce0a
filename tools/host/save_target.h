// Where the save file goes. The server writes the save into a private file beside the target;
// only a save that was written whole then takes the target's place, so a save that fails part
// way leaves a file that stood at the target before as it was. The automation object's
// SaveToFile answers S_OK whatever happened, so the host checks the written file itself.
#pragma once

#include <string>

#include "tools/host/private_file.h"

namespace lumbrix::host {

class SaveTarget {
  public:
    // Before the run: false with a message naming saveFile when it cannot be written.
    bool Prepare(const std::string& saveFile, std::string* error);

    // The path the server is to write the save to.
    const std::string& WritePath() const { return written_.Path(); }

    // After the save: checks that it was written whole and puts it in the target's place;
    // false with a message naming the save file and the cause.
    bool Commit(std::string* error);

  private:
    bool CheckWhole(std::string* error);
    bool CopyToTarget(std::string* error);

    std::string saveFile_;  // as the user named it
    std::string target_;    // the file that is replaced: saveFile_ with its links followed
    bool replace_ = true;   // false for a device or a pipe, which is written into instead
    PrivateFile written_;
};

}  // namespace lumbrix::host
