#include <QApplication>

#include "testing/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lernova"));
    lernova::frmMain window;
    window.show();
    return QApplication::exec();
}
