#include "teacher/tabSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "store/store.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"
#include "teacher/frmPassword.h"
#include "teacher/teacher_guard.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

enum Column { kName, kChoice, kSeconds, kTestTime, kColumnCount };
// The choices in the order of the combo box; the last one takes the seconds box.
const ExtraTime kChoices[] = {ExtraTime::None(), ExtraTime::Percent(25), ExtraTime::Percent(50),
                              ExtraTime::Percent(100)};
constexpr int kSecondsChoice = 4;
constexpr int kDefaultExtraSeconds = 30;

QLineEdit* PasswordBox(QWidget* parent, const QString& name, const QString& accessible) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(static_cast<int>(kMaxPasswordChars));
    return box;
}

int32_t CurrentBaseDuration() {
    if (gnCurrentSubject < 0 || gnCurrentSubject >= static_cast<int>(gSubjectLevels.size())) return 30;
    return gSubjectLevels[static_cast<size_t>(gnCurrentSubject)].Duration;
}

QString WrongPasswordText(const TeacherLock::Answer& answer) {
    return WrongEntryText(answer, QStringLiteral("The current password is not right."));
}

}  // namespace

tabSettings::tabSettings(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabSettings"));
    auto* layout = new QVBoxLayout(this);

    fraPassword = new QGroupBox(QStringLiteral("Teacher Password"), this);
    fraPassword->setObjectName(QStringLiteral("fraPassword"));
    auto* password = new QVBoxLayout(fraPassword);
    lblPasswordState = new QLabel(fraPassword);
    lblPasswordState->setObjectName(QStringLiteral("lblPasswordState"));
    lblPasswordState->setWordWrap(true);
    password->addWidget(lblPasswordState);
    auto* fields = new QFormLayout;
    txtOldPassword =
        PasswordBox(fraPassword, QStringLiteral("txtOldPassword"), QStringLiteral("Current password"));
    txtNewPassword =
        PasswordBox(fraPassword, QStringLiteral("txtNewPassword"), QStringLiteral("New password"));
    txtRepeatPassword =
        PasswordBox(fraPassword, QStringLiteral("txtRepeatPassword"), QStringLiteral("New password again"));
    lblOldPassword = new QLabel(QStringLiteral("Current password:"), fraPassword);
    fields->addRow(lblOldPassword, txtOldPassword);
    fields->addRow(QStringLiteral("New password:"), txtNewPassword);
    fields->addRow(QStringLiteral("New password again:"), txtRepeatPassword);
    password->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    cmdSetPassword = new QPushButton(fraPassword);
    cmdSetPassword->setObjectName(QStringLiteral("cmdSetPassword"));
    cmdRemovePassword = new QPushButton(QStringLiteral("Remove Password"), fraPassword);
    cmdRemovePassword->setObjectName(QStringLiteral("cmdRemovePassword"));
    cmdLockNow = new QPushButton(QStringLiteral("Lock Now"), fraPassword);
    cmdLockNow->setObjectName(QStringLiteral("cmdLockNow"));
    for (QPushButton* button : {cmdSetPassword, cmdRemovePassword, cmdLockNow}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    password->addLayout(buttons);
    lblPasswordMessage = new QLabel(fraPassword);
    lblPasswordMessage->setObjectName(QStringLiteral("lblPasswordMessage"));
    lblPasswordMessage->setWordWrap(true);
    password->addWidget(lblPasswordMessage);
    layout->addWidget(fraPassword);

    fraExtraTime = new QGroupBox(QStringLiteral("Extra Time"), this);
    fraExtraTime->setObjectName(QStringLiteral("fraExtraTime"));
    auto* extra = new QVBoxLayout(fraExtraTime);
    lblExtraTimeNote = new QLabel(
        QStringLiteral(
            "Every test of a student with extra time lasts that much longer. Extra time belongs to "
            "the student's name: two students with the same name share it. Renaming a student in "
            "the Students screen takes it along; deleting the student removes it."),
        fraExtraTime);
    lblExtraTimeNote->setObjectName(QStringLiteral("lblExtraTimeNote"));
    lblExtraTimeNote->setWordWrap(true);
    extra->addWidget(lblExtraTimeNote);
    grdExtraTime = new QTableWidget(0, kColumnCount, fraExtraTime);
    grdExtraTime->setObjectName(QStringLiteral("grdExtraTime"));
    grdExtraTime->setAccessibleName(QStringLiteral("Extra time of each student"));
    grdExtraTime->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExtraTime->setSelectionMode(QAbstractItemView::NoSelection);
    grdExtraTime->verticalHeader()->hide();
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kTestTime, QHeaderView::Stretch);
    extra->addWidget(grdExtraTime, 1);
    layout->addWidget(fraExtraTime, 1);

    for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);

    connect(cmdSetPassword, &QPushButton::clicked, this, &tabSettings::cmdSetPassword_Click);
    connect(cmdRemovePassword, &QPushButton::clicked, this, &tabSettings::cmdRemovePassword_Click);
    connect(cmdLockNow, &QPushButton::clicked, this, &tabSettings::cmdLockNow_Click);

    Refresh();
}

void tabSettings::Refresh() {
    LoadTeacherSettingsOrSay(this);
    ShowPasswordState();
    FillExtraTime();
}

// --- the password -----------------------------------------------------------------------------

void tabSettings::ShowPasswordState() {
    const bool set = gTeacherSettings.HasPassword();
    lblPasswordState->setText(
        set ? QStringLiteral(
                  "A teacher password is set. It is asked before the Tests editor or this Teacher "
                  "screen opens, and before \"Delete Student\", \"Reset This Student's Totals\" and "
                  "\"Reset ALL Student Totals\" in the Students screen. One right entry is good for ten "
                  "minutes, or until the main screen is back after the teacher's work.")
            : QStringLiteral("No teacher password is set: anyone can open the Tests editor and this Teacher "
                             "screen, delete students and reset totals. Type a password twice to set one."));
    lblOldPassword->setVisible(set);
    txtOldPassword->setVisible(set);
    cmdSetPassword->setText(set ? QStringLiteral("Change Password") : QStringLiteral("Set Password"));
    cmdRemovePassword->setEnabled(set);
    cmdLockNow->setEnabled(set);
}

void tabSettings::SayPassword(const QString& text, bool problem) {
    SetForeColour(lblPasswordMessage, problem ? Rgb(192, 0, 0) : kDarkGreen);
    lblPasswordMessage->setText(text);
}

void tabSettings::cmdSetPassword_Click() {
    LoadTeacherSettingsOrSay(this);  // another computer may have changed it
    const bool changing = gTeacherSettings.HasPassword();
    const TypedSecret old(txtOldPassword);
    const TypedSecret fresh(txtNewPassword);
    const TypedSecret again(txtRepeatPassword);
    ShowPasswordState();
    if (changing) {
        TeacherLock::Answer answer{};
        {
            BusyPointer busy;
            answer = gTeacherLock.Check(gTeacherSettings.passwordHash, old.View());
        }
        if (answer.outcome != TeacherLock::Outcome::Right)
            return SayPassword(WrongPasswordText(answer), true);
    }
    if (fresh.Chars() < kMinPasswordChars)
        return SayPassword(
            QStringLiteral("The new password needs at least %1 characters.").arg(kMinPasswordChars), true);
    if (fresh.View() != again.View())
        return SayPassword(QStringLiteral("The two new passwords are not the same; please type both again."),
                           true);

    std::optional<std::string> hash;
    {
        BusyPointer busy;
        hash = HashPassword(fresh.View());
    }
    if (!hash) return SayPassword(QStringLiteral("There is not enough memory to make the password."), true);
    if (!UpdateTeacherSettingsOrSay(this, [&](TeacherSettings& settings) { settings.passwordHash = *hash; }))
        return SayPassword(QStringLiteral("The password was not saved."), true);
    ShowPasswordState();
    SayPassword(changing
                    ? QStringLiteral("The password is changed.")
                    : QStringLiteral("The password is set. Keep it safe: the Help says what to do if it is "
                                     "forgotten."),
                false);
}

void tabSettings::cmdRemovePassword_Click() {
    LoadTeacherSettingsOrSay(this);
    const TypedSecret old(txtOldPassword);
    txtNewPassword->clear();
    txtRepeatPassword->clear();
    ShowPasswordState();
    if (!gTeacherSettings.HasPassword()) return;
    TeacherLock::Answer answer{};
    {
        BusyPointer busy;
        answer = gTeacherLock.Check(gTeacherSettings.passwordHash, old.View());
    }
    if (answer.outcome != TeacherLock::Outcome::Right) return SayPassword(WrongPasswordText(answer), true);
    if (!UpdateTeacherSettingsOrSay(this, [](TeacherSettings& settings) { settings.passwordHash.clear(); }))
        return SayPassword(QStringLiteral("The password was not removed."), true);
    ShowPasswordState();
    SayPassword(QStringLiteral("The password is removed: everything is open to everyone again."), false);
}

void tabSettings::cmdLockNow_Click() {
    LockTeacher();
    if (auto* form = qobject_cast<Form*>(window())) form->Unload();
}

// --- extra time -------------------------------------------------------------------------------

QComboBox* tabSettings::ExtraTimeChoice(int row) const {
    return qobject_cast<QComboBox*>(grdExtraTime->cellWidget(row, kChoice));
}

QSpinBox* tabSettings::ExtraSeconds(int row) const {
    return qobject_cast<QSpinBox*>(grdExtraTime->cellWidget(row, kSeconds));
}

void tabSettings::FillExtraTime() {
    mbFilling = true;
    names_.clear();
    std::map<std::string, int> count;
    for (const Student& student : gStudents) {
        const std::string name = Trimmed(student.Name);
        if (count[name]++ == 0) names_.push_back(name);
    }
    const QString subject = gnCurrentSubject >= 0 && gnCurrentSubject < static_cast<int>(gSubjects.size())
                                ? Qs(gSubjects[static_cast<size_t>(gnCurrentSubject)].Name)
                                : QString();
    grdExtraTime->setHorizontalHeaderLabels({QStringLiteral("Student"), QStringLiteral("Extra Time"),
                                             QStringLiteral("Seconds"),
                                             QStringLiteral("Test Time in %1").arg(subject)});
    grdExtraTime->setRowCount(static_cast<int>(names_.size()));
    for (int row = 0; row < static_cast<int>(names_.size()); ++row) {
        const std::string& name = names_[static_cast<size_t>(row)];
        QString shown = name.empty() ? QStringLiteral("(no name yet)") : Qs(name);
        if (count[name] > 1) shown += QStringLiteral("  (%1 students)").arg(count[name]);
        // A screen reader says each cell with its row and column.
        auto* nameItem = new QTableWidgetItem(shown);
        nameItem->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Student"));
        auto* timeItem = new QTableWidgetItem;
        timeItem->setData(Qt::AccessibleDescriptionRole,
                          QStringLiteral("%1, Test Time in %2").arg(shown, subject));
        grdExtraTime->setItem(row, kName, nameItem);
        grdExtraTime->setItem(row, kTestTime, timeItem);

        auto* choice = new QComboBox;
        choice->setAccessibleName(QStringLiteral("Extra time of %1").arg(shown));
        choice->addItems({QStringLiteral("None"), QStringLiteral("+25%"), QStringLiteral("+50%"),
                          QStringLiteral("+100%"), QStringLiteral("+ seconds")});
        auto* seconds = new QSpinBox;
        seconds->setAccessibleName(QStringLiteral("Extra seconds of %1").arg(shown));
        seconds->setRange(1, kMaxExtraSeconds);
        seconds->setSuffix(QStringLiteral(" secs"));
        grdExtraTime->setCellWidget(row, kChoice, choice);
        grdExtraTime->setCellWidget(row, kSeconds, seconds);
        ShowRow(row, gTeacherSettings.ExtraTimeOf(name));
        connect(choice, &QComboBox::currentIndexChanged, this, [this, row] { cmbExtraTime_Click(row); });
        connect(seconds, &QSpinBox::valueChanged, this, [this, row] { txtExtraSeconds_Change(row); });
    }
    grdExtraTime->resizeColumnToContents(kChoice);
    grdExtraTime->resizeColumnToContents(kSeconds);
    mbFilling = false;
}

void tabSettings::ShowRow(int row, const ExtraTime& extra) {
    const bool filling = mbFilling;
    mbFilling = true;
    int index = kSecondsChoice;
    for (int i = 0; i < kSecondsChoice; ++i) {
        if (kChoices[i] == extra) index = i;
    }
    ExtraTimeChoice(row)->setCurrentIndex(index);
    ExtraSeconds(row)->setEnabled(index == kSecondsChoice);
    ExtraSeconds(row)->setValue(extra.kind == ExtraTime::Kind::Seconds ? extra.amount : kDefaultExtraSeconds);
    grdExtraTime->item(row, kTestTime)->setText(Qs(DurationCaption(CurrentBaseDuration(), extra)));
    mbFilling = filling;
}

void tabSettings::cmbExtraTime_Click(int row) {
    if (!mbFilling) SaveRow(row);
}

void tabSettings::txtExtraSeconds_Change(int row) {
    if (!mbFilling && ExtraTimeChoice(row)->currentIndex() == kSecondsChoice) SaveRow(row);
}

void tabSettings::SaveRow(int row) {
    const int index = ExtraTimeChoice(row)->currentIndex();
    const ExtraTime extra = index == kSecondsChoice ? ExtraTime::Seconds(ExtraSeconds(row)->value())
                                                    : kChoices[std::max(index, 0)];
    const std::string& name = names_[static_cast<size_t>(row)];
    UpdateTeacherSettingsOrSay(this, [&](TeacherSettings& settings) { settings.SetExtraTime(name, extra); });
    ShowRow(row, gTeacherSettings.ExtraTimeOf(name));  // what is saved, also when the save failed
}

}  // namespace lernova
