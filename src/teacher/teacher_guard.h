// The one call before each action that the teacher password guards, and the window side of
// the teacher's settings: reading them with a message when the file is damaged, and saying
// when a change could not be saved.
#pragma once

#include <functional>

#include "teacher/core/extra_time.h"
#include "teacher/core/settings.h"

class QWidget;

namespace lernova {

// True when the action may go on: no password is set, the teacher unlocked less than ten
// minutes ago, or the teacher types the password now (frmPassword). Reads the settings file
// first, since another computer on the data folder may have set or removed the password.
bool TeacherUnlocked(QWidget* parent);
// Locks again: the main window is idle after the teacher's work.
void LockTeacher();

// Reads the settings file into gTeacherSettings; a damaged or unreadable one is reported.
void LoadTeacherSettingsOrSay(QWidget* parent);
// UpdateTeacherSettings, with a message when the file had to be set aside or the change could
// not be saved. True when it was saved.
bool UpdateTeacherSettingsOrSay(QWidget* parent, const std::function<void(TeacherSettings&)>& change);

// After the students window: the students deleted there lose their extra time. (A renamed
// student keeps its own: extra time belongs to the student, never to a name.)
void CarryExtraTime(QWidget* parent, const std::vector<Student>& deleted);

}  // namespace lernova
