#include "app/WindowFactory.h"
#include "platform/FreeMemory.h"

#include "addressbook/FrmForLYCTSC.h"
#include "admin/FrmBooks.h"
#include "admin/FrmEmployee.h"
#include "admin/FrmGDZC.h"
#include "admin/FrmRule.h"
#include "addressbook/FrmGuest.h"
#include "addressbook/FrmWorker.h"
#include "app/FrmAbout.h"
#include "app/FrmForFrmMain.h"
#include "app/FrmMain.h"
#include "app/frmHelp.h"
#include "cases/FrmInput.h"
#include "diary/FrmGWJS.h"
#include "diary/FrmLawPaper.h"
#include "performance/FrmChartCompare.h"
#include "performance/FrmChartLawyer.h"
#include "platform/WindowRegistry.h"
#include "reports/FrmChartMYr.h"
#include "reports/FrmListForGuest.h"
#include "retainers/FrmFLGW.h"

namespace {

// A window with a load step opens loaded.
template <class Window>
Window *loaded()
{
    auto *w = new Window;
    w->Form_Load();
    return w;
}

} // namespace

// One line per window.
QWidget *createWindow(const QString &name)
{
    // Address book
    if (name == u"FrmGuest")
        return loaded<FrmGuest>();
    if (name == u"FrmWorker")
        return loaded<FrmWorker>();
    if (name == u"FrmForLYCTSC") {
        auto *w = loaded<FrmForLYCTSC>();
        // The main window shows what the search found; a closed main window ends the link.
        if (FrmMain *main = FrmMain::instance())
            QObject::connect(w, &FrmForLYCTSC::searchDone, main, &FrmMain::ShowConflictResult);
        return w;
    }
    // Cases
    if (name == u"FrmInput")
        return loaded<FrmInput>();
    // Diary and document archive
    if (name == u"FrmGWJS")
        return loaded<FrmGWJS>();
    if (name == u"FrmLawPaper")
        return loaded<FrmLawPaper>();
    // Retainer contracts
    if (name == u"FrmFLGW")
        return loaded<FrmFLGW>();
    // Internal administration
    if (name == u"FrmEmployee")
        return loaded<FrmEmployee>();
    if (name == u"FrmRule")
        return loaded<FrmRule>();
    if (name == u"FrmGDZC")
        return loaded<FrmGDZC>();
    if (name == u"FrmBooks")
        return loaded<FrmBooks>();
    // Reports and analyses
    if (name == u"FrmChartMYr")
        return loaded<FrmChartMYr>();
    if (name == u"FrmListForGuest")
        return loaded<FrmListForGuest>();
    // Lawyer performance
    if (name == u"FrmChartLawyer")
        return loaded<FrmChartLawyer>();
    if (name == u"FrmChartCompare")
        return loaded<FrmChartCompare>();
    // Shell
    if (name == u"frmHelp")
        return new frmHelp;
    if (name == u"FrmForFrmMain")
        return new FrmForFrmMain;
    if (name == u"FrmAbout")
        return new FrmAbout;
    return nullptr;
}

void openNamedWindow(const QString &name)
{
    ui::openWindow(name, [name] {
        QWidget *w = createWindow(name);
        // A window's list and its recordset may hold a large part of the
        // process: what they freed goes back to the system once it is closed.
        ui::ReleaseFreedMemoryWhenGone(w);
        return w;
    });
}
