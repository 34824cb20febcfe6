// Answers the program's message and input boxes in Qt tests. Each expected box is queued
// in order; a box that no test expected fails the test (and is answered Cancel, or empty),
// so the test fails instead of hanging on a box nobody closes. An expected box that never
// appeared fails the test in Verify() or, at the latest, in the destructor.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "toolkit/dialogs.h"

namespace lernova {

class DialogAnswers {
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // An empty title accepts a box of that kind with any title.
    DialogAnswers& Ok(const QString& title = {});                          // OK on an OK/Cancel box
    DialogAnswers& Cancel(const QString& title = {});                      // Cancel on an OK/Cancel box
    DialogAnswers& Yes(const QString& title = {});                         // Yes on a Yes/No box
    DialogAnswers& No(const QString& title = {});                          // No on a Yes/No box
    DialogAnswers& StopOk(const QString& title = {});                      // OK on a stop box
    DialogAnswers& InfoOk(const QString& title = {});                      // OK on an information box
    DialogAnswers& Input(const QString& text, const QString& title = {});  // types text, OK
    DialogAnswers& InputCancel(const QString& title = {});                 // Cancel on an input box
    // Chooses `path` in an open, save or folder box; an empty path is Cancel.
    DialogAnswers& File(DialogKind kind, const QString& path, const QString& title = {});

    // Every box asked for so far, expected or not, in order.
    const std::vector<DialogRequest>& Shown() const { return shown_; }
    // How many queued boxes have not appeared yet.
    int Pending() const { return static_cast<int>(expected_.size()); }
    // Fails the test when a queued box has not appeared; true when all did and none was unexpected.
    bool Verify();

private:
    struct Expected {
        DialogKind kind;
        QString title;
        DialogReply reply;
    };
    DialogAnswers& Expect(DialogKind kind, const QString& title, DialogReply reply);
    DialogReply Answer(const DialogRequest& request);

    std::deque<Expected> expected_;
    std::vector<DialogRequest> shown_;
    bool unexpected_ = false;
    bool verified_ = false;
};

// "OK/Cancel", "Yes/No", "Stop" or "Input", for messages.
QString DialogKindName(DialogKind kind);

}  // namespace lernova
