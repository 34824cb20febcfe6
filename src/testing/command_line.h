// The program's command line: `lernova [--data-folder DIR] [--help] [--version]`.
#pragma once

#include <QString>
#include <QStringList>

namespace lernova {

struct CommandLine {
    QString dataFolder;  // absolute; empty: not given
    QString message;     // the help text, the version, or why the command line is wrong
    bool exitNow = false;
    int exitCode = 0;
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace lernova
