/*
 * Polls every 10 ms for an active modal window other than the one active at construction, and
 * hands the first visible one to the action.
 */
#include "support/modal_watcher.h"

#include <QApplication>
#include <QTest>

namespace lernova {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> action)
    : action_(std::move(action)), before_(QApplication::activeModalWidget()) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

ModalWatcher::~ModalWatcher() {
    timer_.stop();
}

void ModalWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (seen_ || modal == nullptr || modal == before_.data() || !modal->isVisible()) return;
    // Set before the action, which may run an event loop of its own where another tick would call
    // it twice.
    seen_ = true;
    timer_.stop();
    action_(modal);
}

bool ModalWatcher::Verify() {
    if (!seen_) QTest::qFail("No modal window opened", __FILE__, __LINE__);
    return seen_;
}

}  // namespace lernova
