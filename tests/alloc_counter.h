// Counts the allocations of the test program while a test asks for it (the
// replacement operator new lives in alloc_counter.cpp).
#pragma once

namespace alloc_counter {
void Start();      // from zero
long Stop();       // allocations since Start()
}  // namespace alloc_counter
