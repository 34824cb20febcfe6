// The Progress tab of the teacher's window: a chart of a student's (or the class's) scores
// over time from the test history, and the grid of the Arithmetic facts coloured by how
// often they were answered wrong.
#pragma once

#include <QWidget>
#include <cstdint>

#include "teacher/core/compact_history.h"
#include "teacher/core/progress.h"

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace lernova {

class tabProgress : public QWidget {
    Q_OBJECT
public:
    explicit tabProgress(QWidget* parent = nullptr);

    QComboBox* cmbStudent = nullptr;  // "The whole class", then the students
    QComboBox* cmbSubject = nullptr;
    QComboBox* cmbLevel = nullptr;
    QComboBox* cmbPeriod = nullptr;  // last 4 weeks, this term, all
    QDateEdit* dtTermStart = nullptr;
    QChartView* chartView = nullptr;
    QLabel* lblChartNote = nullptr;
    QComboBox* cmbOperation = nullptr;
    QComboBox* cmbFactLevels = nullptr;  // "All levels", then K to 12
    QLabel* lblFactAxes = nullptr;
    QTableWidget* grdFacts = nullptr;
    QLabel* lblHistory = nullptr;  // how many tests were read, and how many lines skipped

    // Reads the history again when the file changed since the last reading, into the compact
    // form only: the chart and the facts grid need none of its text.
    void LoadHistory();
    // Redraws the chart and the facts grid for the choices made.
    void Redraw();
    void Choice_Change();

    const CompactHistory& History() const { return history_; }
    // For tests and the screenshots: "today" instead of the clock's.
    void SetToday(int64_t day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillChoices();
    void DrawChart();
    void DrawFacts();
    HistoryFilter Filter(int level) const;

    CompactHistory history_;
    int64_t fileSize_ = -2;  // not read yet; -1 when there is no file
    int64_t fileTime_ = 0;
    int64_t today_ = 0;
    bool mbFilling = false;
};

}  // namespace lernova
