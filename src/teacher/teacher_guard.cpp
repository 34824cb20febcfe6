/*
 * Links the windows to the stored teacher settings: it loads or changes them through the store,
 * turns a failed read or write into a stop box, and asks for the password when the lock is closed.
 * TeacherUnlocked tests gTeacherLock against the hash in gTeacherSettings, so the load has to come
 * first. CarryExtraTime goes through the same load and update wrappers, so its failures are
 * reported in the same way.
 */
#include "teacher/teacher_guard.h"

#include <QString>

#include "store/store.h"
#include "teacher/core/teacher_lock.h"
#include "teacher/frmPassword.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"

namespace lernova {

namespace {

void SayIfNotRead(QWidget* parent, const LoadResult& loaded) {
    // Other outcomes pass silently, so callers can hand over the result of each load without
    // looking at it first.
    if (loaded.outcome != LoadOutcome::Refused && loaded.outcome != LoadOutcome::Unreadable) return;
    QString text = QStringLiteral("The settings file \"%1\" could not be read: %2")
                       .arg(Qs(SettingsFilePath()), Qs(loaded.reason));
    if (loaded.outcome == LoadOutcome::Unreadable) {
        text += QStringLiteral(
            "\r\rIt was left as it is. Until it can be read there is no teacher password and no extra "
            "time, and no change of them is saved.");
    } else {
        if (!loaded.keptAs.empty())
            text += QStringLiteral("\r\rIt was kept as \"%1\".").arg(Qs(loaded.keptAs));
        text += QStringLiteral(
            "\r\rThe program goes on without a teacher password and without extra time; set them again "
            "in the Settings tab of the Teacher screen.");
    }
    MsgBoxStop(parent, text, QStringLiteral("Lernova"));
}

}  // namespace

bool TeacherUnlocked(QWidget* parent) {
    LoadTeacherSettingsOrSay(parent);
    if (gTeacherLock.IsOpen(gTeacherSettings.passwordHash)) return true;
    frmPassword question(parent);
    question.ShowModal();
    return question.Unlocked();
}

void LockTeacher() {
    gTeacherLock.Lock();
}

void LoadTeacherSettingsOrSay(QWidget* parent) {
    SayIfNotRead(parent, LoadTeacherSettings());
}

bool UpdateTeacherSettingsOrSay(QWidget* parent, const std::function<void(TeacherSettings&)>& change) {
    const SettingsUpdate update = UpdateTeacherSettings(change);
    // The read is reported before the write, so when both go wrong the boxes appear in the order
    // of the events.
    SayIfNotRead(parent, update.loaded);
    if (!update.saved) {
        MsgBoxStop(parent,
                   QStringLiteral("The settings file \"%1\" could not be written: %2")
                       .arg(Qs(SettingsFilePath()), Qs(update.saved.error)),
                   QStringLiteral("Lernova"));
    }
    return update.saved.ok;
}

void CarryExtraTime(QWidget* parent, const std::vector<Student>& deleted) {
    if (deleted.empty()) return;
    LoadTeacherSettingsOrSay(parent);
    // One deleted student with either an extra time or a read-aloud choice is enough.
    const auto had = [&](const TeacherSettings& settings) {
        for (const Student& student : deleted)
            if (!settings.ExtraTimeOf(student.Id, student.Name).IsNone() || settings.ReadAloudOf(student.Id))
                return true;
        return false;
    };
    // Without this test, deleting students who have no such settings would still start an update
    // of the settings file.
    if (!had(gTeacherSettings)) return;
    UpdateTeacherSettingsOrSay(parent, [&](TeacherSettings& settings) {
        for (const Student& student : deleted) {
            settings.SetExtraTime(student.Id, student.Name, ExtraTime::None(), gStudents);
            settings.SetReadAloud(student.Id, student.Name, std::nullopt);
        }
    });
}

}  // namespace lernova
