#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>

#include "testing/command_line.h"
#include "testing/frmMain.h"
#include "toolkit/fonts.h"

int main(int argc, char* argv[]) {
    // Read before there is a window, so that --help works without a screen.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const lernova::CommandLine line = lernova::ParseCommandLine(arguments);
    if (line.exitNow) {
        std::fputs(line.message.toLocal8Bit().constData(), line.exitCode == 0 ? stdout : stderr);
        return line.exitCode;
    }
    QApplication app(argc, argv);
    const lernova::FontsReadAhead fonts;  // while the main window is made
    QApplication::setApplicationName(QStringLiteral("Lernova"));
    lernova::frmMain window;
    if (!line.dataFolder.isEmpty()) window.UseDataFolder(line.dataFolder);
    window.show();
    // Every window's icon: the one installed for the desktop, drawn once the first window is up.
    window.AfterFirstPaint([] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/lernova.svg"))); });
    return QApplication::exec();
}
