/*
 * Opens the teacher's window through one C function, called directly when it is linked in and
 * otherwise looked up by name in a module file. The weak declaration lets the program link without
 * a definition; the function's address is then null, which selects the module path.
 */
#include "teacher/teacher_module.h"

#include <QString>

#include "toolkit/dialogs.h"
#include "toolkit/module.h"

// Set where the window is linked in; null in the program, which finds it in the module only.
extern "C" void lernova_show_teacher_window(QWidget* parent) __attribute__((weak));

namespace lernova {

namespace {

using ShowWindow = void (*)(QWidget*);

void SayNotOpened(QWidget* parent, const QString& reason) {
    MsgBoxStop(parent, QStringLiteral("The teacher's window could not be opened: ") + reason,
               QStringLiteral("Lernova"));
}

}  // namespace

bool OpenTeacherWindow(QWidget* parent) {
    if (lernova_show_teacher_window != nullptr) {
        lernova_show_teacher_window(parent);
        return true;
    }
    return OpenTeacherWindowFrom(parent, TeacherModuleFile());
}

QString TeacherModuleFile() {
    return ModuleFile(QStringLiteral(LERNOVA_TEACHER_MODULE), QStringLiteral(LERNOVA_TEACHER_MODULE_DIR));
}

bool OpenTeacherWindowFrom(QWidget* parent, const QString& file) {
    QString why;
    // The lookup goes by name alone, so the compiler cannot check this cast: ShowWindow has to
    // match the entry point's declaration.
    const auto show = reinterpret_cast<ShowWindow>(ModuleSymbol(file, "lernova_show_teacher_window", &why));
    if (show == nullptr) {
        SayNotOpened(parent, why.isEmpty() ? QStringLiteral("the file %1 does not hold the teacher's window.").arg(file)
                                           : why);
        return false;
    }
    show(parent);
    return true;
}

}  // namespace lernova
