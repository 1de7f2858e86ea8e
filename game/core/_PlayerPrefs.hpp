#pragma once

namespace sky {

// The game's main saved values, read and written straight through the
// active SettingsStore: nothing is cached, so a value one scene writes is
// what the next scene reads. Every operation is one store access.
class _PlayerPrefs {
public:
    _PlayerPrefs() = delete;

    // "Level" + mode: how many levels of that mode are open (absent: 1).
    static void SetOpenLevelNumber(int mode, int x);
    static int GetOpenLevelNumber(int mode);
    // "CurrentLevel" + mode, 1-based (absent: 1). Free flight always plays
    // level 1, so mode 3 reads 1 whatever is stored.
    static void SetCurrentLevelNumber(int mode, int x);
    static int GetCurrentLevelNumber(int mode);

    // "Mode" (absent: 1).
    static void SetMode(int x);
    static int GetMode();

    // "Player": the chosen plane, 1-based (absent: 1).
    static void SetPlayer(int p);
    static int GetPlayer();
    // "Player" + no: 1 when the plane with 0-based index `no` is unlocked (absent: 0).
    static void SetPlayer(int no, int x);
    static int GetPlayer(int no);

    // "Coins" (absent: 0). SetCoins logs "Coins Added<balance>" first.
    static void SetCoins(int no);
    static int GetCoins();

    // Settings on the slider scale 1 (off) .. 2 (on); absent: 2.
    static void SetSound(float x);
    static float GetSound();
    static void SetMusic(float x);
    static float GetMusic();
    static void SetVibration(float x);
    static float GetVibration();

    static void SetPolicy(int x);  // "Policy" (absent: 0)
    static int GetPolicy();
    static void SetRateUs(int x);  // "Rate" (absent: 0)
    static int GetRateUs();
    static void SetAds();          // "Ads" = 1: adverts removed
    static int GetAds();           // absent: 0

    static void SetOpenBottles(int x);  // "Bottle" (absent: 1)
    static int GetOpenBottles();
    static void SetCurrentBottle(int x);  // "CurrentBottle" (absent: 1)
    static int GetCurrentBottle();
    // "Bottle" + x = 1; the first bottle is always open.
    static void SetOpenBottle(int x);
    static int GetOpenBottle(int x);

    static void SetUnlockAll();  // "UnlockAll" = 1
    static int GetUnlockAll();
    // Opens ten levels of both mission modes, then writes "UnlockLevels" = 1.
    static void SetUnlockLevels();
    static int GetUnlockLevels();

    static void SetSenstivity(float x);  // "Senstivity" (absent: 0)
    static float GetSenstivity();
};

}  // namespace sky
