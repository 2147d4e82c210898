#include "progress/progress_report.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/storage.h"
#include "progress/parser.h"
#include "progress/prefs_file.h"

namespace {

std::string ItemName(std::size_t index) {
    static const char* const kNames[] = {"none",        "Sausages", "Meats",       "SausagesButtom", "MeatsButtom",
                                         "Fish",        "Dishe",    "FrenchFries", "Mushroom",       "Steak"};
    if (index < std::size(kNames)) return kNames[index];
    return "item " + std::to_string(index);
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::string ProgressReport() {
    Parser::Load();
    std::ostringstream out;
    const std::string& path = PrefsFile::Shared().Path();
    std::error_code ec;
    const bool written = std::filesystem::exists(path, ec);
    out << "Progress file: " << path << (written ? "" : " (not written yet)") << '\n';
    out << "Backup copy:   " << engine::KeyValueStore::Shared().Path() << '\n';

    out << "Open levels:";
    int open = 0;
    for (std::size_t i = 0; i < Parser::infos.size(); ++i) {
        const char c = Parser::infos[i];
        if (c == 'L') continue;
        ++open;
        out << (open % 10 == 1 ? "\n  " : "  ") << "level " << (i + 1) << ": " << (c - '0') << '*';
    }
    if (open == 0) out << " none";
    out << '\n';

    out << "First locked level: ";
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
    if (!any) out << " none";
    out << '\n';

    out << "Likes: " << Parser::Lieks << '\n';
    out << "Money: " << Parser::Money << '\n';
    out << "Rubies: " << Parser::Rubyne << '\n';
    out << "Energy: " << Parser::Energy << '\n';
    out << "Volume: " << PrefsFile::FormatFloat(Parser::Volume) << '\n';
    out << "Sound: " << OnOff(Parser::IsOnSound) << ", music: " << OnOff(Parser::IsOnMusic)
        << ", rating prompt: " << (Parser::IsEstimate ? "still to offer" : "done") << '\n';
    if (written) out << "Last saved: " << Parser::OldTimeText(Parser::OldTime) << '\n';
    return out.str();
}
