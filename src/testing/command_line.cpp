/*
 * Turns the argument list into a CommandLine value: either a data folder, or a message with
 * exitNow and an exit code. It neither prints nor exits; the caller has to act on the result.
 * Arguments are read from left to right, and the first help, version or missing folder ends the
 * reading.
 */
#include "testing/command_line.h"

#include <QDir>

#include "store/version.h"

namespace lernova {

namespace {

const QString kUsage = QStringLiteral(
    "Usage: lernova [--data-folder DIR]\n"
    "Timed tests for a class, with every student's scores.\n"
    "\n"
    "  --data-folder DIR  Keep the data files in DIR: a folder that several computers can\n"
    "                     share. It wins over data-folder in the system's lernova.conf.\n"
    "  -h, --help         Show this text.\n"
    "      --version      Show the version.\n"
    "\n"
    "Without it, an installed Lernova keeps its data in the data-folder of lernova.conf,\n"
    "else in ~/.local/share/Lernova/data; a copy with its own folder keeps it in \"data\"\n"
    "beside the program. See lernova(1).\n");

// Code 2 sets a wrong command line apart from help and version, which keep 0.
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
    // Index 0 holds the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            line.message = kUsage;
            line.exitNow = true;
            return line;
        }
        if (argument == QLatin1String("--version")) {
            line.message = QStringLiteral("lernova %1\n").arg(QLatin1String(kVersion.data(), kVersion.size()));
            line.exitNow = true;
            return line;
        }
        if (argument == QLatin1String("--data-folder")) {
            if (i + 1 >= arguments.size()) return Wrong(QStringLiteral("--data-folder needs a folder."));
            // The next argument is taken as it stands, even with a leading dash. When the option
            // is repeated, the last folder wins.
            folder = arguments[++i];
            given = true;
        } else if (argument.startsWith(QLatin1String("--data-folder="))) {
            folder = argument.mid(QStringLiteral("--data-folder=").size());
            given = true;
        }
        // Anything else is the toolkit's own (-platform, -style, ...) and is left to it.
    }
    if (given) {
        // Catches "--data-folder=" with nothing after it, which would otherwise resolve to the
        // current folder.
        if (folder.isEmpty()) return Wrong(QStringLiteral("--data-folder needs a folder."));
        // Made absolute now, so a later change of directory cannot move it: started in /home/a,
        // "../b" becomes /home/b.
        line.dataFolder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    }
    return line;
}

}  // namespace lernova
