// The preferences file: typed key-value pairs kept in memory and persisted as
// one line of text in DataDir()/PlayerPrefs.txt. The progress store (Parser) is
// its only user. The file is loaded on the first use of the store in a run and
// rewritten whole, by atomic replacement, on Flush(). Loading only reads: a
// file that fails to load stays where it is until a flush replaces it.
//
// File format (fixed: other builds of the game read and write the same file):
//   entries separated by " ; ", no separator before the first or after the last;
//   an entry is  key " : " value " : " tag;
//   in key and value every ':' is written "\:", then every ';' "\;" (backslashes
//   are not escaped); reading undoes ':' first, then ';';
//   tag is System.String, System.Int32, System.Single or System.Boolean;
//   values: text as is, integers in decimal with a leading '-' when negative,
//   booleans "True"/"False" (read ignoring case), floats as described below.
//   The file is UTF-8 without a line break at the end; a byte-order mark is
//   accepted when reading and never written. Bytes that are not valid UTF-8
//   are kept as they were read (with a warning), so nothing is rewritten.
//
// Floats: written in one fixed form on every machine, whatever the locale: the
// C locale's general form with at most seven significant digits ('.' as the
// decimal point, no grouping, trailing zeros dropped, scientific form
// "d.ddddddE+xx" when the exponent is below -4 or above 6), for example 1,
// 0.75, 0.0001, 1E-05, 1.234568E+08, and "Infinity", "-Infinity", "NaN". Reading takes
// that form (and a leading '+'); text in another locale's form, such as "0,75",
// does not parse and counts as a damaged file.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Where a read reports a failure. A read given no status logs the failure as an
// error instead, so no failure goes unnoticed.
struct PrefsStatus {
    bool ok = true;
    std::string error;
    void Fail(std::string why) {
        if (ok) error = std::move(why);
        ok = false;
    }
};

class PrefsFile {
public:
    // Index order matches the kinds: text, 32-bit integer, 32-bit float, boolean.
    using Value = std::variant<std::string, int32_t, float, bool>;
    using Table = std::map<std::string, Value>;

    explicit PrefsFile(std::string path);

    // The store of the game, on DataDir()/PlayerPrefs.txt, created on first use.
    static PrefsFile& Shared();
    // Forgets the shared store; the next Shared() starts a fresh run. For tests.
    static void ResetShared();
    static constexpr std::string_view kFileName = "PlayerPrefs.txt";

    const std::string& Path() const { return path_; }

    // What loading the file found.
    enum class LoadState {
        Missing,     // no file: a fresh start, or a lost file
        Loaded,      // read and parsed
        Damaged,     // read, but does not parse (or is larger than the read limit)
        Unreadable,  // there, but cannot be opened or read (permissions, a folder
                     // in its place, an I/O error): not known to be damaged
    };
    LoadState State();
    // Why the file did not load; empty when it did (or is missing).
    const std::string& LoadError();
    // Whether the loaded table holds the key.
    bool Has(const std::string& key);
    // Copies the file as it was loaded to Path() + ".damaged" for a person to
    // look at, leaving the file itself in place: for a damaged file, or one
    // that parsed but holds a value its reader cannot use. False when there is
    // no such file (missing, unreadable) or the copy could not be written.
    bool KeepDamagedCopy();
    static constexpr std::string_view kDamagedSuffix = ".damaged";
    // A damaged file larger than this gets no copy (it stays in place until
    // the rewritten file replaces it).
    static constexpr std::size_t kMaxDamagedCopyBytes = 256u * 1024u * 1024u;

    // Typed reads. A file that failed to load reports that failure to the first
    // read after loading (the store then holds an empty table). A key that holds
    // another kind is a failure for GetFloat and GetBool.
    // The stored value in its text form, or nothing when the key is missing.
    std::optional<std::string> GetString(const std::string& key, PrefsStatus* status = nullptr);
    // The stored float, or 1 when the key is missing.
    float GetFloat(const std::string& key, PrefsStatus* status = nullptr);
    // The stored boolean, or true when the key is missing.
    bool GetBool(const std::string& key, PrefsStatus* status = nullptr);

    // Store the value with that kind (replacing any earlier value and kind) and
    // mark the store changed.
    void SetString(const std::string& key, std::string value);
    void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value);

    // Writes the whole table when anything was set in this run (the changed
    // flag is never cleared, so every later flush writes again). Returns false
    // when the disk refused; the table keeps its contents and the next flush
    // tries again.
    bool Flush();
    // Holds every later flush of this run back (each one warns): for a file
    // that could not be read, which nothing better than a guess may replace.
    void KeepFileAsItIs() { keepFile_ = true; }
    bool Changed() const { return changed_; }
    // How many times Flush() has written the file in this run.
    int WriteCount() const { return writes_; }

    // The format in both directions, exposed for tests. Deserialize logs the
    // warnings and errors of single entries; it returns false with `error` set
    // when the text does not parse as a whole, and then `out` is left empty.
    static std::string Serialize(const Table& table);
    static bool Deserialize(std::string_view text, Table& out, std::string& error);
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);
    static std::string FormatFloat(float value);
    static bool ParseFloat(std::string_view text, float& out);
    // Decimal 32-bit integer with an optional sign; nothing else around it.
    static bool ParseInt32(std::string_view text, int32_t& out);
    static std::string ValueText(const Value& value);

private:
    void EnsureLoaded();
    // Hands a pending load failure to the reader; true when there was one.
    bool TakeLoadFailure(PrefsStatus* status, const std::string& key);

    std::string path_;
    Table table_;
    LoadState state_ = LoadState::Missing;
    std::string loadError_;
    std::string damagedBytes_;  // a damaged file as it was read (empty when too large to read)
    bool loaded_ = false;
    bool changed_ = false;
    bool keepFile_ = false;
    std::string pendingFailure_;
    int writes_ = 0;
};
