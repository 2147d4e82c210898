#include "progress/parser.h"

#include <climits>
#include <cstdio>

#include "engine/log.h"
#include "engine/storage.h"
#include "progress/prefs_file.h"

namespace {

using namespace std::chrono;

int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    return static_cast<int>(sum);
}

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One step of reading the preferences file: reads its key, puts the value into
// its field on success, reports failure through `status`.
struct LoadStep {
    const char* key;
    void (*read)(PrefsFile& prefs, PrefsStatus& status);
    void (*freshDefault)();  // value of a fresh start, for a step the fallback could not read
};

void ReadText(PrefsFile& prefs, PrefsStatus& status, const char* key, std::string& field, const char* fallback) {
    std::optional<std::string> text = prefs.GetString(key, &status);
    if (!status.ok) return;
    field = text && !text->empty() ? *text : fallback;
}

void ReadInt(PrefsFile& prefs, PrefsStatus& status, const char* key, int& field, int fallback) {
    std::optional<std::string> text = prefs.GetString(key, &status);
    if (!status.ok) return;
    if (!text || text->empty()) {
        field = fallback;
        return;
    }
    int32_t value = 0;
    if (!PrefsFile::ParseInt32(*text, value)) {
        status.Fail("The value \"" + *text + "\" of \"" + key + "\" is not a decimal integer");
        return;
    }
    field = value;
}

void ReadFloat(PrefsFile& prefs, PrefsStatus& status, const char* key, float& field) {
    const float value = prefs.GetFloat(key, &status);
    if (status.ok) field = value;
}

void ReadBool(PrefsFile& prefs, PrefsStatus& status, const char* key, bool& field) {
    const bool value = prefs.GetBool(key, &status);
    if (status.ok) field = value;
}

const LoadStep kLoadSteps[] = {
    {"LevelInfo", [](PrefsFile& p, PrefsStatus& s) { ReadText(p, s, "LevelInfo", Parser::levelsInfo, "0"); }, nullptr},
    {"ShopInfo", [](PrefsFile& p, PrefsStatus& s) { ReadText(p, s, "ShopInfo", Parser::shopInfo, "0000"); }, nullptr},
    {"OldTime",
     [](PrefsFile& p, PrefsStatus& s) {
         std::optional<std::string> text = p.GetString("OldTime", &s);
         if (!s.ok) return;
         if (!text || text->empty()) {
             Parser::OldTime = floor<seconds>(Parser::Clock());
             return;
         }
         std::optional<Parser::DateTime> time = Parser::ParseOldTime(*text);
         if (!time) {
             s.Fail("The value \"" + *text + "\" of \"OldTime\" is not a date and time of the form YYYY-MM-DDTHH:MM:SSZ");
             return;
         }
         Parser::OldTime = *time;
     },
     [] { Parser::OldTime = floor<seconds>(Parser::Clock()); }},
    {"Energy", [](PrefsFile& p, PrefsStatus& s) { ReadInt(p, s, "Energy", Parser::Energy, 1000); },
     [] { Parser::Energy = 1000; }},
    {"Lieks", [](PrefsFile& p, PrefsStatus& s) { ReadInt(p, s, "Lieks", Parser::Lieks, 0); }, nullptr},
    {"Money", [](PrefsFile& p, PrefsStatus& s) { ReadInt(p, s, "Money", Parser::Money, 0); }, nullptr},
    {"Rubyne", [](PrefsFile& p, PrefsStatus& s) { ReadInt(p, s, "Rubyne", Parser::Rubyne, 0); }, nullptr},
    {"Volume", [](PrefsFile& p, PrefsStatus& s) { ReadFloat(p, s, "Volume", Parser::Volume); },
     [] { Parser::Volume = 1.0f; }},
    {"IsOnSound", [](PrefsFile& p, PrefsStatus& s) { ReadBool(p, s, "IsOnSound", Parser::IsOnSound); },
     [] { Parser::IsOnSound = true; }},
    {"IsOnMusic", [](PrefsFile& p, PrefsStatus& s) { ReadBool(p, s, "IsOnMusic", Parser::IsOnMusic); },
     [] { Parser::IsOnMusic = true; }},
    {"IsEstimate", [](PrefsFile& p, PrefsStatus& s) { ReadBool(p, s, "IsEstimate", Parser::IsEstimate); },
     [] { Parser::IsEstimate = true; }},
};

}  // namespace

Parser::DateTime Parser::ZeroTime() { return sys_days{year{1} / January / 1}; }

Parser::DateTime Parser::Now() { return floor<seconds>(Clock()); }

std::string Parser::OldTimeText(DateTime dt) {
    // Kept inside the years 1..9999 so that the text always reads back.
    const DateTime lowest = ZeroTime();
    const DateTime highest = sys_days{year{9999} / December / 31} + hours{23} + minutes{59} + seconds{59};
    if (dt < lowest) dt = lowest;
    if (dt > highest) dt = highest;
    const sys_days day = floor<days>(dt);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{dt - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

std::optional<Parser::DateTime> Parser::ParseOldTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const std::string_view parts[] = {text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
                                      text.substr(11, 2), text.substr(14, 2), text.substr(17, 2)};
    for (std::string_view part : parts)
        if (!AllDigits(part)) return std::nullopt;
    const year_month_day ymd{year{Number(parts[0])}, month{static_cast<unsigned>(Number(parts[1]))},
                             day{static_cast<unsigned>(Number(parts[2]))}};
    const int h = Number(parts[3]), m = Number(parts[4]), s = Number(parts[5]);
    if (Number(parts[0]) < 1 || !ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{m} + seconds{s};
}

void Parser::Load() {
    if (IsLoad) return;
    IsLoad = true;

    PrefsFile& prefs = PrefsFile::Shared();
    constexpr std::size_t kSteps = std::size(kLoadSteps);
    std::size_t failedStep = kSteps;
    PrefsStatus status;
    for (std::size_t i = 0; i < kSteps && status.ok; ++i) {
        kLoadSteps[i].read(prefs, status);
        if (!status.ok) failedStep = i;
    }

    if (!status.ok) {
        engine::Log::Warning("LAG");
        engine::KeyValueStore& backup = engine::KeyValueStore::Shared();
        levelsInfo = backup.GetString("LevelInfo", "0LLLL");
        shopInfo = backup.GetString("ShopInfo", "0000");
        Lieks = backup.GetInt("Lieks", 0);
        Money = backup.GetInt("Money", 0);
        Rubyne = backup.GetInt("Rubyne", 0);
        // The backup has no copy of the settings and the energy. Those the
        // failure kept us from reading are read one by one now; one that still
        // cannot be read gets the value of a fresh start rather than staying
        // zero (which would mute the game and drop the energy).
        for (std::size_t i = failedStep; i < kSteps; ++i) {
            if (kLoadSteps[i].freshDefault == nullptr) continue;
            PrefsStatus again;
            kLoadSteps[i].read(prefs, again);
            if (!again.ok) kLoadSteps[i].freshDefault();
        }
    }

    firstLock = -1;
    for (char raw : levelsInfo) {
        const char c = Upper(raw);
        if (c >= '0' && c <= '3') {
            infos.push_back(c);
        } else if (c == 'L') {
            // Counted in `infos`, after the dropped characters: the number of open levels.
            if (firstLock == -1) firstLock = static_cast<int>(infos.size());
            infos.push_back(c);
        }
    }
    if (firstLock == -1) firstLock = static_cast<int>(infos.size());
    if (infos.size() <= 149) infos.insert(infos.end(), 150, 'L');

    for (char raw : shopInfo) {
        const char c = Upper(raw);
        if (c == '1') ShopInfo.push_back(true);
        else if (c == '0') ShopInfo.push_back(false);
    }
    if (ShopInfo.size() <= 49) ShopInfo.insert(ShopInfo.end(), 50, false);

    // Written back only now that the lists hold the restored texts: saving
    // before they are read would put empty level and shop texts into the file
    // and over the backup copy itself.
    if (!status.ok) {
        SaveLevels();
        prefs.Flush();
        engine::Log::Error(status.error);
        engine::Log::Error(std::string("Progress restored from the backup copy in ") +
                           engine::KeyValueStore::Shared().Path() +
                           " after the failure while reading \"" + kLoadSteps[failedStep].key + "\" from " +
                           prefs.Path());
    }
}

void Parser::SaveLevels() {
    Load();
    const std::string levelText(infos.begin(), infos.end());
    std::string shopText;
    shopText.reserve(ShopInfo.size());
    for (bool bought : ShopInfo) shopText += bought ? '1' : '0';

    PrefsFile& prefs = PrefsFile::Shared();
    engine::KeyValueStore& backup = engine::KeyValueStore::Shared();
    prefs.SetString("LevelInfo", levelText);
    backup.SetString("LevelInfo", levelText);
    prefs.SetString("ShopInfo", shopText);
    backup.SetString("ShopInfo", shopText);
    prefs.SetString("OldTime", OldTimeText(OldTime));
    prefs.SetString("Energy", std::to_string(Energy));
    prefs.SetString("Lieks", std::to_string(Lieks));
    backup.SetInt("Lieks", Lieks);
    prefs.SetString("Money", std::to_string(Money));
    backup.SetInt("Money", Money);
    prefs.SetString("Rubyne", std::to_string(Rubyne));
    backup.SetInt("Rubyne", Rubyne);
    prefs.SetFloat("Volume", Volume);
    prefs.SetBool("IsOnSound", IsOnSound);
    prefs.SetBool("IsOnMusic", IsOnMusic);
    prefs.SetBool("IsEstimate", IsEstimate);
    backup.Save();
}

bool Parser::Flush() {
    Load();
    SetNewTime(Now());
    engine::Log::Info("SAVE");
    return PrefsFile::Shared().Flush();
}

void Parser::SetNewTime(DateTime dt) {
    OldTime = dt;
    PrefsFile::Shared().SetString("OldTime", OldTimeText(dt));
}

void Parser::AddAndSaveLevel(int countStars, int level) {
    Load();
    const long long count = static_cast<long long>(infos.size());
    const long long index = static_cast<long long>(level) - 1;
    if (countStars < 0 || countStars > 3) {
        engine::Log::Warning("AddAndSaveLevel: " + std::to_string(countStars) + " stars is outside 0..3; nothing stored");
    } else if (index < 0 || index > count) {
        engine::Log::Error("AddAndSaveLevel: level " + std::to_string(level) + " is outside 1.." +
                           std::to_string(count + 1) + "; nothing stored");
    } else {
        const char digit = static_cast<char>('0' + countStars);
        if (index == count) {
            infos.push_back(digit);
            infos.push_back('0');
            infos.push_back('L');
        } else {
            infos[static_cast<std::size_t>(index)] = digit;
            const std::size_t next = static_cast<std::size_t>(level);
            if (next < infos.size() && infos[next] == 'L') {
                infos[next] = '0';
                ++firstLock;
            }
        }
    }
    SaveLevels();
}

void Parser::AddLieks(int iter) {
    Load();
    Lieks = SaturatingAdd(Lieks, iter);
    PrefsFile::Shared().SetString("Lieks", std::to_string(Lieks));
}

void Parser::AddMoney(int iter) {
    Load();
    Money = SaturatingAdd(Money, iter);
    PrefsFile::Shared().SetString("Money", std::to_string(Money));
}

void Parser::AddRubyne(int iter) {
    Load();
    Rubyne = SaturatingAdd(Rubyne, iter);
    PrefsFile::Shared().SetString("Rubyne", std::to_string(Rubyne));
}

void Parser::AddEnergy(int iter) {
    Load();
    Energy = SaturatingAdd(Energy, iter);
    PrefsFile::Shared().SetString("Energy", std::to_string(Energy));
}

void Parser::BayAndSaveItem(ItemsType type) {
    Load();
    const int index = static_cast<int>(type);
    if (index >= 0 && static_cast<std::size_t>(index) < ShopInfo.size())
        ShopInfo[static_cast<std::size_t>(index)] = true;
    else
        engine::Log::Error("BayAndSaveItem: shop item " + std::to_string(index) + " is outside the list of " +
                           std::to_string(ShopInfo.size()) + " items; nothing stored");
    SaveLevels();
}

int Parser::GetStars() {
    int stars = 0;
    for (char c : infos)
        if (c >= '0' && c <= '3') stars += c - '0';
    return stars;
}

bool Parser::IsLockLevel(int minStars) { return GetStars() < minStars; }

void Parser::ResetForTests() {
    levelsInfo = "0";
    shopInfo = "0011";
    infos.clear();
    ShopInfo.clear();
    OldTime = ZeroTime();
    Energy = Lieks = Money = Rubyne = 0;
    Volume = 0.0f;
    IsOnSound = IsOnMusic = false;
    firstLock = -1;
    IsLoad = false;
    IsEstimate = false;
    Clock = [] { return std::chrono::system_clock::now(); };
    PrefsFile::ResetShared();
    engine::KeyValueStore::ResetShared();
}
