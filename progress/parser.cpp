#include "progress/parser.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <variant>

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

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The level text read as Load() reads it: upper-cased, strange characters
// dropped, padded with 150 locked levels when short. `firstLock` is the number
// of open levels (counted in the list, after the dropped characters).
std::vector<char> ReadLevels(std::string_view text, int& firstLock) {
    std::vector<char> levels;
    firstLock = -1;
    for (char raw : text) {
        const char c = Upper(raw);
        if (c >= '0' && c <= '3') {
            levels.push_back(c);
        } else if (c == 'L') {
            if (firstLock == -1) firstLock = static_cast<int>(levels.size());
            levels.push_back(c);
        }
    }
    if (firstLock == -1) firstLock = static_cast<int>(levels.size());
    if (levels.size() <= 149) levels.insert(levels.end(), 150, 'L');
    return levels;
}

std::vector<bool> ReadShop(std::string_view text) {
    std::vector<bool> bought;
    for (char raw : text) {
        const char c = Upper(raw);
        if (c == '1') bought.push_back(true);
        else if (c == '0') bought.push_back(false);
    }
    if (bought.size() <= 49) bought.insert(bought.end(), 50, false);
    return bought;
}

std::string LevelsText(std::string_view text) {
    int firstLock = 0;
    const std::vector<char> levels = ReadLevels(text, firstLock);
    return std::string(levels.begin(), levels.end());
}

std::string ShopText(std::string_view text) {
    std::string out;
    for (bool bought : ReadShop(text)) out += bought ? '1' : '0';
    return out;
}

using Field = std::variant<std::string*, int*, float*, bool*, Parser::DateTime*>;

// How the preferences file holds a key: as text (the integers and the date
// are text entries) or as a typed entry read with the store's typed reads.
enum class InFile { Text, Number, Date, Single, Boolean };

struct ProgressKey {
    const char* key;
    InFile inFile;
    Field field;
    bool progress;          // one of the five keys the backup copy has always held
    bool copied;            // kept in the backup copy
    const char* absent;     // value when the file lacks the key or holds it empty; nullptr: now
    const char* restoring;  // value when restoring and the backup lacks it; nullptr: now
    const char* initial;    // value before Load()
    // The text SaveLevels() writes, for the keys kept as lists; nullptr: the field's text.
    std::string (*saved)() = nullptr;
    // The text in the form that compares by meaning (the lists as Load() reads
    // them); nullptr: the text itself.
    std::string (*meaning)(std::string_view) = nullptr;
};

std::string SavedLevels() { return std::string(Parser::infos.begin(), Parser::infos.end()); }
std::string SavedShop() {
    std::string text;
    text.reserve(Parser::ShopInfo.size());
    for (bool bought : Parser::ShopInfo) text += bought ? '1' : '0';
    return text;
}

// Every key, in the order SaveLevels() writes them.
const ProgressKey kKeys[] = {
    {"LevelInfo", InFile::Text, &Parser::levelsInfo, true, true, "0", "0LLLL", "0", SavedLevels, LevelsText},
    {"ShopInfo", InFile::Text, &Parser::shopInfo, true, true, "0000", "0000", "0011", SavedShop, ShopText},
    {"OldTime", InFile::Date, &Parser::OldTime, false, false, nullptr, nullptr, "0001-01-01T00:00:00Z"},
    {"Energy", InFile::Number, &Parser::Energy, false, true, "1000", "1000", "0"},
    {"Lieks", InFile::Number, &Parser::Lieks, true, true, "0", "0", "0"},
    {"Money", InFile::Number, &Parser::Money, true, true, "0", "0", "0"},
    {"Rubyne", InFile::Number, &Parser::Rubyne, true, true, "0", "0", "0"},
    {"Volume", InFile::Single, &Parser::Volume, false, true, "1", "1", "0"},
    {"IsOnSound", InFile::Boolean, &Parser::IsOnSound, false, true, "True", "True", "False"},
    {"IsOnMusic", InFile::Boolean, &Parser::IsOnMusic, false, true, "True", "True", "False"},
    {"IsEstimate", InFile::Boolean, &Parser::IsEstimate, false, true, "True", "True", "False"},
};
constexpr std::size_t kKeyCount = std::size(kKeys);

std::string FieldText(const ProgressKey& k) {
    struct {
        std::string operator()(const std::string* v) const { return *v; }
        std::string operator()(const int* v) const { return std::to_string(*v); }
        std::string operator()(const float* v) const { return PrefsFile::FormatFloat(*v); }
        std::string operator()(const bool* v) const { return *v ? "True" : "False"; }
        std::string operator()(const Parser::DateTime* v) const { return Parser::OldTimeText(*v); }
    } text;
    return std::visit(text, k.field);
}

// Puts the value of `text` into the key's field; false when it does not parse
// (the field is then unchanged).
bool SetFromText(const ProgressKey& k, std::string_view text) {
    struct {
        std::string_view text;
        bool operator()(std::string* v) const {
            v->assign(text);
            return true;
        }
        bool operator()(int* v) const {
            int32_t i = 0;
            if (!PrefsFile::ParseInt32(text, i)) return false;
            *v = i;
            return true;
        }
        bool operator()(float* v) const { return PrefsFile::ParseFloat(text, *v); }
        bool operator()(bool* v) const {
            if (!EqualsIgnoringCase(text, "True") && !EqualsIgnoringCase(text, "False")) return false;
            *v = EqualsIgnoringCase(text, "True");
            return true;
        }
        bool operator()(Parser::DateTime* v) const {
            const std::optional<Parser::DateTime> t = Parser::ParseOldTime(text);
            if (t) *v = *t;
            return t.has_value();
        }
    } set{text};
    return std::visit(set, k.field);
}

std::string Meaning(const ProgressKey& k, std::string_view text) {
    return k.meaning ? k.meaning(text) : std::string(text);
}

enum class Got { Value, Absent, Failed };

// Reads one key from the preferences file store into its field (step 2 of
// Load()). A failure goes to `status`, and the field keeps its contents.
Got ReadFromFile(const ProgressKey& k, PrefsFile& prefs, PrefsStatus& status, const std::string& now) {
    const auto setAbsent = [&] { SetFromText(k, k.absent ? k.absent : now); };
    switch (k.inFile) {
        case InFile::Text:
        case InFile::Number:
        case InFile::Date: {
            const std::optional<std::string> text = prefs.GetString(k.key, &status);
            if (!status.ok) return Got::Failed;
            if (!text || text->empty()) {
                setAbsent();
                return Got::Absent;
            }
            if (SetFromText(k, *text)) return Got::Value;
            status.Fail("The value \"" + *text + "\" of \"" + k.key + "\" is not " +
                        (k.inFile == InFile::Date ? "a date and time of the form YYYY-MM-DDTHH:MM:SSZ"
                                                  : "a decimal integer"));
            return Got::Failed;
        }
        case InFile::Single: {
            const bool has = prefs.Has(k.key);
            const float value = prefs.GetFloat(k.key, &status);
            if (!status.ok) return Got::Failed;
            *std::get<float*>(k.field) = value;
            return has ? Got::Value : Got::Absent;
        }
        case InFile::Boolean: {
            const bool has = prefs.Has(k.key);
            const bool value = prefs.GetBool(k.key, &status);
            if (!status.ok) return Got::Failed;
            *std::get<bool*>(k.field) = value;
            return has ? Got::Value : Got::Absent;
        }
    }
    return Got::Failed;
}

void WriteToFile(const ProgressKey& k, PrefsFile& prefs) {
    switch (k.inFile) {
        case InFile::Single: prefs.SetFloat(k.key, *std::get<float*>(k.field)); break;
        case InFile::Boolean: prefs.SetBool(k.key, *std::get<bool*>(k.field)); break;
        default: prefs.SetString(k.key, k.saved ? k.saved() : FieldText(k));
    }
}

void WriteToBackup(const ProgressKey& k, engine::KeyValueStore& backup) {
    if (const auto* text = std::get_if<std::string*>(&k.field)) backup.SetString(k.key, k.saved ? k.saved() : **text);
    else if (const auto* i = std::get_if<int*>(&k.field)) backup.SetInt(k.key, **i);
    else if (const auto* f = std::get_if<float*>(&k.field)) backup.SetFloat(k.key, **f);
    else if (const auto* b = std::get_if<bool*>(&k.field)) backup.SetInt(k.key, **b ? 1 : 0);
}

// The backup's value of a key in the form its field reads, or nothing when the
// backup lacks it or holds something that does not read as the key's kind.
std::optional<std::string> BackupText(const ProgressKey& k, engine::KeyValueStore& backup) {
    if (!k.copied || !backup.HasKey(k.key)) return std::nullopt;
    const std::string text = backup.GetString(k.key);
    std::optional<std::string> value;
    if (std::holds_alternative<std::string*>(k.field)) {
        value = text;
    } else if (std::holds_alternative<int*>(k.field)) {
        int32_t i = 0;
        if (PrefsFile::ParseInt32(text, i)) value = std::to_string(i);
    } else if (std::holds_alternative<float*>(k.field)) {
        float f = 0;
        if (PrefsFile::ParseFloat(text, f)) value = PrefsFile::FormatFloat(f);
    } else if (std::holds_alternative<bool*>(k.field)) {
        if (text == "1") value = "True";
        else if (text == "0") value = "False";
    }
    if (!value)
        engine::Log::Warning("The backup copy's \"" + std::string(k.key) + "\" (\"" + text.substr(0, 80) +
                             (text.size() > 80 ? "...\"" : "\"") + ") is not of its kind; not used");
    return value;
}

}  // namespace

Parser::DateTime Parser::ZeroTime() { return sys_days{year{1} / January / 1}; }

Parser::DateTime Parser::Now() { return floor<seconds>(Clock()); }

std::string Parser::OldTimeText(DateTime dt) {
    // Kept inside the years 1..9999 so that the text always reads back. The
    // bounds are counted in seconds (64 bits everywhere): std::chrono's
    // minutes and hours may be 32 bits (the browser build), which year 9999
    // counted in minutes overflows.
    const DateTime lowest = ZeroTime();
    const DateTime highest = DateTime{sys_days{year{9999} / December / 31}} + seconds{23 * 3600 + 59 * 60 + 59};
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
    return DateTime{sys_days{ymd}} + seconds{h * 3600LL + m * 60LL + s};
}

void Parser::Load() { LoadStores(true); }

void Parser::LoadReadOnly() {
    if (IsLoad) return;
    readOnly_ = true;
    LoadStores(false);
}

void Parser::LoadStores(bool write) {
    if (IsLoad) return;
    IsLoad = true;
    lastLoad = {};
    LoadOutcome& out = lastLoad;

    PrefsFile& prefs = PrefsFile::Shared();
    engine::KeyValueStore& backup = engine::KeyValueStore::Shared();
    if (write) {
        int removed = 0;
        for (const std::string& path : {prefs.Path(), prefs.Path() + std::string(PrefsFile::kDamagedSuffix), backup.Path()})
            removed += engine::Storage::RemoveStaleTemporaries(path);
        if (removed != 0)
            engine::Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left by an interrupted save");
    }
    const std::string now = OldTimeText(Now());

    // Step 2: every key from the preferences file, up to the first failure.
    Got got[kKeyCount];
    std::fill(std::begin(got), std::end(got), Got::Absent);
    PrefsStatus status;
    std::size_t failedStep = kKeyCount;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        got[i] = ReadFromFile(kKeys[i], prefs, status, now);
        if (!status.ok) {
            failedStep = i;
            break;
        }
    }
    out.file = prefs.State();
    for (const ProgressKey& k : kKeys) out.backupFound = out.backupFound || (k.copied && backup.HasKey(k.key));

    // A file that fails to load, or a lost one beside a backup that has been
    // written, is restored from the backup.
    const bool lost = out.file == PrefsFile::LoadState::Missing && out.backupFound;
    out.restored = !status.ok || lost;
    if (out.restored) {
        if (write) engine::Log::Warning("LAG");
        // What the file still holds after the failing key is kept: a date in
        // another form must not cost the player the settings behind it.
        for (std::size_t i = failedStep + 1; i < kKeyCount; ++i) {
            PrefsStatus again;
            got[i] = ReadFromFile(kKeys[i], prefs, again, now);
            if (!again.ok) got[i] = Got::Failed;
        }
        if (failedStep < kKeyCount) got[failedStep] = Got::Failed;
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            const ProgressKey& k = kKeys[i];
            // The five progress keys come from the backup; the others only
            // when the file could not give them.
            if (!k.progress && got[i] == Got::Value) continue;
            if (const std::optional<std::string> fromBackup = BackupText(k, backup)) {
                SetFromText(k, *fromBackup);
                out.fromBackup.push_back(k.key);
            } else if (got[i] != Got::Value) {
                SetFromText(k, k.restoring ? k.restoring : now);
            }
        }
    } else {
        // A file that loads but lacks a key the backup holds a real value for
        // (stars, a bought item, currencies, the settings) takes the backup's.
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            const ProgressKey& k = kKeys[i];
            if (got[i] != Got::Absent) continue;
            const std::optional<std::string> fromBackup = BackupText(k, backup);
            if (!fromBackup || Meaning(k, *fromBackup) == Meaning(k, k.absent ? k.absent : now)) continue;
            SetFromText(k, *fromBackup);
            out.fromBackup.push_back(k.key);
            out.notes.push_back("\"" + std::string(k.key) + "\" is missing or empty in " + prefs.Path() +
                                "; the value of the backup copy is taken");
        }
    }

    infos = ReadLevels(levelsInfo, firstLock);
    ShopInfo = ReadShop(shopInfo);

    const bool unreadable = out.file == PrefsFile::LoadState::Unreadable;
    std::string why;
    if (out.restored) {
        why = lost ? "The preferences file " + prefs.Path() + " is missing" : status.error;
        std::string what = why + "; ";
        if (out.backupFound) what += "the progress comes from the backup copy " + backup.Path();
        else what += "there is no backup copy in " + backup.Path() + ", so progress starts over";
        out.notes.push_back(what);
        if (unreadable) {
            out.notes.push_back(out.backupFound
                                    ? "The file is left as it is; the next save replaces it with the current progress"
                                    : "The file is left as it is and nothing replaces it in this run");
        } else if (lost) {
            out.notes.push_back("The file is written again at once");
        } else {
            out.notes.push_back("The damaged file stays until the rewritten one replaces it; a copy is kept as " +
                                prefs.Path() + std::string(PrefsFile::kDamagedSuffix));
        }
    }
    if (!write) return;
    for (const std::string& note : out.notes) engine::Log::Warning(note);

    if (out.restored) {
        // Each write is a whole-file replacement and the damaged file stays in
        // place until the last one: a start killed at any point restores again.
        engine::Log::Error(why);
        if (unreadable) {
            // Nothing is written now; the store holds every key, so the next
            // flush writes the whole state (unless there is nothing but a guess).
            if (!out.backupFound) prefs.KeepFileAsItIs();
            for (const ProgressKey& k : kKeys) WriteToFile(k, prefs);
            return;
        }
        if (!lost) prefs.KeepDamagedCopy();
        SaveLevels();
        prefs.Flush();
    } else if (!out.fromBackup.empty()) {
        SaveLevels();  // so the next flush writes the taken values into the file
    }
}

void Parser::SaveLevels() {
    Load();
    if (readOnly_) return;
    PrefsFile& prefs = PrefsFile::Shared();
    engine::KeyValueStore& backup = engine::KeyValueStore::Shared();
    for (const ProgressKey& k : kKeys) {
        WriteToFile(k, prefs);
        if (k.copied) WriteToBackup(k, backup);
    }
    backup.Save();
}

bool Parser::Flush() {
    Load();
    if (readOnly_) return false;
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
    for (const ProgressKey& k : kKeys) SetFromText(k, k.initial);
    infos.clear();
    ShopInfo.clear();
    firstLock = -1;
    IsLoad = false;
    readOnly_ = false;
    lastLoad = {};
    Clock = [] { return std::chrono::system_clock::now(); };
    PrefsFile::ResetShared();
    engine::KeyValueStore::ResetShared();
}
