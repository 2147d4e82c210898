// Every test program, and every game a test starts, keeps its picture cache
// in the build folder, never in the user's own cache folder.
#include <cstdlib>

namespace {
const bool kCacheInBuildFolder = [] { return setenv("XDG_CACHE_HOME", SNACK_TEST_CACHE_DIR, 1) == 0; }();
}  // namespace
