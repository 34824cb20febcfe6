// Looking up the boxes' button icons ahead, while the first windows are being made.
#pragma once

namespace lernova {

// Qt's first look for an icon reads the icon theme's index and lists the image plug-ins, several
// milliseconds before the first box can show. StartIconsReadAhead does that on a thread of its
// own; only lookups are made there, no pixmap. Nothing else may use an icon until
// WaitForIconsReadAhead has returned: every box of the toolkit calls it before it is built,
// every window before it is shown, and the main window when it goes. Both are called from
// the GUI thread only.
void StartIconsReadAhead();
void WaitForIconsReadAhead();

// For tests: whether the look-up was started and not yet waited for.
bool IconsReadAheadPending();

}  // namespace lernova
