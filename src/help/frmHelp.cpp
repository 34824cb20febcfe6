#include "help/frmHelp.h"

#include "store/store.h"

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
constexpr int kClientWidth = 11715;
constexpr int kClientHeight = 6765;
constexpr Place kWB{60, 0, 11655, 6255};
constexpr Place kClose{5402, 6390, 1000, 315};
}  // namespace

frmHelp::frmHelp(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Lernova: Help"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);

    WB = new HtmlView(this);
    WB->setObjectName(QStringLiteral("WB"));
    PlaceTw(WB, kWB.left, kWB.top, kWB.width, kWB.height);

    cmdClose =
        MakeButton(this, QStringLiteral("Close"), kClose.left, kClose.top, kClose.width, kClose.height);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmHelp::cmdClose_Click);
}

void frmHelp::Form_Load() {
    CentreOnScreen(this);
    ShowHelpText(WB, GeneralHelpText(gsDataPath));
}

void frmHelp::cmdClose_Click() {
    Unload();
}

}  // namespace lernova
