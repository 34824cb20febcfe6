/*
 * Takes the typed password out of its box, has gTeacherLock compare it with the stored hash, and
 * then either closes the window or stays open with a red message. The entry lives in a TypedSecret
 * just for the length of that check. A right answer is remembered in unlocked_, which callers read
 * through Unlocked() once the window has gone.
 */
#include "teacher/frmPassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

QString SecondsText(int seconds) {
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

}  // namespace

// waitSeconds is read in two ways. With Wait it is the time still left, so `wrong` is not said at
// all. Otherwise it is the pause before the next try: 0 gives `wrong` alone, and 5 adds "wait 5
// seconds before the next try."
QString WrongEntryText(const TeacherLock::Answer& answer, const QString& wrong) {
    if (answer.outcome == TeacherLock::Outcome::Wait)
        return QStringLiteral("Too many wrong entries: wait %1 more, then try again.")
            .arg(SecondsText(answer.waitSeconds));
    if (answer.waitSeconds == 0) return wrong;
    return wrong + QStringLiteral(" Too many wrong entries: wait %1 before the next try.")
                       .arg(SecondsText(answer.waitSeconds));
}

// Both members are read from the box before the body clears it; after that the count would be 0.
// The count is of UTF-16 units and not of bytes: "é" is one in Chars() but two bytes in View().
TypedSecret::TypedSecret(QLineEdit* box)
    : bytes_(box->text().toUtf8()), chars_(static_cast<size_t>(box->text().size())) {
    box->clear();
}

// Runs before the byte array frees its memory, so the wipe still reaches the bytes. A view from
// View() points into them and must not outlive this object.
TypedSecret::~TypedSecret() {
    WipeBytes(bytes_.data(), static_cast<size_t>(bytes_.size()));
}

frmPassword::frmPassword(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Lernova: Teacher Password"));

    auto* layout = new QVBoxLayout(this);
    lblPrompt =
        new QLabel(QStringLiteral("This is for the teacher. Please type the teacher password:"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setAccessibleName(QStringLiteral("Teacher password"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(static_cast<int>(kMaxPasswordChars));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    SetForeColour(lblMessage, Rgb(192, 0, 0));
    for (QLabel* label : {lblPrompt, lblMessage}) label->setTextFormat(Qt::PlainText);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtPassword);
    layout->addWidget(lblMessage);

    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    SetClientSizeTw(this, 6000, 2200);

    SetDefaultButton(cmdOK);
    SetCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassword::cmdCancel_Click);
}

void frmPassword::Form_Load() {
    CentreOnScreen(this);
    txtPassword->setFocus();
}

void frmPassword::cmdOK_Click() {
    TeacherLock::Answer answer{};
    {
        // The inner block ends the secret and the busy pointer as soon as the answer is there,
        // before a message is shown or the window closes.
        const TypedSecret password(txtPassword);
        BusyPointer busy;
        answer = gTeacherLock.Unlock(gTeacherSettings.passwordHash, password.View());
    }
    switch (answer.outcome) {
        case TeacherLock::Outcome::Right:
            // Set nowhere else, so Cancel or closing the window leaves Unlocked() false.
            unlocked_ = true;
            Unload();
            return;
        case TeacherLock::Outcome::Wrong:
        case TeacherLock::Outcome::Wait:
            lblMessage->setText(WrongEntryText(answer, QStringLiteral("That is not the teacher password.")));
            break;
    }
    // TypedSecret has already emptied the box, so the next try starts from nothing.
    txtPassword->setFocus();
}

void frmPassword::cmdCancel_Click() {
    Unload();
}

}  // namespace lernova
