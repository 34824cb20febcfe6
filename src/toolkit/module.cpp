#include "toolkit/module.h"

#include <link.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

namespace lernova {

namespace {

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

QString ModuleFile(const QString& name, const QString& installedDir) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(programDir.filePath(installedDir + QLatin1Char('/') + name));
}

void* ModuleSymbol(const QString& file, const char* symbol, QString* why) {
    why->clear();
    if (!QFileInfo::exists(file)) {
        *why = QStringLiteral("the file %1 is missing.").arg(file);
        return nullptr;
    }
    if (CutShort(file)) {
        *why = QStringLiteral("the file %1 is cut short.").arg(file);
        return nullptr;
    }
    QLibrary module(file);
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        *why = module.errorString();
        return nullptr;
    }
    return reinterpret_cast<void*>(module.resolve(symbol));
}

}  // namespace lernova
