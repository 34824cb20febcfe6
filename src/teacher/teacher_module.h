// Opens the teacher's window. It is the one window that needs Qt Charts and Qt Print Support,
// so the program keeps it in a module of its own (lernova-teacher.so), loaded on the first
// click on Teacher, and starts without those libraries. Programs that link the window in
// (the tests) open it directly.
#pragma once

class QString;
class QWidget;

namespace lernova {

// Shows the teacher's window modally over `parent`. False when it could not be opened: a
// stop box has said why, and nothing else has changed.
bool OpenTeacherWindow(QWidget* parent);

// The module's file, an absolute path: beside the program (a build folder) or, for an
// installed copy, in lernova/ under the library folder next to the program's own folder.
QString TeacherModuleFile();
// Loads the module `file` (an absolute path) and shows the window from it.
bool OpenTeacherWindowFrom(QWidget* parent, const QString& file);

}  // namespace lernova

// The module's one entry point, defined with the window (frmTeacher.cpp).
extern "C" void lernova_show_teacher_window(QWidget* parent);
