/*
 * Brings a settings database up to the newest schema by running the steps it lacks. Migrate reads
 * the version stored in the file, skips steps at or below it and runs the others in span order, so
 * the span must ascend. The first failure ends the run, and steps committed before it stay.
 */
#include "engine/store/detail/Schema.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

namespace sky::detail {

namespace {

// The value column has no declared type on purpose: with no affinity SQLite
// keeps whatever storage class was bound (INTEGER, REAL, TEXT) untouched.
constexpr SchemaStep kSteps[] = {
    {1,
     "CREATE TABLE IF NOT EXISTS settings ("
     " key TEXT PRIMARY KEY NOT NULL,"
     " type INTEGER NOT NULL,"
     " value"
     ") WITHOUT ROWID;"},
};

int Exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite can fail without giving a message, so the text for the code stands in.
        error = message ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc;
}

}  // namespace

std::span<const SchemaStep> SchemaSteps() {
    return kSteps;
}

// A new database reads as 0, so step 1 runs on it; a file at 1 skips that step.
std::optional<int> ReadSchemaVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<int> version;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

MigrationResult Migrate(sqlite3* db, std::span<const SchemaStep> steps) {
    MigrationResult result;
    std::optional<int> read = ReadSchemaVersion(db);
    if (!read) {
        result.ok = false;
        result.sqliteCode = sqlite3_errcode(db);
        result.error = fmt::format("cannot read the schema version: {}", sqlite3_errmsg(db));
        return result;
    }
    int version = *read;
    for (const SchemaStep& step : steps) {
        if (step.version <= version) continue;
        std::string error;
        // IMMEDIATE takes the write lock up front, so the step cannot fail half
        // way for want of it.
        int rc = Exec(db, "BEGIN IMMEDIATE", error);
        if (rc == SQLITE_OK) rc = Exec(db, step.sql, error);
        if (rc == SQLITE_OK)
            rc = Exec(db, fmt::format("PRAGMA user_version = {}", step.version), error);
        if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", error);
        if (rc != SQLITE_OK) {
            std::string ignored;
            // After a failed BEGIN, or an error that made SQLite roll back itself, no transaction
            // is open to undo. The separate string keeps the first error for the report.
            if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", ignored);
            result.ok = false;
            result.sqliteCode = rc;
            result.error =
                fmt::format("schema step {} -> {} failed: {}", version, step.version, error);
            return result;
        }
        version = step.version;
    }
    return result;
}

}  // namespace sky::detail
