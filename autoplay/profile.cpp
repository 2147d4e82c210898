/*
 * Keeps the speed profiles in one constant table that lookup, default and listing all read, so
 * returned pointers stay valid for the whole program.
 */
#include "autoplay/profile.h"

namespace autoplay {

namespace {

constexpr Profile kProfiles[] = {
    {"casual", 0.8f, 800, 0.12f, 0.35f},
    {"skilled", 0.45f, 1300, 0.09f, 0.15f},
    {"fast", 0.3f, 2000, 0.07f, 0.08f},
};

}  // namespace

const Profile* FindProfile(std::string_view name) {
    for (const Profile& p : kProfiles)
        if (p.name == name) return &p;
    return nullptr;
}

// Picks by position: index 1 is "skilled", so reordering the table changes the default.
const Profile& DefaultProfile() { return kProfiles[1]; }

std::string ProfileNames() {
    std::string out;
    for (const Profile& p : kProfiles) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out;
}

const Profile* Profiles(std::size_t& count) {
    count = sizeof(kProfiles) / sizeof(kProfiles[0]);
    return kProfiles;
}

}  // namespace autoplay
