#include "toolkit/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "store/backups.h"
#include "store/store.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/icons.h"

namespace lernova {

namespace {

DialogHandler& Handler() {
    static DialogHandler handler;
    return handler;
}

// Prompts join their lines with carriage returns; Qt breaks lines at line feeds.
QString AsLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Every box asks here first, before it is built.
// The handler is copied first so that it may replace itself while it answers.
bool Answered(const DialogRequest& request, DialogReply& reply) {
    WaitForIconsReadAhead();  // the box's buttons have icons
    DialogHandler handler = Handler();
    if (!handler) return false;
    reply = handler(request);
    return true;
}

QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& prompt,
                                    const QString& title, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, AsLines(prompt), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // A question defaults to its safe answer; a message has only OK.
    if (buttons.testFlag(QMessageBox::Cancel)) {
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons.testFlag(QMessageBox::No)) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setDefaultButton(QMessageBox::Ok);
    }
    NormalPointer pointer;  // a box waits for the person
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void SetDialogHandler(DialogHandler handler) {
    Handler() = std::move(handler);
}

MsgAnswer MsgBoxOkCancel(QWidget* parent, const QString& prompt, const QString& title) {
    DialogReply reply;
    if (Answered({DialogKind::OkCancel, prompt, title, {}}, reply)) return reply.answer;
    const auto button =
        ShowBox(parent, QMessageBox::Question, prompt, title, QMessageBox::Ok | QMessageBox::Cancel);
    return button == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

MsgAnswer MsgBoxYesNo(QWidget* parent, const QString& prompt, const QString& title) {
    DialogReply reply;
    if (Answered({DialogKind::YesNo, prompt, title, {}}, reply))
        return reply.answer == MsgAnswer::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    const auto button = ShowBox(parent, QMessageBox::Question, prompt, title, QMessageBox::Yes | QMessageBox::No);
    return button == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

void MsgBoxStop(QWidget* parent, const QString& prompt, const QString& title) {
    DialogReply reply;
    if (Answered({DialogKind::Stop, prompt, title, {}}, reply)) return;
    ShowBox(parent, QMessageBox::Critical, prompt, title, QMessageBox::Ok);
}

void MsgBoxInfo(QWidget* parent, const QString& prompt, const QString& title) {
    DialogReply reply;
    if (Answered({DialogKind::Info, prompt, title, {}}, reply)) return;
    ShowBox(parent, QMessageBox::Information, prompt, title, QMessageBox::Ok);
}

void ShowNotes(QWidget* parent, const std::vector<std::string>& notes, const QString& title) {
    if (notes.empty()) return;
    QString text;
    for (const std::string& note : notes) {
        if (IsBackupProblem(note)) continue;
        if (text.isEmpty())
            text = QStringLiteral("Another copy of the program on the same data folder changed the class "
                                  "at the same time:");
        text += QStringLiteral("\n\n") + QString::fromStdString(note);
    }
    // A backup that could not be kept is told apart, once for each cause.
    for (const std::string& note : notes) {
        if (!IsBackupProblem(note)) continue;
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QString::fromStdString(note);
    }
    MsgBoxInfo(parent, text, title);
}

void ReportSaveFailure(QWidget* parent, const SaveResult& result, const char* what, const std::string& path,
                       const QString& title) {
    ShowNotes(parent, result.notes, title);
    if (result || result.toldAtStart) return;
    MsgBoxStop(
        parent,
        QStringLiteral(
            "The %1 file could not be saved:\n%2\n\n%3\n\nThe changes are kept until the program ends.")
            .arg(QString::fromLatin1(what), Qs(path), Qs(result.error)),
        title);
}

QString InputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) {
    DialogReply reply;
    if (Answered({DialogKind::Input, prompt, title, defaultText}, reply)) {
        return reply.answer == MsgAnswer::Ok ? reply.text : QString();
    }
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(AsLines(prompt));
    // What is typed here is stored (a student's or a subject's name).
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        HoldStorableText(edit);
        // Its note goes between the box and the buttons, which it must not cover.
        (void)dialog.sizeHint();  // the dialog builds its layout on first use
        auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
        if (layout != nullptr && layout->indexOf(edit) >= 0) KeepNoteIn(edit, layout, layout->indexOf(edit) + 1);
    }
    dialog.setTextValue(defaultText);
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    NormalPointer pointer;  // a box waits for the person
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue();
}

QString OpenFileBox(QWidget* parent, const QString& title, const QString& filter) {
    DialogReply reply;
    if (Answered({DialogKind::OpenFile, filter, title, {}}, reply)) return reply.text;
    NormalPointer pointer;  // a box waits for the person
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString SaveFileBox(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
    DialogReply reply;
    if (Answered({DialogKind::SaveFile, filter, title, suggested}, reply)) return reply.text;
    NormalPointer pointer;  // a box waits for the person
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString FolderBox(QWidget* parent, const QString& title) {
    DialogReply reply;
    if (Answered({DialogKind::Folder, {}, title, {}}, reply)) return reply.text;
    NormalPointer pointer;  // a box waits for the person
    return QFileDialog::getExistingDirectory(parent, title);
}

}  // namespace lernova
