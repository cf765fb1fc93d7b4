// The single-instance lock: one running copy of the game per user and desktop. A start either
// holds the lock, or hands over to the copy of its user on its desktop that holds it (asking it to
// come to the front), or finds the lock cannot be had and plays without it; released at exit.
#pragma once

namespace plat {

enum class InstanceLock {
    Held,       // this copy holds the lock
    HandedOver, // a copy of the same user on the same desktop holds it and was asked to the front
    Unavailable // the lock cannot be had (the backend said why in one line): the copy plays
};

// Takes the lock named name for this user and display (the real backend scopes the name to them).
InstanceLock TakeInstanceLock(const char* name);
void ReleaseInstanceLock();

} // namespace plat
