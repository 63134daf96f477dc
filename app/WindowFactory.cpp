#include "app/WindowFactory.h"

#include "addressbook/FrmForLYCTSC.h"
#include "addressbook/FrmGuest.h"
#include "addressbook/FrmWorker.h"
#include "app/FrmAbout.h"
#include "app/FrmForFrmMain.h"
#include "app/FrmMain.h"
#include "app/PlaceholderWindow.h"
#include "app/frmHelp.h"
#include "cases/FrmInput.h"
#include "diary/FrmGWJS.h"
#include "platform/WindowRegistry.h"
#include "reports/FrmChartMYr.h"
#include "reports/FrmListForGuest.h"
#include "retainers/FrmFLGW.h"

namespace {

QWidget *placeholder(const QString &name, const QString &caption)
{
    return new PlaceholderWindow(name, caption);
}

// A window with a load step opens loaded.
template <class Window>
Window *loaded()
{
    auto *w = new Window;
    w->Form_Load();
    return w;
}

} // namespace

// One line per window. A window still waiting for its subsystem opens as a
// placeholder with the caption it will carry.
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
        return placeholder(name, QStringLiteral("Orvenda--法律文书归档信息"));
    // Retainer contracts
    if (name == u"FrmFLGW")
        return loaded<FrmFLGW>();
    // Internal administration
    if (name == u"FrmEmployee")
        return placeholder(name, QStringLiteral("Orvenda--事务所名录"));
    if (name == u"FrmRule")
        return placeholder(name, QStringLiteral("Orvenda--本所制度"));
    if (name == u"FrmGDZC")
        return placeholder(name, QStringLiteral("Orvenda--固定资产"));
    if (name == u"FrmBooks")
        return placeholder(name, QStringLiteral("Orvenda--图书资料"));
    // Reports and analyses
    if (name == u"FrmChartMYr")
        return loaded<FrmChartMYr>();
    if (name == u"FrmListForGuest")
        return loaded<FrmListForGuest>();
    if (name == u"FrmChartLawyer")
        return placeholder(name, QStringLiteral("Orvenda--律师个人收支分析"));
    if (name == u"FrmChartCompare")
        return placeholder(name, QStringLiteral("Orvenda--律师业绩排名分析"));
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
    ui::openWindow(name, [name] { return createWindow(name); });
}
