#pragma once
// Scratch folders and raw file access shared by the store's tests.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace storetest {

// A fresh folder under the test scratch directory for each test.
inline fs::path scratchDir() {
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path dir = fs::path(base && *base ? base : fs::temp_directory_path().c_str()) / "store" /
                   (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a store file behind the store's back (to plant values it would never write).
inline void execOnFile(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

inline fs::path sidePath(const fs::path& path, const char* suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

inline std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("saves.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

}  // namespace storetest

using namespace storetest;
