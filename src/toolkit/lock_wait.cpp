/*
 * Puts a busy pointer and a pale yellow line over the window in front while a save waits for the
 * data folder's lock. ShowLockWaits hands Watch to DataLock, and each report Watch receives either
 * brings the display up to date or, once the wait is over, takes it down. The pointer and the
 * label are kept in file-wide variables between reports, so one display serves a whole wait.
 */
#include "toolkit/lock_wait.h"

#include <chrono>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "store/folder_lock.h"
#include "toolkit/busy.h"

namespace lernova {

namespace {

// Shorter waits are a moment of a normal save and show nothing.
constexpr std::chrono::milliseconds kMoment{400};

// The label belongs to the window it lies on; if that window is destroyed first, this reads null
// instead of dangling.
QPointer<QLabel> gLine;
std::unique_ptr<BusyPointer> gBusy;

QWidget* WindowInFront() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) return top;
    return nullptr;
}

QString WaitText(const LockWaitProgress& wait) {
    // Rounded up and held at 0 or more: 1.2 seconds left reads 2, and a wait past its limit reads
    // 0.
    const long long left =
        std::max<long long>(0, std::chrono::ceil<std::chrono::seconds>(wait.limit - wait.waited).count());
    return QStringLiteral("Waiting for the data folder, which %1 is using. Lernova waits %2 more seconds at most.")
        .arg(QString::fromStdString(DescribeOwner(wait.owner)))
        .arg(left);
}

void Watch(const LockWaitProgress& wait) {
    if (wait.over) {
        // Harmless when nothing was shown, as both are null then.
        delete gLine;
        gBusy.reset();
        return;
    }
    if (wait.waited < kMoment) return;
    if (!gBusy) gBusy = std::make_unique<BusyPointer>();
    QWidget* window = WindowInFront();
    // A label lies on one window only, so it is made anew when another, such as a dialog, comes to
    // the front.
    if (window != nullptr && (gLine == nullptr || gLine->window() != window)) {
        delete gLine;
        gLine = new QLabel(window);
        gLine->setObjectName(QStringLiteral("lblLockWait"));
        gLine->setTextFormat(Qt::PlainText);
        gLine->setWordWrap(true);
        gLine->setAutoFillBackground(true);
        gLine->setMargin(6);
        QPalette colours = gLine->palette();
        colours.setColor(QPalette::Window, QColor(255, 255, 192));
        colours.setColor(QPalette::WindowText, Qt::black);
        gLine->setPalette(colours);
    }
    if (gLine != nullptr) {
        const QString text = WaitText(wait);
        if (gLine->text() != text) gLine->setText(text);
        const int height = gLine->heightForWidth(window->width());
        gLine->setGeometry(0, window->height() - height, window->width(), height);
        gLine->show();
        gLine->raise();
    }
    // Paints and timers run; input stays queued for after the save.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void ShowLockWaits() {
    DataLock::SetWaitWatcher(Watch);
}

QString LockWaitLine() {
    return gLine != nullptr && gLine->isVisible() ? gLine->text() : QString();
}

}  // namespace lernova
