// The single-instance lock: a name that only one running program of a user on a desktop can hold,
// released at exit.
#pragma once

namespace plat {

// Takes the lock named name for this user and display (the real backend scopes the name to them).
// Returns false when another running program holds it.
bool AcquireInstanceLock(const char* name);
// Asks the program holding the lock to bring its window to the front.
void ActivateLockHolder(const char* name);
void ReleaseInstanceLock();

} // namespace plat
