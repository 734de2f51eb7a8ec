#pragma once
// The data folder of one run: takes the folder's lock (one running game per folder), then
// opens the saved store in it and installs it for the run. When this object goes, the store
// closes first (waiting, bounded, for its writes to reach the disk), then the lock is freed.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/Store.h"

namespace app {

class SaveFolder {
public:
    // The exit code of a second copy started on a folder another copy is using.
    static constexpr int kExitFolderInUse = 4;

    explicit SaveFolder(const Options& options);
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Set when another copy of the game holds the folder: the run must stop with
    // kExitFolderInUse (the message has been shown).
    const std::string& refusal() const { return refusal_; }

private:
    std::string refusal_;
    std::unique_ptr<sw::DataDirLock> lock_;
    std::unique_ptr<sw::ScopedStore> store_;  // after the lock: closed before it is freed
};

}  // namespace app
