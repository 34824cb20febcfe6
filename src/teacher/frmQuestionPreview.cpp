#include "teacher/frmQuestionPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "toolkit/controls.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

constexpr int kClientWidth = 10500;
constexpr int kClientHeight = 7200;

QLabel* PlainLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

}  // namespace

frmQuestionPreview::frmQuestionPreview(const QuestionFile& file, const QString& fileName,
                                       const QString& target, QWidget* parent)
    : Form(parent) {
    setObjectName(QStringLiteral("frmQuestionPreview"));
    setWindowTitle(QStringLiteral("Lernova: Import Questions"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);

    lblFile = PlainLabel(this, QStringLiteral("%1: %2").arg(fileName, Qs(DescribeFile(file))), "lblFile");
    layout->addWidget(lblFile);
    lblSummary = PlainLabel(this, Qs(SummaryOf(file)) + QLatin1Char(' ') + target, "lblSummary");
    SetBold(lblSummary, true);
    layout->addWidget(lblSummary);

    // The good rows per level, K to 12.
    const auto counts = file.CountsPerLevel();
    grdLevels = new QTableWidget(1, kLevelCount, this);
    grdLevels->setObjectName(QStringLiteral("grdLevels"));
    grdLevels->setAccessibleName(QStringLiteral("Questions per level"));
    grdLevels->setVerticalHeaderLabels({QStringLiteral("Questions")});
    for (int level = 0; level < kLevelCount; ++level) {
        grdLevels->setHorizontalHeaderItem(level, Cell(Qs(LevelCaption(level)), Qt::AlignCenter));
        grdLevels->setItem(0, level,
                           Cell(QString::number(counts[static_cast<size_t>(level)]), Qt::AlignCenter));
    }
    grdLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLevels->setFixedHeight(grdLevels->horizontalHeader()->sizeHint().height() + grdLevels->rowHeight(0) +
                              2 * grdLevels->frameWidth());
    grdLevels->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdLevels->setSelectionMode(QAbstractItemView::NoSelection);
    grdLevels->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(grdLevels);

    lblBad =
        PlainLabel(this,
                   file.bad.empty() ? QStringLiteral("Every row can be imported.")
                                    : QStringLiteral("These rows cannot be imported and will be left out:"),
                   "lblBad");
    layout->addWidget(lblBad);
    grdBad = new QTableWidget(static_cast<int>(file.bad.size()), 2, this);
    grdBad->setObjectName(QStringLiteral("grdBad"));
    grdBad->setAccessibleName(QStringLiteral("Rows that cannot be imported"));
    grdBad->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Reason")});
    grdBad->verticalHeader()->hide();
    grdBad->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBad->setWordWrap(true);
    for (size_t i = 0; i < file.bad.size(); ++i) {
        const int row = static_cast<int>(i);
        grdBad->setItem(row, 0, Cell(QString::number(file.bad[i].line), Qt::AlignRight | Qt::AlignVCenter));
        grdBad->setItem(row, 1, Cell(Qs(file.bad[i].reason)));
    }
    grdBad->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdBad->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdBad->setVisible(!file.bad.empty());
    // Long reasons wrap to the column's width once it is known; past a thousand rows the table
    // keeps one line a row and stays quick.
    connect(grdBad->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 1 && grdBad->rowCount() <= 1000) grdBad->resizeRowsToContents();
    });
    layout->addWidget(grdBad, 1);

    QStringList notes;
    for (const std::string& note : NotesOn(file)) notes << Qs(note);
    lblNotes = PlainLabel(this, notes.join(QLatin1Char('\n')), "lblNotes");
    lblNotes->setVisible(!notes.isEmpty());
    layout->addWidget(lblNotes);
    if (file.bad.empty()) layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    const int good = static_cast<int>(file.good.size());
    cmdImport = new QPushButton(
        good == 1 ? QStringLiteral("Import 1 Question") : QStringLiteral("Import %1 Questions").arg(good),
        this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setEnabled(good > 0);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    if (good > 0) SetDefaultButton(cmdImport);
    SetCancelButton(cmdCancel);
    connect(cmdImport, &QPushButton::clicked, this, &frmQuestionPreview::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmQuestionPreview::cmdCancel_Click);
}

void frmQuestionPreview::Form_Load() {
    CentreOnScreen(this);
}

void frmQuestionPreview::cmdImport_Click() {
    mbImport = true;
    Unload();
}

void frmQuestionPreview::cmdCancel_Click() {
    mbImport = false;
    Unload();
}

}  // namespace lernova
