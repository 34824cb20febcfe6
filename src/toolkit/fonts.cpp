#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace lernova {

// Every function of QFontDatabase is thread-safe; the first one to run fills the database
// under its lock.
FontsReadAhead::FontsReadAhead() : thread_([] { QFontDatabase::families(); }) {}

FontsReadAhead::~FontsReadAhead() {
    thread_.join();
}

}  // namespace lernova
