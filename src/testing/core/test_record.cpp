/*
 * Builds the history record of the test that has just ended and appends it to the history file.
 * FinishedTestRecord reads the test-run globals and the store, so it has to run before
 * StartTestRun clears the counts and gAsked for the next test. AddFinishedTestToHistory writes the
 * record under the folder lock and uses gsHistoryProblemTold to decide whether a failure is worth
 * telling.
 */
#include "testing/core/test_record.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/store.h"
#include "testing/core/test_run.h"

namespace lernova {

std::string ComputerName() {
    return HostName();
}

HistoryRecord FinishedTestRecord(int64_t now) {
    HistoryRecord r;
    r.time = now;
    r.utcOffset = LocalUtcOffset(now);
    r.computer = ComputerName();
    // An index outside the list leaves the name and id as the new record had them.
    if (gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size())) {
        r.student = gStudents[static_cast<size_t>(gnCurrentStudent)].Name;
        r.studentId = gStudents[static_cast<size_t>(gnCurrentStudent)].Id;
    }
    if (gnCurrentSubject >= 0 && gnCurrentSubject < static_cast<int32_t>(gSubjects.size())) {
        r.subject = gSubjects[static_cast<size_t>(gnCurrentSubject)].Name;
        r.subjectId = gSubjects[static_cast<size_t>(gnCurrentSubject)].Id;
    }
    r.level = gnCurrentLevel;
    r.seconds = gnTestSeconds;
    r.right = gTally.right;
    r.wrong = gTally.wrong;
    r.score = gTally.Score();
    r.ending = gnSecondsLeft <= 0 ? TestEnding::Completed : TestEnding::Stopped;
    // Stop takes a second off the clock as it ends the test: that second did not run.
    const int32_t notRun = std::max(0, gnSecondsLeft) + (r.ending == TestEnding::Stopped ? 1 : 0);
    // A 60-second test stopped with 39 on the clock has 40 seconds not run and so ran 20; one that
    // reached 0 ran all 60.
    r.secondsRun = std::max(0, gnTestSeconds - notRun);
    std::vector<std::string> items;
    items.reserve(gAsked.size());
    // The first question decides the format for the whole list. With no question asked, the
    // multiple-choice format is used.
    const bool arithmetic = !gAsked.empty() && gAsked.front().arithmetic;
    for (const AskedQuestion& q : gAsked)
        items.push_back(q.arithmetic ? ArithmeticItem(q.op, q.num1, q.num2, q.answer, q.right)
                                     : ChoiceItem(q.level, q.text, q.right));
    r.questions = arithmetic ? JoinArithmeticItems(items) : JoinChoiceItems(items);
    if (!arithmetic) {
        // One entry per question, blank where no option was chosen, so that answers keep the same
        // positions as the questions.
        std::vector<std::string> answers;
        answers.reserve(gAsked.size());
        for (const AskedQuestion& q : gAsked)
            answers.push_back(q.chosen >= 0 && q.chosen < 4 ? q.choices[static_cast<size_t>(q.chosen)] : std::string());
        r.answers = JoinChoiceItems(answers);
    }
    return r;
}

std::string AddFinishedTestToHistory(const SaveResult& students) {
    // Saves wait for the data folder's problem, which the user heard of at start.
    if (!SavesRefusedBecause().empty()) return {};
    SaveResult saved;
    {
        // Other copies on the folder append too; they take turns under the folder's lock.
        DataLock lock(gsDataPath);
        saved = lock ? AppendHistory(HistoryFilePath(), FinishedTestRecord(std::time(nullptr)))
                     : SaveResult{false, lock.Error()};
    }
    std::string& told = gsHistoryProblemTold;
    if (saved) {
        told.clear();
        return {};
    }
    if (saved.error == told) return {};
    // Noted before the students file is compared, so a reason the user already heard from that
    // save also counts as told after the next test.
    told = saved.error;
    if (!students && students.error == saved.error) return {};
    return saved.error + "\r\r" +
           (students ? "The score is kept in the students file." : "The score could not be kept either.") +
           " Until this is put right, the tests that end on this computer are left out of the history; this "
           "is said again only when the reason changes.";
}

}  // namespace lernova
