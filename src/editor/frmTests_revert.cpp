// frmTests: putting the built-in content back.
#include "editor/frmTests.h"

#include "editor/core/confirmations.h"
#include "editor/core/editing.h"
#include "editor/frmTests_shared.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

using namespace tests_window;

// Puts built-in content back for the current subject, the arithmetic settings or everything. An
// answer other than Ok changes nothing; otherwise the store is reset first and the window is then
// refreshed from it.
void frmTests::cmdRevert_Click() {
    if (MsgBoxOkCancel(this, Qs(RevertSubjectPrompt(gnCurrentSubject)), kRevertSubjectTitle) != MsgAnswer::Ok)
        return;
    BusyPointer busy;
    RevertSubjectToDefault(gnCurrentSubject);
    cmbSubject_Click();
}

void frmTests::cmdRevert2_Click() {
    // Subject 0 is the arithmetic one.
    if (MsgBoxOkCancel(this, Qs(RevertSubjectPrompt(0)), kRevertSubjectTitle) != MsgAnswer::Ok) return;
    const int row = Grid2->Row();
    BusyPointer busy;
    SetDefaultArithmetic();
    PopulateGrid2();
    {
        // Moves back to the earlier row without running Grid2_RowColChange; the refresh is left to
        // cmbSubject_Click below.
        Filling filling(mbFilling);
        Grid2->SetRow(row);
        Grid2->SetCol(0);
    }
    cmbSubject_Click();
}

void frmTests::cmdRevertAll_Click() {
    if (MsgBoxOkCancel(this, Qs(RevertAllPrompt()), QStringLiteral("Confirm Revert ALL to Default")) !=
        MsgAnswer::Ok)
        return;
    BusyPointer busy;
    RevertAllToDefault();
    DoSaveAndPopulate();
}

}  // namespace lernova
