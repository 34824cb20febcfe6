#include "teacher/frmTeacher.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "help/frmHelp_Teacher.h"
#include "teacher/tabProgress.h"
#include "teacher/tabQuestions.h"
#include "teacher/tabScores.h"
#include "teacher/tabSettings.h"
#include "teacher/teacher_module.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

constexpr int kClientWidth = 13500;
constexpr int kClientHeight = 8400;

// A page that makes its tab the first time it is shown. The Progress tab reads the whole
// history and lists every student: a teacher who came for the scores should not wait for it.
class LazyTab : public QWidget {
public:
    LazyTab(std::function<QWidget*(QWidget*)> make, QWidget* parent) : QWidget(parent), make_(std::move(make)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (make_) {
            QWidget* tab = std::exchange(make_, nullptr)(this);
            layout()->addWidget(tab);
            tab->show();
        }
        QWidget::showEvent(event);
    }

private:
    std::function<QWidget*(QWidget*)> make_;
};

}  // namespace

frmTeacher::frmTeacher(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmTeacher"));
    setWindowTitle(QStringLiteral("Lernova: Teacher"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    tabTeacher = new QTabWidget(this);
    tabTeacher->setObjectName(QStringLiteral("tabTeacher"));
    tabTeacher->setAccessibleName(QStringLiteral("Teacher's tabs"));
    layout->addWidget(tabTeacher, 1);

    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* button : {cmdHelp, cmdClose}) button->setAutoDefault(false);
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    // Esc closes; Enter belongs to the field that has the focus (a password, a file name).
    SetCancelButton(cmdClose);
    SetHelpButton(cmdHelp);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTeacher::cmdHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTeacher::cmdClose_Click);

    AddTabs();
}

void frmTeacher::AddTabs() {
    // One line a tab, in the order the teacher sees them; each tab is a class of its own.
    tabTeacher->addTab(new tabScores(tabTeacher), QStringLiteral("Scores"));
    tabTeacher->addTab(new LazyTab([](QWidget* page) { return new tabProgress(page); }, tabTeacher),
                       QStringLiteral("Progress"));
    tabTeacher->addTab(new tabQuestions(tabTeacher), QStringLiteral("Questions"));
    tabTeacher->addTab(new tabSettings(tabTeacher), QStringLiteral("Settings"));
}

void frmTeacher::Form_Load() {
    CentreOnScreen(this);
}

void frmTeacher::cmdHelp_Click() {
    frmHelp_Teacher help(this);
    help.ShowModal();
}

void frmTeacher::cmdClose_Click() {
    Unload();
}

}  // namespace lernova

extern "C" void lernova_show_teacher_window(QWidget* parent) {
    lernova::frmTeacher form(parent);
    form.ShowModal();
}
