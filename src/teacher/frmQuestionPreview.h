// What an import of questions would do, shown before anything changes: how many questions for
// which levels, and every row that cannot be taken with its line and reason. The teacher
// imports the good rows or cancels.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "teacher/core/question_file.h"
#include "toolkit/form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lernova {

// What a file to import holds, as the preview shows it: questions, or a class list.
struct ImportPreview {
    QString title = QStringLiteral("Lernova: Import Questions");
    QString file;     // "birds.csv: UTF-8, separated by commas, with a header row"
    QString summary;  // "200 questions can be imported; 3 rows cannot."
    QString countsCaption = QStringLiteral("Questions");
    std::array<int, kLevelCount> counts{};
    std::vector<RejectedRow> bad;
    QStringList notes;
    size_t good = 0;
};

// Where the import would go, as the preview says it.
struct ImportPreviewTarget {
    QString description;    // "They go into a new subject "Birds"."
    QString importCaption;  // the import button's caption
    QString refusal;        // why nothing can go there; empty when the import may go ahead
};

class frmQuestionPreview : public Form {
    Q_OBJECT
public:
    // `fileName` and the target's texts are shown as they are.
    frmQuestionPreview(const QuestionFile& file, const QString& fileName, const ImportPreviewTarget& target,
                       QWidget* parent = nullptr);
    frmQuestionPreview(const ImportPreview& file, const ImportPreviewTarget& target, QWidget* parent = nullptr);

    QLabel* lblFile = nullptr;
    QLabel* lblSummary = nullptr;
    QLabel* lblRefusal = nullptr;  // shown only when the target is refused
    QTableWidget* grdLevels = nullptr;  // one column a level, the number of good rows
    QLabel* lblBad = nullptr;
    QTableWidget* grdBad = nullptr;  // Line, Reason
    QLabel* lblNotes = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

    // True once the teacher chose to import.
    bool Accepted() const { return mbImport; }

    void cmdImport_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    bool mbImport = false;
};

}  // namespace lernova
