#include "teacher/teacher_module.h"

#include <link.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <cstring>

#include "toolkit/dialogs.h"

// Set where the window is linked in; null in the program, which finds it in the module only.
extern "C" void lernova_show_teacher_window(QWidget* parent) __attribute__((weak));

namespace lernova {

namespace {

using ShowWindow = void (*)(QWidget*);

void SayNotOpened(QWidget* parent, const QString& reason) {
    MsgBoxStop(parent, QStringLiteral("The teacher's window could not be opened: ") + reason,
               QStringLiteral("Lernova"));
}

// A module cut short (a copy that did not finish) would be mapped beyond its end and stop the
// program when touched, inside the loader: its segments are held against the file's size
// first. Anything else wrong with the file the loader itself reports.
bool CutShort(const QString& file) {
    QFile in(file);
    ElfW(Ehdr) header;
    if (!in.open(QIODevice::ReadOnly) ||
        in.read(reinterpret_cast<char*>(&header), sizeof header) != qint64{sizeof header} ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_phentsize != sizeof(ElfW(Phdr)))
        return false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        if (!in.seek(static_cast<qint64>(header.e_phoff + i * sizeof segment)) ||
            in.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64{sizeof segment})
            return true;
        if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > static_cast<quint64>(in.size()))
            return true;
    }
    return false;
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
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral(LERNOVA_TEACHER_MODULE));
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(programDir.filePath(QStringLiteral(LERNOVA_TEACHER_MODULE_DIR "/" LERNOVA_TEACHER_MODULE)));
}

bool OpenTeacherWindowFrom(QWidget* parent, const QString& file) {
    if (!QFileInfo::exists(file)) {
        SayNotOpened(parent, QStringLiteral("the file %1 is missing.").arg(file));
        return false;
    }
    if (CutShort(file)) {
        SayNotOpened(parent, QStringLiteral("the file %1 is cut short.").arg(file));
        return false;
    }
    // Loaded on the first use and kept (the next load only finds it again). Every symbol is
    // bound now, so that a module that does not fit this program fails here, with a message,
    // and not in the middle of the teacher's work.
    QLibrary module(file);
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        SayNotOpened(parent, module.errorString());
        return false;
    }
    const auto show = reinterpret_cast<ShowWindow>(module.resolve("lernova_show_teacher_window"));
    if (show == nullptr) {
        SayNotOpened(parent, QStringLiteral("the file %1 does not hold the teacher's window.").arg(file));
        return false;
    }
    show(parent);
    return true;
}

}  // namespace lernova
