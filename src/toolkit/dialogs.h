// Message and input boxes, with one seam through which tests answer them.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace lernova {

struct SaveResult;

enum class MsgAnswer { Ok, Cancel, Yes, No };

// OK and Cancel with the question icon. Anything but OK is Cancel. Cancel is the default
// button: Enter on the box, or a key still held, never does what the question asks.
MsgAnswer MsgBoxOkCancel(QWidget* parent, const QString& prompt, const QString& title);
// Yes and No with the question icon; No is the default button, and anything but Yes is No.
MsgAnswer MsgBoxYesNo(QWidget* parent, const QString& prompt, const QString& title);
// OK alone with the stop icon.
void MsgBoxStop(QWidget* parent, const QString& prompt, const QString& title);
// OK alone with the information icon.
void MsgBoxInfo(QWidget* parent, const QString& prompt, const QString& title);
// Tells which of this copy's changes could not be kept because another copy on the same
// data folder deleted what they were made to; nothing when there are none.
void ShowNotes(QWidget* parent, const std::vector<std::string>& notes, const QString& title);
// After a save of the `what` file at `path`: its notes, then why it failed, unless it did not
// or the user was told at start why it cannot.
void ReportSaveFailure(QWidget* parent, const SaveResult& result, const char* what, const std::string& path,
                       const QString& title);
// Prompt, title and default text; the typed text, or empty on Cancel. The answer is stored
// text: the box takes only what the data files can hold (HoldStorableText).
QString InputBox(QWidget* parent, const QString& prompt, const QString& title,
                 const QString& defaultText = {});

// File boxes: the chosen path, or empty on Cancel. `filter` as Qt writes it
// ("Spreadsheet files (*.csv *.txt)"); a save box suggests `suggested` as the name.
QString OpenFileBox(QWidget* parent, const QString& title, const QString& filter);
QString SaveFileBox(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);
QString FolderBox(QWidget* parent, const QString& title);

enum class DialogKind { OkCancel, Stop, Input, OpenFile, SaveFile, Folder, Info, YesNo };

struct DialogRequest {
    DialogKind kind;
    QString prompt;
    QString title;
    QString defaultText;  // input boxes: the text offered; save boxes: the name suggested
};

struct DialogReply {
    MsgAnswer answer = MsgAnswer::Cancel;
    QString text;  // input boxes: the text typed; file boxes: the path chosen
};

// While a handler is set, no box is shown: every request goes to the handler and its reply
// is the box's answer. Tests set one (see tests/support/dialog_answers.h); an empty
// handler puts the real boxes back.
using DialogHandler = std::function<DialogReply(const DialogRequest&)>;
void SetDialogHandler(DialogHandler handler);

}  // namespace lernova
