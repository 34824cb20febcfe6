/*
 * Shows the test history as a chart of scores over time and a coloured grid of arithmetic facts,
 * both narrowed by the choices at the top. Showing the tab reads the history file if it has
 * changed, refills the lists of students and subjects and redraws. After that, a changed choice
 * goes through Filter() to DrawChart, DrawFacts or both, which work on the history kept in memory.
 * While the code itself changes the choices, mbFilling is set so that the signals neither draw nor
 * save. Days are counted from 1970 and turned into UTC seconds with the local offset for the
 * chart.
 */
#include "teacher/tabProgress.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "store/store.h"
#include "teacher/teacher_guard.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"

namespace lernova {

namespace {

// The least width of a grid column; rows are made 4 pixels lower than this.
constexpr int kFactCellPixels = 23;
constexpr int64_t kDaySeconds = 86400;

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression. The accessible name is what a screen reader speaks.
template <typename T>
T* Named(T* widget, const QString& name, const QString& accessible) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    return widget;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Turns a calendar date into the day number the filters and the chart count in; DateOf is the way
// back.
int64_t DayOf(const QDate& date) {
    return DaysFromCivil(date.year(), date.month(), date.day());
}

QDate DateOf(int64_t day) {
    const CivilDate d = CivilFromDays(day);
    return QDate(d.year, d.month, d.day);
}

// Chart time: milliseconds since 1970 UTC.
qreal ChartTime(int64_t seconds) {
    return static_cast<qreal>(seconds) * 1000.0;
}

// "1 test", "2 tests".
QString Counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// In the order of the entries of cmbOperation, whose index picks the sign in DrawFacts. Change
// both together.
constexpr char kOperations[] = {'+', '-', 'x', '/'};

// Green when no answer was wrong, through yellow, to red when all were.
QColor ShareColour(double wrongShare) {
    // The hue runs from 120 (green) over 60 (yellow) to 0 (red): a share of 0.25 gives 90, a
    // yellowish green. The share must lie between 0 and 1, or the hue leaves that range.
    return QColor::fromHsv(static_cast<int>(120 * (1.0 - wrongShare)), 140, 250);
}

}  // namespace

tabProgress::tabProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabProgress"));
    today_ = DayOf(QDate::currentDate());
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    cmbStudent = Named(new QComboBox(this), QStringLiteral("cmbStudent"), QStringLiteral("Student"));
    cmbStudent->setMinimumContentsLength(16);
    cmbSubject = Named(new QComboBox(this), QStringLiteral("cmbSubject"), QStringLiteral("Subject"));
    cmbSubject->setMinimumContentsLength(12);
    cmbLevel = Named(new QComboBox(this), QStringLiteral("cmbLevel"), QStringLiteral("Level"));
    // Added in level order, because DrawChart takes the row number as the level.
    for (int level = 0; level < kLevelCount; ++level) cmbLevel->addItem(Qs(LevelCaption(level)));
    cmbPeriod = Named(new QComboBox(this), QStringLiteral("cmbPeriod"), QStringLiteral("Period"));
    // The row number is cast to PeriodKind in Filter() and compared with PeriodKind::Term in
    // Redraw(), so the entries must stay in the order of that enum.
    cmbPeriod->addItems({QStringLiteral("Last 4 weeks"), QStringLiteral("This term"), QStringLiteral("All")});
    // The date is set before any signal is connected, so filling it in here does not save it back
    // to the settings.
    dtTermStart = Named(new QDateEdit(DateOf(TermFirstDay(today_)), this), QStringLiteral("dtTermStart"),
                        QStringLiteral("The term began on"));
    dtTermStart->setCalendarPopup(true);
    dtTermStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    choices->addWidget(Caption(QStringLiteral("Student:"), cmbStudent, this));
    choices->addWidget(cmbStudent);
    choices->addWidget(Caption(QStringLiteral("Subject:"), cmbSubject, this));
    choices->addWidget(cmbSubject);
    choices->addWidget(Caption(QStringLiteral("Level:"), cmbLevel, this));
    choices->addWidget(cmbLevel);
    choices->addWidget(Caption(QStringLiteral("Period:"), cmbPeriod, this));
    choices->addWidget(cmbPeriod);
    choices->addWidget(Caption(QStringLiteral("Term began:"), dtTermStart, this));
    choices->addWidget(dtTermStart);
    choices->addStretch(1);
    layout->addLayout(choices);

    auto* body = new QHBoxLayout;
    auto* chartSide = new QVBoxLayout;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chartView =
        Named(new QChartView(chart, this), QStringLiteral("chartView"), QStringLiteral("Scores over time"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumWidth(380);
    lblChartNote = Named(new QLabel(this), QStringLiteral("lblChartNote"), QStringLiteral("About the chart"));
    lblChartNote->setTextFormat(Qt::PlainText);
    lblChartNote->setWordWrap(true);
    chartSide->addWidget(chartView, 1);
    chartSide->addWidget(lblChartNote);
    body->addLayout(chartSide, 1);

    auto* facts = new QGroupBox(QStringLiteral("Arithmetic facts"), this);
    auto* factsLayout = new QVBoxLayout(facts);
    auto* factChoices = new QHBoxLayout;
    cmbOperation = Named(new QComboBox(facts), QStringLiteral("cmbOperation"), QStringLiteral("Operation"));
    cmbOperation->addItems({QStringLiteral("+ Addition"), QStringLiteral("- Subtraction"),
                            QStringLiteral("x Multiplication"), QStringLiteral("/ Division")});
    // Starts on multiplication, the third entry.
    cmbOperation->setCurrentIndex(2);
    cmbFactLevels =
        Named(new QComboBox(facts), QStringLiteral("cmbFactLevels"), QStringLiteral("Levels of the facts"));
    // This entry takes row 0, so a level stands one row below its number and DrawFacts subtracts
    // 1: row 0 gives -1, row 1 gives level 0.
    cmbFactLevels->addItem(QStringLiteral("All levels"));
    for (int level = 0; level < kLevelCount; ++level)
        cmbFactLevels->addItem(QStringLiteral("Level %1").arg(Qs(LevelCaption(level))));
    factChoices->addWidget(cmbOperation);
    factChoices->addWidget(cmbFactLevels);
    factChoices->addStretch(1);
    factsLayout->addLayout(factChoices);
    lblFactAxes =
        Named(new QLabel(facts), QStringLiteral("lblFactAxes"), QStringLiteral("How to read the grid"));
    lblFactAxes->setWordWrap(true);
    lblFactAxes->setTextFormat(Qt::PlainText);
    factsLayout->addWidget(lblFactAxes);
    grdFacts = Named(new QTableWidget(facts), QStringLiteral("grdFacts"), QStringLiteral("Arithmetic facts"));
    grdFacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFacts->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont small = grdFacts->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    grdFacts->setFont(small);
    // Wide enough for "100" with the cell's margins: a cut figure would hide the worst facts.
    const int textMargin = grdFacts->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdFacts) + 1;
    // The font and style decide whether 23 pixels are enough. If "100" is 18 wide and the margin
    // 3, the cell needs 18 + 6 + 2 = 26 and the column grows to that.
    const int cellWidth = std::max(kFactCellPixels,
                                   QFontMetrics(small).horizontalAdvance(QStringLiteral("100")) + 2 * textMargin + 2);
    grdFacts->horizontalHeader()->setDefaultSectionSize(cellWidth);
    grdFacts->horizontalHeader()->setMinimumSectionSize(cellWidth);
    grdFacts->verticalHeader()->setDefaultSectionSize(kFactCellPixels - 4);
    grdFacts->verticalHeader()->setMinimumSectionSize(kFactCellPixels - 4);
    // Room for 13 x 13 without scrolling; wider ranges scroll.
    grdFacts->setMinimumSize(64 + 13 * cellWidth, 44 + 13 * (kFactCellPixels - 4));
    grdFacts->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdFacts->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    factsLayout->addWidget(grdFacts, 1);
    auto* key =
        new QLabel(QStringLiteral("Colour: the share answered wrong, from green (none) through yellow to red "
                                  "(all); the number is that share in per cent. Point at a fact for its "
                                  "counts. White: not asked."),
                   facts);
    key->setWordWrap(true);
    factsLayout->addWidget(key);
    body->addWidget(facts, 0);
    layout->addLayout(body, 1);

    lblHistory = Named(new QLabel(this), QStringLiteral("lblHistory"), QStringLiteral("About the history"));
    lblHistory->setTextFormat(Qt::PlainText);
    layout->addWidget(lblHistory);

    // Each choice redraws what reads it: the level only the chart, the operation and the
    // facts' levels only the grid, the rest both.
    for (QComboBox* box : {cmbStudent, cmbSubject, cmbPeriod})
        connect(box, &QComboBox::currentIndexChanged, this, &tabProgress::Choice_Change);
    connect(dtTermStart, &QDateEdit::dateChanged, this, &tabProgress::Choice_Change);
    // The term's start is kept for the next time, on every computer of the data folder.
    connect(dtTermStart, &QDateEdit::dateChanged, this, [this] {
        // Runs after Choice_Change, which was connected first, so the redraw is done before the
        // settings are written. A date set by SetToday does not get this far.
        if (mbFilling) return;
        const int64_t day = DayOf(dtTermStart->date());
        // Writes only a real change, so going back to the stored date does not touch the settings.
        if (gTeacherSettings.termFirstDay != day)
            UpdateTeacherSettingsOrSay(this, [day](TeacherSettings& settings) { settings.termFirstDay = day; });
    });
    connect(cmbLevel, &QComboBox::currentIndexChanged, this, [this] {
        if (!mbFilling) DrawChart();
    });
    for (QComboBox* box : {cmbOperation, cmbFactLevels})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!mbFilling) DrawFacts();
        });
    // Comes after the connections, which is harmless because FillChoices sets mbFilling. Nothing
    // is drawn yet: the history is first read when the tab is shown.
    FillChoices();
}

// Moves the tab to another day. The term's start is worked out anew for that day under mbFilling,
// so it is neither saved nor drawn twice, and one redraw follows. The history is not read again.
void tabProgress::SetToday(int64_t day) {
    today_ = day;
    mbFilling = true;
    dtTermStart->setDate(DateOf(TermFirstDay(today_)));
    mbFilling = false;
    Redraw();
}

// The lists are refilled at each showing because students and subjects may have changed meanwhile.
// Drawing comes after both the history and the lists, since it reads them.
void tabProgress::showEvent(QShowEvent* event) {
    LoadHistory();
    FillChoices();
    Redraw();
    QWidget::showEvent(event);
}

void tabProgress::FillChoices() {
    mbFilling = true;
    // Read before clear(), which loses the current row. The first time the list is empty and the
    // program's current student is taken, one row further down because row 0 is the whole class:
    // student 0 becomes row 1.
    const int student = cmbStudent->count() > 0 ? cmbStudent->currentIndex() : gnCurrentStudent + 1;
    const int subject = cmbSubject->count() > 0 ? cmbSubject->currentIndex() : gnCurrentSubject;
    cmbStudent->clear();
    cmbStudent->addItem(QStringLiteral("The whole class"));
    for (const Student& s : gStudents) cmbStudent->addItem(Qs(s.Name));
    // The list may have become shorter. With 25 students the last row is 25, so a remembered row
    // 30 becomes 25.
    cmbStudent->setCurrentIndex(std::clamp(student, 0, cmbStudent->count() - 1));
    cmbSubject->clear();
    for (const Subject& s : gSubjects) cmbSubject->addItem(Qs(s.Name));
    // With no subjects the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the inner maximum keeps it at 0.
    cmbSubject->setCurrentIndex(std::clamp(subject, 0, std::max(0, cmbSubject->count() - 1)));
    if (cmbLevel->currentIndex() < 0)
        cmbLevel->setCurrentIndex(std::clamp(gnCurrentLevel, 0, kLevelCount - 1));
    mbFilling = false;
}

void tabProgress::LoadHistory() {
    const QFileInfo info(Qs(HistoryFilePath()));
    // Size and time together tell whether the file has changed; a missing file counts as -1 and 0.
    // Both are taken before reading, so a test added during the read makes the next showing read
    // again.
    const int64_t size = info.exists() ? info.size() : -1;
    const int64_t time = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    if (size == fileSize_ && time == fileTime_) return;
    BusyPointer busy;
    history_ = CompactHistory();  // the old one let go before the new one is read
    history_ = ReadCompactHistory(HistoryFilePath());
    // Noted even when the read failed, so the same unreadable file is not tried at each showing
    // but only after it changes.
    fileSize_ = size;
    fileTime_ = time;
    QString text;
    if (!history_.error.empty()) {
        text = QStringLiteral("The history \"%1\" could not be read: %2")
                   .arg(Qs(HistoryFilePath()), Qs(history_.error));
    } else if (history_.records.empty() && history_.skipped == 0) {
        text = QStringLiteral("No test is in the history yet; every test from now on is.");
    } else {
        text = QStringLiteral("%1 tests in the history.").arg(history_.records.size());
        if (history_.skipped > 0)
            text +=
                QStringLiteral(" %1 damaged lines could not be read and were skipped (the first is line %2).")
                    .arg(history_.skipped)
                    .arg(history_.firstSkippedLine);
    }
    lblHistory->setText(text);
}

void tabProgress::Choice_Change() {
    if (mbFilling) return;
    Redraw();
}

// Builds the filter both drawings start from. Row 0 of the student list gives -1 here, which
// leaves the student unset and so means the whole class. DrawFacts passes level -1 for its entry
// "All levels".
HistoryFilter tabProgress::Filter(int level) const {
    HistoryFilter filter;
    const int student = cmbStudent->currentIndex() - 1;
    if (student >= 0 && student < static_cast<int>(gStudents.size())) {
        filter.student = gStudents[static_cast<size_t>(student)].Name;
        filter.studentId = gStudents[static_cast<size_t>(student)].Id;
    }
    const int subject = cmbSubject->currentIndex();
    if (subject >= 0 && subject < static_cast<int>(gSubjects.size())) {
        filter.subject = gSubjects[static_cast<size_t>(subject)].Name;
        filter.subjectId = gSubjects[static_cast<size_t>(subject)].Id;
    }
    filter.level = level;
    const auto period = static_cast<PeriodKind>(std::max(0, cmbPeriod->currentIndex()));
    // The term's start is passed whatever the period is; it is up to the chosen period whether it
    // counts.
    filter.firstDay = PeriodFirstDay(period, today_, DayOf(dtTermStart->date()));
    return filter;
}

void tabProgress::Redraw() {
    // The date can be edited only while the period is the term, as it is the one that begins on
    // it.
    dtTermStart->setEnabled(cmbPeriod->currentIndex() == static_cast<int>(PeriodKind::Term));
    DrawChart();
    DrawFacts();
}

void tabProgress::DrawChart() {
    QChart* chart = chartView->chart();
    // Removing the series deletes them, but removeAxis hands the axis back to the caller, so each
    // must be deleted here or it would pile up with every redraw.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const int level = std::max(0, cmbLevel->currentIndex());
    const HistoryFilter filter = Filter(level);
    const std::vector<ScorePoint> points = ScoresOverTime(history_, filter);
    const std::vector<DayBand> bands = DailyBands(history_, filter);
    // In seconds, taken once for today and used for each day drawn. A local midnight is day *
    // 86400 - offset: at an offset of 7200 it falls at 22:00 UTC of the day before.
    const int32_t localOffset = LocalUtcOffset(today_ * kDaySeconds);

    // The class as one point a day: a test each would be a chart item each.
    auto* band = new QAreaSeries;
    // The band's edges are children of the band and go when the chart deletes it. They are not
    // added to the chart themselves, so they get no line or legend entry.
    auto* lower = new QLineSeries(band);
    auto* upper = new QLineSeries(band);
    QList<QPointF> median;
    median.reserve(static_cast<qsizetype>(bands.size()));
    // Scores widen this range but never narrow it, so 0 and 1 are on the axis even if no test is
    // found.
    double low = 0, high = 1;
    int64_t firstTime = today_ * kDaySeconds - localOffset;
    if (!bands.empty()) firstTime = bands.front().day * kDaySeconds - localOffset;
    for (const DayBand& b : bands) {
        // A day's point sits at local noon, in the middle of its day: at an offset of 7200, 43200
        // - 7200 puts it at 10:00 UTC.
        const qreal x = ChartTime(b.day * kDaySeconds + kDaySeconds / 2 - localOffset);
        lower->append(x, b.lower);
        upper->append(x, b.upper);
        median.append(QPointF(x, b.median));
        low = std::min(low, b.lower);
        high = std::max(high, b.upper);
    }
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(QStringLiteral("Middle half of the class"));
    band->setPen(Qt::NoPen);
    band->setBrush(QColor(200, 90, 0, 50));
    chart->addSeries(band);
    auto* medianSeries = new QLineSeries;
    medianSeries->setName(QStringLiteral("Class median"));
    medianSeries->setPen(QPen(QColor(200, 90, 0), 2));
    medianSeries->setPointsVisible(bands.size() < 60);  // a day or a few would show no line
    medianSeries->replace(median);
    chart->addSeries(medianSeries);

    const QString subject = cmbSubject->currentText();
    const std::optional<int32_t> best = BestScore(points);
    // For the whole class the filter has no student, and only the band and the median are drawn. A
    // student's own scores can stretch both the score range and the start of the axis.
    if (filter.student) {
        QList<QPointF> scores;
        scores.reserve(static_cast<qsizetype>(points.size()));
        for (const ScorePoint& p : points) {
            scores.append(QPointF(ChartTime(p.time), p.score));
            low = std::min(low, static_cast<double>(p.score));
            high = std::max(high, static_cast<double>(p.score));
        }
        if (!points.empty()) firstTime = std::min(firstTime, points.front().time);
        auto* series = new QLineSeries;
        series->setName(cmbStudent->currentText());
        series->setPointsVisible(true);
        series->replace(scores);
        chart->addSeries(series);
    }
    // The axis runs to the end of today, so today's tests and its noon point lie inside it.
    const int64_t lastTime = (today_ + 1) * kDaySeconds - localOffset;
    // A period with a beginning sets the start of the axis, even when the first test came later;
    // otherwise it starts at the earliest data found, or today if there is none.
    if (filter.firstDay != kEveryDay) firstTime = filter.firstDay * kDaySeconds - localOffset;
    const TimeAxis axis = TimeAxisFor(firstTime, lastTime, localOffset);

    if (filter.student && best) {
        // The best of the tests shown: the students file's high score may have been reset
        // since, or come from tests before the period.
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("Best of these tests: %1").arg(*best));
        // Drawn from end to end of the time axis, which is why the axis is computed before this
        // line and not with the axis widgets below.
        line->append(ChartTime(axis.first), *best);
        line->append(ChartTime(axis.last), *best);
        line->setPen(QPen(QColor(0, 128, 0), 2, Qt::DashLine));
        chart->addSeries(line);
        auto* reached = new QScatterSeries;
        reached->setName(QStringLiteral("At the best"));
        reached->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        reached->setMarkerSize(11);
        reached->setColor(QColor(0, 128, 0));
        // Marks each test that reached the best, not just the first: scores of 7, 9 and 9 give two
        // squares.
        for (const ScorePoint& p : points)
            if (p.score == *best) reached->append(ChartTime(p.time), p.score);
        chart->addSeries(reached);
        // The green square on the green line needs no entry of its own.
        for (QLegendMarker* marker : chart->legend()->markers(reached)) marker->setVisible(false);
    }

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QString::fromStdString(axis.format));
    timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartTime(axis.first))),
                       QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartTime(axis.last))));
    timeAxis->setTickCount(axis.ticks);
    auto* scoreAxis = new QValueAxis;
    // Leaves a point of room on both sides: scores from 3 to 12 give -1 to 13, as low starts at 0.
    // applyNiceNumbers may then widen this to round ticks.
    scoreAxis->setRange(low - 1, high + 1);
    scoreAxis->applyNiceNumbers();
    scoreAxis->setLabelFormat(QStringLiteral("%d"));
    scoreAxis->setTitleText(QStringLiteral("Score"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(scoreAxis, Qt::AlignLeft);
    // Attaching comes last because both the series and the axis must already belong to the chart.
    // A series added after this loop would not follow these axes.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(timeAxis);
        series->attachAxis(scoreAxis);
    }
    chart->setTitle(QStringLiteral("%1, level %2").arg(subject, Qs(LevelCaption(level))));

    // Decided by the tests found, not by the bands: a student without a test gets this note even
    // when the class band is drawn.
    if (points.empty()) {
        lblChartNote->setText(
            QStringLiteral("No test of %1 at level %2 by %3 in this period.")
                .arg(subject, Qs(LevelCaption(level)),
                     filter.student ? cmbStudent->currentText() : QStringLiteral("the class")));
    } else {
        const QString about =
            QStringLiteral("The band: the middle half of the class's scores each day, around their median.");
        const QString tests = Counted(static_cast<qsizetype>(points.size()), "test", "tests");
        lblChartNote->setText(filter.student ? QStringLiteral("%1 shown. %2").arg(tests, about)
                                             : QStringLiteral("%1 on %2. %3")
                                                   .arg(tests, Counted(static_cast<qsizetype>(bands.size()),
                                                                       "day", "days"),
                                                        about));
    }
}

void tabProgress::DrawFacts() {
    // No selection would give -1, so the index is held within the four signs.
    const char op = kOperations[std::clamp(cmbOperation->currentIndex(), 0, 3)];
    HistoryFilter filter = Filter(cmbFactLevels->currentIndex() - 1);
    // Replaces the subject chosen at the top: the facts are counted for the first subject,
    // whichever one the chart shows. The student and the period still apply.
    filter.subject = gSubjects.empty() ? std::string("Arithmetic") : gSubjects[0].Name;
    filter.subjectId = gSubjects.empty() ? 0 : gSubjects[0].Id;
    const FactGrid grid = CountFacts(history_, filter, op);

    // For + and x the row and column are the two numbers asked. For - and / the row is the second
    // number and the column the result, and the first number is worked out from them.
    const bool plain = op == '+' || op == 'x';
    lblFactAxes->setText(plain       ? QStringLiteral("Rows: the first number; columns: the second number.")
                         : op == '-' ? QStringLiteral("Rows: the number taken away; columns: the result.")
                                     : QStringLiteral("Rows: the number divided by; columns: the result."));
    // Keeps the table from repainting while its cells are filled one by one.
    grdFacts->setUpdatesEnabled(false);
    // Deletes the old cells with their colours and tips, so nothing of the previous operation is
    // left behind when the new grid has other bounds.
    grdFacts->clear();
    grdFacts->setRowCount(grid.Rows());
    grdFacts->setColumnCount(grid.Cols());
    QStringList rows, cols;
    for (int r = grid.firstRow; r <= grid.lastRow; ++r) rows << QString::number(r);
    for (int c = grid.firstCol; c <= grid.lastCol; ++c) cols << QString::number(c);
    grdFacts->setVerticalHeaderLabels(rows);
    grdFacts->setHorizontalHeaderLabels(cols);
    const QString symbol = QString(QLatin1Char(op));
    for (int r = grid.firstRow; r <= grid.lastRow; ++r) {
        for (int c = grid.firstCol; c <= grid.lastCol; ++c) {
            const FactCount& count = grid.At(r, c);
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // The fact as the student saw it.
            const QString fact =
                plain
                    ? QStringLiteral("%1 %2 %3 = %4").arg(r).arg(symbol).arg(c).arg(op == '+' ? r + c : r * c)
                    : QStringLiteral("%1 %2 %3 = %4")
                          .arg(op == '-' ? r + c : r * c)
                          .arg(symbol)
                          .arg(r)
                          .arg(c);
            // A fact not asked gets no colour and no figure, only the tip. This test also keeps
            // the division below from dividing by zero.
            if (count.asked == 0) {
                item->setToolTip(QStringLiteral("%1: not asked").arg(fact));
                item->setData(Qt::AccessibleDescriptionRole, item->toolTip());
            } else {
                const double share = static_cast<double>(count.wrong) / count.asked;
                item->setBackground(ShareColour(share));
                // Rounded to the nearest whole: 1 wrong of 3 shows 33, 2 of 3 show 67. The tip
                // below rounds the same way, so the two agree.
                item->setText(QString::number(static_cast<int>(share * 100 + 0.5)));
                item->setToolTip(QStringLiteral("%1: asked %2 %3, %4 wrong (%5%)")
                                     .arg(fact)
                                     .arg(count.asked)
                                     .arg(count.asked == 1 ? QStringLiteral("time") : QStringLiteral("times"))
                                     .arg(count.wrong)
                                     .arg(static_cast<int>(share * 100 + 0.5)));
                // The tip's counts are repeated for screen readers, which cannot see the colour.
                item->setData(Qt::AccessibleDescriptionRole, item->toolTip());
            }
            // The grid's numbers need not start at 0 but table rows do: if firstRow is 1, fact row
            // 1 goes into table row 0. The table takes ownership of the item.
            grdFacts->setItem(r - grid.firstRow, c - grid.firstCol, item);
        }
    }
    grdFacts->setUpdatesEnabled(true);
}

}  // namespace lernova
