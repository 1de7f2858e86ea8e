#include "engine/store/SettingsStore.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/store/detail/RecoverySteps.hpp"
#include "engine/store/detail/Schema.hpp"
#include "engine/store/detail/WalCheck.hpp"

namespace sky {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
constexpr auto kBackupInterval = std::chrono::minutes(1);
// Only one game runs at a time; a short wait covers a second copy started by
// mistake without freezing a frame for long.
constexpr int kBusyTimeoutMs = 200;
// A table only a recovery's replacement file holds, until it is first opened:
// the notice for the player, so a kill right after the replacement went in
// place still tells them.
constexpr const char* kNoticeTable = "recovery_notice";

// The numbers in the type column are part of the file format.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

ValueType ValueTypeOf(const Value& value) {
    switch (value.index()) {
        case 0:
            return ValueType::Int;
        case 1:
            return ValueType::Float;
        default:
            return ValueType::String;
    }
}

// Floats compare by their bits, so writing -0 over 0 (or a NaN) is a change
// and writing the same NaN again is not.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

// Codes that say the file itself is bad, as opposed to busy, full or not
// permitted: only these send a file aside.
bool MeansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string ErrorText(sqlite3* db, int rc) {
    if (db && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool HasSqliteHeader(const fs::path& file) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                         'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, kHeader, sizeof kHeader) == 0;
}

struct Check {
    bool ok = true;
    int rc = SQLITE_OK;
    std::string what;  // completes "<file> ..." for the log
};

Check QuickCheck(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_NOTADB) return {false, rc, "is not a database"};
        return {false, rc, fmt::format("cannot be read ({})", ErrorText(db, rc))};
    }
    // The report comes as rows of lines under a "*** in database main ***"
    // heading; the log gets the first problem and a count, on one line.
    std::string first;
    int problems = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const unsigned char* raw = sqlite3_column_text(stmt.get(), 0);
        std::string_view text = raw ? reinterpret_cast<const char*>(raw) : "";
        if (text == "ok") return {};
        while (!text.empty()) {
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (line.empty() || line.starts_with("*** ")) continue;
            if (problems++ == 0) first = line;
        }
    }
    if (rc != SQLITE_DONE && problems == 0) {
        return {false, rc, fmt::format("cannot be checked ({})", ErrorText(db, rc))};
    }
    if (problems > 1) first += fmt::format("; {} more problems", problems - 1);
    return {false, SQLITE_CORRUPT,
            fmt::format("fails its integrity check ({})", first.empty() ? "no report" : first)};
}

// Copies a whole database with SQLite's online backup, so a copy taken while
// the game writes is still consistent. The copy uses a rollback journal: it is
// one self-contained file that opens read-only without a -shm beside it.
int CopyDatabase(sqlite3* from, const fs::path& to, std::string& error) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(to.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr dest(raw);
    if (rc != SQLITE_OK) {
        error = ErrorText(raw, rc);
        return rc;
    }
    sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", from, "main");
    if (!backup) {
        rc = sqlite3_errcode(dest.get());
        error = sqlite3_errmsg(dest.get());
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    rc = sqlite3_backup_step(backup, -1);
    int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        return rc;
    }
    if (finish != SQLITE_OK) {
        error = sqlite3_errmsg(dest.get());
        return finish;
    }
    rc = Exec(dest.get(), "PRAGMA journal_mode=DELETE");
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(dest.get());
        return rc;
    }
    rc = sqlite3_close(dest.release());
    if (rc != SQLITE_OK) error = sqlite3_errstr(rc);
    return rc;
}

void RemoveWithSidecars(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (std::string_view suffix : kSidecars) fs::remove(WithSuffix(path, suffix), ec);
}

// fsync of a file or a folder: a rename is only durable once the folder
// holding it is synced, and a copy only once its own bytes are.
bool SyncPath(const fs::path& path, bool folder) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    int rc = ::fsync(fd);
    ::close(fd);
    return rc == 0;
}

// A name beside `file` that nothing uses yet: FILE.KIND-STAMP, -2, -3 ...
fs::path FreeName(const fs::path& file, std::string_view kind) {
    std::string stamp = UtcStamp();
    fs::path name = WithSuffix(file, fmt::format(".{}-{}", kind, stamp));
    for (int n = 2; fs::exists(fs::symlink_status(name)); ++n)
        name = WithSuffix(file, fmt::format(".{}-{}-{}", kind, stamp, n));
    return name;
}

// Moves the -wal, -shm and -journal of `from` to the same names beside `to`.
void MoveSidecars(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (std::string_view suffix : kSidecars) {
        fs::path sidecar = WithSuffix(from, suffix);
        if (!fs::exists(fs::symlink_status(sidecar))) continue;
        fs::path target = WithSuffix(to, suffix);
        if (fs::exists(fs::symlink_status(target))) target = FreeName(target, "more");
        fs::rename(sidecar, target, ec);
    }
}

std::optional<long long> CountValues(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    StmtPtr stmt(raw);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(stmt.get(), 0);
}

detail::RecoveryStepHook gStepHook = nullptr;

SettingsStore* gActive = nullptr;

}  // namespace

struct SettingsStore::Impl {
    fs::path dir;
    fs::path file;
    DbPtr db;  // declared before the statements, so they are finalized first
    StmtPtr upsert;
    StmtPtr erase;
    StmtPtr eraseAll;
    ValueMap values;
    StoreOpenResult result = StoreOpenResult::Created;
    std::string message;
    bool persistent = false;
    bool changedSinceBackup = true;  // the file may hold changes of a run that never saved
    bool writesFailing = false;
    // Changes that did not reach the file yet (the disk was full or locked);
    // they go before any later write, so the file never runs ahead of them.
    std::vector<std::string> pending;
    bool pendingDeleteAll = false;

    enum class Outcome { Ok, Missing, Damaged, Unusable };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string what;
    };
    // Set by OpenFile when the file reads but cannot be written.
    std::string readOnlyReason;
    // Set by OpenFile when the file's log lost commits (logged once the file opens).
    std::string walDamage;
    // Values deleted since the backup was made: the reason a backup may
    // shrink. Anything else that makes the save smaller keeps the old one.
    long long deletedSinceBackup = 0;
    bool noticeTaken = false;
    int step = 0;  // of the recovery under way, for the test hook
    // Found in the file by OpenFile: what a recovery stopped by a kill had to say.
    std::optional<std::pair<StoreOpenResult, std::string>> leftNotice;

    struct BackupState {
        enum { None, Good, Damaged } state = None;
        std::string what;  // why it is damaged
    };

    void Open(const fs::path& folder);
    Attempt OpenFile(bool create);
    bool LoadValues(sqlite3* handle, Check& failure);
    bool Prepare(sqlite3* handle, std::string& error);
    void Recover(const std::string& what);
    void RestoreMissing();
    BackupState CheckBackup() const;
    bool MakeReplacement(bool fromBackup, StoreOpenResult outcome, const std::string& notice, std::string& error);
    bool KeepAside(fs::path& aside, std::string& error);
    std::string QuarantineBackup(const std::string& what);
    void Step(const char* what);
    void ReadLeftNotice(sqlite3* handle);
    void InMemoryOnly(const std::string& reason);
    void Close();

    void Set(std::string_view key, Value value);
    void Changed(std::string_view key);
    void ChangedAll();
    int StoreKey(std::string_view key);
    bool Flush();
    void ReportWrite(int rc, std::string_view what);
    bool RefreshBackup(bool force);
    void Checkpoint();

    fs::path BackupPath() const { return WithSuffix(file, ".bak"); }
    // The backup's copy while it is written, beside the save so that
    // renaming it into place is atomic.
    fs::path RestoringPath() const { return WithSuffix(file, ".restoring"); }
};

void SettingsStore::Impl::Close() {
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    db.reset();
    persistent = false;
}

void SettingsStore::Impl::Open(const fs::path& folder) {
    dir = folder;
    file = folder / kFileName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        InMemoryOnly(fmt::format("the folder {} cannot be created ({})", dir.string(),
                                 ec ? ec.message() : "a file of that name is in the way"));
        return;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        InMemoryOnly(fmt::format("the folder {} cannot be written ({})", dir.string(),
                                 std::strerror(errno)));
        return;
    }

    // Leftovers of a copy a kill interrupted: never a save, always made again.
    RemoveWithSidecars(RestoringPath());
    RemoveWithSidecars(WithSuffix(file, ".bak-new"));

    Attempt attempt = OpenFile(false);
    if (attempt.outcome == Outcome::Missing && !fs::exists(fs::symlink_status(BackupPath()))) {
        attempt = OpenFile(true);
        if (attempt.outcome == Outcome::Ok) {
            result = StoreOpenResult::Created;
            Log::Info("Settings store: created {}", file.string());
            return;
        }
        // A file we just made that fails: the folder is the trouble, not a save.
        attempt.outcome = Outcome::Unusable;
    }
    if (attempt.outcome == Outcome::Missing) {
        RestoreMissing();
        return;
    }
    switch (attempt.outcome) {
        case Outcome::Ok:
            if (!walDamage.empty()) Log::Error("Settings store: {}", walDamage);
            if (!readOnlyReason.empty()) {
                result = StoreOpenResult::Unavailable;
                message =
                    "Your progress can be read but not saved right now; changes will be lost when "
                    "the game closes.";
                Log::Error(
                    "Settings store: {} can be read but not written ({}); changes this run will "
                    "not be saved",
                    file.string(), readOnlyReason);
            } else if (leftNotice) {
                result = leftNotice->first;
                message = leftNotice->second;
                changedSinceBackup = true;
                Log::Error("Settings store: opened {} ({} values), put in place by a recovery the game was stopped "
                           "in; the player is told: {}",
                           file.string(), values.size(), message);
            } else {
                result = StoreOpenResult::Opened;
                Log::Info("Settings store: opened {} ({} values)", file.string(), values.size());
            }
            return;
        case Outcome::Damaged:
            Recover(attempt.what);
            return;
        case Outcome::Missing:
        case Outcome::Unusable:
            InMemoryOnly(fmt::format("{} cannot be used ({})", file.string(), attempt.what));
            return;
    }
}

SettingsStore::Impl::Attempt SettingsStore::Impl::OpenFile(bool create) {
    Close();
    values.clear();
    readOnlyReason.clear();
    walDamage.clear();
    leftNotice.reset();

    if (!create) {
        std::error_code ec;
        fs::file_status status = fs::status(file, ec);
        if (status.type() == fs::file_type::not_found) return {Outcome::Missing, ""};
        if (fs::is_directory(status))
            return {Outcome::Damaged, "is a directory, not a database file"};
        if (!fs::is_regular_file(status)) return {Outcome::Damaged, "is not a regular file"};
        std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size == 0) return {Outcome::Damaged, "is empty (0 bytes)"};
        // Looked at before SQLite opens it: SQLite would start using a -wal
        // and -shm found beside a file that is no database at all.
        if (!HasSqliteHeader(file))
            return {Outcome::Damaged, "is not a database (it lacks the SQLite header)"};
        // Read before SQLite replays the log and, later, writes over what it skipped.
        fs::path wal = WithSuffix(file, "-wal");
        detail::WalReport report = detail::CheckWal(wal);
        if (report.damaged) {
            fs::path copy = FreeName(wal, "damaged");
            fs::copy_file(wal, copy, ec);
            walDamage = fmt::format(
                "the write-ahead log of {} {}, so the newest values written before the game "
                "stopped are lost ({}; {} commits are kept)",
                file.string(), report.what,
                ec ? fmt::format("no copy of it could be kept: {}", ec.message())
                   : fmt::format("a copy of it is kept as {}", copy.filename().string()),
                report.goodCommits);
        }
    }

    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DbPtr handle(raw);
    if (rc != SQLITE_OK) {
        return {create ? Outcome::Unusable : Outcome::Damaged,
                fmt::format("cannot be opened ({})", ErrorText(raw, rc))};
    }
    sqlite3* h = handle.get();
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold its log into
    // it: a damaged file goes aside together with its -wal exactly as found.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto failed = [](const Check& check) {
        return Attempt{MeansDamaged(check.rc) ? Outcome::Damaged : Outcome::Unusable, check.what};
    };

    Check check = QuickCheck(h);
    if (!check.ok) return failed(check);

    std::optional<int> read = detail::ReadSchemaVersion(h);
    if (!read) {
        int code = sqlite3_errcode(h);
        return failed({false, code == SQLITE_OK ? SQLITE_CORRUPT : code,
                       fmt::format("has no readable schema version ({})", sqlite3_errmsg(h))});
    }
    int version = *read;

    if (version > kSchemaVersion) {
        // Written by a newer build: read what we understand, touch nothing.
        Check loadFailure;
        if (!LoadValues(h, loadFailure)) {
            if (MeansDamaged(loadFailure.rc)) return failed(loadFailure);
            values.clear();
        }
        Log::Warning(
            "Settings store: {} has schema version {}, newer than this game's {}; read {} values "
            "from it, "
            "and changes this run will not be saved to it",
            file.string(), version, kSchemaVersion, values.size());
        message =
            "Your progress was saved by a newer version of the game; changes made in this version "
            "will not be kept.";
        sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        db = std::move(handle);
        return {};
    }

    // WAL with synchronous NORMAL: a commit is one append to the log and no
    // fsync, and a kill or a crash of the game still loses no commit.
    sqlite3_stmt* walRaw = nullptr;
    rc = sqlite3_prepare_v2(h, "PRAGMA journal_mode=WAL", -1, &walRaw, nullptr);
    StmtPtr wal(walRaw);
    if (rc == SQLITE_OK) rc = sqlite3_step(wal.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* mode = sqlite3_column_text(wal.get(), 0);
        if (!mode || std::strcmp(reinterpret_cast<const char*>(mode), "wal") != 0) {
            readOnlyReason = fmt::format("the log mode stays {}",
                                         mode ? reinterpret_cast<const char*>(mode) : "unknown");
        }
    } else {
        if (MeansDamaged(rc))
            return failed({false, rc, fmt::format("cannot be prepared ({})", ErrorText(h, rc))});
        readOnlyReason = ErrorText(h, rc);
    }
    wal.reset();

    if (readOnlyReason.empty()) {
        detail::MigrationResult migration = detail::Migrate(h, detail::SchemaSteps());
        if (!migration.ok) {
            if (MeansDamaged(migration.sqliteCode))
                return failed({false, migration.sqliteCode, migration.error});
            readOnlyReason = migration.error;
        }
    }
    if (readOnlyReason.empty()) Exec(h, "PRAGMA synchronous=NORMAL");

    Check loadFailure;
    if (!LoadValues(h, loadFailure)) {
        // A file that should hold our table and cannot show it is damaged for
        // our purposes; one that never got the table (migration refused) is empty.
        if (readOnlyReason.empty() || MeansDamaged(loadFailure.rc)) {
            return {Outcome::Damaged, loadFailure.what};
        }
        values.clear();
    }

    if (readOnlyReason.empty()) {
        std::string error;
        if (!Prepare(h, error)) readOnlyReason = error;
    }
    if (readOnlyReason.empty()) ReadLeftNotice(h);
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db = std::move(handle);
    persistent = readOnlyReason.empty();
    return {};
}

bool SettingsStore::Impl::LoadValues(sqlite3* handle, Check& failure) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(handle, "SELECT key, type, value FROM settings", -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) {
        failure = {false, rc,
                   fmt::format("has no readable settings table ({})", ErrorText(handle, rc))};
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = stmt.get();
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        switch (static_cast<ValueType>(sqlite3_column_int(s, 1))) {
            case ValueType::Int:
                values.insert_or_assign(std::move(key), Value(sqlite3_column_int(s, 2)));
                break;
            case ValueType::Float:
                // A NaN is kept as its bit pattern: SQLite would turn it into NULL.
                if (sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
                    auto bits = static_cast<std::uint32_t>(sqlite3_column_int64(s, 2));
                    values.insert_or_assign(std::move(key), Value(std::bit_cast<float>(bits)));
                } else {
                    values.insert_or_assign(std::move(key),
                                            Value(static_cast<float>(sqlite3_column_double(s, 2))));
                }
                break;
            case ValueType::String: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                std::string value(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
                values.insert_or_assign(std::move(key), Value(std::move(value)));
                break;
            }
            default:
                ++skipped;
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        failure = {false, rc, fmt::format("cannot be read to the end ({})", ErrorText(handle, rc))};
        return false;
    }
    if (skipped > 0) {
        Log::Warning(
            "Settings store: {} holds {} values of an unknown type; they are left in the file and "
            "not read",
            file.string(), skipped);
    }
    return true;
}

void SettingsStore::Impl::ReadLeftNotice(sqlite3* handle) {
    sqlite3_stmt* raw = nullptr;
    std::string sql = fmt::format("SELECT result, message FROM {}", kNoticeTable);
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return;  // the usual case: no recovery left anything to say
    }
    StmtPtr stmt(raw);
    if (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 1);
        leftNotice.emplace(static_cast<StoreOpenResult>(sqlite3_column_int(stmt.get(), 0)),
                           text ? reinterpret_cast<const char*>(text) : "");
    }
    stmt.reset();
    Exec(handle, fmt::format("DROP TABLE {}", kNoticeTable).c_str());
}

bool SettingsStore::Impl::Prepare(sqlite3* handle, std::string& error) {
    auto prepare = [&](const char* sql, StmtPtr& into) {
        sqlite3_stmt* raw = nullptr;
        // PERSISTENT: these live as long as the store and run on every write.
        int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into.reset(raw);
        if (rc != SQLITE_OK)
            error = fmt::format("cannot prepare its statements ({})", ErrorText(handle, rc));
        return rc == SQLITE_OK;
    };
    return prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
                   upsert) &&
           prepare("DELETE FROM settings WHERE key = ?1", erase) &&
           prepare("DELETE FROM settings", eraseAll);
}

void SettingsStore::Impl::InMemoryOnly(const std::string& reason) {
    Close();
    result = StoreOpenResult::Unavailable;
    message =
        "Your progress cannot be saved on this computer right now; changes will be lost when the "
        "game closes.";
    Log::Error("Settings store: {}; settings live in memory only this run and will not be saved",
               reason);
}

void SettingsStore::Impl::Step(const char* what) {
    ++step;
    if (gStepHook) gStepHook(step, what);
}

// Each step below is durable before the next begins, and a kill between any
// two leaves files the next start recovers from: the save's name holds the
// damaged file or a whole replacement (the backup's copy, or an empty save),
// never a half-written one. The replacement carries the player's notice
// inside it, so a kill after it is in place still tells the player.
void SettingsStore::Impl::Recover(const std::string& what) {
    Close();
    values.clear();
    step = 0;

    BackupState backup = CheckBackup();
    std::string note = backup.state == BackupState::None ? "no backup" : "";
    if (backup.state == BackupState::Damaged)
        note = fmt::format("the backup {} {}", BackupPath().filename().string(), backup.what);
    bool restoring = backup.state == BackupState::Good;
    auto noticeFor = [&](bool fromBackup) {
        if (fromBackup) return "Your saved progress could not be read, so it was restored from the last backup.";
        return backup.state == BackupState::Damaged
                   ? "Your saved progress could not be read and its backup was damaged too, so the game starts "
                     "afresh."
                   : "Your saved progress could not be read and no backup was found, so the game starts afresh.";
    };
    std::string error;
    if (restoring && !MakeReplacement(true, StoreOpenResult::RestoredBackup, noticeFor(true), error)) {
        note = fmt::format("the backup {} cannot be copied ({})", BackupPath().filename().string(), error);
        restoring = false;
    }
    if (!restoring && !MakeReplacement(false, StoreOpenResult::StartedFresh, noticeFor(false), error)) {
        InMemoryOnly(fmt::format("{} {}, and no file to replace it can be made ({})", file.string(), what, error));
        return;
    }
    Step("the replacement written beside the save and synced");

    fs::path aside;
    if (!KeepAside(aside, error)) {
        RemoveWithSidecars(RestoringPath());
        // Never write over a save we could not read, not even with defaults.
        InMemoryOnly(fmt::format("{} {}, and it cannot be moved aside ({})", file.string(), what, error));
        return;
    }
    Step("the damaged save kept aside");

    std::error_code ec;
    fs::rename(RestoringPath(), file, ec);
    SyncPath(dir, true);
    if (ec) {
        RemoveWithSidecars(RestoringPath());
        InMemoryOnly(fmt::format("{} {}; it was kept as {}, but its replacement cannot be put in place ({})",
                                 file.string(), what, aside.filename().string(), ec.message()));
        return;
    }
    Step(restoring ? "the backup's copy renamed into place" : "the empty save renamed into place");

    if (backup.state == BackupState::Damaged) {
        note = QuarantineBackup(backup.what);
        Step("the damaged backup moved aside");
    }

    Attempt attempt = OpenFile(false);
    if (attempt.outcome != Outcome::Ok || !readOnlyReason.empty()) {
        InMemoryOnly(fmt::format("{} {}; it was moved aside as {}, but its replacement cannot be used ({})",
                                 file.string(), what, aside.filename().string(),
                                 attempt.outcome != Outcome::Ok ? attempt.what : readOnlyReason));
        return;
    }
    result = restoring ? StoreOpenResult::RestoredBackup : StoreOpenResult::StartedFresh;
    message = noticeFor(restoring);
    if (restoring) {
        Log::Error("Settings store: {} {}; moved it aside as {} and restored the backup {} ({} values)", file.string(),
                   what, aside.filename().string(), BackupPath().filename().string(), values.size());
    } else {
        Log::Error("Settings store: {} {}; moved it aside as {} and started with fresh settings ({})", file.string(),
                   what, aside.filename().string(), note);
    }
    // The file is good again; whatever the backup holds, refresh it soon.
    changedSinceBackup = true;
}

// The save is gone (deleted, or moved aside by a recovery a kill stopped)
// and a backup is beside it: the backup comes back, by the same steps.
void SettingsStore::Impl::RestoreMissing() {
    Close();
    values.clear();
    step = 0;

    BackupState backup = CheckBackup();
    std::string note = fmt::format("the backup {} {}", BackupPath().filename().string(), backup.what);
    bool restoring = backup.state == BackupState::Good;
    const char* restoredNotice = "Your saved progress was missing, so it was restored from the last backup.";
    const char* freshNotice =
        backup.state == BackupState::Damaged
            ? "Your saved progress was missing and its backup was damaged, so the game starts afresh."
            : "Your saved progress was missing and its backup could not be restored, so the game starts afresh.";
    std::string error;
    if (restoring && !MakeReplacement(true, StoreOpenResult::RestoredBackup, restoredNotice, error)) {
        note = fmt::format("the backup {} cannot be copied ({})", BackupPath().filename().string(), error);
        restoring = false;
    }
    if (!restoring && !MakeReplacement(false, StoreOpenResult::StartedFresh, freshNotice, error)) {
        InMemoryOnly(fmt::format("{} is missing, and no file to replace it can be made ({})", file.string(), error));
        return;
    }
    Step("the replacement written beside the save and synced");
    // A log or index left without its file would be read into the
    // replacement: keep them, but out of its way.
    if (std::any_of(std::begin(kSidecars), std::end(kSidecars),
                    [&](std::string_view x) { return fs::exists(fs::symlink_status(WithSuffix(file, x))); })) {
        MoveSidecars(file, FreeName(file, "orphan"));
        SyncPath(dir, true);
        Step("the missing save's log moved aside");
    }
    std::error_code ec;
    fs::rename(RestoringPath(), file, ec);
    SyncPath(dir, true);
    if (ec) {
        RemoveWithSidecars(RestoringPath());
        InMemoryOnly(fmt::format("{} is missing, and its replacement cannot be put in place ({})", file.string(),
                                 ec.message()));
        return;
    }
    Step(restoring ? "the backup's copy renamed into place" : "the empty save renamed into place");
    if (backup.state == BackupState::Damaged) {
        note = QuarantineBackup(backup.what);
        Step("the damaged backup moved aside");
    }

    Attempt attempt = OpenFile(false);
    if (attempt.outcome != Outcome::Ok || !readOnlyReason.empty()) {
        InMemoryOnly(fmt::format("{} was missing and its replacement cannot be used ({})", file.string(),
                                 attempt.outcome != Outcome::Ok ? attempt.what : readOnlyReason));
        return;
    }
    changedSinceBackup = true;
    if (restoring) {
        result = StoreOpenResult::RestoredBackup;
        message = restoredNotice;
        Log::Error("Settings store: {} was missing; restored the backup {} ({} values)", file.string(),
                   BackupPath().filename().string(), values.size());
        return;
    }
    result = StoreOpenResult::StartedFresh;
    message = freshNotice;
    Log::Error("Settings store: {} was missing and started with fresh settings ({})", file.string(), note);
}

// The file that takes the save's place, written whole and synced beside it:
// the backup's copy, or an empty save. It holds the notice for the player
// until it is opened.
bool SettingsStore::Impl::MakeReplacement(bool fromBackup, StoreOpenResult outcome, const std::string& notice,
                                          std::string& error) {
    fs::path restoring = RestoringPath();
    RemoveWithSidecars(restoring);
    error.clear();
    int rc = SQLITE_OK;
    if (fromBackup) {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(BackupPath().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        DbPtr source(raw);
        if (rc == SQLITE_OK) rc = CopyDatabase(source.get(), restoring, error);
        else error = ErrorText(raw, rc);
    }
    if (rc == SQLITE_OK) {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(restoring.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
        DbPtr dest(raw);
        if (rc == SQLITE_OK) {
            std::string quoted;
            for (char c : notice) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            std::string sql = fmt::format(
                "PRAGMA synchronous=FULL; BEGIN; CREATE TABLE {0} (result INTEGER, message TEXT); "
                "INSERT INTO {0} VALUES ({1}, '{2}'); COMMIT;",
                kNoticeTable, static_cast<int>(outcome), quoted);
            rc = Exec(dest.get(), sql.c_str());
        }
        if (rc != SQLITE_OK) error = ErrorText(dest.get(), rc);
        if (rc == SQLITE_OK) rc = sqlite3_close(dest.release());
    }
    if (rc != SQLITE_OK || !SyncPath(restoring, false)) {
        if (error.empty()) error = rc != SQLITE_OK ? sqlite3_errstr(rc) : std::strerror(errno);
        RemoveWithSidecars(restoring);
        return false;
    }
    return true;
}

SettingsStore::Impl::BackupState SettingsStore::Impl::CheckBackup() const {
    fs::path backup = BackupPath();
    std::error_code ec;
    fs::file_status status = fs::symlink_status(backup, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (!fs::is_regular_file(fs::status(backup, ec))) return {BackupState::Damaged, "is not a regular file"};
    if (fs::file_size(backup, ec) == 0) return {BackupState::Damaged, "is empty (0 bytes)"};
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(backup.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr source(raw);
    if (rc != SQLITE_OK) return {BackupState::Damaged, fmt::format("cannot be opened ({})", ErrorText(raw, rc))};
    Check check = QuickCheck(source.get());
    if (!check.ok) return {BackupState::Damaged, check.what};
    if (!CountValues(source.get())) return {BackupState::Damaged, "has no readable settings table"};
    return {BackupState::Good, ""};
}

// Keeps the damaged save as FILE.corrupt-STAMP. A hard link keeps the save's
// own name on the damaged file until the restored copy replaces it in one
// rename; a directory, or a file system without links, is renamed instead.
bool SettingsStore::Impl::KeepAside(fs::path& aside, std::string& error) {
    struct stat own {};
    if (::lstat(file.c_str(), &own) == 0 && S_ISREG(own.st_mode)) {
        // A recovery a kill interrupted may have kept this very file already.
        std::error_code ec;
        const std::string prefix = file.filename().string() + ".corrupt-";
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            std::string name = entry.path().filename().string();
            struct stat other {};
            if (name.starts_with(prefix) && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos && ::lstat(entry.path().c_str(), &other) == 0 &&
                other.st_ino == own.st_ino && other.st_dev == own.st_dev) {
                aside = entry.path();
                break;
            }
        }
        if (aside.empty()) {
            fs::path name = FreeName(file, "corrupt");
            if (::link(file.c_str(), name.c_str()) == 0) aside = name;
        }
        if (!aside.empty()) {
            MoveSidecars(file, aside);
            SyncPath(dir, true);
            return true;
        }
    }
    aside = FreeName(file, "corrupt");
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    MoveSidecars(file, aside);
    SyncPath(dir, true);
    return true;
}

std::string SettingsStore::Impl::QuarantineBackup(const std::string& what) {
    fs::path backup = BackupPath();
    fs::path aside = FreeName(backup, "corrupt");
    std::error_code ec;
    fs::rename(backup, aside, ec);
    SyncPath(dir, true);
    if (ec) return fmt::format("the backup {} {}, and it cannot be moved aside ({})", backup.filename().string(), what,
                               ec.message());
    return fmt::format("the backup {} {}; moved it aside as {}", backup.filename().string(), what,
                       aside.filename().string());
}

void SettingsStore::Impl::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end()) {
        if (SameValue(it->second, value)) return;  // an unchanged value writes nothing
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    Changed(key);
}

void SettingsStore::Impl::Changed(std::string_view key) {
    if (!persistent) return;
    if (pending.empty() && !pendingDeleteAll) {
        ReportWrite(StoreKey(key), key);
        return;
    }
    if (std::find(pending.begin(), pending.end(), key) == pending.end()) pending.emplace_back(key);
    Flush();
}

void SettingsStore::Impl::ChangedAll() {
    if (!persistent) return;
    pending.clear();
    pendingDeleteAll = true;
    Flush();
}

int SettingsStore::Impl::StoreKey(std::string_view key) {
    auto it = values.find(key);
    sqlite3_stmt* stmt = it == values.end() ? erase.get() : upsert.get();
    // The key and value stay alive until the step below, so SQLite need not copy them.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values.end()) {
        const Value& value = it->second;
        sqlite3_bind_int(stmt, 2, static_cast<int>(ValueTypeOf(value)));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // A float widens to a double and back bit for bit; only NaN needs
            // its bits kept, since SQLite stores a NaN as NULL.
            if (std::isnan(*f)) {
                sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
            } else {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            }
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

bool SettingsStore::Impl::Flush() {
    int rc = SQLITE_DONE;
    std::string what = "all values";
    if (pendingDeleteAll) {
        rc = sqlite3_step(eraseAll.get());
        sqlite3_reset(eraseAll.get());
        if (rc == SQLITE_DONE) pendingDeleteAll = false;
    }
    while (rc == SQLITE_DONE && !pending.empty()) {
        what = pending.back();
        rc = StoreKey(pending.back());
        if (rc == SQLITE_DONE) pending.pop_back();
    }
    ReportWrite(rc, what);
    return rc == SQLITE_DONE;
}

void SettingsStore::Impl::ReportWrite(int rc, std::string_view what) {
    if (rc == SQLITE_DONE) {
        changedSinceBackup = true;
        if (writesFailing) {
            writesFailing = false;
            Log::Info("Settings store: saving to {} works again", file.string());
        }
        return;
    }
    if (pending.empty() && !pendingDeleteAll) pending.emplace_back(what);
    // One line per outage, not one per frame of a game that writes each frame.
    if (!writesFailing) {
        writesFailing = true;
        Log::Error(
            "Settings store: could not save \"{}\" to {} ({}); kept in memory, retried with the "
            "next change and on Save",
            what, file.string(), ErrorText(db.get(), rc));
    }
}

void SettingsStore::Impl::Checkpoint() {
    if (!pending.empty() || pendingDeleteAll) Flush();
    // TRUNCATE folds the log into the file and empties it, so the file alone
    // (and the backup made from it) holds everything.
    int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Warning("Settings store: checkpoint of {} failed ({})", file.string(), ErrorText(db.get(), rc));
    }
}

bool SettingsStore::Impl::RefreshBackup(bool force) {
    fs::path backup = BackupPath();
    std::error_code ec;
    bool exists = fs::exists(fs::symlink_status(backup, ec));
    if (!force) {
        if (exists && !changedSinceBackup) return false;
        if (exists) {
            // The file's own age, so a quick quit and restart does not copy again;
            // a clock turned back (negative age) does not block backups for long.
            auto written = fs::last_write_time(backup, ec);
            if (!ec) {
                auto age = fs::file_time_type::clock::now() - written;
                if (age >= fs::file_time_type::duration::zero() && age < kBackupInterval) return false;
            }
        }
    }
    // Copy to a new file and rename it over the old one, so there is always one
    // whole backup, even if the game dies half way through the copy.
    fs::path fresh = WithSuffix(file, ".bak-new");
    RemoveWithSidecars(fresh);
    std::string error;
    int rc = CopyDatabase(db.get(), fresh, error);
    if (rc != SQLITE_OK || !SyncPath(fresh, false)) {
        RemoveWithSidecars(fresh);
        Log::Warning("Settings store: could not refresh the backup {} ({})", backup.string(),
                     error.empty() ? std::strerror(errno) : error);
        return false;
    }

    // A backup is only replaced by one that holds as much, or by one that
    // holds less for a reason the log gives: a save that lost values some
    // other way must not take the last good copy of them with it.
    if (exists) {
        long long now = CountValues(db.get()).value_or(0);
        sqlite3* raw = nullptr;
        int open = sqlite3_open_v2(backup.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        DbPtr old(raw);
        std::optional<long long> before;
        if (open == SQLITE_OK) before = CountValues(old.get());
        old.reset();
        if (!before) {
            Log::Warning("Settings store: {}; a fresh backup replaces it",
                         QuarantineBackup(open == SQLITE_OK ? "has no readable settings table"
                                                            : fmt::format("cannot be opened ({})", sqlite3_errstr(open))));
        } else if (*before > now && deletedSinceBackup > 0) {
            Log::Info("Settings store: the backup {} held {} values and the save holds {}: {} were deleted since it "
                      "was made",
                      backup.filename().string(), *before, now, deletedSinceBackup);
        } else if (*before > now) {
            fs::path kept = FreeName(backup, "kept");
            fs::rename(backup, kept, ec);
            Log::Warning("Settings store: the save {} holds {} values, fewer than the {} of its backup, and none was "
                         "deleted; {}",
                         file.string(), now, *before,
                         ec ? fmt::format("the old backup cannot be kept ({}), so the backup is not refreshed",
                                          ec.message())
                            : fmt::format("the old backup is kept as {}", kept.filename().string()));
            if (ec) {
                RemoveWithSidecars(fresh);
                return false;
            }
        }
    }

    fs::rename(fresh, backup, ec);
    SyncPath(dir, true);
    if (ec) {
        RemoveWithSidecars(fresh);
        Log::Warning("Settings store: could not replace the backup {} ({})", backup.string(), ec.message());
        return false;
    }
    changedSinceBackup = false;
    deletedSinceBackup = 0;
    return true;
}

void detail::SetRecoveryStepHook(RecoveryStepHook hook) {
    gStepHook = hook;
}

SettingsStore::SettingsStore(const std::filesystem::path& dir) : impl_(std::make_unique<Impl>()) {
    impl_->Open(dir);
}

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() {
    if (gActive == this) gActive = nullptr;
    // A last try for changes a locked or full disk held back.
    if (impl_->persistent && (!impl_->pending.empty() || impl_->pendingDeleteAll)) impl_->Flush();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    impl_->Set(key, Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    impl_->Set(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, Value(std::in_place_type<std::string>, value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

StoreValueType SettingsStore::TypeOf(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return StoreValueType::None;
    switch (ValueTypeOf(it->second)) {
        case ValueType::Int:
            return StoreValueType::Int;
        case ValueType::Float:
            return StoreValueType::Float;
        case ValueType::String:
            return StoreValueType::String;
    }
    return StoreValueType::None;
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    ++impl_->deletedSinceBackup;
    impl_->Changed(key);
}

void SettingsStore::DeleteAll() {
    if (impl_->values.empty()) return;
    impl_->deletedSinceBackup += static_cast<long long>(impl_->values.size());
    impl_->values.clear();
    impl_->ChangedAll();
}

void SettingsStore::Save(bool forceBackup) {
    Impl& s = *impl_;
    if (!s.persistent) return;
    s.Checkpoint();
    s.RefreshBackup(forceBackup);
}

void SettingsStore::Backup(std::string_view reason) {
    Impl& s = *impl_;
    if (!s.persistent) return;
    s.Checkpoint();
    if (!s.changedSinceBackup && fs::exists(s.BackupPath())) return;
    if (s.RefreshBackup(true))
        Log::Info("Settings store: backed up {} after {}", s.file.filename().string(), reason);
}

std::string SettingsStore::TakeNotice() {
    if (impl_->noticeTaken) return {};
    impl_->noticeTaken = true;
    return impl_->message;
}

StoreOpenResult SettingsStore::openResult() const {
    return impl_->result;
}

std::string SettingsStore::recoveryMessage() const {
    return impl_->message;
}

const std::filesystem::path& SettingsStore::path() const {
    return impl_->file;
}

bool SettingsStore::persistent() const {
    return impl_->persistent;
}

SettingsStore& SettingsStore::Active() {
    if (gActive) return *gActive;
    static SettingsStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning(
            "Settings store: none is active; using a store in memory, nothing will be saved");
    }
    return fallback;
}

SettingsStore* SettingsStore::TryActive() {
    return gActive;
}

void SettingsStore::SetActive(SettingsStore* store) {
    gActive = store;
}

}  // namespace sky
