/*
 * Gives each client window kind its field names and opens that window loaded and shown, so one
 * test body can run over the diary, case and retainer windows.
 */
#include "tests/support/ClientWindows.h"

#include "cases/FrmInput.h"
#include "diary/FrmGWJS.h"
#include "retainers/FrmFLGW.h"
#include "tests/support/WindowProbe.h"

ClientWindowParts partsOf(ClientWindow w)
{
    switch (w) {
    case ClientWindow::Diary:
        return {"TxtID", 2, "CboGWBT", "CboDSR"};
    case ClientWindow::Cases:
        return {"TxtCaseID", 2, "TxtTitle", "CboWTR"};
    case ClientWindow::Retainers:
        // Retainers falls through to the return after the switch.
        break;
    }
    return {"TxtID", 4, "TxtMemo", "CboDSR"};
}

std::unique_ptr<RecordForm> openClientWindow(ClientWindow which)
{
    std::unique_ptr<RecordForm> w;
    switch (which) {
    case ClientWindow::Diary:
        w = std::make_unique<FrmGWJS>();
        break;
    case ClientWindow::Cases:
        w = std::make_unique<FrmInput>();
        break;
    case ClientWindow::Retainers:
        w = std::make_unique<FrmFLGW>();
        break;
    }
    // Form_Load runs before the window is shown and made active.
    w->Form_Load();
    showActive(w.get());
    return w;
}
