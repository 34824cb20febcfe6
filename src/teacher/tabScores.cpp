/*
 * Shows the scores of the class in a grid and turns scores, test history and class list into
 * files, printouts or new students. Refresh refills the drop-downs from the global students and
 * subjects and then calls FillGrid; it runs when the tab is built, when it is shown, when the view
 * changes and after students are imported. For most file actions a click handler asks for a path
 * and hands it to a method that does the work and reports the outcome. Exports and reports read
 * the history file afresh, so they do not depend on what the grid shows. The flag mbFilling keeps
 * the drop-downs' signals quiet while they are refilled.
 */
#include "teacher/tabScores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "store/store.h"
#include "store/safe_write.h"
#include "store/sharing.h"
#include "teacher/core/class_list.h"
#include "teacher/core/history.h"
#include "teacher/core/progress.h"
#include "teacher/core/scores.h"
#include "teacher/core/settings.h"
#include "teacher/frmQuestionPreview.h"
#include "teacher/report.h"
#include "teacher/teacher_guard.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

// Must stay equal to kLevelCount + 2, because FillGrid writes level n into column n + 2.
constexpr int kGridCols = 15;  // name, Last/High, K to 12
const QString kTitle = QStringLiteral("Lernova: Teacher");

// Returns the widget it was given, with its own type, so a new widget can be made, named and
// assigned in one expression. The accessible name is what a screen reader says.
template <typename T>
T* Named(T* widget, const QString& name, const QString& accessible) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    return widget;
}

// Turns a calendar date into a plain day number, the form in which periods and history ranges are
// compared.
int64_t DayOf(const QDate& date) {
    return DaysFromCivil(date.year(), date.month(), date.day());
}

}  // namespace

// The widgets come first, then the connections, then the first Refresh, which needs the grid and
// both drop-downs to exist. Starting choices are made before connecting, so no handler runs on a
// half-built tab.
tabScores::tabScores(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabScores"));
    auto* layout = new QVBoxLayout(this);

    auto* view = new QHBoxLayout;
    auto* showLabel = new QLabel(QStringLiteral("Show Scores for one:"), this);
    view->addWidget(showLabel);
    optBySubject = Named(MakeOption(this, QStringLiteral("Subject")), QStringLiteral("optBySubject"),
                         QStringLiteral("Show scores for one subject"));
    optByStudent = Named(MakeOption(this, QStringLiteral("Student")), QStringLiteral("optByStudent"),
                         QStringLiteral("Show scores for one student"));
    optBySubject->setChecked(true);
    cmbShow =
        Named(new QComboBox(this), QStringLiteral("cmbShow"), QStringLiteral("Subject or student shown"));
    cmbShow->setMinimumContentsLength(24);
    showLabel->setBuddy(cmbShow);  // a screen reader names a drop-down by its label
    view->addWidget(optBySubject);
    view->addWidget(optByStudent);
    view->addWidget(cmbShow);
    view->addStretch(1);
    layout->addLayout(view);

    Grid1 = Named(new FlexGrid(this), QStringLiteral("Grid1"), QStringLiteral("Scores"));
    Grid1->SetCols(kGridCols);
    layout->addWidget(Grid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("'Last' = Most Recent Score; 'High' = Highest Score"), this));

    auto* out = new QGridLayout;
    const QDate today = QDate::currentDate();
    // Kept as a member because ChosenOptions measures the periods from it.
    today_ = DayOf(today);
    auto* period = new QGroupBox(QStringLiteral("Period of the gradebook and the report"), this);
    auto* periodLayout = new QGridLayout(period);
    cmbPeriod = Named(new QComboBox(period), QStringLiteral("cmbPeriod"), QStringLiteral("Period"));
    // The items must stand in the order of ReportPeriodKind: ChosenOptions casts the index
    // straight to that type, and cmbPeriod_Click compares it with Range.
    cmbPeriod->addItems({QStringLiteral("This week"), QStringLiteral("Last 4 weeks"), QStringLiteral("This term"),
                         QStringLiteral("From a day to a day"), QStringLiteral("All")});
    cmbPeriod->setCurrentIndex(static_cast<int>(ReportPeriodKind::ThisWeek));
    // Six days back plus today makes a span of seven days.
    dtPeriodFrom = Named(new QDateEdit(today.addDays(-6), period), QStringLiteral("dtPeriodFrom"),
                         QStringLiteral("Period from"));
    dtPeriodTo = Named(new QDateEdit(today, period), QStringLiteral("dtPeriodTo"), QStringLiteral("Period to"));
    chkOnlyScored = Named(new QCheckBox(QStringLiteral("Only levels with a score"), period),
                          QStringLiteral("chkOnlyScored"), QStringLiteral("Only levels with a score"));
    chkOnlyScored->setChecked(true);
    periodLayout->addWidget(cmbPeriod, 0, 0, 1, 3);
    periodLayout->addWidget(dtPeriodFrom, 1, 0);
    periodLayout->addWidget(new QLabel(QStringLiteral("to"), period), 1, 1);
    periodLayout->addWidget(dtPeriodTo, 1, 2);
    periodLayout->addWidget(chkOnlyScored, 2, 0, 1, 3);

    auto* scores = new QGroupBox(QStringLiteral("Gradebook"), this);
    auto* scoresLayout = new QVBoxLayout(scores);
    cmdExportScores = Named(new QPushButton(QStringLiteral("Export scores..."), scores),
                            QStringLiteral("cmdExportScores"), QStringLiteral("Export scores..."));
    scoresLayout->addWidget(new QLabel(QStringLiteral("A CSV file for a spreadsheet"), scores));
    scoresLayout->addWidget(cmdExportScores);
    scoresLayout->addStretch(1);

    auto* history = new QGroupBox(QStringLiteral("History of tests"), this);
    auto* historyLayout = new QGridLayout(history);
    optHistoryAll = Named(MakeOption(history, QStringLiteral("All")), QStringLiteral("optHistoryAll"),
                          QStringLiteral("The whole history"));
    optHistoryRange =
        Named(MakeOption(history, QStringLiteral("From")), QStringLiteral("optHistoryRange"),
              QStringLiteral("The tests from a date to a date"));
    optHistoryAll->setChecked(true);
    // Counting both ends, 27 days back to today is 28 days, or four weeks.
    dtFrom =
        Named(new QDateEdit(today.addDays(-27), history), QStringLiteral("dtFrom"), QStringLiteral("From"));
    dtTo = Named(new QDateEdit(today, history), QStringLiteral("dtTo"), QStringLiteral("To"));
    // The four date fields get the same look here. Year first leaves no doubt about which number
    // is the month, whatever the computer's regional settings.
    for (QDateEdit* date : {dtFrom, dtTo, dtPeriodFrom, dtPeriodTo}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    cmdExportHistory = Named(new QPushButton(QStringLiteral("Export history..."), history),
                             QStringLiteral("cmdExportHistory"), QStringLiteral("Export history..."));
    historyLayout->addWidget(optHistoryAll, 0, 0);
    historyLayout->addWidget(optHistoryRange, 1, 0);
    historyLayout->addWidget(dtFrom, 1, 1);
    historyLayout->addWidget(new QLabel(QStringLiteral("to"), history), 1, 2);
    historyLayout->addWidget(dtTo, 1, 3);
    historyLayout->addWidget(cmdExportHistory, 2, 0, 1, 4);

    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* reportLayout = new QGridLayout(report);
    txtClass = Named(new QLineEdit(report), QStringLiteral("txtClass"), QStringLiteral("Class"));
    txtClass->setMaxLength(60);
    txtClass->setPlaceholderText(QStringLiteral("for the heading"));
    txtClass->setText(Qs(gTeacherSettings.className));
    cmbReport = Named(new QComboBox(report), QStringLiteral("cmbReport"), QStringLiteral("Report for"));
    cmdPrint = Named(new QPushButton(QStringLiteral("Print..."), report), QStringLiteral("cmdPrint"),
                     QStringLiteral("Print..."));
    cmdSavePdf = Named(new QPushButton(QStringLiteral("Save as PDF..."), report),
                       QStringLiteral("cmdSavePdf"), QStringLiteral("Save as PDF..."));
    reportLayout->addWidget(new QLabel(QStringLiteral("Class:"), report), 0, 0);
    reportLayout->addWidget(txtClass, 0, 1, 1, 2);
    reportLayout->addWidget(new QLabel(QStringLiteral("Report for:"), report), 1, 0);
    reportLayout->addWidget(cmbReport, 1, 1, 1, 2);
    reportLayout->addWidget(cmdPrint, 2, 1);
    reportLayout->addWidget(cmdSavePdf, 2, 2);

    auto* roster = new QGroupBox(QStringLiteral("Class list"), this);
    auto* rosterLayout = new QVBoxLayout(roster);
    cmdImportStudents = Named(new QPushButton(QStringLiteral("Import students..."), roster),
                              QStringLiteral("cmdImportStudents"), QStringLiteral("Import students..."));
    cmdExportClass = Named(new QPushButton(QStringLiteral("Export class list..."), roster),
                           QStringLiteral("cmdExportClass"), QStringLiteral("Export class list..."));
    rosterLayout->addWidget(cmdImportStudents);
    rosterLayout->addWidget(cmdExportClass);
    rosterLayout->addStretch(1);
    // Adding the box to this layout puts the class list inside the Gradebook box, below its
    // stretch, and makes that box its parent in place of the tab.
    scoresLayout->addWidget(roster);

    out->addWidget(period, 0, 0);
    out->addWidget(scores, 0, 1);
    out->addWidget(report, 0, 2);
    out->addWidget(history, 0, 3);
    layout->addLayout(out);
    lblMessage = Named(new QLabel(this), QStringLiteral("lblMessage"), QStringLiteral("Message"));
    // The messages contain file paths, which must appear as they are and not be read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    layout->addWidget(lblMessage);

    // Without this, Enter in a field such as the class name could press one of these buttons when
    // the tab sits in a dialog.
    for (QPushButton* button : {cmdExportScores, cmdExportHistory, cmdPrint, cmdSavePdf, cmdImportStudents, cmdExportClass})
        button->setAutoDefault(false);
    // Changing the view toggles both options, one off and one on. Acting just on the one turned on
    // refills the lists and the grid once instead of twice.
    connect(optBySubject, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optView_Click();
    });
    connect(optByStudent, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optView_Click();
    });
    connect(cmbShow, &QComboBox::currentIndexChanged, this, &tabScores::cmbShow_Click);
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, &tabScores::cmbPeriod_Click);
    connect(txtClass, &QLineEdit::editingFinished, this, &tabScores::txtClass_LostFocus);
    // The period was chosen before the connection was made, so the handler is called once by hand.
    // It greys the two dates, which do not apply to "This week".
    cmbPeriod_Click();
    connect(cmdImportStudents, &QPushButton::clicked, this, &tabScores::cmdImportStudents_Click);
    connect(cmdExportClass, &QPushButton::clicked, this, &tabScores::cmdExportClass_Click);
    connect(cmdExportScores, &QPushButton::clicked, this, &tabScores::cmdExportScores_Click);
    connect(cmdExportHistory, &QPushButton::clicked, this, &tabScores::cmdExportHistory_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &tabScores::cmdPrint_Click);
    connect(cmdSavePdf, &QPushButton::clicked, this, &tabScores::cmdSavePdf_Click);
    Refresh();
}

void tabScores::showEvent(QShowEvent* event) {
    Refresh();  // the students and subjects may have changed on another tab
    QWidget::showEvent(event);
}

// Clearing and filling a drop-down changes its index and sends signals. Under mbFilling these are
// ignored, so FillGrid does not run on half-filled lists but once at the end.
void tabScores::Refresh() {
    mbFilling = true;
    const bool bySubject = optBySubject->isChecked();
    // Taken before clear, which sets the index to -1.
    const int shown = cmbShow->currentIndex();
    cmbShow->clear();
    if (bySubject) {
        // This list begins with subject 0, so the position is the subject number itself, with no
        // shift by one.
        for (const Subject& subject : gSubjects) cmbShow->addItem(Qs(subject.Name));
        // The position shown before is kept while it still exists. With four subjects left, a
        // former position of 5 falls back to the current subject, and to the first if the current
        // one is negative.
        cmbShow->setCurrentIndex(shown >= 0 && shown < cmbShow->count() ? shown
                                                                        : std::max(0, gnCurrentSubject));
    } else {
        for (const Student& student : gStudents) cmbShow->addItem(Qs(student.Name));
        cmbShow->setCurrentIndex(shown >= 0 && shown < cmbShow->count() ? shown
                                                                        : std::max(0, gnCurrentStudent));
    }
    const int report = cmbReport->currentIndex();
    cmbReport->clear();
    cmbReport->addItem(QStringLiteral("The whole class"));
    for (const Student& student : gStudents) cmbReport->addItem(Qs(student.Name));
    // Item 0 is the whole class and item n is student n - 1. A choice that no longer fits goes
    // back to the whole class.
    cmbReport->setCurrentIndex(report >= 0 && report < cmbReport->count() ? report : 0);
    mbFilling = false;
    FillGrid();
}

// The two dates can be edited for the period "From a day to a day" and are greyed for the others.
void tabScores::cmbPeriod_Click() {
    const bool range = cmbPeriod->currentIndex() == static_cast<int>(ReportPeriodKind::Range);
    dtPeriodFrom->setEnabled(range);
    dtPeriodTo->setEnabled(range);
}

// The class's name is kept for the next report, on every computer of the data folder.
void tabScores::txtClass_LostFocus() {
    // The field also loses the focus when nothing was typed. Comparing the trimmed name first
    // avoids writing the settings for that.
    const std::string name = txtClass->text().trimmed().toStdString();
    if (name == gTeacherSettings.className) return;
    // The change is passed as a function that sets one field, so the other settings are left as
    // they are in the object it is handed.
    UpdateTeacherSettingsOrSay(this, [&](TeacherSettings& settings) { settings.className = name; });
}

// Gathers the choices for both the score export and the reports, so the two cover the same period.
// The class name comes from the field itself and not from the saved settings, so a failed save
// does not keep it out of the heading.
ReportOptions tabScores::ChosenOptions() const {
    ReportOptions options;
    options.className = txtClass->text().trimmed().toStdString();
    options.onlyScored = chkOnlyScored->isChecked();
    // An index of -1, when nothing is selected, becomes 0. The upper limit must grow with the list
    // of periods.
    const auto kind = static_cast<ReportPeriodKind>(std::clamp(cmbPeriod->currentIndex(), 0, 4));
    // Both dates are passed for each kind of period, even while their fields are greyed; the kind
    // tells which of the arguments count.
    options.period = MakeReportPeriod(kind, today_, TermFirstDay(today_),
                                      DayOf(dtPeriodFrom->date()), DayOf(dtPeriodTo->date()));
    return options;
}

void tabScores::optView_Click() {
    if (mbFilling) return;
    // Drops the position before the list changes its meaning. Otherwise the third subject would
    // turn into the third student; with -1, Refresh takes the current student or subject instead.
    cmbShow->setCurrentIndex(-1);
    Refresh();
}

void tabScores::cmbShow_Click() {
    if (mbFilling) return;
    FillGrid();
}

// Rebuilds the whole grid from memory. With a subject chosen the rows are students, and with a
// student chosen they are subjects. Each item takes two rows, "Last" above "High", below one
// heading row: 20 students need 2 * 20 + 1 = 41 rows.
void tabScores::FillGrid() {
    // Painting is held back while hundreds of cells are set. No path may leave this method before
    // it is turned on again at the end.
    Grid1->SetRedraw(false);
    const bool bySubject = optBySubject->isChecked();
    const int chosen = cmbShow->currentIndex();
    const int items = bySubject ? static_cast<int>(gStudents.size()) : static_cast<int>(gSubjects.size());
    Grid1->SetRows(2 * items + 1);
    // The name is written into both rows of an item, and merging column 0 lets the equal
    // neighbours appear as one cell.
    Grid1->SetMergeCol(0, true);
    // Widths are in twips, 1440 to the inch, so they do not depend on the pixels of the screen.
    Grid1->SetColWidthTw(0, 2400);
    Grid1->SetColWidthTw(1, 600);
    for (int col = 2; col < kGridCols; ++col) Grid1->SetColWidthTw(col, 600);
    Grid1->SetTextMatrix(0, 0, bySubject ? QStringLiteral("Student") : QStringLiteral("Subject"));
    for (int level = 0; level < kLevelCount; ++level)
        Grid1->SetTextMatrix(0, level + 2, Qs(LevelCaption(level)));
    for (int col = 0; col < kGridCols; ++col) {
        Grid1->SetCellFontBoldAt(0, col, true);
        Grid1->SetCellAlignmentAt(0, col, kAlignCentre);
    }
    for (int item = 0; item < items; ++item) {
        // Made anew for each item, so a student without a result for the subject shows the default
        // values and not the scores of the row before.
        StudentResult result;
        QString name;
        if (bySubject) {
            const Student& student = gStudents[static_cast<size_t>(item)];
            name = Qs(student.Name);
            // Results is indexed by subject. The size is checked because nothing chosen gives -1,
            // and a student may hold fewer results than there are subjects.
            if (chosen >= 0 && static_cast<size_t>(chosen) < student.Results.size())
                result = student.Results[static_cast<size_t>(chosen)];
        } else {
            name = Qs(gSubjects[static_cast<size_t>(item)].Name);
            // Here the roles are swapped: the choice picks the student, and the item is the
            // subject looked up in that student's results.
            if (chosen >= 0 && chosen < static_cast<int>(gStudents.size())) {
                const Student& student = gStudents[static_cast<size_t>(chosen)];
                if (static_cast<size_t>(item) < student.Results.size())
                    result = student.Results[static_cast<size_t>(item)];
            }
        }
        for (int half = 0; half < 2; ++half) {
            // Row 0 is the heading, so item 0 has rows 1 and 2, and the "High" row of item 3 is 2
            // * 3 + 1 + 1 = 8.
            const int row = 2 * item + 1 + half;
            Grid1->SetTextMatrix(row, 0, name);
            Grid1->SetCellFontBoldAt(row, 0, true);
            Grid1->SetTextMatrix(row, 1, half == 0 ? QStringLiteral("Last") : QStringLiteral("High"));
            Grid1->SetCellFontBoldAt(row, 1, true);
            for (int level = 0; level < kLevelCount; ++level) {
                const auto l = static_cast<size_t>(level);
                Grid1->SetTextMatrix(row, level + 2,
                                     QString::number(half == 0 ? result.LastScore[l] : result.HighScore[l]));
                Grid1->SetCellAlignmentAt(row, level + 2, kAlignCentre);
            }
            // Starts at column 1, because the merged name spans a black row and a red one and
            // keeps its own colour.
            for (int col = 1; col < kGridCols; ++col)
                Grid1->SetCellForeColourAt(row, col, half == 1 ? kRed : kBlack);
        }
    }
    Grid1->SetRedraw(true);
}

// Suggests the name in the home folder, so the box does not open in whatever folder the program
// was started from. The callers take an empty result as a cancel.
QString tabScores::AskFileName(const QString& title, const QString& name, const QString& filter) {
    return SaveFileBox(this, title, QDir::home().filePath(name), filter);
}

void tabScores::Say(const QString& text) {
    lblMessage->setText(text);
}

// Asks for the path and leaves the rest to ExportScoresTo, which can then be called with a path
// and no file box. The other exports are split in the same way.
void tabScores::cmdExportScores_Click() {
    const QString path =
        AskFileName(QStringLiteral("Export scores"),
                    QStringLiteral("Scores %1.csv").arg(QDate::currentDate().toString(Qt::ISODate)),
                    QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) ExportScoresTo(path);
}

// The scores follow the period chosen on the tab, not the subject or student shown in the grid.
// The result tells whether the file was written.
bool tabScores::ExportScoresTo(const QString& path) {
    SaveResult saved;
    {
        BusyPointer busy;
        saved = ExportScores(path.toStdString(), ReadHistory(HistoryFilePath()), ChosenOptions());
    }
    if (!saved) {
        MsgBoxStop(this, QStringLiteral("The scores were not exported.\r\r%1").arg(Qs(saved.error)), kTitle);
        // Clears the line, so that the success of an earlier export does not stay on view after a
        // failure.
        Say({});
        return false;
    }
    Say(QStringLiteral("The scores were written to \"%1\".").arg(path));
    return true;
}

void tabScores::cmdExportHistory_Click() {
    const QString path =
        AskFileName(QStringLiteral("Export history"),
                    QStringLiteral("History %1.csv").arg(QDate::currentDate().toString(Qt::ISODate)),
                    QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) ExportHistoryTo(path);
}

// Works in two stages, reading and writing, and reports each with its own message. Both run under
// the busy pointer, and the messages wait until its block has ended.
bool tabScores::ExportHistoryTo(const QString& path) {
    HistoryFile history;
    HistoryExport exported;
    {
        BusyPointer busy;
        history = ReadHistory(HistoryFilePath());
        if (history.error.empty()) {
            // The whole history goes through the same call as a range, with the first and last
            // possible days as its ends, so the date fields have no effect then.
            const bool all = optHistoryAll->isChecked();
            exported = ExportHistory(history, path.toStdString(), all ? kFirstDay : DayOf(dtFrom->date()),
                                     all ? kLastDay : DayOf(dtTo->date()));
        }
    }
    // This must be tested before exported.saved: after a failed reading nothing was exported, and
    // that result holds no reason to show.
    if (!history.error.empty()) {
        MsgBoxStop(this,
                   QStringLiteral("The history \"%1\" could not be read: %2")
                       .arg(Qs(HistoryFilePath()), Qs(history.error)),
                   kTitle);
        return false;
    }
    if (!exported.saved) {
        MsgBoxStop(this, QStringLiteral("The history was not exported.\r\r%1").arg(Qs(exported.saved.error)),
                   kTitle);
        Say({});
        return false;
    }
    // The path is filled in last, so a "%1" or "%2" in a folder's name is not taken for a place to
    // fill.
    QString text = QStringLiteral("%1 tests were written to \"%2\".").arg(exported.lines).arg(path);
    // Damaged lines do not stop the export, but the teacher is told how many are missing from the
    // file.
    if (history.skipped > 0)
        text += QStringLiteral(" %1 damaged lines of the history were left out.").arg(history.skipped);
    Say(text);
    return true;
}

namespace {

// Choice 3 is the student at index 2. Choice 0, no choice (-1) and a number beyond the class all
// give the report of the whole class, so the index passed on is valid.
Report ChosenReport(int choice, const ReportOptions& options) {
    const HistoryFile history = ReadHistory(HistoryFilePath());
    if (choice <= 0 || choice > static_cast<int>(gStudents.size())) return ClassReport(history, options);
    return StudentReport(choice - 1, history, options);
}

}  // namespace

void tabScores::cmdPrint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    // The report is made before the dialog opens, since its heading becomes the name of the print
    // job. Cancelling the dialog just discards it.
    Report report = ChosenReport(cmbReport->currentIndex(), ChosenOptions());
    printer.setDocName(Qs(report.content.heading));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print report"));
    if (dialog.exec() != QDialog::Accepted) return;
    // Placed after the dialog, so the pointer is normal while the teacher chooses a printer.
    BusyPointer busy;
    const int pages = PaintReport(report, printer);
    Say(QStringLiteral("%1 pages were sent to the printer.").arg(pages));
}

void tabScores::cmdSavePdf_Click() {
    // Suggests the student's name as the file name. Item 0 and no choice get a fixed name,
    // matching the class report that ChosenReport makes for them.
    const QString name =
        cmbReport->currentIndex() <= 0 ? QStringLiteral("Class report") : cmbReport->currentText();
    const QString path = AskFileName(QStringLiteral("Save as PDF"), name + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty()) SavePdfTo(path);
}

// An empty error text means the file was saved. The report is built inside the busy block too,
// because that reads the history file.
bool tabScores::SavePdfTo(const QString& path) {
    QString error;
    {
        BusyPointer busy;
        const Report report = ChosenReport(cmbReport->currentIndex(), ChosenOptions());
        error = SaveReportAsPdf(report, path);
    }
    if (!error.isEmpty()) {
        MsgBoxStop(this, QStringLiteral("The report was not saved.\r\r%1").arg(error), kTitle);
        Say({});
        return false;
    }
    Say(QStringLiteral("The report was saved as \"%1\".").arg(path));
    return true;
}

void tabScores::cmdImportStudents_Click() {
    const QString path = OpenFileBox(this, QStringLiteral("Import students"),
                                     QStringLiteral("Class lists (*.csv *.txt *.tsv);;All files (*)"));
    if (!path.isEmpty()) ImportStudentsFrom(path);
}

// Reads and previews a class list, and adds its students once the teacher accepts. False means
// that no student was added. True means they are in the class in memory; a failure to save them is
// reported separately.
bool tabScores::ImportStudentsFrom(const QString& path) {
    const QString title = QStringLiteral("Import students");
    FolderSync sync;
    ClassListFile file;
    {
        BusyPointer busy;
        sync = SyncWithFolder();  // the class as the other computers left it, for the names already in it
        file = ReadClassListFile(QFile::encodeName(path).toStdString());
    }
    // Shown before the file's own errors, because the sync has taken place whether or not the list
    // can be read.
    ShowNotes(this, sync.notes, title);
    if (!file.error.empty()) {
        MsgBoxStop(this, QStringLiteral("The students of\n%1\ncannot be imported.\n\n%2").arg(path, Qs(file.error)),
                   title);
        return false;
    }
    // The preview form of the question import is used again. It shows what this structure holds,
    // so the title and captions have to be set for students here.
    ImportPreview shown;
    shown.title = QStringLiteral("Lernova: Import Students");
    shown.file = QFileInfo(path).fileName() +
                 (file.hasHeader ? QStringLiteral(": with a header row") : QStringLiteral(": one name a line"));
    shown.summary = Qs(ClassListSummary(file));
    shown.countsCaption = QStringLiteral("Students");
    shown.counts = file.CountsPerLevel();
    shown.bad = file.bad;
    // Columns the reader did not use are named in the preview, so a misspelt heading is noticed
    // before the students are added.
    if (!file.ignoredColumns.empty()) {
        QStringList names;
        for (const std::string& name : file.ignoredColumns) names << QLatin1Char('"') + Qs(name) + QLatin1Char('"');
        shown.notes << QStringLiteral("Columns left out: %1.").arg(names.join(QStringLiteral(", ")));
    }
    shown.good = file.good.size();
    // The button states the number to be added: "Add 1 Student" for one, "Add 24 Students" for 24.
    const QString button = file.good.size() == 1 ? QStringLiteral("Add 1 Student")
                                                  : QStringLiteral("Add %1 Students").arg(file.good.size());
    frmQuestionPreview preview(
        shown, {QStringLiteral("They are added at the end of the class of %1.").arg(gStudents.size()), button, {}},
        this);
    preview.ShowModal();
    if (!preview.Accepted()) return false;
    SaveResult saved;
    {
        BusyPointer busy;
        // The students join the class in memory first, and SaveStudents then writes it out.
        // Nothing before this line adds the students of the file.
        ApplyClassList(file.good);
        saved = SaveStudents();
    }
    // Brings the new students into the lists and the grid before a save failure is reported, since
    // they are in memory either way.
    Refresh();
    ReportSaveFailure(this, saved, "students", gsStudentsFile, title);
    Say(QStringLiteral("%1 students were added to the class.").arg(file.good.size()));
    return true;
}

void tabScores::cmdExportClass_Click() {
    const QString path = AskFileName(QStringLiteral("Export class list"), QStringLiteral("Class list.csv"),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) ExportClassTo(path);
}

// The list is built from the students in memory together with the teacher's settings, which are
// loaded just before so that they are current.
bool tabScores::ExportClassTo(const QString& path) {
    LoadTeacherSettingsOrSay(this);  // the extra time as the other computers left it
    const std::string bytes = ExportClassList(gTeacherSettings);
    // The text is complete before the file is opened for writing, and the callback just appends
    // it. The path is encoded for the file system as in the import.
    const SaveResult saved = WriteFileSafely(QFile::encodeName(path).toStdString(),
                                             [&](ByteWriter& out) { out.Bytes() += bytes; });
    if (!saved) {
        MsgBoxStop(this, QStringLiteral("The class list was not exported.\r\r%1").arg(Qs(saved.error)), kTitle);
        Say({});
        return false;
    }
    Say(QStringLiteral("The class list was written to \"%1\".").arg(path));
    return true;
}

}  // namespace lernova
