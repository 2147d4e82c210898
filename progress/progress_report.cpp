/*
 * Builds the summary as one string, from a read-only load of the progress, the shared preferences
 * store and a check for the backup file on disk. ProgressReport() runs Parser::LoadReadOnly()
 * first, because the levels, shop items and counters it prints are Parser's shared fields, and
 * lastLoad tells how they were obtained. The header lines describe the files, the notes tell what
 * a start would do, and the rest prints the values that result. The helpers above it only turn one
 * value into words.
 */
#include "progress/progress_report.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/storage.h"
#include "progress/parser.h"
#include "progress/prefs_file.h"

namespace {

std::string ItemName(std::size_t index) {
    // The position in this table is the index in Parser::ShopInfo, so the order must not change.
    // An index past the end still prints: 9 gives "Steak", 10 gives "item 10".
    static const char* const kNames[] = {"none",        "Sausages", "Meats",       "SausagesButtom", "MeatsButtom",
                                         "Fish",        "Dishe",    "FrenchFries", "Mushroom",       "Steak"};
    // Item 0 is named "none"; printed bare it would read as "nothing bought".
    if (index == 0) return "item 0 (\"none\")";
    if (index < std::size(kNames)) return kNames[index];
    return "item " + std::to_string(index);
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string FileState(PrefsFile& prefs) {
    switch (prefs.State()) {
        case PrefsFile::LoadState::Missing: return "not there";
        case PrefsFile::LoadState::Loaded: return "reads as it should";
        case PrefsFile::LoadState::Damaged: return "damaged: " + prefs.LoadError();
        case PrefsFile::LoadState::Unreadable: return "cannot be read: " + prefs.LoadError();
    }
    return "";
}

}  // namespace

std::string ProgressReport() {
    Parser::LoadReadOnly();
    const Parser::LoadOutcome& outcome = Parser::lastLoad;
    PrefsFile& prefs = PrefsFile::Shared();
    std::ostringstream out;
    const std::string& backupPath = engine::KeyValueStore::Shared().Path();
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // there.
    const bool backupThere = std::filesystem::exists(backupPath, ec);
    // A first start: nothing has been saved, and nothing is wrong.
    const bool nothingYet = prefs.State() == PrefsFile::LoadState::Missing && !outcome.backupFound && !backupThere;
    if (nothingYet) out << "There is no saved progress yet in " << engine::Storage::DataDir() << "\n";
    out << "Progress file: " << prefs.Path() << " (" << FileState(prefs) << ")\n";
    out << "Backup copy:   " << backupPath
        << (outcome.backupFound ? "" : backupThere ? " (holds no progress)" : " (not there)") << '\n';

    out << "At its next start the game ";
    if (nothingYet) {
        out << "starts afresh, at level 1\n";
    } else if (outcome.notes.empty()) {
        // A missing file can still get here: nothingYet is also false when a backup file exists,
        // even one without progress.
        out << (prefs.State() == PrefsFile::LoadState::Missing ? "starts afresh" : "loads the file as it is") << '\n';
    } else {
        out << "does this:\n";
        for (const std::string& note : outcome.notes) out << "  " << note << '\n';
    }
    out << "What it then plays with:\n";

    out << "Open levels:";
    int open = 0;
    for (std::size_t i = 0; i < Parser::infos.size(); ++i) {
        // One character per level: 'L' for locked, otherwise the digit of its stars, so '3' at
        // index 0 prints "level 1: 3*".
        const char c = Parser::infos[i];
        if (c == 'L') continue;
        ++open;
        // Ten levels to a row: the break comes before the 1st, 11th, 21st open level.
        out << (open % 10 == 1 ? "\n  " : "  ") << "level " << (i + 1) << ": " << (c - '0') << '*';
    }
    if (open == 0) out << " none";
    out << '\n';

    out << "First locked level: ";
    // Levels count from 1, so 0 can stand for "no locked level".
    int firstLocked = 0;
    for (std::size_t i = 0; i < Parser::infos.size(); ++i)
        if (Parser::infos[i] == 'L') {
            firstLocked = static_cast<int>(i) + 1;
            break;
        }
    if (firstLocked != 0) out << firstLocked;
    else out << "none";
    out << '\n';

    out << "Total stars: " << Parser::GetStars() << '\n';

    out << "Bought shop items:";
    bool any = false;
    for (std::size_t i = 0; i < Parser::ShopInfo.size(); ++i)
        if (Parser::ShopInfo[i]) {
            out << (any ? ", " : " ") << ItemName(i);
            any = true;
        }
    if (!any) out << " nothing";
    out << '\n';

    out << "Likes: " << Parser::Lieks << '\n';
    out << "Money: " << Parser::Money << '\n';
    out << "Rubies: " << Parser::Rubyne << '\n';
    out << "Energy: " << Parser::Energy << '\n';
    out << "Volume: " << PrefsFile::FormatFloat(Parser::Volume) << '\n';
    out << "Sound: " << OnOff(Parser::IsOnSound) << ", music: " << OnOff(Parser::IsOnMusic)
        << ", rating prompt: " << (Parser::IsEstimate ? "still to offer" : "done") << '\n';

    // The moment the file itself records, not the one a load fills in.
    const std::optional<std::string> saved =
        prefs.State() == PrefsFile::LoadState::Loaded ? prefs.GetString("OldTime") : std::nullopt;
    // The order of these tests matters. A file that did not load leaves saved empty too, so its
    // state is tested before the key is called absent, and *saved is read only once it is known to
    // hold text.
    if (nothingYet) out << "Last saved: never\n";
    else if (prefs.State() == PrefsFile::LoadState::Missing) out << "Last saved: unknown (there is no progress file)\n";
    else if (prefs.State() != PrefsFile::LoadState::Loaded) out << "Last saved: unknown (the file did not load)\n";
    else if (!saved || saved->empty()) out << "Last saved: unknown (the file has no \"OldTime\")\n";
    else if (!Parser::ParseOldTime(*saved)) out << "Last saved: unknown (\"" << *saved << "\" is not a date)\n";
    else out << "Last saved: " << *saved << '\n';
    return out.str();
}
