/*
 * Gives the store tests a folder that deletes itself, a raw SQLite handle and a writer for
 * arbitrary file contents. Declare the folder before the stores and connections that use it, so
 * that they are destroyed, and closed, first. SQLite errors on opening, Exec and preparing a query
 * become non-fatal test failures, so the test carries on after them.
 */
#pragma once
// Helpers for the store tests: a temporary folder, and a direct SQLite
// connection to look at (or damage) what the store wrote.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace sky::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyhop-store-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so pattern holds the real name afterwards.
        // On failure path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file,
                   int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (error ? error : sqlite3_errstr(rc));
        // The message comes from SQLite's allocator and must go back to it; null is accepted.
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }
    // The first column of the first row, if there is one.
    std::optional<long long> Int(const std::string& sql, const std::string& param = {}) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<long long> value;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return value;
        }
        // An empty param means there is nothing to bind. SQLITE_TRANSIENT makes SQLite take its
        // own copy of the text.
        if (!param.empty()) sqlite3_bind_text(stmt, 1, param.c_str(), -1, SQLITE_TRANSIENT);
        // No row leaves value empty, while a NULL column reads as 0.
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    std::optional<long long> StoredInt(const std::string& key) {
        return Int("SELECT value FROM settings WHERE key = ?1", key);
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace sky::test
