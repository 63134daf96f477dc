#include "common/FirmInfo.h"
#include "app/FrmDatePassWord.h"
#include "platform/ChineseLocale.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Screen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ui::useChineseLocale();
    QApplication app(argc, argv);
    // What a click, a check's cancel and Enter mean, for every window from the first.
    ui::installInputFilters();
    ui::installChineseTranslations(app);
    ui::installMissingChineseTexts(app);
    app.setFont(ui::uiFont(10));
    ui::setAppTitle(firm::AppTitle());

    // The login is the first window; a passed login opens the main window.
    auto *login = new FrmDatePassWord;
    login->Form_Load();
    return app.exec();
}
