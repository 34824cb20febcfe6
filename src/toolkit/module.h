// Parts of the program kept in modules of their own (the teacher's window, the voice), so
// that it starts without their libraries and loads each on its first use.
#pragma once

#include <QString>

namespace lernova {

// The module `name`: beside the program (a build folder) or, for an installed copy, in
// `installedDir` reached from the program's folder. Always an absolute path, never a search.
QString ModuleFile(const QString& name, const QString& installedDir);

// Loads the module `file` once and keeps it, with every symbol bound now, so that a module
// that does not fit this program fails here and not in the middle of its use. Null, with the
// reason in `why` as the end of a sentence ("the file ... is missing."), when it cannot be
// loaded; `symbol` missing gives null with `why` empty, for the caller to name.
void* ModuleSymbol(const QString& file, const char* symbol, QString* why);

}  // namespace lernova
