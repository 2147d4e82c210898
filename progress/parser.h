// The player's progress: open levels and their stars, bought shop items,
// currencies, energy, sound settings and the rating prompt flag. Static state,
// loaded once per run from the preferences file (PrefsFile) and written there
// under fixed keys. Every key but "OldTime" is also copied into the engine's
// key-value store ("LevelInfo", "ShopInfo", "Lieks", "Money" and "Rubyne" as
// always, and "Energy", "Volume", "IsOnSound", "IsOnMusic", "IsEstimate"
// beside them, the flags as 1 or 0): the backup that Load() restores from when
// the preferences file is damaged, missing or cannot be read. One table of the
// keys drives loading, saving and the reset.
//
// "OldTime" (moment of the last flush) is stored as UTC in the one form
// YYYY-MM-DDTHH:MM:SSZ, e.g. 2024-06-01T17:05:09Z, whatever the locale; any
// other text does not parse.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary.h"
#include "progress/prefs_file.h"

// What loading the progress found and what the game does about it.
struct ProgressLoadOutcome {
    PrefsFile::LoadState file = PrefsFile::LoadState::Missing;
    bool backupFound = false;  // the backup store holds any of the keys
    bool restored = false;     // the progress was rebuilt from the backup copy
    std::vector<std::string> fromBackup;  // keys whose value came from the backup
    std::vector<std::string> notes;       // what happened, one sentence each
};

class Parser {
public:
    using DateTime = std::chrono::sys_seconds;
    // 0001-01-01T00:00:00Z, the "zero" date.
    static DateTime ZeroTime();

    // Fields, with their values before Load().
    static inline std::string levelsInfo = "0";   // level text as last loaded
    static inline std::string shopInfo = "0011";  // shop text as last loaded
    static inline std::vector<char> infos;        // '0'..'3' open with stars, 'L' locked; index = level - 1
    static inline std::vector<bool> ShopInfo;     // bought items, index = ItemsType value
    static inline DateTime OldTime = ZeroTime();
    static inline int Energy = 0;
    static inline int Lieks = 0;
    static inline int Money = 0;
    static inline int Rubyne = 0;
    static inline float Volume = 0.0f;
    static inline bool IsOnSound = false;
    static inline bool IsOnMusic = false;
    static inline int firstLock = -1;  // number of open levels; -1 until Load() has run
    static inline bool IsLoad = false;
    static inline bool IsEstimate = false;

    // Loads everything, once per run; later calls return at once. Every
    // operation below that writes calls it first, so a save can never replace
    // stored progress with the blank state of an unloaded store.
    // First removes the temporary files a killed save left behind (those older
    // than ten minutes; a younger one may be another running game's). Then:
    // - a file that fails to load (or holds a value that does not read) logs
    //   "LAG"; the five progress keys come from the backup, the other keys from
    //   what the file still gives, else the backup, else a first start's
    //   values; a copy of the file is kept as PlayerPrefs.txt.damaged and it is
    //   rewritten at once (the damaged file stays until that replaces it);
    // - a missing file beside a backup that holds any key is restored the same way;
    // - a file that cannot be opened is left in place: the game runs from the
    //   backup and the next flush replaces it, or, with no backup, no flush of
    //   this run writes it;
    // - a file that loads but lacks a key (or holds it empty) takes the
    //   backup's value where that means more than the default.
    static void Load();
    // Loads exactly as Load() would, but changes nothing on disk: no
    // temporaries removed, no damaged copy kept, nothing restored is written,
    // and later saves and flushes of this run write nothing. For the progress
    // report, which only says what the game would do.
    static void LoadReadOnly();

    // What the last load found and what the game does about it.
    using LoadOutcome = ProgressLoadOutcome;
    static inline LoadOutcome lastLoad;

    // Puts every key into the preferences file store and the backup copies
    // into the engine store (which is saved to disk at once). Does not write the
    // preferences file.
    static void SaveLevels();
    // Stamps "OldTime", logs "SAVE" and flushes the preferences file. Returns
    // false when the disk refused the write (the next flush tries again).
    static bool Flush();
    static void SetNewTime(DateTime dt);

    // Stores the stars of a won level (0..3; anything else stores nothing),
    // opens the next level, then SaveLevels().
    static void AddAndSaveLevel(int countStars, int level);
    // Add to a total (saturating at the int range) and put its text under its
    // key in the preferences file store only.
    static void AddLieks(int iter);
    static void AddMoney(int iter);
    static void AddRubyne(int iter);
    static void AddEnergy(int iter);
    static void BayAndSaveItem(ItemsType type);

    // Sum of the star digits of all levels.
    static int GetStars();
    static bool IsLockLevel(int minStars);

    // The clock behind "now" (OldTime stamps and the default of a missing date).
    static inline std::function<std::chrono::system_clock::time_point()> Clock = [] {
        return std::chrono::system_clock::now();
    };
    static std::string OldTimeText(DateTime dt);
    static std::optional<DateTime> ParseOldTime(std::string_view text);

    // Back to the state before Load(), with fresh preferences and engine stores
    // (they reload from the current data folder) and the system clock. For tests.
    static void ResetForTests();

private:
    static DateTime Now();
    static void LoadStores(bool write);
    static inline bool readOnly_ = false;
};
