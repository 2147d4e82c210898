#include "app/scene_hash.h"

#include <cstdio>
#include <cstring>

#include "engine/world.h"

namespace app {

namespace {
// FNV-1a, 64 bits.
struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\0", 1);
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 are the same place
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
};
}  // namespace

std::uint64_t SceneHash(const engine::World& world) {
    Fnv f;
    for (const engine::GameObject* o : world.Objects()) {
        if (o->isDestroying()) continue;
        f.Text(o->name);
        f.Text(o->tag);
        unsigned char active = o->activeInHierarchy() ? 1 : 0;
        f.Bytes(&active, 1);
        engine::Vec3 p = o->position();
        engine::Quat r = o->rotation();
        engine::Vec3 s = o->lossyScale();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) f.Float(v);
    }
    return f.h;
}

std::string SceneHashText(std::uint64_t hash) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace app
