// The save against SIGKILL: a player's progress written as the game plays,
// killed at random moments; and a recovery killed after each of its steps.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/store/detail/RecoverySteps.hpp"
#include "tests/engine/store/StoreFiles.hpp"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;
using test::WriteFile;

constexpr int kLevels = 30;

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

int Quarantined(const fs::path& dir) {
    static const std::regex name(R"(settings\.db(\.bak)?\.(corrupt|kept|orphan)-.*)");
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += std::regex_match(entry.path().filename().string(), name);
    return n;
}

// What the game writes as it plays, in the order it writes it: the coins,
// the level reached (one key per level, as the level buttons keep them), a
// value rewritten every frame, a flag set and cleared, with a save when a
// scene changes and a backup at each level's outcome. Acknowledges write i
// on `ack` once every value of it is set.
[[noreturn]] void PlayAndAcknowledge(const fs::path& dir, int ack) {
    Log::SetQuiet(true);
    SettingsStore store(dir);
    for (int i = store.GetInt("Writes") + 1;; ++i) {
        store.SetInt("Coins", i * 10);
        store.SetString("Level" + std::to_string(i % kLevels), std::to_string(i));
        store.SetFloat("Throttle", static_cast<float>(i) * 0.5f);
        if (i % 7 == 0) store.DeleteKey("Tutorial");
        else store.SetInt("Tutorial", 1);
        store.SetInt("Writes", i);
        if (i % 25 == 0) store.Save();
        if (i % 120 == 0) store.Backup("level outcome");
        if (write(ack, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

// Reads acknowledgements until `until` (or only the first with `one`), or
// until the pipe closes.
void ReadAcks(int fd, int& last, std::chrono::steady_clock::time_point until, bool one = false) {
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return;
        int value = 0;
        if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return;
        last = value;
        if (one) return;
    }
}

TEST(SettingsStore_Kill, EveryAcknowledgedValueSurvivesEachKill) {
    // 50 here; SKYHOP_STORE_KILLS=500 (or more) for a longer run.
    const int kills = EnvInt("SKYHOP_STORE_KILLS", 50);
    const unsigned seed = static_cast<unsigned>(EnvInt("SKYHOP_STORE_KILL_SEED", 20261225));
    std::mt19937 random(seed);
    TempDir dir;
    int acked = 0;  // the last write acknowledged by any run so far
    long long checked = 0, lost = 0;
    std::vector<int> levelAcked(kLevels, 0);

    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayAndAcknowledge(dir.path(), fds[1]);
        }
        close(fds[1]);
        // The first acknowledgement says the store is open; the kill comes
        // at a random moment after it, up to a few backups later.
        int last = acked;
        ReadAcks(fds[0], last, std::chrono::steady_clock::now() + std::chrono::seconds(20), true);
        ASSERT_GT(last, acked) << "the writer never acknowledged a write";
        std::uniform_int_distribution<int> delay(0, 25000);
        ReadAcks(fds[0], last, std::chrono::steady_clock::now() + std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ReadAcks(fds[0], last, std::chrono::steady_clock::now());  // what was acknowledged before the kill
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
        for (int i = acked + 1; i <= last; ++i) levelAcked[i % kLevels] = i;
        acked = last;

        LogCapture log;
        SettingsStore store(dir.path());
        ASSERT_EQ(store.openResult(), StoreOpenResult::Opened) << "after kill " << round + 1;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "after kill " << round + 1;
        // The write under way at the kill may be there too, whole or in part.
        auto within = [&](long long value, long long from) { return value >= from && value <= acked + 1; };
        int writes = store.GetInt("Writes", -1);
        lost += !within(writes, acked);
        lost += !within(store.GetInt("Coins", -1) / 10, acked);
        lost += !within(static_cast<long long>(store.GetFloat("Throttle", -1) * 2), acked);
        checked += 3;
        for (int level = 0; level < kLevels; ++level) {
            if (levelAcked[level] == 0) continue;
            long long value = std::stoll(store.GetString("Level" + std::to_string(level), "-1"));
            lost += !within(value, levelAcked[level]);
            ++checked;
        }
        // The writer goes on from what the file holds, as the next run of the game would.
        if (writes > acked) {
            for (int i = acked + 1; i <= writes; ++i) levelAcked[i % kLevels] = i;
            acked = writes;
        }
        ASSERT_EQ(lost, 0) << "values lost after kill " << round + 1;
    }
    const int quarantined = Quarantined(dir.path());
    EXPECT_EQ(quarantined, 0);
    std::cout << "Kill test: " << kills << " kills, " << acked << " writes acknowledged, " << checked
              << " values checked, " << lost << " lost, " << quarantined << " files quarantined (seed " << seed
              << ")\n";
}

// The save of a player who got somewhere: Coins 2500 in the backup.
void MakeSave(const fs::path& dir) {
    SettingsStore store(dir);
    for (int i = 0; i < 200; ++i) store.SetString("story" + std::to_string(i), std::string(100, 'a' + i % 26));
    store.SetInt("Coins", 2500);
    store.Backup("level outcome");
}

int gKillAt = 0;

struct Case {
    const char* name;
    void (*damage)(const fs::path& dir);
    StoreOpenResult expected;
    int coins;        // after recovery
    int quarantined;  // files kept aside
};

const Case kCases[] = {
    {"damaged save", [](const fs::path& d) { WriteFile(d / "settings.db", std::string(9000, 'z')); },
     StoreOpenResult::RestoredBackup, 2500, 1},
    {"missing save", [](const fs::path& d) { fs::remove(d / "settings.db"); }, StoreOpenResult::RestoredBackup, 2500,
     0},
    {"missing save with its log left",
     [](const fs::path& d) {
         fs::remove(d / "settings.db");
         WriteFile(d / "settings.db-wal", "old log");
     },
     StoreOpenResult::RestoredBackup, 2500, 1},
    {"damaged save and backup",
     [](const fs::path& d) {
         WriteFile(d / "settings.db", std::string(9000, 'z'));
         WriteFile(d / "settings.db.bak", std::string(9000, 'y'));
     },
     StoreOpenResult::StartedFresh, 0, 2},
};

TEST(SettingsStore_Kill, AKillAfterAnyStepOfRecoveryLosesNothingAndTheNextStartTellsThePlayer) {
    Log::SetQuiet(true);
    int kills = 0;
    for (const Case& c : kCases) {
        int steps = 0;
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE(std::string(c.name) + ", killed after step " + std::to_string(killAt));
            TempDir dir;
            MakeSave(dir.path());
            c.damage(dir.path());
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                gKillAt = killAt;
                detail::SetRecoveryStepHook([](int step, const char*) {
                    if (step == gKillAt) raise(SIGKILL);
                });
                SettingsStore store(dir.path());
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
                steps = killAt - 1;
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status));
            ++kills;

            {
                SettingsStore store(dir.path());
                EXPECT_EQ(store.openResult(), c.expected);
                EXPECT_NE(store.TakeNotice(), "");
                EXPECT_EQ(store.GetInt("Coins"), c.coins);
                EXPECT_EQ(store.HasKey("story199"), c.coins != 0);
                store.SetInt("After", 1);
                store.Save(true);
            }
            EXPECT_EQ(Quarantined(dir.path()), c.quarantined);
            EXPECT_FALSE(fs::exists(dir / "settings.db.restoring"));
            RawDb backup(dir / "settings.db.bak", SQLITE_OPEN_READONLY);
            EXPECT_EQ(backup.StoredInt("Coins").value_or(0), c.coins) << "the backup lost the progress";
            SettingsStore again(dir.path());
            EXPECT_EQ(again.openResult(), StoreOpenResult::Opened);
            EXPECT_EQ(again.TakeNotice(), "") << "the player is told once";
        }
        EXPECT_GE(steps, 2) << c.name;
    }
    Log::SetQuiet(false);
    std::cout << "Recovery fault test: " << kills << " kills at the steps of recovery, nothing lost\n";
}

}  // namespace
}  // namespace sky
