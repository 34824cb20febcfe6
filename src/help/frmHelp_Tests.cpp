#include "help/frmHelp_Tests.h"

#include <QPushButton>

#include "help/core/help_texts.h"
#include "help/help_page_load.h"
#include "toolkit/controls.h"
#include "toolkit/htmlview.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {
// Client area and controls, in twips.
struct Place {
    int left, top, width, height;
};
constexpr int kClientWidth = 9600;
constexpr int kClientHeight = 6765;
constexpr Place kWB{60, 0, 9495, 6255};
constexpr Place kClose{4345, 6390, 1000, 315};
}  // namespace

frmHelp_Tests::frmHelp_Tests(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmHelp_Tests"));
    setWindowTitle(QStringLiteral("Lernova: Tests Screen Help"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);

    WB = new HtmlView(this);
    WB->setObjectName(QStringLiteral("WB"));
    PlaceTw(WB, kWB.left, kWB.top, kWB.width, kWB.height);

    cmdClose =
        MakeButton(this, QStringLiteral("Close"), kClose.left, kClose.top, kClose.width, kClose.height);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmHelp_Tests::cmdClose_Click);
}

void frmHelp_Tests::Form_Load() {
    CentreOnScreen(this);
    ShowHelpText(WB, TestsHelpText());
}

void frmHelp_Tests::cmdClose_Click() {
    Unload();
}

}  // namespace lernova
