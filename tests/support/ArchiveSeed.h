#pragma once
#include <QString>
#include <QVariantMap>
#include <memory>

class DbFixture;
class FrmLawPaper;

// A small firm for the archive window's tests: clients (two of one name),
// cases (a title that holds an earlier one, two equal titles of one client),
// documents of three clients, and two documents whose case or client is gone.
struct ArchiveSeed {
    qint64 ocean = 0, chen1 = 0, chen2 = 0, trade = 0, idle = 0;  // clients
    qint64 sale = 0, contract = 0, house = 0, chenCase = 0;       // cases
    qint64 tradeFirst = 0, tradeAppeal = 0;                        // two cases titled 合同纠纷 of one client
    qint64 complaint = 0, defence = 0, chenDoc = 0, tradeDoc = 0;  // documents listed
    static ArchiveSeed fill(DbFixture &db);
};

// One document record; more gives further columns.
qint64 insertDocument(DbFixture &db, qint64 clientId, qint64 caseId, const QString &fileName,
                      const QVariantMap &more = {});

// The archive window as the main window opens it: loaded and shown.
std::unique_ptr<FrmLawPaper> openArchive();
