#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// What happened when the store was opened, so the menus can tell the player.
enum class StoreOpenResult {
    Opened,          // the file was read as it was
    Created,         // no file yet: a fresh store
    RestoredBackup,  // the file was unreadable (moved aside) or missing: the backup restored
    StartedFresh,    // the file was unreadable or missing and no good backup existed
    Unavailable,     // the folder or file cannot be written: values live in memory only
};

// What a key holds (for tools such as the automation driver; game code reads
// with its own default instead).
enum class StoreValueType { None, Int, Float, String };

// The persistent key-value store: int, float and string values under string
// keys, kept in an SQLite file. Reads come from memory; a write that changes a
// value is committed at once (WAL, synchronous NORMAL), so a kill or a crash
// loses nothing that was set. Save() checkpoints and refreshes a backup copy
// (at most once a minute); Backup() does so at once.
//
// Recovery is itself safe against a kill at any moment: a damaged save is
// kept aside (FILE.corrupt-STAMP), the backup is copied beside the save,
// synced and renamed into place, so the save's name always holds either the
// damaged file or a whole copy. A missing save comes back from its backup. A
// damaged backup is moved aside (FILE.bak.corrupt-STAMP); a backup is never
// replaced by a save holding fewer values unless values were deleted (the old
// one is kept as FILE.bak.kept-STAMP and the log says why). A log that lost
// commits to damage is logged and a copy of it kept.
//
// Type rule: each key holds one value of one type. A write replaces the value
// and its type. Reading a key as another type than it holds returns the
// caller's default, exactly as if the key were absent (HasKey still says yes).
// Values are never validated: any int, any float (bit for bit, NaN and -0
// included) and any string (embedded NULs included) reads back as written.
//
// A file whose schema version is newer than this build knows is read as it is
// and never written (its values are kept, changes live in memory for the run).
// Main thread only.
class SettingsStore {
public:
    // Opens (or creates) `dir/settings.db`; never writes defaults over a file
    // that could not be read.
    explicit SettingsStore(const std::filesystem::path& dir);
    // A store that lives in memory only (nothing on disk).
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    StoreValueType TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Checkpoints the log into the main file and refreshes the backup
    // (`dir/settings.db.bak`) when something changed since it was made and it
    // is older than a minute, or always with `forceBackup`.
    void Save(bool forceBackup = false);
    // Saves and refreshes the backup now, whatever its age, when anything
    // changed: called at the moments a player would hate to lose (a level's
    // outcome, a purchase, a reward claimed), so a restore goes back at most
    // to the last of them. `reason` goes to the log.
    void Backup(std::string_view reason);

    StoreOpenResult openResult() const;
    // A sentence for the player when something was recovered or will not be
    // saved, else empty.
    std::string recoveryMessage() const;
    // The same sentence, given once per run: the menu that shows the player
    // a notice takes it, so the next screen does not show it again.
    std::string TakeNotice();
    const std::filesystem::path& path() const;
    // False when changes stay in memory only: a memory store, an unusable
    // folder or file, or a file of a newer schema version.
    bool persistent() const;
    static constexpr int kSchemaVersion = 1;

    // The store the running game uses (set by the runner and by TestWorld).
    static SettingsStore& Active();
    static SettingsStore* TryActive();
    static void SetActive(SettingsStore* store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
