#include "app/SaveFolder.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace app {

SaveFolder::SaveFolder(const Options& options) {
    const std::filesystem::path dir = options.dataDir.empty()
                                          ? sw::SqliteStore::defaultDirectory()
                                          : std::filesystem::path(options.dataDir);
    lock_ = std::make_unique<sw::DataDirLock>(dir);
    switch (lock_->state()) {
        case sw::DataDirLock::State::Held:
            break;
        case sw::DataDirLock::State::HeldElsewhere: {
            // Two copies on one folder would each overwrite the other's progress: the second
            // one stops, saying why, rather than play without saving unannounced.
            refusal_ = "another copy of the game is already using the data folder " + dir.string();
            if (lock_->holder() > 0)
                refusal_ += " (process " + std::to_string(lock_->holder()) + ")";
            refusal_ += "; close it first, or start this one with another --data-dir";
            sw::Log::error(refusal_);
            if (!options.headless && !options.offscreen)
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Sitework", refusal_.c_str(),
                                         nullptr);
            return;
        }
        case sw::DataDirLock::State::Unavailable:
            // Nothing can be written there either (the store will say so on screen).
            sw::Log::warning("store: ", lock_->error(), "; a second copy would not be stopped");
            break;
    }
    // A store that cannot be used is handled by the store itself (set aside, read-only, in
    // memory); it never stops the game from starting.
    store_ = std::make_unique<sw::ScopedStore>(sw::SqliteStore::openInDirectory(dir));
}

SaveFolder::~SaveFolder() = default;

}  // namespace app
