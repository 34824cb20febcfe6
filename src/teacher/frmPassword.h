// The question for the teacher password, before an action that it guards. A wrong entry says
// so and the question stays; after three, each try waits a little longer.
#pragma once

#include <QByteArray>
#include <string_view>

#include "teacher/core/teacher_lock.h"
#include "toolkit/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lernova {

// What was typed into a password box, taken out of it (the box is cleared) and wiped from
// this copy when it goes.
class TypedSecret {
public:
    explicit TypedSecret(QLineEdit* box);
    TypedSecret(const TypedSecret&) = delete;
    TypedSecret& operator=(const TypedSecret&) = delete;
    ~TypedSecret();
    std::string_view View() const { return {bytes_.constData(), static_cast<size_t>(bytes_.size())}; }
    size_t Chars() const { return chars_; }

private:
    QByteArray bytes_;
    size_t chars_ = 0;
};

// What to say after an entry that was not right: `wrong`, and the wait when there is one.
QString WrongEntryText(const TeacherLock::Answer& answer, const QString& wrong);

class frmPassword : public Form {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* parent = nullptr);

    QLabel* lblPrompt = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    // Whether the right password was typed before the window closed.
    bool Unlocked() const { return unlocked_; }

protected:
    void Form_Load() override;

private:
    bool unlocked_ = false;
};

}  // namespace lernova
