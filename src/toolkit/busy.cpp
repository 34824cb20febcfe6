#include "toolkit/busy.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

namespace lernova {

namespace {

// The pointer's size in pixels: the one the desktop asks for (XCURSOR_SIZE), else the usual
// 24 at the screen's scale.
int PointerSize() {
    const int asked = qEnvironmentVariableIntValue("XCURSOR_SIZE");
    if (asked >= 16 && asked <= 256) return asked;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return std::max(16, static_cast<int>(24 * scale + 0.5));
}

// A plain hourglass drawn here. The desktop theme's busy pointer is usually an animation of
// dozens of large frames; loading it cost several milliseconds on the first busy handler,
// which is every start of the program.
QPixmap DrawHourglass(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 24.0;
    painter.scale(unit, unit);
    // The glass between two bars, on a 24 x 24 grid; a white rim keeps it seen on dark ground.
    QPainterPath glass;
    glass.moveTo(6.5, 4);
    glass.lineTo(17.5, 4);
    glass.cubicTo(17.5, 9, 13, 10.5, 13, 12);
    glass.cubicTo(13, 13.5, 17.5, 15, 17.5, 20);
    glass.lineTo(6.5, 20);
    glass.cubicTo(6.5, 15, 11, 13.5, 11, 12);
    glass.cubicTo(11, 10.5, 6.5, 9, 6.5, 4);
    glass.closeSubpath();
    QPainterPath sand;
    sand.moveTo(8.5, 6.5);
    sand.lineTo(15.5, 6.5);
    sand.cubicTo(15, 8.5, 12.5, 9.5, 12, 11);
    sand.cubicTo(11.5, 9.5, 9, 8.5, 8.5, 6.5);
    sand.moveTo(12, 14.5);
    sand.cubicTo(14, 15.5, 16, 17, 16, 19);
    sand.lineTo(8, 19);
    sand.cubicTo(8, 17, 10, 15.5, 12, 14.5);
    const QRectF bars[2] = {QRectF(4.5, 2, 15, 2.5), QRectF(4.5, 19.5, 15, 2.5)};

    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(glass);
    for (const QRectF& bar : bars) painter.drawRect(bar);
    painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(glass);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(196, 140, 40));
    painter.drawPath(sand);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(90, 60, 30));
    for (const QRectF& bar : bars) painter.drawRect(bar);
    return pixmap;
}

// The hourglass the busy pointer shows.
const QCursor& HourglassPointer() {
    static const QCursor hourglass = [] {
        const int size = PointerSize();
        return QCursor(DrawHourglass(size), size / 2, size / 2);
    }();
    return hourglass;
}

}  // namespace

// Qt keeps a stack of override cursors, so nested guards restore in order.
BusyPointer::BusyPointer() {
    QApplication::setOverrideCursor(HourglassPointer());
}

BusyPointer::~BusyPointer() {
    QApplication::restoreOverrideCursor();
}

NormalPointer::NormalPointer() : busy_(QApplication::overrideCursor() != nullptr) {
    if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
}

NormalPointer::~NormalPointer() {
    if (busy_) QApplication::restoreOverrideCursor();
}

bool BusyPointerShown() {
    const QCursor* shown = QApplication::overrideCursor();
    return shown != nullptr && shown->shape() == Qt::BitmapCursor &&
           shown->pixmap().cacheKey() == HourglassPointer().pixmap().cacheKey();
}

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace lernova
