// The floor of the start-up benchmark (bench/startup.sh): the least a Qt Widgets program
// does to show what the students window shows first, one window of the same size
// (11715 x 6765 twips) with a 15-column table.
#include <QApplication>
#include <QTableWidget>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Startup floor"));
    window.setFixedSize(781, 451);
    QTableWidget table(19, 15, &window);
    table.setGeometry(192, 142, 581, 306);
    window.show();
    return QApplication::exec();
}
