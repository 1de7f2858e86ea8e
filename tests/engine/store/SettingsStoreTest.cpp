/*
 * Exercises a key-value settings store through its own calls and, where its answers alone prove
 * too little, through a second SQLite connection on the same file. Several tests write in an inner
 * scope, let the store be destroyed and then open the folder again, so the values checked must
 * have come from disk. The durability tests kill a writing child process and hold the write lock
 * from another connection. The last test covers the process-wide active store and clears it first,
 * because that state outlives a single test.
 */
#include "engine/store/SettingsStore.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/engine/store/StoreFiles.hpp"

namespace sky {
namespace {

using test::RawDb;
using test::TempDir;

// Compares floats by bit pattern, because == calls -0.0f and 0.0f equal and a NaN unequal to
// itself, so neither could be checked by value.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST(SettingsStore_Values, AbsentKeysReadTheCallersDefault) {
    TempDir dir;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.openResult(), StoreOpenResult::Created);
    EXPECT_TRUE(store.persistent());
    // The store receives a folder and picks the file name itself; the retry test below opens the
    // same name directly.
    EXPECT_EQ(store.path(), dir / "settings.db");
    EXPECT_EQ(store.recoveryMessage(), "");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Level1", 1), 1);
    // With no default passed, a missing int reads as 0 and a missing string as empty.
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetFloat("Sound", 2.0f), 2.0f);
    EXPECT_EQ(store.GetString("Firsttime", "yes"), "yes");
    EXPECT_EQ(store.GetString("endtime"), "");
}

TEST(SettingsStore_Values, EveryValueReadsBackExactlyAfterReopen) {
    // Values that a detour through text or a comparison by value could lose: the sign of zero, the
    // smallest denormal, both infinities, and a NaN whose payload bits must survive as well.
    const float floats[] = {2.0f,
                            0.1f,
                            1.0f,
                            -0.0f,
                            0.0f,
                            1.1f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::bit_cast<float>(0x7fc12345u)};
    const int ints[] = {
        0, 1, -1, 250, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The third-last kind of trouble differs per entry: the embedded NUL needs an explicit length
    // of 3 to survive, and the quoted text would break any SQL built by pasting values into it.
    const std::string strings[] = {"",
                                   "On",
                                   "2024-05-01 12:00:00",
                                   std::string("a\0b", 3),
                                   "Ünïcødé ✈",
                                   "'); DROP TABLE settings; --",
                                   std::string(10000, 'x')};
    // Declared outside the inner scope so that the folder outlives both stores; its destructor
    // deletes the files.
    TempDir dir;
    {
        SettingsStore store(dir.path());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            store.SetInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            store.SetString("s" + std::to_string(i), strings[i]);
        // The empty string is a key like any other and is read back below.
        store.SetInt("", 7);
        store.SetInt("Player", 3);
        store.SetInt("Player0", 1);  // a prefix of another key is a key of its own
    }
    SettingsStore store(dir.path());
    EXPECT_EQ(store.openResult(), StoreOpenResult::Opened);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // 99 is not among the written values, so a lost key shows up as a mismatch and cannot pass
        // by accident.
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i]))
            << "float #" << i;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("i" + std::to_string(i), 99), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "?"), strings[i]);
    EXPECT_EQ(store.GetInt("", 0), 7);
    EXPECT_EQ(store.GetInt("Player"), 3);
    EXPECT_EQ(store.GetInt("Player0"), 1);
    // Asks SQLite itself whether the table is still there after the DROP TABLE text was stored as
    // a value.
    RawDb raw(store.path());
    EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master WHERE name = 'settings'"), 1);
}

// A getter of another type acts as if the key were absent and returns the caller's default, with
// no conversion: Coins holds the int 5, yet GetFloat("Coins", 2.0f) gives 2.0f. HasKey still
// reports the key.
TEST(SettingsStore_Values, ReadingAsAnotherTypeGivesTheDefaultAndAWriteReplacesTheType) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.SetInt("Coins", 5);
        store.SetFloat("Sound", 1.0f);
        store.SetString("Viber", "On");
        EXPECT_EQ(store.GetFloat("Coins", 2.0f), 2.0f);
        EXPECT_EQ(store.GetString("Coins", "none"), "none");
        EXPECT_EQ(store.GetInt("Sound", 9), 9);
        EXPECT_EQ(store.GetString("Sound", "x"), "x");
        EXPECT_EQ(store.GetInt("Viber", 9), 9);
        EXPECT_EQ(store.GetFloat("Viber", 2.0f), 2.0f);
        EXPECT_TRUE(store.HasKey("Coins"));
        EXPECT_EQ(store.TypeOf("Coins"), StoreValueType::Int);
        EXPECT_EQ(store.TypeOf("Sound"), StoreValueType::Float);
        EXPECT_EQ(store.TypeOf("Viber"), StoreValueType::String);
        EXPECT_EQ(store.TypeOf("Absent"), StoreValueType::None);

        store.SetFloat("Coins", 5.0f);  // same number, other type: the int is gone
        EXPECT_EQ(store.GetInt("Coins", -1), -1);
        EXPECT_EQ(store.GetFloat("Coins"), 5.0f);
        EXPECT_EQ(store.TypeOf("Coins"), StoreValueType::Float);
    }
    // The reopened store shows that the type is kept in the file too: Coins must come back as a
    // float and not as the earlier int.
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetInt("Coins", -1), -1);
    EXPECT_EQ(store.GetFloat("Coins"), 5.0f);
    EXPECT_EQ(store.GetFloat("Sound", 2.0f), 1.0f);
    EXPECT_EQ(store.GetString("Viber"), "On");
}

TEST(SettingsStore_Values, DeletesReachTheFile) {
    TempDir dir;
    {
        SettingsStore store(dir.path());
        store.SetInt("Coins", 5);
        store.SetInt("Mode", 2);
        store.SetString("starttime", "t");
        store.DeleteKey("Coins");
        // Deleting a key that was never set must do no harm to the others.
        store.DeleteKey("NeverSet");
        EXPECT_FALSE(store.HasKey("Coins"));
        EXPECT_EQ(store.GetInt("Coins", 1), 1);
        EXPECT_TRUE(store.HasKey("Mode"));
    }
    {
        SettingsStore store(dir.path());
        EXPECT_FALSE(store.HasKey("Coins"));
        EXPECT_EQ(store.GetInt("Mode"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Mode"));
        store.SetInt("Days", 1);  // a write after DeleteAll must survive it
    }
    SettingsStore store(dir.path());
    // Both keys were written in the first session and removed by DeleteAll in the second, so their
    // absence here shows that the rows are gone from the file and not just from one store's
    // memory.
    EXPECT_FALSE(store.HasKey("Mode"));
    EXPECT_FALSE(store.HasKey("starttime"));
    EXPECT_EQ(store.GetInt("Days"), 1);
}

// PRAGMA data_version, asked on a second connection, moves whenever anything
// is committed to the file.
TEST(SettingsStore_Values, AnUnchangedValueWritesNothing) {
    TempDir dir;
    SettingsStore store(dir.path());
    store.SetInt("Coins", 5);
    store.SetFloat("Sound", 2.0f);
    // NaN never equals itself, so a store that detected changes with a plain float comparison
    // would write this key again on every call.
    store.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("Viber", "On");
    // One connection serves for all the readings, since data_version values can only be compared
    // when they come from the same connection.
    RawDb watcher(store.path());
    auto version = [&] { return watcher.Int("PRAGMA data_version").value_or(-1); };
    long long before = version();

    store.SetInt("Coins", 5);
    store.SetFloat("Sound", 2.0f);
    store.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("Viber", "On");
    store.DeleteKey("Absent");
    EXPECT_EQ(version(), before);

    struct Change {
        const char* what;
        void (*apply)(SettingsStore&);
    };
    // The rows build on each other, so their order matters: "zero to minus zero" needs the 0.0f
    // set just before it, "int to float" needs Coins at 6, and "delete" needs Viber to exist
    // still.
    const Change changes[] = {
        {"new int", [](SettingsStore& s) { s.SetInt("Coins", 6); }},
        {"float to zero", [](SettingsStore& s) { s.SetFloat("Sound", 0.0f); }},
        {"zero to minus zero", [](SettingsStore& s) { s.SetFloat("Sound", -0.0f); }},
        {"int to float of the same number", [](SettingsStore& s) { s.SetFloat("Coins", 6.0f); }},
        {"new string", [](SettingsStore& s) { s.SetString("Viber", "Off"); }},
        {"delete", [](SettingsStore& s) { s.DeleteKey("Viber"); }},
    };
    for (const Change& change : changes) {
        // Read afresh for each row, because the row before has already moved the counter.
        long long prior = version();
        change.apply(store);
        EXPECT_NE(version(), prior) << change.what;
    }
}

TEST(SettingsStore_Values, MemoryStoreKeepsValuesAndTouchesNoFile) {
    SettingsStore store;
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.path().empty());
    EXPECT_EQ(store.recoveryMessage(), "");
    store.SetInt("Coins", 3);
    // Save on a store without a file has to be harmless.
    store.Save(true);
    EXPECT_EQ(store.GetInt("Coins"), 3);
}

// The player's worst case: the game is killed while it writes. Every value
// whose Set returned before the kill must be there on the next start.
TEST(SettingsStore_Durability, EveryValueSetBeforeAKillIsThereAfterwards) {
    // Kill points right after the first report, after a few dozen rounds and after several
    // hundred, so the writer is caught at different file sizes.
    for (int killAfter : {0, 40, 700}) {
        TempDir dir;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Affects the child alone, since fork gave it its own copy of the process state.
            Log::SetQuiet(true);
            SettingsStore store(dir.path());
            // The index goes into the pipe only after all three Set calls of its round have
            // returned, so a reported i means that its values must survive.
            for (int i = 0;; ++i) {
                store.SetInt("n" + std::to_string(i), i);
                store.SetString("last", std::to_string(i));
                store.SetFloat("Sound", 1.0f + static_cast<float>(i % 2));
                // _exit leaves without running destructors or the test framework's exit code in
                // the child. The parent then sees a normal exit and fails the WIFSIGNALED check.
                if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
            }
        }
        // While the parent held a write end of its own, read would never see the end of the pipe
        // and would hang if the child died early.
        close(pipeFds[1]);
        int reported = -1;
        int next = 0;
        while (reported < killAfter &&
               read(pipeFds[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next)) {
            reported = next;
        }
        // SIGKILL cannot be caught, so no destructor or last flush runs in the child.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone before its file is opened again, and reaps it.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
        // Reports arrive as 0, 1, 2 and so on, so the loop stops exactly at killAfter; a smaller
        // number means the pipe ended too soon.
        ASSERT_EQ(reported, killAfter);

        LogCapture log;
        SettingsStore store(dir.path());
        EXPECT_EQ(store.openResult(), StoreOpenResult::Opened) << log.lines().size();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        int missing = 0;
        // The default -1 is never a written index, so a missing key counts as one loss. Summing
        // gives one message in place of hundreds.
        for (int i = 0; i <= reported; ++i)
            missing += store.GetInt("n" + std::to_string(i), -1) != i;
        EXPECT_EQ(missing, 0) << "values lost when killed after " << killAfter;
        // At least, not equal: the child keeps writing while the parent reads, so with killAfter
        // 40 the last value may already be higher.
        EXPECT_GE(std::stoi(store.GetString("last", "-1")), reported);
    }
}

// A second connection holds the write lock, as a second copy of the game
// might: writes fail, are logged once, and reach the file once the lock goes.
TEST(SettingsStore_Durability, FailedWritesAreKeptAndRetriedInOrder) {
    TempDir dir;
    Log::SetQuiet(true);
    LogCapture log;
    {
        SettingsStore store(dir.path());
        store.SetInt("Coins", 1);
        store.SetInt("Mode", 1);
        {
            RawDb other(store.path());
            // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its
            // first write, and the store's writes would go through.
            other.Exec("BEGIN IMMEDIATE");
            store.SetInt("Coins", 2);
            store.DeleteKey("Mode");
            store.SetString("Viber", "On");
            EXPECT_EQ(store.GetInt("Coins"), 2);  // the game goes on with the new value
            // Three writes fail while the lock is held, but only one error is logged, and it names
            // the first key, Coins.
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains("Coins"));
            other.Exec("COMMIT");
        }
        // Once this scope ends, the held-back changes and this one must all be in the file. The
        // test leaves open whether the retry comes with this call or with the store's destruction.
        store.SetInt("Level1", 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // The quiet flag is global, so it is put back for the tests that follow.
    Log::SetQuiet(false);
    RawDb raw(dir / "settings.db");
    EXPECT_EQ(raw.StoredInt("Coins"), 2);
    EXPECT_EQ(raw.StoredInt("Mode"), std::nullopt);
    // Viber holds text, which StoredInt would turn into a number, so only the row's presence is
    // checked.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM settings WHERE key = 'Viber'"), 1);
    EXPECT_EQ(raw.StoredInt("Level1"), 3);
}

TEST(SettingsStore_Active, FallsBackToOneMemoryStoreAndForgetsADestroyedStore) {
    SettingsStore::SetActive(nullptr);
    LogCapture log;
    EXPECT_EQ(SettingsStore::TryActive(), nullptr);
    SettingsStore& fallback = SettingsStore::Active();
    EXPECT_EQ(&SettingsStore::Active(), &fallback);
    EXPECT_FALSE(fallback.persistent());
    // At most one, because an earlier use of the fallback in this process may already have logged
    // its warning.
    EXPECT_LE(log.Count(LogLevel::Warning), 1);
    {
        SettingsStore mine;
        SettingsStore::SetActive(&mine);
        EXPECT_EQ(&SettingsStore::Active(), &mine);
        EXPECT_EQ(SettingsStore::TryActive(), &mine);
    }
    // Destroying the store that is active must clear the global pointer, or Active would hand out
    // a dead object; after that the same fallback serves again.
    EXPECT_EQ(SettingsStore::TryActive(), nullptr);
    EXPECT_EQ(&SettingsStore::Active(), &fallback);
    EXPECT_LE(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace sky
