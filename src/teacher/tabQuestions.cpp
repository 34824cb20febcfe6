/*
 * Moves questions between CSV files and the multiple-choice subjects in memory, behind one form
 * for import and one for export. An import runs in a fixed order: settle the target, read the
 * file, show the preview, take the editor lock, sync with the data folder, then change the
 * questions and save. Each of the steps before the change can end the import with the questions
 * untouched by it. An export picks one of three routes by the option chosen, turns the subjects in
 * memory into file bytes and writes them. Both sides share the subject lists, whose items start at
 * subject 1, and the status line for the outcome.
 */
#include "teacher/tabQuestions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/core/editing.h"
#include "store/folder_lock.h"
#include "store/sharing.h"
#include "teacher/frmQuestionPreview.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"

namespace lernova {

namespace {

const QString kImportTitle = QStringLiteral("Import Questions");
const QString kExportTitle = QStringLiteral("Export Questions");

// The object name lets style sheets and findChild reach the option; it goes through QLatin1String,
// so names must stay plain ASCII or Latin-1.
QRadioButton* Option(QWidget* parent, const QString& caption, const char* name) {
    QRadioButton* option = MakeOption(parent, caption);
    option->setObjectName(QLatin1String(name));
    return option;
}

// Auto-default is turned off because a button in a dialog would otherwise be pressed by Enter
// typed in another field, such as the new subject's name.
QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Plain text keeps Qt from reading a "<" in the text as markup. This matters for the status line,
// which is made here too and shows subject names and paths.
QLabel* Hint(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// LastQuestion holds the index of the last question at each level, so a level has one more
// question than its entry says, and an entry of -1 adds nothing. Entries 4, -1 and 9 give 5 + 0 +
// 10 = 15. A subject number outside the list throws, through at().
int QuestionsIn(int subject) {
    int count = 0;
    for (const int32_t last : gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion) count += last + 1;
    return count;
}

QString Quoted(const std::string& name) {
    return QLatin1Char('"') + Qs(name) + QLatin1Char('"');
}

// The file functions of the core take a std::string, so the path is put into the encoding Qt uses
// for file names on this platform. Use it for paths handed to the core, and keep the QString for
// messages.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// Builds both forms, sets the starting choices and fills the lists last, when both drop-downs
// exist. Child widgets are owned by their Qt parents, so the member pointers need no deleting.
tabQuestions::tabQuestions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabQuestions"));
    auto* layout = new QVBoxLayout(this);

    auto* fraImport = new QGroupBox(QStringLiteral("Import questions from a spreadsheet (CSV) file"), this);
    fraImport->setObjectName(QStringLiteral("fraImport"));
    auto* importGrid = new QGridLayout(fraImport);
    optExisting = Option(fraImport, QStringLiteral("Into the subject:"), "optExisting");
    cmbSubject = new DropDown(fraImport);
    cmbSubject->setObjectName(QStringLiteral("cmbSubject"));
    cmbSubject->setAccessibleName(QStringLiteral("Subject to import into"));
    optNew = Option(fraImport, QStringLiteral("Into a new subject named:"), "optNew");
    txtNewName = new TextBox(fraImport);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    txtNewName->setAccessibleName(QStringLiteral("Name of the new subject"));
    txtNewName->SetMaxLength(static_cast<int>(kSubjectNameLength));
    // Add or replace is a choice of its own, apart from the target.
    auto* fraMode = new QWidget(fraImport);
    auto* modeRow = new QHBoxLayout(fraMode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    // Radio buttons exclude one another among those with the same parent. With fraImport as
    // parent, choosing "Add" would clear "Into the subject"; the separate widget keeps the two
    // pairs independent.
    optAdd = Option(fraMode, QStringLiteral("Add to its questions"), "optAdd");
    optReplace = Option(fraMode, QStringLiteral("Replace its questions"), "optReplace");
    modeRow->addWidget(optAdd);
    modeRow->addWidget(optReplace);
    modeRow->addStretch(1);
    cmdImport = Button(fraImport, QStringLiteral("Import questions..."), "cmdImport");
    importGrid->addWidget(optExisting, 0, 0);
    importGrid->addWidget(cmbSubject, 0, 1);
    importGrid->addWidget(fraMode, 1, 1);
    importGrid->addWidget(optNew, 2, 0);
    importGrid->addWidget(txtNewName, 2, 1);
    importGrid->addWidget(cmdImport, 3, 0);
    importGrid->addWidget(
        Hint(fraImport,
             QStringLiteral(
                 "One question a row, in the columns Level (K or 1 to 12), Question, Answer, Wrong Answer 1, "
                 "Wrong Answer 2 and Wrong Answer 3, separated by commas, semicolons or tabs, as a "
                 "spreadsheet saves it. A first row naming the columns may give them in any order. You "
                 "see what will be imported before anything changes.")),
        4, 0, 1, 3);
    importGrid->setColumnStretch(2, 1);
    layout->addWidget(fraImport);

    auto* fraExport = new QGroupBox(QStringLiteral("Export questions to a spreadsheet (CSV) file"), this);
    fraExport->setObjectName(QStringLiteral("fraExport"));
    auto* exportGrid = new QGridLayout(fraExport);
    optExportOne = Option(fraExport, QStringLiteral("The subject:"), "optExportOne");
    cmbExportSubject = new DropDown(fraExport);
    cmbExportSubject->setObjectName(QStringLiteral("cmbExportSubject"));
    cmbExportSubject->setAccessibleName(QStringLiteral("Subject to export"));
    optExportEach =
        Option(fraExport, QStringLiteral("Every subject but Arithmetic, one file each, into a folder"),
               "optExportEach");
    optExportAll =
        Option(fraExport, QStringLiteral("Every subject but Arithmetic, in one file with a Subject column"),
               "optExportAll");
    cmdExport = Button(fraExport, QStringLiteral("Export questions..."), "cmdExport");
    exportGrid->addWidget(optExportOne, 0, 0);
    exportGrid->addWidget(cmbExportSubject, 0, 1);
    exportGrid->addWidget(optExportEach, 1, 0, 1, 3);
    exportGrid->addWidget(optExportAll, 2, 0, 1, 3);
    exportGrid->addWidget(cmdExport, 3, 0);
    exportGrid->addWidget(
        Hint(fraExport,
             QStringLiteral(
                 "The files have a header row and are written in UTF-8, which spreadsheets open; "
                 "importing one gives back the same questions at the same levels in the same order.")),
        4, 0, 1, 3);
    exportGrid->setColumnStretch(2, 1);
    layout->addWidget(fraExport);

    lblStatus = Hint(this, QString());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    layout->addStretch(1);

    // The starting choices are made before the signals are connected, so optTarget_Click does not
    // run for them. That is why the name field is disabled by hand below, to match optExisting.
    optExisting->setChecked(true);
    optAdd->setChecked(true);
    optExportOne->setChecked(true);
    txtNewName->setEnabled(false);
    // Switching the target toggles both options, so the handler runs twice. It works from the
    // present state of optNew and not from the signal's value, so the second run gives the same
    // result.
    connect(optExisting, &QRadioButton::toggled, this, &tabQuestions::optTarget_Click);
    connect(optNew, &QRadioButton::toggled, this, &tabQuestions::optTarget_Click);
    connect(cmdImport, &QPushButton::clicked, this, &tabQuestions::cmdImport_Click);
    connect(cmdExport, &QPushButton::clicked, this, &tabQuestions::cmdExport_Click);
    // Both lists as wide as the longest name a subject can have.
    for (DropDown* list : {cmbSubject, cmbExportSubject}) {
        list->setMinimumContentsLength(static_cast<int>(kSubjectNameLength));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    PopulateSubjects();
}

// Must run after each change of the subjects, since a list position is turned straight into a
// subject number. The loop starts at 1 because subject 0, Arithmetic, has no questions to import
// or export here.
void tabQuestions::PopulateSubjects() {
    for (DropDown* list : {cmbSubject, cmbExportSubject}) {
        // Read before Clear, which drops the selection. What is kept is the position, not the
        // name.
        const int chosen = list->ListIndex();
        list->Clear();
        for (int subject = 1; subject <= gnSubjectCount; ++subject)
            list->AddItem(Qs(gSubjects[static_cast<size_t>(subject)].Name));
        // With three items left, a former choice of 4 becomes 2, and -1 (nothing chosen yet)
        // becomes 0. The empty list is handled apart, because std::clamp needs an upper bound that
        // is not below the lower one.
        list->SetListIndex(list->ListCount() == 0 ? -1 : std::clamp(chosen, 0, list->ListCount() - 1));
    }
}

// A new subject has no questions to keep or replace, so the add and replace options are greyed
// along with the subject list.
void tabQuestions::optTarget_Click() {
    const bool fresh = optNew->isChecked();
    txtNewName->setEnabled(fresh);
    cmbSubject->setEnabled(!fresh);
    optAdd->setEnabled(!fresh);
    optReplace->setEnabled(!fresh);
    if (fresh) txtNewName->setFocus();
}

// Turns the choices on the form into a target and a sentence for the preview. When it returns
// false the teacher has already been told why, so the caller just stops. `existing` is written
// only for an existing subject; the caller must set it to 0 beforehand.
bool tabQuestions::ImportTargetOf(ImportTarget& target, QString& description, int& existing) {
    if (optNew->isChecked()) {
        // The checks look at the name SubjectNameFrom returns, which is also the one stored in the
        // target, and not at the raw text of the field.
        const std::string name = SubjectNameFrom(txtNewName->Text().toStdString());
        if (IsBlankName(name)) {
            MsgBoxStop(this, QStringLiteral("Type the name of the new subject first."), kImportTitle);
            txtNewName->setFocus();
            return false;
        }
        if (!CanAddSubject()) {
            MsgBoxStop(this,
                       QStringLiteral("No more Subjects can be added: there are already %1 Subjects.")
                           .arg(kMaxSubjectCount),
                       kImportTitle);
            return false;
        }
        // A subject of -1 marks a new subject, and the name then comes from newName.
        // cmdImport_Click tests for this with target.subject < 0.
        target = {-1, name, ImportMode::Add};
        description = QStringLiteral("They go into a new subject %1.").arg(Quoted(name));
        return true;
    }
    // Item 0 is subject 1. An empty list has index -1, which gives 0 and is caught by the test
    // below.
    const int subject = cmbSubject->ListIndex() + 1;
    if (subject < 1) {
        MsgBoxStop(this, QStringLiteral("There is no subject to import into: choose a new subject."),
                   kImportTitle);
        return false;
    }
    const std::string& name = gSubjects.at(static_cast<size_t>(subject)).Name;
    existing = QuestionsIn(subject);
    if (optReplace->isChecked()) {
        target = {subject, {}, ImportMode::Replace};
        description = QStringLiteral("They replace the %1 questions of %2.").arg(existing).arg(Quoted(name));
    } else {
        target = {subject, {}, ImportMode::Add};
        description =
            QStringLiteral("They go into %1, after its %2 questions.").arg(Quoted(name)).arg(existing);
    }
    return true;
}

// Nothing is changed until ApplyImport, so each earlier return leaves the questions as this import
// found them. Keep the questions to the teacher ahead of the lock, so that other computers are not
// kept waiting during the preview.
void tabQuestions::cmdImport_Click() {
    ImportTarget target;
    QString description;
    int existing = 0;
    if (!ImportTargetOf(target, description, existing)) return;
    const QString path = OpenFileBox(this, kImportTitle,
                                     QStringLiteral("Spreadsheet files (*.csv *.txt *.tsv);;All files (*)"));
    if (path.isEmpty()) return;

    QuestionFile file;
    {
        // The inner block ends the busy pointer before a message box or the preview asks for an
        // answer.
        BusyPointer busy;
        file = ReadQuestionFile(LocalPath(path));
    }
    if (!file.error.empty()) {
        MsgBoxStop(
            this, QStringLiteral("The questions of\n%1\ncannot be imported.\n\n%2").arg(path, Qs(file.error)),
            kImportTitle);
        return;
    }
    // This refers into target or gSubjects without a copy, so it must not be used after the sync
    // or the import below, which may change the subjects.
    const std::string& targetName =
        target.subject < 0 ? target.newName : gSubjects.at(static_cast<size_t>(target.subject)).Name;
    ImportPreviewTarget shown{description,
                              Qs(ImportButtonCaption(file.good.size(), target.mode, existing, targetName)),
                              target.subject < 0 ? Qs(NewSubjectNameProblem(target.newName)) : QString()};
    frmQuestionPreview preview(file, QFileInfo(path).fileName(), shown, this);
    preview.ShowModal();
    if (!preview.Accepted()) return;

    // One copy at a time changes the tests, as with the editor; the lock is held only while
    // the questions go in and the file is written.
    LockAttempt editing = TryEditorLock(gsDataPath);
    // What stops the import is a known owner of the lock. An attempt that failed without naming
    // one goes on.
    if (!editing.lock.Held() && editing.owner) {
        MsgBoxStop(
            this,
            QStringLiteral("The tests are being edited on %1.\r\rThe questions can be imported once that "
                           "editor is closed.")
                .arg(Qs(DescribeOwner(*editing.owner))),
            kImportTitle);
        return;
    }
    // The sync comes after the lock and before the import. Saving writes the tests out from
    // memory, so memory has to match the folder first, or changes made on another computer would
    // be overwritten.
    FolderSync sync;
    {
        BusyPointer busy;
        sync = SyncWithFolder();
    }
    ShowNotes(this, sync.notes, kImportTitle);
    if (sync.testsChanged) {
        // The subject chosen may have moved or gone: the teacher chooses again.
        PopulateSubjects();
        MsgBoxStop(
            this,
            QStringLiteral("The tests were changed on another computer since this window opened, so "
                           "nothing was imported. Check the subject chosen and import the file again."),
            kImportTitle);
        return;
    }

    BusyPointer busy;
    // Returns the number of the subject filled, which for a new subject is not known before this
    // call.
    const int subject = ApplyImport(file.good, target);
    if (subject < 0) return;  // the target was checked above; nothing changed
    // A new subject is a change of shape: the students' results grow with it, as in the editor.
    SaveResult saved;
    if (target.subject < 0) {
        const BothSaved both = SaveStudentsAndTests();
        ReportSaveFailure(this, both.students, "students", gsStudentsFile, kImportTitle);
        saved = both.tests;
    } else {
        saved = SaveTests();
    }
    // Released as soon as the writing is over and not at the end of the function, so it is no
    // longer held while the result of saving the tests is reported.
    editing.lock.Release();
    PopulateSubjects();
    // The form is left pointing at the subject just filled, even a new one: subject 5 is item 4.
    // The list has to be refilled first, or a new subject would have no item to select.
    cmbSubject->SetListIndex(subject - 1);
    optExisting->setChecked(true);
    txtNewName->SetText(QString());
    // Looked up afresh by number, because the list of subjects may have changed since targetName
    // was taken.
    const std::string& name = gSubjects[static_cast<size_t>(subject)].Name;
    Report(QStringLiteral("Imported %1 questions into %2.").arg(file.good.size()).arg(Quoted(name)));
    ReportSaveFailure(this, saved, "tests", gsTestsFile, kImportTitle);
}

// A count below 1 means that Arithmetic alone is left. Past this check each route has at least one
// subject to write.
void tabQuestions::cmdExport_Click() {
    if (gnSubjectCount < 1) {
        MsgBoxStop(this,
                   QStringLiteral("There are no questions to export: every subject but Arithmetic is gone."),
                   kExportTitle);
        return;
    }
    if (optExportEach->isChecked())
        ExportEach();
    else if (optExportAll->isChecked())
        ExportAll();
    else
        ExportOne();
}

namespace {

// The path with ".csv" when the teacher typed a name without one.
QString WithCsvSuffix(const QString& path) {
    // "Fractions" becomes "Fractions.csv", while "Fractions.txt" keeps the suffix the teacher
    // typed.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
}

}  // namespace

void tabQuestions::ExportOne() {
    const int subject = cmbExportSubject->ListIndex() + 1;
    if (subject < 1) return;
    const std::string& name = gSubjects.at(static_cast<size_t>(subject)).Name;
    QString path =
        SaveFileBox(this, kExportTitle, Qs(ExportFileName(name)), QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    path = WithCsvSuffix(path);
    BusyPointer busy;
    // An empty string means the file was written; otherwise it is the reason shown to the teacher.
    const std::string error = WriteExportFile(LocalPath(path), ExportSubject(subject));
    if (!error.empty()) {
        MsgBoxStop(this, QStringLiteral("The file\n%1\ncould not be written.\n\n%2").arg(path, Qs(error)),
                   kExportTitle);
        return;
    }
    // The name and the path go in with one call of arg, which fills both places at once. A "%3"
    // inside a subject's name is then left alone and not replaced by the path.
    Report(QStringLiteral("Exported %1 questions of %2 to %3.")
               .arg(QuestionsIn(subject))
               .arg(Quoted(name), path));
}

void tabQuestions::ExportAll() {
    QString path = SaveFileBox(this, kExportTitle, QStringLiteral("All subjects.csv"),
                               QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    path = WithCsvSuffix(path);
    BusyPointer busy;
    const std::string error = WriteExportFile(LocalPath(path), ExportAllSubjects());
    if (!error.empty()) {
        MsgBoxStop(this, QStringLiteral("The file\n%1\ncould not be written.\n\n%2").arg(path, Qs(error)),
                   kExportTitle);
        return;
    }
    Report(QStringLiteral("Exported every subject but Arithmetic to %1.").arg(path));
}

// All the files are made in memory before the first is written. Their names are then known, so the
// teacher is asked once about those already in the folder, and Cancel leaves the folder as it was.
void tabQuestions::ExportEach() {
    const QString folder = FolderBox(this, QStringLiteral("Export Questions: Choose a Folder"));
    if (folder.isEmpty()) return;
    const std::vector<ExportFile> files = ExportEachSubject();
    QStringList existing;
    for (const ExportFile& file : files)
        if (QFileInfo::exists(QDir(folder).filePath(Qs(file.fileName)))) existing << Qs(file.fileName);
    if (!existing.isEmpty() &&
        MsgBoxOkCancel(this,
                       QStringLiteral("These files are already in the folder\n%1:\n%2\n\nReplace them?")
                           .arg(folder, existing.join(QStringLiteral(", "))),
                       kExportTitle) != MsgAnswer::Ok)
        return;

    BusyPointer busy;
    QStringList failures;
    for (const ExportFile& file : files) {
        const QString path = QDir(folder).filePath(Qs(file.fileName));
        const std::string error = WriteExportFile(LocalPath(path), file.bytes);
        // A file that fails does not stop the others. The reasons are gathered and shown together
        // after the loop.
        if (!error.empty()) failures << QStringLiteral("%1: %2").arg(Qs(file.fileName), Qs(error));
    }
    if (!failures.isEmpty()) {
        MsgBoxStop(
            this,
            QStringLiteral("Some files could not be written.\n\n%1").arg(failures.join(QLatin1Char('\n'))),
            kExportTitle);
    }
    // Reported after failures too, with the files really written: one failure among five subjects
    // gives "4 of 5".
    Report(QStringLiteral("Exported %1 of %2 subjects, one file each, to %3.")
               .arg(files.size() - static_cast<size_t>(failures.size()))
               .arg(files.size())
               .arg(folder));
}

void tabQuestions::Report(const QString& text) {
    lblStatus->setText(text);
}

}  // namespace lernova
