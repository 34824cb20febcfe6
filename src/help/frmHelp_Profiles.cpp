#include "help/frmHelp_Profiles.h"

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

frmHelp_Profiles::frmHelp_Profiles(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmHelp_Profiles"));
    setWindowTitle(QStringLiteral("Lernova: Students Screen Help"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);

    WB = new HtmlView(this);
    WB->setObjectName(QStringLiteral("WB"));
    PlaceTw(WB, kWB.left, kWB.top, kWB.width, kWB.height);

    cmdClose =
        MakeButton(this, QStringLiteral("Close"), kClose.left, kClose.top, kClose.width, kClose.height);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmHelp_Profiles::cmdClose_Click);
}

void frmHelp_Profiles::Form_Load() {
    CentreOnScreen(this);
    ShowHelpText(WB, StudentsHelpText());
}

void frmHelp_Profiles::cmdClose_Click() {
    Unload();
}

}  // namespace lernova
