// Acts on the next modal window that opens (a window shown with ShowModal from the code
// under test), from inside its event loop: for instance to check it and close it.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lernova {

class ModalWatcher {
public:
    // `action` runs once, with the first modal window that opens after this point.
    explicit ModalWatcher(std::function<void(QWidget*)> action);
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    bool Seen() const { return seen_; }
    // Fails the test when no modal window opened; returns whether one did.
    bool Verify();

private:
    void Poll();
    std::function<void(QWidget*)> action_;
    QPointer<QWidget> before_;
    QTimer timer_;
    bool seen_ = false;
};

}  // namespace lernova
