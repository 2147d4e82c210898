// How the account and the energy counter reach a bitmap-text label: they only
// ever raise its target value (`TopValue`) by a delta, and the label counts
// towards it. An empty function means there is no label. Whoever builds the
// function makes it safe to call after the label's object is gone.
#pragma once
#include <functional>

using CountingLabel = std::function<void(int delta)>;
