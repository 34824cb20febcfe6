/*
 * Shows what a file to import holds and where it would go, and records whether the teacher
 * accepts; it imports nothing itself. A QuestionFile is first turned into an ImportPreview, and a
 * single constructor builds the window from that, so another kind of list can use the window with
 * its own title and captions. Everything is filled in during construction. The caller reads
 * Accepted() after the window has closed.
 */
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

// The format is set before the text, because a QLabel otherwise guesses and could take a file name
// or a note with tags in it for rich text.
QLabel* PlainLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Leaves out the editable flag, so the cell can be selected but not typed into. The table owns the
// item once it is set.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

}  // namespace

namespace {

// Copies all that the window needs, so the preview does not depend on `file` afterwards. The title
// and countsCaption keep their defaults, which are worded for questions.
ImportPreview PreviewOf(const QuestionFile& file, const QString& fileName) {
    ImportPreview preview;
    preview.file = QStringLiteral("%1: %2").arg(fileName, Qs(DescribeFile(file)));
    preview.summary = Qs(SummaryOf(file));
    preview.counts = file.CountsPerLevel();
    preview.bad = file.bad;
    for (const std::string& note : NotesOn(file)) preview.notes << Qs(note);
    preview.good = file.good.size();
    return preview;
}

}  // namespace

// The temporary preview lives until the other constructor has finished, which is long enough: the
// widgets take their own copies of its texts and the window keeps no reference to it.
frmQuestionPreview::frmQuestionPreview(const QuestionFile& file, const QString& fileName,
                                       const ImportPreviewTarget& target, QWidget* parent)
    : frmQuestionPreview(PreviewOf(file, fileName), target, parent) {}

frmQuestionPreview::frmQuestionPreview(const ImportPreview& file, const ImportPreviewTarget& target,
                                       QWidget* parent)
    : Form(parent) {
    setObjectName(QStringLiteral("frmQuestionPreview"));
    setWindowTitle(file.title);
    SetClientSizeTw(this, kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);

    lblFile = PlainLabel(this, file.file, "lblFile");
    layout->addWidget(lblFile);
    lblSummary = PlainLabel(this, file.summary + QLatin1Char(' ') + target.description, "lblSummary");
    SetBold(lblSummary, true);
    layout->addWidget(lblSummary);
    lblRefusal = PlainLabel(this, target.refusal, "lblRefusal");
    SetForeColour(lblRefusal, kRed);
    lblRefusal->setVisible(!target.refusal.isEmpty());
    layout->addWidget(lblRefusal);

    // The good rows per level, K to 12.
    const auto& counts = file.counts;
    grdLevels = new QTableWidget(1, kLevelCount, this);
    grdLevels->setObjectName(QStringLiteral("grdLevels"));
    grdLevels->setAccessibleName(file.countsCaption + QStringLiteral(" per level"));
    grdLevels->setVerticalHeaderLabels({file.countsCaption});
    // The column number is the level itself, with 0 for K. The array has kLevelCount entries too,
    // so the index stays in range.
    for (int level = 0; level < kLevelCount; ++level) {
        grdLevels->setHorizontalHeaderItem(level, Cell(Qs(LevelCaption(level)), Qt::AlignCenter));
        grdLevels->setItem(0, level,
                           Cell(QString::number(counts[static_cast<size_t>(level)]), Qt::AlignCenter));
    }
    grdLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Just tall enough for the header, the one row and the frame above and below: 24, 30 and a
    // frame of 1 give 56 pixels. It is worked out after the cells are set, since the header's
    // height depends on its captions.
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
    // One line a row, so that many rows show at once; a reason cut at the edge shows whole
    // as the cell's tooltip.
    grdBad->setWordWrap(false);
    grdBad->setTextElideMode(Qt::ElideRight);
    // The hidden vertical header still governs the row heights. Fixed rows take the default size
    // below, so a font 16 pixels high gives rows of 22.
    grdBad->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdBad->verticalHeader()->setDefaultSectionSize(grdBad->fontMetrics().height() + 6);
    for (size_t i = 0; i < file.bad.size(); ++i) {
        const int row = static_cast<int>(i);
        grdBad->setItem(row, 0, Cell(QString::number(file.bad[i].line), Qt::AlignRight | Qt::AlignVCenter));
        QTableWidgetItem* reason = Cell(Qs(file.bad[i].reason));
        reason->setToolTip(reason->text());
        grdBad->setItem(row, 1, reason);
    }
    grdBad->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdBad->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A hidden table takes no room in the layout, so with no bad rows the stretch added further
    // down fills the space instead and keeps the labels together at the top.
    grdBad->setVisible(!file.bad.empty());
    layout->addWidget(grdBad, 1);

    lblNotes = PlainLabel(this, file.notes.join(QLatin1Char('\n')), "lblNotes");
    lblNotes->setVisible(!file.notes.isEmpty());
    layout->addWidget(lblNotes);
    if (file.bad.empty()) layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    // Both are needed: at least one good row, and a target that is not refused. Bad rows alone do
    // not block the import; 200 good and 3 bad still allow it.
    const bool allowed = file.good > 0 && target.refusal.isEmpty();
    cmdImport = new QPushButton(this);
    SetPlainCaption(cmdImport, target.importCaption);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setEnabled(allowed);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Enter is tied to the import only when it can go ahead; Esc cancels in either case.
    if (allowed) SetDefaultButton(cmdImport);
    SetCancelButton(cmdCancel);
    connect(cmdImport, &QPushButton::clicked, this, &frmQuestionPreview::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmQuestionPreview::cmdCancel_Click);
}

void frmQuestionPreview::Form_Load() {
    CentreOnScreen(this);
}

void frmQuestionPreview::cmdImport_Click() {
    // The method is public and can be called without a click, so the button's state is checked
    // here as well. This keeps Accepted() false for an import that is not allowed.
    if (!cmdImport->isEnabled()) return;
    mbImport = true;
    Unload();
}

void frmQuestionPreview::cmdCancel_Click() {
    mbImport = false;
    Unload();
}

}  // namespace lernova
