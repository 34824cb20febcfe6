#include "toolkit/form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "toolkit/busy.h"
#include "toolkit/icons.h"

namespace lernova {

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

int Form::ShowModal() {
    Load();
    unloaded_ = false;
    WaitForIconsReadAhead();  // what is shown may hold icons
    // The window waits for the person, also when opened from a busy handler (the students
    // window at start-up).
    NormalPointer pointer;
    return exec();
}

void Form::Show() {
    Load();
    unloaded_ = false;
    WaitForIconsReadAhead();  // what is shown may hold icons
    show();
    activateWindow();
}

void Form::Unload() {
    // close() sends the close event also to a hidden window; closeEvent runs the query.
    close();
}

void Form::AfterFirstPaint(std::function<void()> work) {
    if (painted_) {
        QTimer::singleShot(0, this, std::move(work));
    } else {
        afterFirstPaint_.push_back(std::move(work));
    }
}

void Form::SetDefaultButton(QPushButton* button) {
    if (defaultButton_ != nullptr) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button != nullptr) button->setDefault(true);
}

void Form::SetCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

void Form::SetHelpButton(QPushButton* button) {
    helpButton_ = button;
}

namespace {

bool CanClick(const QPushButton* button, const QWidget* window) {
    return button != nullptr && button->isEnabled() && button->isVisibleTo(window);
}

}  // namespace

void Form::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_F1 && !event->isAutoRepeat()) {
        event->accept();
        if (CanClick(helpButton_, this)) helpButton_->click();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        // A push button with the focus takes Enter itself; one that let it through is clicked here.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused != nullptr && focused != defaultButton_ && focused->isEnabled()) {
            focused->click();
        } else if (CanClick(defaultButton_, this)) {
            // click() works also for a button placed beyond the window's edge.
            defaultButton_->click();
        }
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        event->accept();
        if (CanClick(cancelButton_, this)) cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
    if (!RunQueryUnload()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form::showEvent(QShowEvent* event) {
    // A plain show() (the main window at start) still loads the window first.
    Load();
    // Enter is handled above, so no button but the default one should look like the default.
    // A button placed beyond the window's edge (Enter and Esc reach it) takes no Tab stop.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button != defaultButton_) button->setAutoDefault(false);
        const QRect place(button->mapTo(this, QPoint(0, 0)), button->size());
        if (!rect().intersects(place)) button->setFocusPolicy(Qt::NoFocus);
    }
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    unloaded_ = false;
    if (!active_) {
        // Without a window manager the window may never be activated; the first show counts.
        active_ = true;
        QueueActivate();
    }
}

void Form::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) active_ = false;
}

bool Form::event(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool handled = QDialog::event(event);
    if (type == QEvent::Paint && !painted_) {
        painted_ = true;
        // Queued, so that it runs after the painting has reached the screen.
        for (auto& work : afterFirstPaint_) QTimer::singleShot(0, this, std::move(work));
        afterFirstPaint_.clear();
    }
    if (type == QEvent::WindowActivate) {
        if (!active_) {
            active_ = true;
            QueueActivate();
        }
    } else if (type == QEvent::WindowDeactivate) {
        active_ = false;
    }
    return handled;
}

void Form::done(int result) {
    if (!RunQueryUnload()) return;
    QDialog::done(result);
}

bool Form::RunQueryUnload() {
    if (!loaded_ || unloading_ || unloaded_) return true;
    unloading_ = true;
    cancelUnload_ = false;
    struct Reset {
        Form* form;
        ~Reset() {
            form->unloading_ = false;
            form->unloaded_ = !form->cancelUnload_;
        }
    } reset{this};
    Form_QueryUnload();
    return !cancelUnload_;
}

void Form::QueueActivate() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) Form_Activate();
    });
}

}  // namespace lernova
