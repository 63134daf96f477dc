#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

class DbFixture;
class FrmGWJS;

// A small firm for the diary window's tests: staff, clients (two of one name,
// one without a name, one retainer client), cases, and diary items of three
// clients plus one whose client row is missing.
struct DiarySeed {
    qint64 ocean = 0, chen1 = 0, chen2 = 0, trade = 0;   // clients
    qint64 done = 0, visit = 0, hearing = 0, orphan = 0; // items
    static DiarySeed fill(DbFixture &db);
};

// One diary item of a client; more gives further columns.
qint64 insertDiaryItem(DbFixture &db, qint64 clientId, const QString &title, const QVariantMap &more = {});

// The diary window as the main window opens it: loaded and shown.
std::unique_ptr<FrmGWJS> openDiary();
