/*
 * Tests how SettingsStore opens, restores and backs up its files, using real files in a temporary
 * folder. A typical test fills a store, lets it close, changes the files from outside, then opens
 * a new store on the same folder and checks its result, its values, the log and the files left
 * behind. RawDb reads or edits a database without going through the store. Scopes matter: closing
 * a store folds its log into the file, so damage is applied after the first store has gone. The
 * last test runs the schema steps directly on a database.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/store/detail/Schema.hpp"
#include "tests/engine/store/StoreFiles.hpp"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;
using test::WriteFile;

// Recovery tests provoke errors on purpose: keep them off the terminal.
class StoreRecovery : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    // Quiet mode outlives a test, so it is switched off here; gtest calls this even after a failed
    // ASSERT.
    void TearDown() override { Log::SetQuiet(false); }
};

// The text follows from the index, so a restored value can be checked without keeping a copy:
// Story(299) is 100 times 'n', as 299 % 26 is 13.
std::string Story(int i) {
    return std::string(100, static_cast<char>('a' + i % 26));
}

// A save of several pages; the backup holds Coins = 1234 but not what came after.
void MakeSave(const fs::path& dir, bool keepBackup) {
    {
        SettingsStore store(dir);
        for (int i = 0; i < 300; ++i) store.SetString("story" + std::to_string(i), Story(i));
        store.SetInt("Coins", 1234);
        store.SetFloat("Sound", 1.0f);
        // The forced save writes the backup with 302 values: 300 stories, Coins and Sound. The two
        // writes below reach only the save, so Coins 1234 without Late proves that a store came
        // from the backup.
        store.Save(true);
        store.SetInt("Coins", 1300);
        store.SetInt("Late", 1);
    }
    // Removed only once the scope above has closed the store.
    if (!keepBackup) fs::remove(dir / "settings.db.bak");
}

// Opening with both in and out keeps the existing content; out alone would truncate the file. The
// file must exist, and its size stays the same as long as offset + count lies within it.
void Overwrite(const fs::path& file, std::uintmax_t offset, std::size_t count, char byte) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    std::string bytes(count, byte);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds damaged saves that were moved aside. The whole name must match, so their -wal and -shm
// companions and a moved backup are not counted. The optional number at the end covers several
// files from the same second.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    static const std::regex name(R"(settings\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    return found;
}

// One way to ruin a closed settings.db. The lambdas capture nothing, which lets them convert to
// the plain function pointer.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
    bool withLogFiles;  // leave a -wal and -shm beside the damaged file
};

// SQLite would take a zero-byte file for a new, empty database, yet the store is expected to treat
// it as damage like the rest; otherwise a player's values would vanish without a word.
const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         // Whole lines of 47 bytes are added until 8192 is reached: 174 lines give 8178, so a
         // 175th makes 8225.
         std::string text;
         while (text.size() < 8192) text += "these are not the settings you are looking for\n";
         WriteFile(f, text);
     },
     true},
    {"empty file", [](const fs::path& f) { fs::resize_file(f, 0); }, false},
    {"damaged header", [](const fs::path& f) { Overwrite(f, 0, 100, 'X'); }, false},
    {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 3); }, false},
    {"damaged pages",
     [](const fs::path& f) {
         // Starts at page 1 to leave the file header on page 0 intact, so the damage shows only in
         // later pages. Only whole pages of 4096 bytes are hit: a file of 40960 bytes gets pages 1
         // to 9 damaged.
         for (std::uintmax_t page = 1; (page + 1) * 4096 <= fs::file_size(f); ++page)
             Overwrite(f, page * 4096 + 8, 600, '\xA5');
     },
     false},
    {"directory in its place",
     [](const fs::path& f) {
         fs::remove(f);
         // The inner folder keeps the directory from being empty, so a plain fs::remove could not
         // clear it out of the way.
         fs::create_directories(f / "inner");
     },
     false},
};

TEST_F(StoreRecovery, UnreadableFileIsMovedAsideAndTheBackupOrAFreshStoreTakesOver) {
    for (const Damage& damage : kDamages) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", with backup" : ", no backup"));
            TempDir dir;
            MakeSave(dir.path(), withBackup);
            fs::path file = dir / "settings.db";
            damage.apply(file);
            if (damage.withLogFiles) {
                WriteFile(dir / "settings.db-wal", "old log");
                WriteFile(dir / "settings.db-shm", "old index");
            }
            // Noted before the store opens, because recovery moves the file. A directory has no
            // meaningful file size, so 0 stands in and the size check below is skipped.
            bool wasDirectory = fs::is_directory(file);
            std::uintmax_t damagedSize = wasDirectory ? 0 : fs::file_size(file);

            {
                LogCapture log;
                SettingsStore store(dir.path());
                EXPECT_EQ(store.openResult(), withBackup ? StoreOpenResult::RestoredBackup
                                                         : StoreOpenResult::StartedFresh);
                EXPECT_TRUE(store.persistent());
                EXPECT_NE(store.recoveryMessage(), "");
                // One recovery gives one error, even with log files beside the save. That single
                // line must therefore name the file, where it went and what replaced it.
                ASSERT_EQ(log.Count(LogLevel::Error), 1);
                for (const LogLine& line : log.lines()) {
                    if (line.level != LogLevel::Error) continue;
                    EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
                    EXPECT_NE(line.text.find("moved it aside as settings.db.corrupt-"),
                              std::string::npos)
                        << line.text;
                    EXPECT_NE(line.text.find(withBackup ? "restored the backup"
                                                        : "started with fresh settings"),
                              std::string::npos)
                        << line.text;
                }
                if (withBackup) {
                    EXPECT_EQ(store.GetInt("Coins"), 1234);
                    EXPECT_EQ(store.GetFloat("Sound"), 1.0f);
                    EXPECT_EQ(store.GetString("story299"), Story(299));
                    // Late was written after the backup, so finding it would mean the values came
                    // from somewhere else.
                    EXPECT_FALSE(store.HasKey("Late"));
                } else {
                    EXPECT_FALSE(store.HasKey("Coins"));
                    EXPECT_FALSE(store.HasKey("story0"));
                }

                // Must be exactly one, which also makes aside[0] below valid.
                std::vector<fs::path> aside = AsideFiles(dir.path());
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(fs::is_directory(aside[0]), wasDirectory);
                if (!wasDirectory) {
                    EXPECT_EQ(fs::file_size(aside[0]), damagedSize)
                        << "the damaged file was changed";
                }
                if (damage.withLogFiles) {
                    // The log files must follow the save under its new name and keep their
                    // content: "old log" is 7 bytes and "old index" is 9. Left in place, they
                    // would sit beside a new database they do not belong to.
                    EXPECT_EQ(fs::file_size(fs::path(aside[0].string() + "-wal")), 7u);
                    EXPECT_EQ(fs::file_size(fs::path(aside[0].string() + "-shm")), 9u);
                }
                store.SetInt("After", 1);
            }
            // The second start must find an ordinary store: recovery happened once, and the value
            // written after it was kept. Without a backup, Coins reads as 0 because the key does
            // not exist.
            SettingsStore again(dir.path());
            EXPECT_EQ(again.openResult(), StoreOpenResult::Opened);
            EXPECT_EQ(again.GetInt("After"), 1);
            EXPECT_EQ(again.GetInt("Coins"), withBackup ? 1234 : 0);
        }
    }
}

// Like AsideFiles, but for a pattern given by the caller. It too must match the whole file name,
// hence the trailing .* in the patterns passed in.
std::vector<fs::path> Named(const fs::path& dir, const std::string& pattern) {
    const std::regex name(pattern);
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    return found;
}

TEST_F(StoreRecovery, DamagedBackupIsMovedAsideAndThePlayerToldItWasDamagedToo) {
    for (bool saveMissing : {false, true}) {
        SCOPED_TRACE(saveMissing ? "save missing" : "save damaged");
        TempDir dir;
        MakeSave(dir.path(), true);
        if (saveMissing) fs::remove(dir / "settings.db");
        else WriteFile(dir / "settings.db", std::string(5000, 'z'));
        // Only the first 100 bytes, the SQLite header, are spoiled, which is enough for the backup
        // not to be recognised as a database.
        Overwrite(dir / "settings.db.bak", 0, 100, 'X');
        LogCapture log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::StartedFresh);
        EXPECT_FALSE(store.HasKey("Coins"));
        EXPECT_NE(store.recoveryMessage().find("backup was damaged"), std::string::npos) << store.recoveryMessage();
        // One error covers both files, although the save and its backup are both unusable in the
        // second round.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("the backup settings.db.bak is not a database"));
        EXPECT_TRUE(log.Contains("moved it aside as settings.db.bak.corrupt-"));
        EXPECT_EQ(Named(dir.path(), R"(settings\.db\.bak\.corrupt-.*)").size(), 1u);
        // Checked while the fresh store is still open and has saved nothing, so no new backup has
        // taken the old one's place.
        EXPECT_FALSE(fs::exists(dir / "settings.db.bak"));
    }
}

TEST_F(StoreRecovery, MissingSaveComesBackFromItsBackupAndThePlayerIsToldOnce) {
    TempDir dir;
    MakeSave(dir.path(), true);
    fs::remove(dir / "settings.db");
    // fs::remove merely returns false if closing the store already deleted the log, so this works
    // either way.
    fs::remove(dir / "settings.db-wal");
    {
        LogCapture log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::RestoredBackup);
        EXPECT_EQ(store.GetInt("Coins"), 1234);
        EXPECT_EQ(store.GetString("story299"), Story(299));
        EXPECT_TRUE(log.Contains("was missing; restored the backup settings.db.bak (302 values)"));
        // TakeNotice hands the message out once and then returns an empty string, while
        // recoveryMessage keeps it for the life of the store.
        std::string notice = store.TakeNotice();
        EXPECT_NE(notice.find("missing"), std::string::npos) << notice;
        EXPECT_EQ(store.TakeNotice(), "");
        EXPECT_EQ(store.recoveryMessage(), notice) << "the report itself stays";
        // A forced save straight after the restore must leave a backup that still holds the
        // restored progress; the last line of the test checks this.
        store.Save(true);
    }
    SettingsStore again(dir.path());
    EXPECT_EQ(again.openResult(), StoreOpenResult::Opened);
    EXPECT_EQ(again.TakeNotice(), "");
    EXPECT_EQ(RawDb(dir / "settings.db.bak", SQLITE_OPEN_READONLY).StoredInt("Coins"), 1234);
}

// A backup is the last copy of what a damaged save held: a save that holds
// fewer values for no logged reason must not replace it.
TEST_F(StoreRecovery, BackupIsOnlyReplacedByASmallerSaveWhenValuesWereDeleted) {
    TempDir dir;
    MakeSave(dir.path(), true);  // the backup holds 302 values
    {
        // The save loses rows behind the game's back.
        RawDb raw(dir / "settings.db");
        // Removes story1, story10 to story19 and story100 to story199, 111 rows in all. The save
        // held 303 values with Late, so 192 remain against 302 in the backup, and the store saw no
        // deletion.
        raw.Exec("DELETE FROM settings WHERE key LIKE 'story1%'");
    }
    {
        LogCapture log;
        SettingsStore store(dir.path());
        store.Backup("level outcome");
        EXPECT_TRUE(log.Contains("fewer than the 302 of its backup, and none was deleted"));
        // The backup that held more is renamed rather than overwritten, so its 302 values can
        // still be recovered.
        std::vector<fs::path> kept = Named(dir.path(), R"(settings\.db\.bak\.kept-.*)");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(RawDb(kept[0], SQLITE_OPEN_READONLY).Int("SELECT count(*) FROM settings"), 302);

        // Deleting is a reason: the backup follows the save, and the log says why.
        store.DeleteKey("Coins");
        // The backup now holds 192 values and the save 191. The one logged deletion explains the
        // difference, so the backup is replaced and no second .kept- file appears.
        store.Backup("reward claimed");
        EXPECT_TRUE(log.Contains("1 were deleted since it was made"));
        EXPECT_TRUE(log.Contains("backed up settings.db after reward claimed"));
        EXPECT_EQ(Named(dir.path(), R"(settings\.db\.bak\.kept-.*)").size(), 1u);
    }
    EXPECT_EQ(RawDb(dir / "settings.db.bak", SQLITE_OPEN_READONLY).StoredInt("Coins"), std::nullopt);
}

TEST_F(StoreRecovery, BackupTakesTheMomentsThatMatterWithoutWaitingAMinute) {
    TempDir dir;
    SettingsStore store(dir.path());
    store.SetInt("Coins", 1000);
    // The forced save creates the backup with 1000. The plain save below comes within the minute
    // and leaves it alone, while Backup copies at once.
    store.Save(true);
    store.SetInt("Coins", 2500);
    store.Save();
    EXPECT_EQ(RawDb(dir / "settings.db.bak", SQLITE_OPEN_READONLY).StoredInt("Coins"), 1000);
    store.Backup("purchase");
    EXPECT_EQ(RawDb(dir / "settings.db.bak", SQLITE_OPEN_READONLY).StoredInt("Coins"), 2500);
    // An unchanged write time shows that the second call made no copy, which comparing the values
    // could not reveal.
    auto written = fs::last_write_time(dir / "settings.db.bak");
    store.Backup("purchase");
    EXPECT_EQ(fs::last_write_time(dir / "settings.db.bak"), written) << "nothing changed, yet it copied again";
    SettingsStore memory;
    memory.Backup("purchase");  // nothing on disk: nothing to do
}

// The save and its log as a kill would leave them (closing the store folds
// the log into the file), and back in place after it closed.
void KeepFilesAsTheyAre(const fs::path& dir) {
    // Must run while the store is open, since closing it would empty the log. The -shm file is
    // left out because SQLite rebuilds that index from the log.
    for (const char* name : {"settings.db", "settings.db-wal"})
        fs::copy_file(dir / name, dir / (std::string(name) + ".as-killed"));
}
void PutKeptFilesBack(const fs::path& dir) {
    // The index must not outlive the log it described; SQLite makes a new one for the log put back
    // below.
    fs::remove(dir / "settings.db-shm");
    for (const char* name : {"settings.db", "settings.db-wal"})
        fs::rename(dir / (std::string(name) + ".as-killed"), dir / name);
}

// Flips a byte in the page of the log's first frame: SQLite then skips that
// commit and every one after it without a word.
TEST_F(StoreRecovery, DamagedLogThatDropsCommitsIsLoggedAndKept) {
    TempDir dir;
    fs::path wal = dir / "settings.db-wal";
    {
        SettingsStore store(dir.path());
        store.SetInt("Coins", 1);
        // Folds the value 1 into the database file and empties the log, so the values 2 to 5 exist
        // only in the log and its first frame belongs to the value 2.
        store.Save(true);
        for (int i = 2; i <= 5; ++i) store.SetInt("Coins", i);
        KeepFilesAsTheyAre(dir.path());
    }
    PutKeptFilesBack(dir.path());
    // Skips the 32-byte log header and the 24-byte frame header, then 100 bytes into the page:
    // offset 156. The frame's checksum no longer matches.
    Overwrite(wal, 32 + 24 + 100, 1, '\x5A');
    LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.openResult(), StoreOpenResult::Opened);
    // The value in the database file is what remains; the later writes cannot be read past the
    // broken frame.
    EXPECT_EQ(store.GetInt("Coins"), 1);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("the write-ahead log of"));
    EXPECT_TRUE(log.Contains("is damaged at frame 1"));
    EXPECT_EQ(Named(dir.path(), R"(settings\.db-wal\.damaged-.*)").size(), 1u);
}

TEST_F(StoreRecovery, LogCutShortByAKillIsNotDamage) {
    TempDir dir;
    fs::path wal = dir / "settings.db-wal";
    {
        SettingsStore store(dir.path());
        // No save follows, so these writes stay in the log and the last frame belongs to the value
        // 5.
        for (int i = 1; i <= 5; ++i) store.SetInt("Coins", i);
        KeepFilesAsTheyAre(dir.path());
    }
    PutKeptFilesBack(dir.path());
    // The last frame's page only half written.
    Overwrite(wal, fs::file_size(wal) - 2000, 2000, '\0');
    // The 2000 zeroed bytes are less than one page, so they touch only the last frame. No frames
    // follow the break here, unlike in the test above, so it must count as an unfinished write and
    // not as an error.
    LogCapture log;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.openResult(), StoreOpenResult::Opened);
    // The write of 5 never became complete, so the last whole commit, 4, applies.
    EXPECT_EQ(store.GetInt("Coins"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StoreRecovery, EachDamagedFileIsKeptEvenWithinOneSecond) {
    TempDir dir;
    for (int round = 0; round < 2; ++round) {
        // Written after the previous round's store has closed. Nothing was ever saved, so there is
        // no backup to restore and both rounds start fresh.
        WriteFile(dir / "settings.db", "damaged save number " + std::to_string(round));
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::StartedFresh);
    }
    // The time in the name counts whole seconds, so the second file needs a number added to it, or
    // it would replace the first.
    EXPECT_EQ(AsideFiles(dir.path()).size(), 2u);
}

TEST_F(StoreRecovery, FolderThatCannotBeMadeRunsInMemory) {
    TempDir dir;
    WriteFile(dir / "plain-file", "x");
    // A file stands where the folder should be, or where its parent should be, so neither folder
    // can be created.
    const fs::path folders[] = {dir / "plain-file", dir / "plain-file" / "skyhop"};
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        LogCapture log;
        SettingsStore store(folder);
        EXPECT_EQ(store.openResult(), StoreOpenResult::Unavailable);
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.recoveryMessage(), "");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(folder.string()));
        // Without a folder the store must still work for the session: writing, saving and reading
        // back go on in memory.
        store.SetInt("Coins", 10);
        store.Save(true);
        EXPECT_EQ(store.GetInt("Coins"), 10);
    }
    // The file that was in the way still has its single byte.
    EXPECT_EQ(fs::file_size(dir / "plain-file"), 1u);
}

TEST_F(StoreRecovery, BackupIsRefreshedAtMostOnceAMinuteUnlessForced) {
    TempDir dir;
    fs::path backup = dir / "settings.db.bak";
    // Opens the backup anew for each reading, so it sees a replaced file, and read-only, so the
    // check itself changes nothing.
    auto backedUpCoins = [&] { return RawDb(backup, SQLITE_OPEN_READONLY).StoredInt("Coins"); };
    // Moves the file's write time two minutes back instead of waiting, which works because the
    // store goes by that time to decide whether a backup is due.
    auto ageBackup = [&] {
        fs::last_write_time(backup, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    };

    SettingsStore store(dir.path());
    store.SetInt("Coins", 1);
    // Setting a value does not make a backup; the first save does, as there is none yet to be
    // recent.
    EXPECT_FALSE(fs::exists(backup));
    store.Save();
    EXPECT_EQ(backedUpCoins(), 1);
    // Save folds the log into the file, so the file alone is complete.
    EXPECT_EQ(fs::file_size(dir / "settings.db-wal"), 0u);

    store.SetInt("Coins", 2);
    store.Save();
    EXPECT_EQ(backedUpCoins(), 1) << "a second copy within the minute";
    store.Save(true);
    EXPECT_EQ(backedUpCoins(), 2);

    store.SetInt("Coins", 3);
    ageBackup();
    store.Save();
    EXPECT_EQ(backedUpCoins(), 3);

    // Old enough to be due again, but the values are the same as in the backup, so the copy must
    // be skipped and the aged time must stay.
    ageBackup();
    auto aged = fs::last_write_time(backup);
    store.Save();
    EXPECT_EQ(fs::last_write_time(backup), aged)
        << "nothing changed, yet the backup was copied again";
    EXPECT_FALSE(fs::exists(dir / "settings.db.bak-new"));
}

TEST_F(StoreRecovery, FileOfANewerSchemaIsReadAndNeverWritten) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.SetInt("Coins", 40);
        store.SetString("Firsttime", "no");
    }
    // The temporary connection closes at the end of the statement, before the store opens the
    // file. 7 is above kSchemaVersion, so the store must treat the file as written by a newer
    // game.
    RawDb(dir / "settings.db").Exec("PRAGMA user_version = 7");

    {
        LogCapture log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::Opened);
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.recoveryMessage(), "");
        // A warning and not an error: the file is sound and its values are still readable.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("schema version 7"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(store.GetInt("Coins"), 40);
        EXPECT_EQ(store.GetString("Firsttime"), "no");
        // Tries a write, a full delete and a forced save; the raw reading below must still find
        // 40, version 7 and no backup.
        store.SetInt("Coins", 41);
        store.DeleteAll();
        store.Save(true);
    }
    RawDb raw(dir / "settings.db");
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 7);
    EXPECT_EQ(raw.StoredInt("Coins"), 40);
    EXPECT_FALSE(fs::exists(dir / "settings.db.bak"));
}

TEST_F(StoreRecovery, VersionZeroFileGetsTheSchemaAndKeepsItsOtherTables) {
    TempDir dir;
    // A database made without the store has user_version 0, the SQLite default, so the store sees
    // a file that no schema step has touched yet.
    RawDb(dir / "settings.db")
        .Exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
    {
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::Opened);
        EXPECT_TRUE(store.persistent());
        store.SetInt("Coins", 5);
    }
    RawDb raw(dir / "settings.db");
    EXPECT_EQ(raw.Int("PRAGMA user_version"), SettingsStore::kSchemaVersion);
    EXPECT_EQ(raw.StoredInt("Coins"), 5);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM notes"), 1);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
}

TEST(StoreSchema, StepsRunInOrderAndAFailedStepLeavesTheFileAsItWas) {
    auto steps = detail::SchemaSteps();
    ASSERT_FALSE(steps.empty());
    // Versions must run 1, 2, 3 without gaps, so that a file's user_version tells which step comes
    // next.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].version, static_cast<int>(i) + 1);
    EXPECT_EQ(steps.back().version, SettingsStore::kSchemaVersion);

    TempDir dir;
    RawDb raw(dir / "test.db");
    ASSERT_TRUE(detail::Migrate(raw.get(), steps).ok);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 1);
    EXPECT_TRUE(detail::Migrate(raw.get(), steps).ok) << "running the steps again must be a no-op";

    // The file is at version 1, so the first step is skipped. Step 2 creates a table and then
    // fails, which shows whether its earlier statement is undone; step 3 must not run after the
    // failure.
    const detail::SchemaStep broken[] = {
        steps[0],
        {2, "CREATE TABLE half_done (a); INSERT INTO no_such_table VALUES (1);"},
        {3, "CREATE TABLE never (a);"},
    };
    detail::MigrationResult result = detail::Migrate(raw.get(), broken);
    EXPECT_FALSE(result.ok);
    // The message must name both the version change that failed and SQLite's own reason.
    EXPECT_NE(result.error.find("1 -> 2"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("no_such_table"), std::string::npos) << result.error;
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 1);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master WHERE name IN ('half_done', 'never')"),
              0);

    // The failed attempt must not block a later one: from version 1, a working step 2 brings the
    // same file to version 2.
    const detail::SchemaStep good[] = {steps[0], {2, "ALTER TABLE settings ADD COLUMN note TEXT;"}};
    EXPECT_TRUE(detail::Migrate(raw.get(), good).ok);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 2);
}

}  // namespace
}  // namespace sky
