/*
 * Builds a help window of fixed height around one view and one button, taking the title, the
 * widths and the button's left edge from the subclass. The text is fetched at load, through a
 * virtual call.
 */
#include "help/help_window.h"

#include <QPushButton>

#include "help/help_page_load.h"
#include "toolkit/controls.h"
#include "toolkit/htmlview.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {
constexpr int kClientHeight = 6765;
constexpr int kViewHeight = 6255;
constexpr int kCloseTop = 6390;
constexpr int kCloseWidth = 1000;
constexpr int kCloseHeight = 315;
}  // namespace

HelpWindow::HelpWindow(QWidget* parent, const QString& name, const QString& caption, int clientWidth,
                       int viewWidth, int closeLeft)
    : Form(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    SetClientSizeTw(this, clientWidth, kClientHeight);

    WB = new HtmlView(this);
    WB->setObjectName(QStringLiteral("WB"));
    PlaceTw(WB, 60, 0, viewWidth, kViewHeight);

    cmdClose = MakeButton(this, QStringLiteral("Close"), closeLeft, kCloseTop, kCloseWidth, kCloseHeight);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &HelpWindow::cmdClose_Click);
}

void HelpWindow::Form_Load() {
    CentreOnScreen(this);
    // HelpText is pure virtual, so it cannot be called from the constructor, where the subclass
    // does not exist yet. By the time of loading it does.
    ShowHelpText(WB, HelpText());
}

void HelpWindow::cmdClose_Click() {
    Unload();
}

}  // namespace lernova
