// A window of the program. It is loaded once (Form_Load), shown modally or not, and every
// way of closing it (Unload, Esc on the cancel button, the close box) runs Form_QueryUnload
// exactly once before it goes; Form_QueryUnload may call CancelUnload to keep it open, and
// the next attempt asks again. Enter clicks the default button and Esc the cancel button,
// also when that button lies outside the visible area. Esc without a cancel button does
// nothing; Enter on a focused push button clicks that button. F1 clicks the help button.
//
// Form_Activate runs queued (never inside the activation itself, so it may open modal
// windows): once when the window is shown, then again each time the window becomes active
// after having lost the activation.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;

namespace lernova {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Runs Form_Load once; ShowModal and Show call it when it has not run yet.
    void Load();
    // Shows the window modally: returns when it has closed.
    int ShowModal();
    void Show();
    // Closes the window, running Form_QueryUnload first.
    void Unload();
    bool IsLoaded() const { return loaded_; }

    // Runs `work` once the window has been painted for the first time, when the program is
    // next idle: work the window does not need can wait until the user sees it.
    void AfterFirstPaint(std::function<void()> work);

    void SetDefaultButton(QPushButton* button);
    void SetCancelButton(QPushButton* button);
    // F1 clicks it: the help of the window in front.
    void SetHelpButton(QPushButton* button);

protected:
    virtual void Form_Load() {}
    // Runs on every activation of the window (and once just after it is first shown).
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload() {}
    // Called from Form_QueryUnload: the window stays open.
    void CancelUnload() { cancelUnload_ = true; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void done(int result) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the window may close.
    bool RunQueryUnload();
    void QueueActivate();
    bool active_ = false;  // an activation has been reported and not yet lost
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
    bool cancelUnload_ = false;
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstPaint_;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

}  // namespace lernova
