// The program's command line: `lernova [--data-folder DIR]`.
#pragma once

#include <QString>
#include <QStringList>

namespace lernova {

struct CommandLine {
    QString dataFolder;  // absolute; empty: the data folder beside the program
    QString message;     // the help text, or why the command line is wrong
    bool exitNow = false;
    int exitCode = 0;
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace lernova
