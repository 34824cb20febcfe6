// What the windows show while a save waits for another copy's lock on the data folder.
#pragma once

#include <QString>

namespace lernova {

// From now on, a save that waits more than a moment for the data lock shows the busy pointer
// and a line at the foot of the window in front, saying which computer has the folder and
// for how long this copy will wait, and lets the windows repaint meanwhile. Clicks and keys
// wait until the save is over (a handler is half-way through its work).
void ShowLockWaits();

// The line shown now; empty when no save waits. For tests.
QString LockWaitLine();

}  // namespace lernova
