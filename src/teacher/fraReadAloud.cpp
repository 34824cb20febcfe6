/*
 * Shows the reading-aloud settings and saves each change at once. The controls are filled from
 * gTeacherSettings by Refresh; a user's change goes through a handler to
 * UpdateTeacherSettingsOrSay, and if that fails Refresh puts the old state back. mbFilling tells
 * the handlers that a change comes from Refresh and not from the user. The voice is looked up
 * separately by ShowVoice, when the frame is shown with reading aloud in use, when it is switched
 * on, or when the button asks for a sample.
 */
#include "teacher/fraReadAloud.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "store/store.h"
#include "teacher/core/settings.h"
#include "teacher/teacher_guard.h"
#include "testing/read_aloud.h"
#include "toolkit/controls.h"

namespace lernova {

namespace {

// These texts are also the stored state of a cell: grdStudents_Change compares the cell's text
// with them to get the choice back. Their order must match ChoiceIndex, and the three must differ.
const QString kChoiceTexts[] = {QStringLiteral("As the level"), QStringLiteral("Yes"), QStringLiteral("No")};

int ChoiceIndex(std::optional<bool> choice) {
    return !choice ? 0 : *choice ? 1 : 2;
}

// The choice column is edited in a drop-down that exists only while a cell is edited, so
// that a class of thousands costs one item a cell.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        for (const QString& text : kChoiceTexts) box->addItem(text);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    // Setting the data makes the table emit itemChanged, and that is what leads to the choice
    // being saved.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

}  // namespace

fraReadAloud::fraReadAloud(QWidget* parent) : QGroupBox(QStringLiteral("Reading Aloud"), parent) {
    setObjectName(QStringLiteral("fraReadAloud"));
    auto* layout = new QVBoxLayout(this);
    chkYoungest = new QCheckBox(
        QStringLiteral("Read the questions aloud to students of levels K and 1 who have no choice of their own"), this);
    chkYoungest->setObjectName(QStringLiteral("chkYoungest"));
    layout->addWidget(chkYoungest);
    auto* fields = new QFormLayout;
    cmbRate = new QComboBox(this);
    cmbRate->setObjectName(QStringLiteral("cmbRate"));
    cmbRate->setAccessibleName(QStringLiteral("Speed of the voice"));
    cmbRate->addItems({QStringLiteral("Normal"), QStringLiteral("Slow")});
    fields->addRow(QStringLiteral("Speed:"), cmbRate);
    cmdTryVoice = new QPushButton(QStringLiteral("Try the Voice"), this);
    cmdTryVoice->setObjectName(QStringLiteral("cmdTryVoice"));
    cmdTryVoice->setAutoDefault(false);
    fields->addRow(QString(), cmdTryVoice);
    layout->addLayout(fields);
    lblVoice = new QLabel(this);
    lblVoice->setObjectName(QStringLiteral("lblVoice"));
    lblVoice->setTextFormat(Qt::PlainText);
    lblVoice->setWordWrap(true);
    layout->addWidget(lblVoice);
    grdStudents = new QTableWidget(0, 2, this);
    grdStudents->setObjectName(QStringLiteral("grdReadAloud"));
    grdStudents->setAccessibleName(QStringLiteral("Reads aloud, for each student"));
    grdStudents->setHorizontalHeaderLabels({QStringLiteral("Student"), QStringLiteral("Reads aloud")});
    grdStudents->verticalHeader()->hide();
    grdStudents->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdStudents->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click opens the drop-down. The names in column 0 stay fixed because their items
    // lack the editable flag.
    grdStudents->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdStudents->setItemDelegateForColumn(1, new ChoiceDelegate(grdStudents));
    layout->addWidget(grdStudents, 1);

    connect(chkYoungest, &QCheckBox::toggled, this, &fraReadAloud::chkYoungest_Click);
    connect(cmbRate, &QComboBox::currentIndexChanged, this, &fraReadAloud::cmbRate_Click);
    connect(cmdTryVoice, &QPushButton::clicked, this, &fraReadAloud::cmdTryVoice_Click);
    // The signal comes for either column; only column 1 holds something to save.
    connect(grdStudents, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 1) grdStudents_Change(item->row());
    });
    Refresh();
}

void fraReadAloud::Refresh() {
    // Filling the controls emits the same signals as a user's change. Without this flag each of
    // them would write the settings file while the rest of the frame is still being filled.
    mbFilling = true;
    chkYoungest->setChecked(gTeacherSettings.readAloudYoungest);
    cmbRate->setCurrentIndex(gTeacherSettings.speechRate == SpeechRate::Slow ? 1 : 0);
    // A copy, so that row i keeps meaning the student shown there even if gStudents changes before
    // the next Refresh.
    students_ = gStudents;
    grdStudents->setRowCount(static_cast<int>(students_.size()));
    for (size_t i = 0; i < students_.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* name = new QTableWidgetItem(OneLine(students_[i].Name));
        name->setFlags(Qt::ItemIsEnabled);
        // The table owns its items and deletes the one that was in the cell before, so filling it
        // again leaks nothing.
        grdStudents->setItem(row, 0, name);
        auto* choice = new QTableWidgetItem(kChoiceTexts[ChoiceIndex(gTeacherSettings.ReadAloudOf(students_[i].Id))]);
        choice->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
        grdStudents->setItem(row, 1, choice);
    }
    mbFilling = false;
}

// A student's own "No" does not count: with nothing but those, there is no need to look for a
// voice.
bool fraReadAloud::InUse() const {
    if (gTeacherSettings.readAloudYoungest) return true;
    for (const auto& [id, choice] : gTeacherSettings.readAloud)
        if (choice.on) return true;
    return false;
}

void fraReadAloud::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    // After the tab is on screen: reaching the speech server may take a moment.
    if (!voiceShown_ && InUse()) QTimer::singleShot(0, this, [this] { ShowVoice(); });
}

void fraReadAloud::cmdTryVoice_Click() {
    ShowVoice("This is how the questions will sound.");
}

void fraReadAloud::ShowVoice(const std::string& sample) {
    // Set before the voice is known to work, so later showings of the frame do not look again; the
    // button still does.
    voiceShown_ = true;
    std::string problem;
    Speaker* voice = TestVoice(gTeacherSettings.speechRate, &problem);
    if (voice != nullptr && !voice->Started()) {
        // The voice is still reaching its speech server: asked again in a moment.
        lblVoice->setText(QStringLiteral("Looking for a voice on this computer..."));
        // Comes back every 200 ms until the voice has started. The sample is captured by value,
        // since the caller's string is gone by then, and with `this` as context the timer does not
        // fire once the frame is destroyed.
        QTimer::singleShot(200, this, [this, sample] { ShowVoice(sample); });
        return;
    }
    // Once there is a voice, its own report replaces what TestVoice gave; without one, the text
    // from TestVoice is kept.
    if (voice != nullptr) problem = voice->Problem();
    if (voice != nullptr && problem.empty() && !sample.empty()) voice->Say(sample);
    lblVoice->setText(problem.empty() ? QStringLiteral("This computer has a voice for reading aloud.")
                                      : QStringLiteral("Reading aloud cannot be used here: ") + Qs(problem));
}

void fraReadAloud::chkYoungest_Click() {
    if (mbFilling) return;
    const bool on = chkYoungest->isChecked();
    // On failure the box already shows the new state, so Refresh sets it back to what
    // gTeacherSettings holds.
    if (!UpdateTeacherSettingsOrSay(this, [on](TeacherSettings& settings) { settings.readAloudYoungest = on; }))
        Refresh();
    if (on && !voiceShown_) ShowVoice();
}

void fraReadAloud::cmbRate_Click() {
    if (mbFilling) return;
    const SpeechRate rate = cmbRate->currentIndex() == 1 ? SpeechRate::Slow : SpeechRate::Normal;
    if (!UpdateTeacherSettingsOrSay(this, [rate](TeacherSettings& settings) { settings.speechRate = rate; }))
        Refresh();
}

void fraReadAloud::grdStudents_Change(int row) {
    if (mbFilling || row < 0 || row >= static_cast<int>(students_.size())) return;
    const QString text = grdStudents->item(row, 1)->text();
    const Student& student = students_[static_cast<size_t>(row)];
    // The reverse of ChoiceIndex: "As the level" gives no choice, "Yes" true, and what remains,
    // "No", false.
    const std::optional<bool> choice =
        text == kChoiceTexts[0] ? std::nullopt : std::optional<bool>(text == kChoiceTexts[1]);
    const bool saved = UpdateTeacherSettingsOrSay(
        this, [&](TeacherSettings& settings) { settings.SetReadAloud(student.Id, student.Name, choice); });
    // Refresh assigns students_ anew, so `student`, a reference into it, must not be used after
    // this; `text` is a copy and may be.
    if (!saved) Refresh();
    if (saved && text == kChoiceTexts[1] && !voiceShown_) ShowVoice();
}

}  // namespace lernova
