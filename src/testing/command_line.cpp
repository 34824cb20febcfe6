#include "testing/command_line.h"

#include <QDir>

namespace lernova {

namespace {

const QString kUsage = QStringLiteral(
    "Usage: lernova [--data-folder DIR]\n"
    "Timed tests for a class, with every student's scores.\n"
    "\n"
    "  --data-folder DIR  Keep the data files in DIR instead of the data folder beside the\n"
    "                     program: a folder that several computers can share.\n"
    "  -h, --help         Show this text.\n");

CommandLine Wrong(const QString& why) {
    CommandLine line;
    line.message = why + QStringLiteral("\n\n") + kUsage;
    line.exitNow = true;
    line.exitCode = 2;
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QString folder;
    bool given = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            line.message = kUsage;
            line.exitNow = true;
            return line;
        }
        if (argument == QLatin1String("--data-folder")) {
            if (i + 1 >= arguments.size()) return Wrong(QStringLiteral("--data-folder needs a folder."));
            folder = arguments[++i];
            given = true;
        } else if (argument.startsWith(QLatin1String("--data-folder="))) {
            folder = argument.mid(QStringLiteral("--data-folder=").size());
            given = true;
        }
        // Anything else is the toolkit's own (-platform, -style, ...) and is left to it.
    }
    if (given) {
        if (folder.isEmpty()) return Wrong(QStringLiteral("--data-folder needs a folder."));
        line.dataFolder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    }
    return line;
}

}  // namespace lernova
