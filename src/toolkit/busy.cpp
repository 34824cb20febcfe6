#include "toolkit/busy.h"

#include <QApplication>
#include <QCursor>

namespace lernova {

// Qt keeps a stack of override cursors, so nested guards restore in order.
BusyPointer::BusyPointer() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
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

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace lernova
