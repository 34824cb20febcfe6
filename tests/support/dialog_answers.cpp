/*
 * Stands in for the user at the program's dialogs by installing a handler that passes each
 * DialogRequest to Answer(). Calls such as Ok() and Input() go through Expect(), which adds a
 * kind, a title and a ready reply to one queue. Answer() takes entries from the front, so a test
 * queues its answers before the boxes open and in the order they come. Verify() checks what is
 * left in the queue and whether a wrong box came; the destructor calls it if the test has not.
 */
#include "support/dialog_answers.h"

#include <QTest>

namespace lernova {

QString DialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::OkCancel:
            return QStringLiteral("OK/Cancel");
        case DialogKind::Stop:
            return QStringLiteral("Stop");
        case DialogKind::Input:
            return QStringLiteral("Input");
        case DialogKind::OpenFile:
            return QStringLiteral("Open file");
        case DialogKind::SaveFile:
            return QStringLiteral("Save file");
        case DialogKind::Folder:
            return QStringLiteral("Folder");
        case DialogKind::Info:
            return QStringLiteral("Information");
        case DialogKind::YesNo:
            return QStringLiteral("Yes/No");
    }
    return QStringLiteral("?");
}

namespace {

QString Describe(const DialogRequest& request) {
    QString prompt = request.prompt;
    // A raw carriage return could garble the failure message on a terminal, so it is written out
    // as the two characters \r.
    prompt.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QStringLiteral("%1 box titled \"%2\" asking \"%3\"")
        .arg(DialogKindName(request.kind), request.title, prompt);
}

void Fail(const QString& message) {
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

}  // namespace

DialogAnswers::DialogAnswers() {
    SetDialogHandler([this](const DialogRequest& request) { return Answer(request); });
}

DialogAnswers::~DialogAnswers() {
    // A test that has already failed gets no second failure for boxes it never reached.
    if (!verified_ && !QTest::currentTestFailed()) Verify();
    // The handler captures this object, so it must not outlive it.
    SetDialogHandler({});
}

DialogAnswers& DialogAnswers::Ok(const QString& title) {
    return Expect(DialogKind::OkCancel, title, {MsgAnswer::Ok, {}});
}

DialogAnswers& DialogAnswers::Cancel(const QString& title) {
    return Expect(DialogKind::OkCancel, title, {MsgAnswer::Cancel, {}});
}

DialogAnswers& DialogAnswers::Yes(const QString& title) {
    return Expect(DialogKind::YesNo, title, {MsgAnswer::Yes, {}});
}

DialogAnswers& DialogAnswers::No(const QString& title) {
    return Expect(DialogKind::YesNo, title, {MsgAnswer::No, {}});
}

DialogAnswers& DialogAnswers::StopOk(const QString& title) {
    return Expect(DialogKind::Stop, title, {MsgAnswer::Ok, {}});
}

DialogAnswers& DialogAnswers::InfoOk(const QString& title) {
    return Expect(DialogKind::Info, title, {MsgAnswer::Ok, {}});
}

DialogAnswers& DialogAnswers::Input(const QString& text, const QString& title) {
    return Expect(DialogKind::Input, title, {MsgAnswer::Ok, text});
}

DialogAnswers& DialogAnswers::InputCancel(const QString& title) {
    return Expect(DialogKind::Input, title, {MsgAnswer::Cancel, {}});
}

DialogAnswers& DialogAnswers::File(DialogKind kind, const QString& path, const QString& title) {
    return Expect(kind, title, {path.isEmpty() ? MsgAnswer::Cancel : MsgAnswer::Ok, path});
}

DialogAnswers& DialogAnswers::Expect(DialogKind kind, const QString& title, DialogReply reply) {
    expected_.push_back({kind, title, std::move(reply)});
    // Boxes queued after a Verify() are checked again, at the latest in the destructor.
    verified_ = false;
    return *this;
}

DialogReply DialogAnswers::Answer(const DialogRequest& request) {
    shown_.push_back(request);
    if (expected_.empty()) {
        unexpected_ = true;
        Fail(QStringLiteral("Unexpected %1").arg(Describe(request)));
        return {MsgAnswer::Cancel, {}};
    }
    // Copied, since pop_front() destroys the entry. A box that does not match uses up its entry
    // too: with Ok("A") and Yes("B") queued, a stop box drops the first, and the next box is
    // compared with Yes("B").
    Expected next = expected_.front();
    expected_.pop_front();
    if (next.kind != request.kind || (!next.title.isEmpty() && next.title != request.title)) {
        unexpected_ = true;
        Fail(QStringLiteral("Expected %1 box%2, got %3")
                 .arg(DialogKindName(next.kind),
                      next.title.isEmpty() ? QString() : QStringLiteral(" titled \"%1\"").arg(next.title),
                      Describe(request)));
        return {MsgAnswer::Cancel, {}};
    }
    return next.reply;
}

bool DialogAnswers::Verify() {
    verified_ = true;
    // An unexpected box failed the test when it appeared, so here it only makes the result false.
    if (expected_.empty()) return !unexpected_;
    QStringList missing;
    for (const Expected& box : expected_) {
        missing << (box.title.isEmpty()
                        ? DialogKindName(box.kind)
                        : QStringLiteral("%1 \"%2\"").arg(DialogKindName(box.kind), box.title));
    }
    expected_.clear();
    Fail(QStringLiteral("Expected boxes never appeared: %1").arg(missing.join(QStringLiteral(", "))));
    return false;
}

}  // namespace lernova
