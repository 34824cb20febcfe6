/*
 * Lists the backups kept under gsDataPath, puts the chosen one back and then loads the store
 * again, so that memory matches the files. A grid row and its entry in backups_ share one index,
 * and FillBackups renews both together; sorting the grid by itself would break that link. A failed
 * restore shows the reason, reads the list again and leaves the window open. A successful one sets
 * restored_ and closes it.
 */
#include "teacher/frmRestore.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <ctime>

#include "store/sharing.h"
#include "store/store.h"
#include "teacher/core/settings.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

const QString kTitle = QStringLiteral("Restore a Backup");

// `taken` counts seconds since 1970 in UTC; the result is in this computer's local time, so the
// dates and hours match its clock.
QDateTime TakenAt(const BackupInfo& backup) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(backup.taken));
}

// A negative count means there is no number to show and becomes "-", while 0 is a real count and
// shows as "0".
QString Count(int count) {
    return count < 0 ? QStringLiteral("-") : QString::number(count);
}

QTableWidgetItem* Cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The name is tested first, so a copy set aside by a restore is called that even when firstOfDay
// is set.
QString KindOf(const BackupInfo& backup) {
    if (backup.name.starts_with("before-restore-")) return QStringLiteral("Before a restore");
    return backup.firstOfDay ? QStringLiteral("Start of the day") : QStringLiteral("During the day");
}

}  // namespace

// The C locale keeps the month name in English, like the rest of the message, whatever language
// the computer uses. Hours run from 00 to 23, so five past two in the afternoon is "14:05".
QString BackupTimeCaption(const BackupInfo& backup) {
    const QDateTime at = TakenAt(backup);
    return QLocale::c().toString(at.date(), QStringLiteral("d MMMM yyyy")) + QStringLiteral(", ") +
           at.time().toString(QStringLiteral("HH:mm"));
}

frmRestore::frmRestore(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Lernova: Restore a Backup"));
    auto* layout = new QVBoxLayout(this);
    lblNote = new QLabel(
        QStringLiteral("The data folder keeps the class as it was before the first change of each day (for "
                       "14 days) and once an hour while the program is used (the last 24). Restoring puts "
                       "the students, the tests, the history and the settings of the chosen backup back. "
                       "Today's files are first kept aside as a backup of their own, so a restore can be "
                       "undone."),
        this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::PlainText);
    layout->addWidget(lblNote);

    grdBackups = new QTableWidget(0, 6, this);
    grdBackups->setObjectName(QStringLiteral("grdBackups"));
    grdBackups->setAccessibleName(QStringLiteral("Kept backups"));
    grdBackups->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"),
                                           QStringLiteral("Kind"), QStringLiteral("Students"),
                                           QStringLiteral("Subjects"), QStringLiteral("Tests Taken")});
    grdBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBackups->verticalHeader()->hide();
    grdBackups->setWordWrap(false);
    grdBackups->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Date, time and kind are as wide as their contents; the three count columns share what is
    // left.
    for (int column = 0; column < 3; ++column)
        grdBackups->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(grdBackups, 1);

    auto* buttons = new QHBoxLayout;
    cmdRestore = new QPushButton(QStringLiteral("Restore"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    SetClientSizeTw(this, 9000, 5400);

    SetCancelButton(cmdClose);
    connect(cmdRestore, &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRestore::cmdClose_Click);
    // Keeps Restore enabled only while a row is selected. Selecting a row from code triggers this
    // too.
    connect(grdBackups, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdRestore->setEnabled(!grdBackups->selectedItems().isEmpty()); });
}

void frmRestore::Form_Load() {
    CentreOnScreen(this);
    FillBackups();
}

// Called when the window loads and again after a failed restore. Setting an item deletes the one
// that was in the cell, so a refill leaves no old cells behind.
void frmRestore::FillBackups() {
    {
        BusyPointer busy;
        backups_ = ListBackups(gsDataPath);
    }
    grdBackups->setRowCount(static_cast<int>(backups_.size()));
    for (size_t i = 0; i < backups_.size(); ++i) {
        const BackupInfo& backup = backups_[i];
        const auto row = static_cast<int>(i);
        const QDateTime at = TakenAt(backup);
        grdBackups->setItem(row, 0, Cell(at.date().toString(Qt::ISODate), false));
        grdBackups->setItem(row, 1, Cell(at.time().toString(QStringLiteral("HH:mm")), false));
        grdBackups->setItem(row, 2, Cell(KindOf(backup), false));
        grdBackups->setItem(row, 3, Cell(Count(backup.students), true));
        grdBackups->setItem(row, 4, Cell(Count(backup.subjects), true));
        grdBackups->setItem(
            row, 5,
            Cell(backup.testsTaken < 0 ? QStringLiteral("-") : QString::number(backup.testsTaken), true));
    }
    // The list comes newest first, so the latest backup is the one offered at the start.
    if (!backups_.empty()) grdBackups->selectRow(0);
    // Set directly as well, because an empty list may bring no selection change to disable the
    // button.
    cmdRestore->setEnabled(!backups_.empty());
    if (backups_.empty()) lblNote->setText(lblNote->text() + QStringLiteral("\n\nThere is no backup yet."));
}

void frmRestore::cmdRestore_Click() {
    // A selected row gives one item for each of its six cells, all with the same row number, so
    // the first is enough to find the backup.
    const QList<QTableWidgetItem*> chosen = grdBackups->selectedItems();
    if (chosen.isEmpty()) return;
    // A copy and not a reference, as FillBackups replaces the whole vector and the name and time
    // are needed across the message boxes. at() throws on a row outside the list.
    const BackupInfo backup = backups_.at(static_cast<size_t>(chosen.front()->row()));
    if (MsgBoxOkCancel(
            this,
            QStringLiteral("Put back the class as it was on %1?\n\nToday's files are kept aside first.")
                .arg(BackupTimeCaption(backup)),
            kTitle) != MsgAnswer::Ok)
        return;
    // Declared outside the block so that the busy pointer is gone before a message box opens,
    // while the result is still there to report.
    RestoreResult result;
    {
        BusyPointer busy;
        // Files come first and memory second: the store is reloaded only after success, so a
        // failed restore leaves the students, tests and settings in memory as they were.
        result = RestoreBackup(gsDataPath, backup.name, std::time(nullptr));
        if (result.ok) {
            // The store takes the restored files as they are; this copy's unsaved changes go.
            ForgetFolderState();
            // Emptied before loading, so no student from before the restore is still in the list
            // when the restored files are read.
            gStudents.clear();
            LoadTests();
            LoadStudents();
            LoadTeacherSettings();
        }
    }
    if (!result.ok) {
        MsgBoxStop(this, QStringLiteral("The backup could not be restored: %1").arg(Qs(result.error)),
                   kTitle);
        // Reads the folder again, so that the list shows what is there after the failed try; the
        // teacher can then choose another backup.
        FillBackups();
        return;
    }
    // Reached only after the reload, so Restored() is true only when the store has been loaded
    // from the restored files.
    restored_ = true;
    MsgBoxInfo(
        this,
        QStringLiteral("The class as it was on %1 is back.\n\nThe files as they were before are kept in:\n%2")
            .arg(BackupTimeCaption(backup), Qs(result.keptAside)),
        kTitle);
    Unload();
}

void frmRestore::cmdClose_Click() {
    Unload();
}

}  // namespace lernova
