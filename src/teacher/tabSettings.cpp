/*
 * Builds the page on which a teacher sets the password, the school contact and each student's
 * extra time, and restores a backup. The shared state is gTeacherSettings: Refresh loads it and
 * fills the widgets from it, and the handlers that save go through UpdateTeacherSettingsOrSay and
 * then show again what it holds. An edit in the extra time grid runs from the delegate's editor to
 * the model's setData, on to SaveExtraTime and back to the grid as a changed row. The grid's rows
 * are copied from gStudents, so a change of students or of the current subject needs another
 * Refresh.
 */
#include "teacher/tabSettings.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "store/store.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"
#include "teacher/fraReadAloud.h"
#include "teacher/frmPassword.h"
#include "teacher/frmRestore.h"
#include "teacher/teacher_guard.h"
#include "toolkit/busy.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

// These are the model's column numbers. kColumnCount must stay last, because the model uses it as
// the column count and kColumnCount - 1 as the last column when it signals changes.
enum Column { kName, kChoice, kSeconds, kTestTime, kColumnCount };
// The choices in the order of the combo box; the last one takes the seconds box.
const ExtraTime kChoices[] = {ExtraTime::None(), ExtraTime::Percent(25), ExtraTime::Percent(50),
                              ExtraTime::Percent(100)};
// This is both the number of entries in kChoices and the index of the "+ seconds" caption. A new
// preset has to go into kChoices and ChoiceCaptions at the same place, and this number has to grow
// with them.
constexpr int kSecondsChoice = 4;
// Shown in the Seconds column while a student has no extra time in seconds, and saved as the first
// amount when "+ seconds" is chosen.
constexpr int kDefaultExtraSeconds = 30;
constexpr int kMaxContactLength = 100;  // a name, an e-mail address and a telephone number

// All three password boxes get the same length limit here, so a password that could be typed as
// the new one also fits the box for the current one.
QLineEdit* PasswordBox(QWidget* parent, const QString& name, const QString& accessible) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(static_cast<int>(kMaxPasswordChars));
    return box;
}

// The duration of the current subject, or 30 when gnCurrentSubject points at no entry. With two
// entries in gSubjectLevels, index 1 is used, while -1 and 2 both give 30 rather than a read
// outside the list.
int32_t CurrentBaseDuration() {
    if (gnCurrentSubject < 0 || gnCurrentSubject >= static_cast<int>(gSubjectLevels.size())) return 30;
    return gSubjectLevels[static_cast<size_t>(gnCurrentSubject)].Duration;
}

QString WrongPasswordText(const TeacherLock::Answer& answer) {
    return WrongEntryText(answer, QStringLiteral("The current password is not right."));
}

// Finds the combo box entry for a stored value by comparing it with the presets in turn.
// Percent(50) gives 2; a value that equals no preset, such as Seconds(45), falls through to 4, the
// "+ seconds" entry.
int ChoiceIndex(const ExtraTime& extra) {
    for (int i = 0; i < kSecondsChoice; ++i)
        if (kChoices[i] == extra) return i;
    return kSecondsChoice;
}

// The order must match kChoices, with "+ seconds" last, because ChoiceIndex is used as an index
// into this list. The delegate, the model and the column measuring share it, so they show the same
// texts.
const QStringList& ChoiceCaptions() {
    static const QStringList captions = {QStringLiteral("None"), QStringLiteral("+25%"), QStringLiteral("+50%"),
                                         QStringLiteral("+100%"), QStringLiteral("+ seconds")};
    return captions;
}

// The editor of a cell, made when the cell is edited and gone when it is left: the choice
// takes effect as soon as it is made, the seconds when Enter is pressed or the box is left.
class ExtraTimeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Makes a combo box for the Extra Time column and a spin box otherwise; the model's flags let
    // only those two columns be edited. The student's name goes into the accessible name, since
    // the editor alone does not tell whose time it changes.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QString who = index.siblingAtColumn(kName).data().toString();
        if (index.column() == kChoice) {
            auto* choice = new QComboBox(parent);
            choice->setAccessibleName(QStringLiteral("Extra time of %1").arg(who));
            choice->addItems(ChoiceCaptions());
            // Set before the signal is connected; afterwards, showing the stored choice would
            // count as a new one and close the editor at once.
            choice->setCurrentIndex(index.data(Qt::EditRole).toInt());
            connect(choice, &QComboBox::currentIndexChanged, this, [this, choice] {
                // createEditor is const, so the captured pointer is const too, but emitting a
                // signal needs a non-const object.
                auto* self = const_cast<ExtraTimeDelegate*>(this);
                // Commit comes before close: the view answers commitData by calling setModelData,
                // which still has to read the choice from the editor.
                emit self->commitData(choice);
                emit self->closeEditor(choice);
            });
            // The view places and shows the editor only after this function returns, so the list
            // opens on the next pass of the event loop. With choice as the context object, the
            // call is dropped if the editor is gone by then.
            QTimer::singleShot(0, choice, &QComboBox::showPopup);  // one click chooses, as a drop-down does
            return choice;
        }
        auto* seconds = new QSpinBox(parent);
        seconds->setAccessibleName(QStringLiteral("Extra seconds of %1").arg(who));
        // The same limits as in setData, so a number accepted here is not altered when it is
        // saved.
        seconds->setRange(1, kMaxExtraSeconds);
        seconds->setSuffix(QStringLiteral(" secs"));
        return seconds;
    }
    // Only the spin box is filled here. The combo box got its index in createEditor, and setting a
    // different one now would fire its connected signal as if the teacher had chosen.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* seconds = qobject_cast<QSpinBox*>(editor)) seconds->setValue(index.data(Qt::EditRole).toInt());
    }
    // Hands over the list index or the number of seconds, whichever the editor holds. setData is
    // called with its default role, Qt::EditRole, the one role the model accepts, and tells the
    // two meanings apart by the column.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* choice = qobject_cast<QComboBox*>(editor))
            model->setData(index, choice->currentIndex());
        else if (auto* seconds = qobject_cast<QSpinBox*>(editor))
            model->setData(index, seconds->value());
    }
};

}  // namespace

// The rows: one a student, with how many students bear its name and which of them it is.
// What a row shows is read from the settings each time, so it is always what was saved.
class tabSettings::ExtraTimeModel : public QAbstractTableModel {
public:
    // students is the number of rows with this name and nth the place among them, counted from 1.
    // Two students called Ann give 1 of 2 and 2 of 2. The id travels with the name in each lookup
    // and save, because the name alone cannot tell them apart.
    struct Row {
        std::string name;
        int students = 1;
        Identity id = 0;
        int nth = 1;
    };

    explicit ExtraTimeModel(tabSettings* tab) : QAbstractTableModel(tab), tab_(tab) {}

    // Replaces all rows inside a model reset, because their number may change and the view must
    // drop its old indexes. The header is signalled as well, since the last column's title
    // contains the subject.
    void Fill(std::vector<Row> rows, QString subject) {
        beginResetModel();
        rows_ = std::move(rows);
        subject_ = std::move(subject);
        endResetModel();
        emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    }
    // The reference points into rows_ and is good only until the next Fill. The row must exist;
    // neither this nor Id checks it.
    const std::string& Name(int row) const { return rows_[static_cast<size_t>(row)].name; }
    Identity Id(int row) const { return rows_[static_cast<size_t>(row)].id; }
    // The whole row is signalled, because one change of extra time alters the choice, the seconds
    // and the test time together.
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, kColumnCount - 1)); }

    // A table has no child rows, so a valid parent gets 0 here and in columnCount.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case kName:
                return QStringLiteral("Student");
            case kChoice:
                return QStringLiteral("Extra Time");
            case kSeconds:
                return QStringLiteral("Seconds");
            default:
                return QStringLiteral("Test Time in %1").arg(subject_);
        }
    }

    // The choice can always be edited, the seconds only while the stored kind is Seconds. For a
    // student with +25% the seconds cell is disabled, and grdExtraTime_Click relies on these flags
    // to decide whether a click opens an editor.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        const ExtraTime extra = ExtraOf(index.row());
        if (index.column() == kChoice ||
            (index.column() == kSeconds && extra.kind == ExtraTime::Kind::Seconds))
            flags |= Qt::ItemIsEditable;
        if (index.column() == kSeconds && extra.kind != ExtraTime::Kind::Seconds) flags &= ~Qt::ItemIsEnabled;
        return flags;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const Row& row = rows_[static_cast<size_t>(index.row())];
        const ExtraTime extra = ExtraOf(index.row());
        // Without an amount in seconds the cell shows 30 secs, which is also what setData saves
        // when "+ seconds" is picked, so the number does not jump at that moment.
        const int seconds = extra.kind == ExtraTime::Kind::Seconds ? extra.amount : kDefaultExtraSeconds;
        switch (role) {
            case Qt::DisplayRole:
                switch (index.column()) {
                    case kName:
                        return Shown(row);
                    case kChoice:
                        return ChoiceCaptions()[ChoiceIndex(extra)];
                    case kSeconds:
                        return QStringLiteral("%1 secs").arg(seconds);
                    default:
                        // The base duration is read at each paint, but the subject's name in the
                        // header comes from the last Fill. The two agree only if the page is
                        // refreshed after the current subject changes.
                        return Qs(DurationCaption(CurrentBaseDuration(), extra));
                }
            // Editors work with plain numbers: the index in the combo box, or the seconds without
            // the " secs" of the display text.
            case Qt::EditRole:
                if (index.column() == kChoice) return ChoiceIndex(extra);
                if (index.column() == kSeconds) return seconds;
                return {};
            case Qt::AccessibleDescriptionRole:  // a screen reader says each cell with its row and column
                if (index.column() == kName) return QStringLiteral("Student");
                // Gives for example "Ann, Seconds": the student as shown in the first column, then
                // the title of the cell's column.
                return QStringLiteral("%1, %2").arg(Shown(row), headerData(index.column(), Qt::Horizontal,
                                                                          Qt::DisplayRole).toString());
            default:
                return {};
        }
    }

    // Turns an edited value into an ExtraTime and passes it to the tab to be saved. It returns
    // false and saves nothing when the value equals the stored one, so leaving an editor unchanged
    // does not write the settings.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        ExtraTime extra;
        if (index.column() == kChoice) {
            // Keeps the index within 0 to 4; a combo box with nothing selected reports -1, which
            // becomes "None".
            const int choice = std::clamp(value.toInt(), 0, kSecondsChoice);
            if (choice == ChoiceIndex(ExtraOf(index.row()))) return false;
            // Index 4 has no entry in kChoices, so it must be caught before the array is read. It
            // starts at 30 seconds, and the teacher then changes the amount in the next column.
            extra = choice == kSecondsChoice ? ExtraTime::Seconds(kDefaultExtraSeconds) : kChoices[choice];
        } else if (index.column() == kSeconds) {
            // An entry of 0, or one that is not a number and so converts to 0, becomes 1 second.
            extra = ExtraTime::Seconds(std::clamp(value.toInt(), 1, kMaxExtraSeconds));
            if (extra == ExtraOf(index.row())) return false;
        } else {
            return false;
        }
        // The model stores no extra time itself. SaveExtraTime writes the settings and calls
        // RowChanged, so dataChanged is not emitted here.
        tab_->SaveExtraTime(index.row(), extra);
        return true;
    }

private:
    ExtraTime ExtraOf(int row) const {
        const Row& of = rows_[static_cast<size_t>(row)];
        return gTeacherSettings.ExtraTimeOf(of.id, of.name);
    }
    // Adds the count only for shared names, as in "Ann  (2 of 3 students)". Students without a
    // name are counted together in the same way, under "(no name yet)".
    static QString Shown(const Row& row) {
        QString shown = row.name.empty() ? QStringLiteral("(no name yet)") : Qs(row.name);
        if (row.students > 1) shown += QStringLiteral("  (%1 of %2 students)").arg(row.nth).arg(row.students);
        return shown;
    }

    // The way back to SaveExtraTime. The tab is also the model's QObject parent and deletes it, so
    // the model needs no check for a missing tab.
    tabSettings* tab_;
    std::vector<Row> rows_;
    QString subject_;
};

// Creates the widgets box by box, then connects the buttons and calls Refresh last, because
// Refresh writes to widgets from every part of the page.
tabSettings::tabSettings(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabSettings"));
    auto* layout = new QVBoxLayout(this);

    fraPassword = new QGroupBox(QStringLiteral("Teacher Password"), this);
    fraPassword->setObjectName(QStringLiteral("fraPassword"));
    auto* password = new QVBoxLayout(fraPassword);
    lblPasswordState = new QLabel(fraPassword);
    lblPasswordState->setObjectName(QStringLiteral("lblPasswordState"));
    lblPasswordState->setWordWrap(true);
    password->addWidget(lblPasswordState);
    auto* fields = new QFormLayout;
    txtOldPassword =
        PasswordBox(fraPassword, QStringLiteral("txtOldPassword"), QStringLiteral("Current password"));
    txtNewPassword =
        PasswordBox(fraPassword, QStringLiteral("txtNewPassword"), QStringLiteral("New password"));
    txtRepeatPassword =
        PasswordBox(fraPassword, QStringLiteral("txtRepeatPassword"), QStringLiteral("New password again"));
    // Kept as a member, unlike the other two row labels, because ShowPasswordState hides it
    // together with its box.
    lblOldPassword = new QLabel(QStringLiteral("Current password:"), fraPassword);
    fields->addRow(lblOldPassword, txtOldPassword);
    fields->addRow(QStringLiteral("New password:"), txtNewPassword);
    fields->addRow(QStringLiteral("New password again:"), txtRepeatPassword);
    password->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    cmdSetPassword = new QPushButton(fraPassword);
    cmdSetPassword->setObjectName(QStringLiteral("cmdSetPassword"));
    cmdRemovePassword = new QPushButton(QStringLiteral("Remove Password"), fraPassword);
    cmdRemovePassword->setObjectName(QStringLiteral("cmdRemovePassword"));
    cmdLockNow = new QPushButton(QStringLiteral("Lock Now"), fraPassword);
    cmdLockNow->setObjectName(QStringLiteral("cmdLockNow"));
    for (QPushButton* button : {cmdSetPassword, cmdRemovePassword, cmdLockNow}) {
        // In a dialog, Qt lets Enter press an auto-default button; with this off, Enter in a
        // password box does not set or remove anything by itself.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    password->addLayout(buttons);
    lblPasswordMessage = new QLabel(fraPassword);
    lblPasswordMessage->setObjectName(QStringLiteral("lblPasswordMessage"));
    lblPasswordMessage->setWordWrap(true);
    password->addWidget(lblPasswordMessage);
    lblSharedFolderNote = new QLabel(
        QStringLiteral("On a data folder that several computers share, the password keeps the children "
                       "at the keyboard out of the teacher's controls. It is no protection against someone "
                       "who edits the folder's files: whoever may write the folder may remove it. For "
                       "more than that, the class needs a class server."),
        fraPassword);
    lblSharedFolderNote->setObjectName(QStringLiteral("lblSharedFolderNote"));
    lblSharedFolderNote->setWordWrap(true);
    password->addWidget(lblSharedFolderNote);
    layout->addWidget(fraPassword);

    fraContact = new QGroupBox(QStringLiteral("School Contact"), this);
    fraContact->setObjectName(QStringLiteral("fraContact"));
    auto* contact = new QHBoxLayout(fraContact);
    auto* contactLabel = new QLabel(QStringLiteral("Contact for help, shown in Help:"), fraContact);
    txtSchoolContact = MakeTextBox(fraContact, 0, 0, 0, 0, kMaxContactLength);
    txtSchoolContact->setObjectName(QStringLiteral("txtSchoolContact"));
    txtSchoolContact->SetStored();
    txtSchoolContact->setPlaceholderText(QStringLiteral("for example the school office's e-mail or telephone"));
    NameBy(contactLabel, txtSchoolContact);
    cmdSaveContact = new QPushButton(QStringLiteral("Save Contact"), fraContact);
    cmdSaveContact->setObjectName(QStringLiteral("cmdSaveContact"));
    cmdSaveContact->setAutoDefault(false);
    contact->addWidget(contactLabel);
    contact->addWidget(txtSchoolContact, 1);
    contact->addWidget(cmdSaveContact);
    layout->addWidget(fraContact);

    fraExtraTime = new QGroupBox(QStringLiteral("Extra Time"), this);
    fraExtraTime->setObjectName(QStringLiteral("fraExtraTime"));
    auto* extra = new QVBoxLayout(fraExtraTime);
    lblExtraTimeNote = new QLabel(
        QStringLiteral(
            "Every test of a student with extra time lasts that much longer. Extra time belongs to "
            "the student, not to the name: renaming the student keeps it, another student of the "
            "same name does not share it, and deleting the student removes it."),
        fraExtraTime);
    lblExtraTimeNote->setObjectName(QStringLiteral("lblExtraTimeNote"));
    lblExtraTimeNote->setWordWrap(true);
    extra->addWidget(lblExtraTimeNote);
    extraTime_ = new ExtraTimeModel(this);
    grdExtraTime = new QTableView(fraExtraTime);
    grdExtraTime->setObjectName(QStringLiteral("grdExtraTime"));
    grdExtraTime->setAccessibleName(QStringLiteral("Extra time of each student"));
    // The model has to be set before the resize modes below: they are given per column, and the
    // header has no columns until there is a model.
    grdExtraTime->setModel(extraTime_);
    // The view does not take ownership of a delegate, so the grid is given as its parent to delete
    // it.
    grdExtraTime->setItemDelegate(new ExtraTimeDelegate(grdExtraTime));
    // Mouse triggers are left out because grdExtraTime_Click opens the editor on a single click;
    // these two serve the keyboard.
    grdExtraTime->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdExtraTime->setSelectionMode(QAbstractItemView::NoSelection);
    grdExtraTime->verticalHeader()->hide();
    // Every row as tall as the editors that open in it, and no row measured for it.
    grdExtraTime->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdExtraTime->verticalHeader()->setDefaultSectionSize(QSpinBox().sizeHint().height());
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    // The two fixed columns get their widths in FillExtraTime; the name and the test time share
    // the space that remains.
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kChoice, QHeaderView::Fixed);
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kSeconds, QHeaderView::Fixed);
    grdExtraTime->horizontalHeader()->setSectionResizeMode(kTestTime, QHeaderView::Stretch);
    connect(grdExtraTime, &QTableView::clicked, this, &tabSettings::grdExtraTime_Click);
    extra->addWidget(grdExtraTime, 1);
    boxReadAloud = new fraReadAloud(this);
    auto* students = new QHBoxLayout;
    students->addWidget(fraExtraTime, 3);
    students->addWidget(boxReadAloud, 2);
    layout->addLayout(students, 1);

    fraBackups = new QGroupBox(QStringLiteral("Backups"), this);
    fraBackups->setObjectName(QStringLiteral("fraBackups"));
    auto* backups = new QHBoxLayout(fraBackups);
    auto* backupsNote = new QLabel(
        QStringLiteral("The class is kept as it was at the start of each day and once an hour while in use."),
        fraBackups);
    backupsNote->setWordWrap(true);
    backups->addWidget(backupsNote, 1);
    cmdRestoreBackup = new QPushButton(QStringLiteral("Restore a backup..."), fraBackups);
    cmdRestoreBackup->setObjectName(QStringLiteral("cmdRestoreBackup"));
    cmdRestoreBackup->setAutoDefault(false);
    backups->addWidget(cmdRestoreBackup);
    layout->addWidget(fraBackups);

    // Stops Qt from guessing that a text is rich text and reading markup in it. The search goes
    // through all levels but finds only labels that exist by now, so it must stay after the boxes
    // are built.
    for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);

    connect(cmdSetPassword, &QPushButton::clicked, this, &tabSettings::cmdSetPassword_Click);
    connect(cmdRemovePassword, &QPushButton::clicked, this, &tabSettings::cmdRemovePassword_Click);
    connect(cmdLockNow, &QPushButton::clicked, this, &tabSettings::cmdLockNow_Click);
    connect(cmdSaveContact, &QPushButton::clicked, this, &tabSettings::cmdSaveContact_Click);
    connect(cmdRestoreBackup, &QPushButton::clicked, this, &tabSettings::cmdRestoreBackup_Click);

    Refresh();
}

// Loading comes first, since the steps after it read gTeacherSettings. A contact typed but not yet
// saved is replaced by the stored one.
void tabSettings::Refresh() {
    LoadTeacherSettingsOrSay(this);
    ShowPasswordState();
    txtSchoolContact->SetText(OneLine(gTeacherSettings.schoolContact));
    FillExtraTime();
    boxReadAloud->Refresh();
}

// An empty contact names none in the help.
void tabSettings::cmdSaveContact_Click() {
    const std::string contact = Trimmed(txtSchoolContact->text().toStdString());
    UpdateTeacherSettingsOrSay(this, [&](TeacherSettings& settings) { settings.schoolContact = contact; });
    // Filled from the settings rather than from what was typed, so the box shows what they hold
    // after the attempt to save.
    txtSchoolContact->SetText(OneLine(gTeacherSettings.schoolContact));
}

// --- the password -----------------------------------------------------------------------------

void tabSettings::ShowPasswordState() {
    // Works from the settings in memory and loads nothing; the password handlers load first, and
    // call this again after a successful change. Without a password there is nothing to enter,
    // remove or lock, so the current password's row is hidden and two buttons are disabled.
    const bool set = gTeacherSettings.HasPassword();
    lblPasswordState->setText(
        set ? QStringLiteral(
                  "A teacher password is set. It is asked before the Tests editor or this Teacher "
                  "screen opens, before \"Delete Student\", \"Reset This Student's Totals\" and "
                  "\"Reset ALL Student Totals\" in the Students screen, and before renaming a student "
                  "who was in the class when the Students screen opened. One right entry is good for ten "
                  "minutes, or until the main screen is back after the teacher's work.")
            : QStringLiteral("No teacher password is set: anyone can open the Tests editor and this Teacher "
                             "screen, delete students and reset totals. Type a password twice to set one."));
    lblOldPassword->setVisible(set);
    txtOldPassword->setVisible(set);
    cmdSetPassword->setText(set ? QStringLiteral("Change Password") : QStringLiteral("Set Password"));
    cmdRemovePassword->setEnabled(set);
    cmdLockNow->setEnabled(set);
}

void tabSettings::SayPassword(const QString& text, bool problem) {
    SetForeColour(lblPasswordMessage, problem ? Rgb(192, 0, 0) : kDarkGreen);
    lblPasswordMessage->setText(text);
}

// Serves both for a first password and for a change. The checks run in a fixed order: the current
// password if there is one, the length of the new one, then whether both entries match; the first
// that fails says so and ends the call with nothing saved.
void tabSettings::cmdSetPassword_Click() {
    LoadTeacherSettingsOrSay(this);  // another computer may have changed it
    // Read after the load and kept to the end: once the new hash is saved, HasPassword can no
    // longer tell a change from a first password.
    const bool changing = gTeacherSettings.HasPassword();
    const TypedSecret old(txtOldPassword);
    const TypedSecret fresh(txtNewPassword);
    const TypedSecret again(txtRepeatPassword);
    // If another computer has set a password meanwhile, this brings up the box for the current one
    // before the check below asks for it.
    ShowPasswordState();
    if (changing) {
        TeacherLock::Answer answer{};
        {
            // The braces limit the busy pointer to the check itself, so it is gone before a
            // message appears.
            BusyPointer busy;
            answer = gTeacherLock.Check(gTeacherSettings.passwordHash, old.View());
        }
        if (answer.outcome != TeacherLock::Outcome::Right)
            return SayPassword(WrongPasswordText(answer), true);
    }
    // Checked before the comparison, because two empty boxes are equal and would otherwise pass as
    // a matching pair.
    if (fresh.Chars() < kMinPasswordChars)
        return SayPassword(
            QStringLiteral("The new password needs at least %1 characters.").arg(kMinPasswordChars), true);
    if (fresh.View() != again.View())
        return SayPassword(QStringLiteral("The two new passwords are not the same; please type both again."),
                           true);

    std::optional<std::string> hash;
    {
        BusyPointer busy;
        hash = HashPassword(fresh.View());
    }
    // An empty result means that no hash was made; stopping here leaves the stored password as it
    // was.
    if (!hash) return SayPassword(QStringLiteral("There is not enough memory to make the password."), true);
    if (!UpdateTeacherSettingsOrSay(this, [&](TeacherSettings& settings) { settings.passwordHash = *hash; }))
        return SayPassword(QStringLiteral("The password was not saved."), true);
    // After a first password this shows the current password's row and enables Remove and Lock
    // Now.
    ShowPasswordState();
    SayPassword(changing
                    ? QStringLiteral("The password is changed.")
                    : QStringLiteral("The password is set. Keep it safe: the Help says what to do if it is "
                                     "forgotten."),
                false);
}

void tabSettings::cmdRemovePassword_Click() {
    LoadTeacherSettingsOrSay(this);
    const TypedSecret old(txtOldPassword);
    // The new password plays no part in a removal, so whatever stands in those two boxes is
    // cleared whether or not the removal succeeds.
    txtNewPassword->clear();
    txtRepeatPassword->clear();
    ShowPasswordState();
    // The load may show that another computer has already removed the password. The widgets have
    // just been updated for that, so there is nothing left to check or save.
    if (!gTeacherSettings.HasPassword()) return;
    TeacherLock::Answer answer{};
    {
        BusyPointer busy;
        answer = gTeacherLock.Check(gTeacherSettings.passwordHash, old.View());
    }
    if (answer.outcome != TeacherLock::Outcome::Right) return SayPassword(WrongPasswordText(answer), true);
    if (!UpdateTeacherSettingsOrSay(this, [](TeacherSettings& settings) { settings.passwordHash.clear(); }))
        return SayPassword(QStringLiteral("The password was not removed."), true);
    ShowPasswordState();
    SayPassword(QStringLiteral("The password is removed: everything is open to everyone again."), false);
}

// Locks first, then closes the teacher's window. If the tab sits in a window that is not a Form,
// it only locks.
void tabSettings::cmdLockNow_Click() {
    LockTeacher();
    if (auto* form = qobject_cast<Form*>(window())) form->Unload();
}

// --- extra time -------------------------------------------------------------------------------

void tabSettings::FillExtraTime() {
    std::vector<ExtraTimeModel::Row> rows;
    std::map<std::string, int> bearers;
    for (const Student& student : gStudents) {
        const std::string name = Trimmed(student.Name);
        // The values follow the order of Row's fields. The 1 is provisional, and ++bearers starts
        // from 0 for a new name, so Ann, Bob, Ann get nth 1, 1 and 2.
        rows.push_back({name, 1, student.Id, ++bearers[name]});
    }
    // Needs its own pass, since a total is known only after the last student. For Ann, Bob, Ann
    // the counts end at 2 and 1, and both Ann rows get 2.
    for (ExtraTimeModel::Row& row : rows) row.students = bearers[row.name];
    const QString subject = gnCurrentSubject >= 0 && gnCurrentSubject < static_cast<int>(gSubjects.size())
                                ? Qs(gSubjects[static_cast<size_t>(gnCurrentSubject)].Name)
                                : QString();
    extraTime_->Fill(std::move(rows), subject);
    // Wide enough for the widest editor, measured once rather than per row.
    QComboBox choice;
    choice.addItems(ChoiceCaptions());
    QSpinBox seconds;
    // Range and suffix must match the delegate's spin box, or the column is measured for a
    // different text than the one it has to hold.
    seconds.setRange(1, kMaxExtraSeconds);
    seconds.setSuffix(QStringLiteral(" secs"));
    grdExtraTime->setColumnWidth(kChoice, choice.sizeHint().width());
    grdExtraTime->setColumnWidth(kSeconds, seconds.sizeHint().width());
}

// Opens the editor on one click where flags allows it; a click on a name, a test time or a
// disabled seconds cell does nothing.
void tabSettings::grdExtraTime_Click(const QModelIndex& index) {
    if (index.flags() & Qt::ItemIsEditable) grdExtraTime->edit(index);
}

void tabSettings::SaveExtraTime(int row, const ExtraTime& extra) {
    // A copy, because Name returns a reference into the model's rows, which the next Fill
    // replaces.
    const std::string name = extraTime_->Name(row);
    const Identity id = extraTime_->Id(row);
    UpdateTeacherSettingsOrSay(this,
                               [&](TeacherSettings& settings) { settings.SetExtraTime(id, name, extra, gStudents); });
    extraTime_->RowChanged(row);  // what is saved, also when the save failed
}

// --- backups ----------------------------------------------------------------------------------

void tabSettings::cmdRestoreBackup_Click() {
    // The form lives on the stack, so it outlasts ShowModal and can still be asked whether a
    // backup was restored. If none was, the window stays open as it is.
    frmRestore restore(this);
    restore.ShowModal();
    // Every tab shows the class before the restore: the teacher's window closes, and the main
    // window shows the restored class.
    if (restore.Restored())
        if (auto* teacher = qobject_cast<Form*>(window())) teacher->Unload();
}

}  // namespace lernova
