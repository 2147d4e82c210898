// The game's pointer interfaces: the release handler every pressable behaviour
// implements (kitchen items, customers' servables, the buttons of the menus
// and the sound switch) and the leave handler of the kitchen's drop targets.
// Kept apart from the kitchen so that a button needs nothing of it.
#pragma once

// Release handler. The engine delivers a release to every behaviour of the
// pressed object through OnPointerUp; implementing this interface's
// OnPointerUp overrides that step too.
class IBaseMouseUp {
public:
    virtual ~IBaseMouseUp() = default;
    virtual void OnPointerUp() = 0;
};

// Leave handler of a drop target; called by the pointer routing when the
// pointer leaves and by the registry to force the target out. Must be idempotent.
class IBaseMouseExit {
public:
    virtual ~IBaseMouseExit() = default;
    virtual void OnPointerExit() = 0;
};

class ILockBoxCollider {
public:
    virtual ~ILockBoxCollider() = default;
    virtual void LockBC(bool lock) = 0;
};

class IUnlockPosition {
public:
    virtual ~IUnlockPosition() = default;
    virtual void Unlock() = 0;
};
