// Shows a help text in a help window's view: the blank page first, then the text written into it.
#pragma once

#include <string>

namespace lernova {

class HtmlView;

// Loads the blank page file, waits until the view reports it complete (letting events run,
// for a few seconds at most, so a view that never finishes cannot hang the window), then
// writes `html` into the page.
void ShowHelpText(HtmlView* view, const std::string& html);

}  // namespace lernova
