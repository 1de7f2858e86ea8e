#pragma once
// Internal to engine/store: the schema steps of the settings file.
#include <optional>
#include <span>
#include <string>

struct sqlite3;

namespace sky::detail {

// One migration step: the SQL that takes a file from version `version - 1`
// to `version`. Steps run in order, each in its own transaction together with
// the `PRAGMA user_version` bump, so a failed step leaves the file as it was.
struct SchemaStep {
    int version;
    const char* sql;
};

// The steps this build knows, ending at SettingsStore::kSchemaVersion.
std::span<const SchemaStep> SchemaSteps();

// The file's `PRAGMA user_version`, or nothing when it cannot be read.
std::optional<int> ReadSchemaVersion(sqlite3* db);

struct MigrationResult {
    bool ok = true;
    int sqliteCode = 0;  // the failing step's SQLite result code
    std::string error;   // names the step and what SQLite said
};

// Runs every step above the file's version. The caller has checked that the
// file is not newer than the last step.
MigrationResult Migrate(sqlite3* db, std::span<const SchemaStep> steps);

}  // namespace sky::detail
