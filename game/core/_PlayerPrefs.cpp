/*
 * Maps each saved setting to a string key in the active settings store. Values are not cached
 * here: every getter but two fixed answers reads the store and passes the fallback for a key that
 * has no value yet. Some keys are fixed words and others are a prefix plus a number, so the
 * strings are the save format, and changing one cuts players off from what they stored.
 */
#include "game/core/_PlayerPrefs.hpp"

#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky {

namespace {

// Prefix followed directly by the plain decimal number: "Level2", "Player3", "Bottle-1".
std::string Key(std::string_view prefix, int n) {
    std::string k(prefix);
    k += std::to_string(n);
    return k;
}

SettingsStore& Store() { return SettingsStore::Active(); }

}  // namespace

void _PlayerPrefs::SetOpenLevelNumber(int mode, int x) { Store().SetInt(Key("Level", mode), x); }
// The fallback 1 leaves the first level open in a mode with nothing stored; mode 2 reads "Level2".
int _PlayerPrefs::GetOpenLevelNumber(int mode) { return Store().GetInt(Key("Level", mode), 1); }

void _PlayerPrefs::SetCurrentLevelNumber(int mode, int x) { Store().SetInt(Key("CurrentLevel", mode), x); }
int _PlayerPrefs::GetCurrentLevelNumber(int mode) {
    // Free flight has a single level, whatever an older build may have stored.
    if (mode == 3) return 1;
    return Store().GetInt(Key("CurrentLevel", mode), 1);
}

void _PlayerPrefs::SetMode(int x) { Store().SetInt("Mode", x); }
int _PlayerPrefs::GetMode() { return Store().GetInt("Mode", 1); }

void _PlayerPrefs::SetPlayer(int p) { Store().SetInt("Player", p); }
int _PlayerPrefs::GetPlayer() { return Store().GetInt("Player", 1); }
// The overloads use different keys: SetPlayer(3) writes 3 under "Player", while SetPlayer(3, 1)
// writes 1 under "Player3".
void _PlayerPrefs::SetPlayer(int no, int x) { Store().SetInt(Key("Player", no), x); }
int _PlayerPrefs::GetPlayer(int no) { return Store().GetInt(Key("Player", no), 0); }

void _PlayerPrefs::SetCoins(int no) {
    // The number logged is the whole new balance, since callers pass a total and not a difference.
    Log::Info("Coins Added{}", no);
    Store().SetInt("Coins", no);
}
int _PlayerPrefs::GetCoins() { return Store().GetInt("Coins", 0); }

void _PlayerPrefs::SetSound(float x) { Store().SetFloat("Sound", x); }
// SoundController pauses audio at exactly 1 and plays its jingles at this value minus 1, so the
// fallback 2 means unpaused at volume 1.
float _PlayerPrefs::GetSound() { return Store().GetFloat("Sound", 2.0f); }
void _PlayerPrefs::SetMusic(float x) { Store().SetFloat("Music", x); }
float _PlayerPrefs::GetMusic() { return Store().GetFloat("Music", 2.0f); }
void _PlayerPrefs::SetVibration(float x) { Store().SetFloat("Vibration", x); }
float _PlayerPrefs::GetVibration() { return Store().GetFloat("Vibration", 2.0f); }

void _PlayerPrefs::SetPolicy(int x) { Store().SetInt("Policy", x); }
int _PlayerPrefs::GetPolicy() { return Store().GetInt("Policy", 0); }
void _PlayerPrefs::SetRateUs(int x) { Store().SetInt("Rate", x); }
int _PlayerPrefs::GetRateUs() { return Store().GetInt("Rate", 0); }
void _PlayerPrefs::SetAds() { Store().SetInt("Ads", 1); }
int _PlayerPrefs::GetAds() { return Store().GetInt("Ads", 0); }

void _PlayerPrefs::SetOpenBottles(int x) { Store().SetInt("Bottle", x); }
int _PlayerPrefs::GetOpenBottles() { return Store().GetInt("Bottle", 1); }
void _PlayerPrefs::SetCurrentBottle(int x) { Store().SetInt("CurrentBottle", x); }
int _PlayerPrefs::GetCurrentBottle() { return Store().GetInt("CurrentBottle", 1); }
// "Bottle" alone holds the number from SetOpenBottles; a numbered key such as "Bottle3" holds one
// bottle's own flag, and neither setter updates the other.
void _PlayerPrefs::SetOpenBottle(int x) { Store().SetInt(Key("Bottle", x), 1); }
int _PlayerPrefs::GetOpenBottle(int x) {
    if (x == 1) return 1;  // the first bottle comes open
    return Store().GetInt(Key("Bottle", x), 0);
}

// Only the flag is written; the level, player and bottle getters here do not consult it, so
// callers must check it themselves.
void _PlayerPrefs::SetUnlockAll() { Store().SetInt("UnlockAll", 1); }
int _PlayerPrefs::GetUnlockAll() { return Store().GetInt("UnlockAll", 0); }
void _PlayerPrefs::SetUnlockLevels() {
    // Overwrites the stored open level of modes 1 and 2 with 10, whatever it was; mode 3 is left
    // as it is.
    SetOpenLevelNumber(1, 10);
    SetOpenLevelNumber(2, 10);
    Store().SetInt("UnlockLevels", 1);
}
int _PlayerPrefs::GetUnlockLevels() { return Store().GetInt("UnlockLevels", 0); }

void _PlayerPrefs::SetSenstivity(float x) { Store().SetFloat("Senstivity", x); }
float _PlayerPrefs::GetSenstivity() { return Store().GetFloat("Senstivity", 0.0f); }

}  // namespace sky
