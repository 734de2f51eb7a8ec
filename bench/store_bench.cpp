// What a write to the saved store costs the frame that makes it: on a free file (committed on
// the spot), on a file another program holds locked for writing (queued for the writer
// thread), and a read (always from memory).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("sitework-store-bench-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_StoreWrite(benchmark::State& state) {
    auto store = sw::SqliteStore::openInDirectory(freshDir("free"));
    int i = 0;
    for (auto _ : state)
        store->writeInt("coin1", ++i);
    store->waitUntilSaved(std::chrono::seconds(10));
}
BENCHMARK(BM_StoreWrite);

void BM_StoreWriteWhileFileBusy(benchmark::State& state) {
    const auto dir = freshDir("busy");
    auto store = sw::SqliteStore::openInDirectory(dir);
    sqlite3* other = nullptr;
    sqlite3_open((dir / sw::SqliteStore::kFileName).c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int i = 0;
    for (auto _ : state)
        store->writeInt("coin1", ++i);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->waitUntilSaved(std::chrono::seconds(10));
}
BENCHMARK(BM_StoreWriteWhileFileBusy);

void BM_StoreRead(benchmark::State& state) {
    auto store = sw::SqliteStore::openInDirectory(freshDir("read"));
    store->writeInt("levelno", 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->readInt("levelno"));
}
BENCHMARK(BM_StoreRead);

}  // namespace
