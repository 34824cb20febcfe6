// What the editor's tests share: a store like the one at start-up (built-in subjects, the
// operator symbols, two students with scores), the editor opened on it, and the data files
// read back from disk.
#pragma once

#include <QApplication>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "editor/frmTests.h"
#include "store/data_files.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "toolkit/twips.h"

namespace lernova::editor_test {

// Call after ResetAll() and with a TempDataFolder in place.
inline void FillStore() {
    gsOpSymbol = {"+", "-", "x", "/"};
    BuildDefaultTests();
    for (int i = 0; i < 2; ++i) AddStudent();
    gStudents[0].Name = "Ada";
    gStudents[0].IsCurrent = true;
    gStudents[1].Name = "Ben";
    // A different score for every student, subject and level, so that moved scores show.
    for (size_t s = 0; s < gStudents.size(); ++s)
        for (size_t subject = 0; subject < gStudents[s].Results.size(); ++subject)
            for (size_t level = 0; level < kLevelCount; ++level) {
                gStudents[s].Results[subject].LastScore[level] =
                    static_cast<int16_t>(100 * s + 10 * subject + level);
                gStudents[s].Results[subject].HighScore[level] = static_cast<int16_t>(200 + level);
            }
    gnCurrentSubject = 0;
    gnCurrentLevel = 0;
}

// A fresh store and data folder for each test.
struct Fixture {
    Fixture() { FillStore(); }
    ~Fixture() { ResetAll(); }
    struct Reset {
        Reset() { ResetAll(); }
    } reset;  // before the folder: ResetAll forgets the data paths
    TempDataFolder folder;
};

// The editor, loaded and shown, as the main window opens it.
inline std::unique_ptr<frmTests> OpenEditor() {
    auto form = std::make_unique<frmTests>();
    form->show();  // loads it
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    return form;
}

inline bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::optional<TestsContent> TestsOnDisk() {
    if (!FileExists(gsTestsFile)) return std::nullopt;
    return ReadTestsFile(ReadBytes(gsTestsFile)).content;
}

inline std::optional<StudentsContent> StudentsOnDisk() {
    if (!FileExists(gsStudentsFile)) return std::nullopt;
    return ReadStudentsFile(ReadBytes(gsStudentsFile), gnSubjectCount).content;
}

// Everything the tests file would hold, copied from the store.
inline TestsContent StoredTestsCopy() {
    const TestsView view = StoredTests();
    return TestsContent{view.subjects, view.maxQuestion, view.banks, view.levels,     view.low1,
                        view.high1,    view.low2,        view.high2, view.operations, view.switches};
}

inline Question& QuestionAt(int subject, int level, int index) {
    return gSubjectQuestions.at(static_cast<size_t>(subject)).Questions(level, index);
}

inline int32_t LastQuestion(int subject, int level) {
    return gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion.at(static_cast<size_t>(level));
}

// A click on a body cell of a grid, where it is drawn.
inline void ClickCell(FlexGrid* grid, int row, int col) {
    QRect cell = grid->CellRect(row, col);
    if (cell.isEmpty()) {
        grid->SetTopRow(row);
        cell = grid->CellRect(row, col);
    }
    QVERIFY2(!cell.isEmpty(), "the cell is not in view");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// A person's pick from the open list of a drop-down, as the list makes it: the selection
// changes first, and then the list reports the item it holds by then as activated.
inline void Choose(DropDown* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no item \"%1\" to choose").arg(text)));
    list->setCurrentIndex(index);
    if (list->currentIndex() >= 0) emit list->activated(list->currentIndex());
}

}  // namespace lernova::editor_test
