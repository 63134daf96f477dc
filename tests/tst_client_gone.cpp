// A client renamed or deleted at another desk after a window filled its list
// of clients: the name, picked from that list and saved, gets the offer a name
// no client has gets, never the required-fields refusal, and no record is
// stored under a client the file does not hold. The diary, case and retainer
// windows, on 添加 and on 修改.
#include "common/Mdl.h"
#include "common/RecordForm.h"
#include "platform/Connection.h"
#include "platform/Dates.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/ClientWindows.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const char *const kWindowNames[] = {"diary", "cases", "retainers"};
const ClientWindow kWindows[] = {ClientWindow::Diary, ClientWindow::Cases, ClientWindow::Retainers};

// Where a window stores its records, and the column naming their client.
struct StoredIn {
    QString table, client, key;
};

StoredIn storedIn(ClientWindow w)
{
    switch (w) {
    case ClientWindow::Diary:
        return {"公务记事", "当事人ID", "记事ID"};
    case ClientWindow::Cases:
        return {"受理案件", "委托人ID", "案件ID"};
    case ClientWindow::Retainers:
        break;
    }
    return {"常年法律顾问", "当事人ID", "顾问ID"};
}

// The window's offer for a name no client has, and its confirmation.
QString offer(ClientWindow w, const QString &name)
{
    QString q = QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name
        + QStringLiteral("”的相关信息。\n如果是新的客户(当事人)名称，\n选择“是”将当事人内容添加到当事人信息表中\n"
                         "选择“否”重新输入正确的当事人名称。");
    if (w == ClientWindow::Retainers)
        q += QStringLiteral("\n请尽量在“客户信息”窗口中填写当事人的详细资料!");
    return q;
}

QString confirmation(ClientWindow w, const QString &name)
{
    return QStringLiteral("已经将“") + name + QStringLiteral("”保存了")
        + (w == ClientWindow::Cases ? QStringLiteral("客户信息表中") : QStringLiteral("客户（当事人）信息表中"));
}

} // namespace

class TstClientGone : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickedClientGoneElsewhere_data();
    void pickedClientGoneElsewhere();
    void recordsOwnClientGoneElsewhere_data();
    void recordsOwnClientGoneElsewhere();

private:
    void atAnotherDesk(const QString &sql);
    // The client of the record a save stored last (on 修改: the record edited).
    qint64 storedClient(ClientWindow w, bool adding);
    int records(ClientWindow w);
    // Records whose client the file does not hold.
    int orphans(ClientWindow w);
    qint64 clientNamed(const QString &name);
    void saveClick(QWidget *w);

    std::unique_ptr<DbFixture> m_db;
    qint64 m_own = 0, m_other = 0;
    QMap<ClientWindow, qint64> m_record;
};

void TstClientGone::init()
{
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 0)); });
    mdl::setCurrentUserName(QStringLiteral("李明"));
    m_db = std::make_unique<DbFixture>();
    DbFixture &db = *m_db;
    const qint64 lawyer = db.insertStaff(QStringLiteral("李明"), QStringLiteral("1"));
    db.insertClient(QStringLiteral("甲公司"));
    db.insertClient(QStringLiteral("乙公司"));
    m_own = db.insertClient(QStringLiteral("丙公司"));
    m_other = db.insertClient(QStringLiteral("丁公司"));
    // One record of 丙公司 in each window, which 修改 starts on.
    m_record[ClientWindow::Cases] = db.insertCase(m_own, QStringLiteral("合同纠纷"), {{"承办人", "李明 "}});
    m_record[ClientWindow::Diary] =
        db.insertRow("公务记事", {{"当事人ID", m_own}, {"公务标题", "会见"}, {"日期", "2005-05-20"},
                                 {"日期ymd", 20050520}, {"承办人", "李明 "}});
    m_record[ClientWindow::Retainers] =
        db.insertRow("常年法律顾问", {{"当事人ID", m_own}, {"签约日期", "2005-01-10"}, {"签约日期ymd", 20050110},
                                     {"承办人ID", lawyer}});
}

void TstClientGone::cleanup()
{
    m_db.reset();
    dates::resetClock();
    mdl::setCurrentUserName(QString());
}

void TstClientGone::atAnotherDesk(const QString &sql)
{
    db::Connection desk;
    desk.open(m_db->dbPath(), mdl::DatabasePassword());
    desk.execute(db::SqlQuery(sql));
}

qint64 TstClientGone::storedClient(ClientWindow w, bool adding)
{
    const StoredIn s = storedIn(w);
    const QString sql = adding ? QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1").arg(s.client, s.table, s.key)
                               : QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(s.client, s.table, s.key);
    return m_db->conn().scalar(db::SqlQuery(sql, adding ? QVariantList{} : QVariantList{m_record.value(w)})).toLongLong();
}

int TstClientGone::records(ClientWindow w)
{
    return m_db->conn().scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(storedIn(w).table))).toInt();
}

int TstClientGone::orphans(ClientWindow w)
{
    const StoredIn s = storedIn(w);
    return m_db->conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT 客户名称ID FROM 客户通讯录)")
                                 .arg(s.table, s.client)))
        .toInt();
}

qint64 TstClientGone::clientNamed(const QString &name)
{
    return m_db->conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ? ORDER BY 客户名称ID DESC"),
                             {name}))
        .toLongLong();
}

void TstClientGone::saveClick(QWidget *w)
{
    desktopClick(child<QPushButton>(w, QStringLiteral("CmdButton6")));
}

void TstClientGone::pickedClientGoneElsewhere_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("deleted"); // else renamed
    QTest::addColumn<bool>("yes");     // the answer to the offer
    for (int w = 0; w < 3; ++w)
        for (bool adding : {true, false})
            for (bool deleted : {true, false})
                for (bool yes : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2, %3 at another desk, %4")
                                                 .arg(QLatin1String(kWindowNames[w]), adding ? "add" : "edit",
                                                      deleted ? "deleted" : "renamed", yes ? "是" : "否")))
                        << w << adding << deleted << yes;
}

// 是 stores the record under the name-only client it adds; 否 leaves the user
// in the client box with nothing stored, and another client of the same list
// then saves at once.
void TstClientGone::pickedClientGoneElsewhere()
{
    QFETCH(int, window);
    QFETCH(bool, adding);
    QFETCH(bool, deleted);
    QFETCH(bool, yes);
    const ClientWindow which = kWindows[window];
    ui::ScopedDialogs dlg;
    auto w = openClientWindow(which);
    QWidget *W = w.get();
    QComboBox *client = combo(W, QString::fromLatin1(partsOf(which).client));
    const QString name = deleted ? QStringLiteral("甲公司") : QStringLiteral("乙公司");
    atAnotherDesk(deleted ? QStringLiteral("DELETE FROM 客户通讯录 WHERE 客户名称 = '甲公司'")
                          : QStringLiteral("UPDATE 客户通讯录 SET 客户名称 = '乙公司（更名）' WHERE 客户名称 = '乙公司'"));
    const int before = records(which);

    press(W, adding ? 4 : 5);
    if (adding && which == ClientWindow::Retainers)
        typeInto(combo(W, QStringLiteral("CboCBR")), QStringLiteral("李明"));
    else if (adding)
        typeInto(child<QWidget>(W, QString::fromLatin1(partsOf(which).text)), QStringLiteral("新的一项"));
    pickEntry(client, client->findText(name));
    if (yes)
        for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Yes})
            dlg->pushAnswer(a);
    else
        dlg->pushAnswer(ui::Answer::No);
    saveClick(W);

    const auto &shown = dlg->shown();
    QVERIFY2(!shown.isEmpty(), "no question");
    QCOMPARE(shown.first().text, offer(which, name));
    QCOMPARE(shown.first().buttons, ui::Buttons::YesNo);
    if (yes) {
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(1).text, confirmation(which, name));
        QVERIFY(shown.at(2).text.startsWith(QStringLiteral("确定要将: "))); // the save's own question
        QVERIFY(!w->IsAddingOrEditing());
        QCOMPARE(records(which), before + (adding ? 1 : 0));
        const qint64 added = clientNamed(name);
        QVERIFY(added > m_other);
        QCOMPARE(storedClient(which, adding), added);
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY(w->IsAddingOrEditing());
        QCOMPARE(mask(W), QStringLiteral("fffffftftff"));
        QVERIFY(client->hasFocus());
        QCOMPARE(client->currentText(), name);
        QCOMPARE(records(which), before);
        QCOMPARE(clientNamed(name), qint64(0)); // no client row added
        if (!adding)
            QCOMPARE(storedClient(which, false), m_own);

        // Another client of the list: the save's own question, and stored.
        pickEntry(client, client->findText(QStringLiteral("丁公司")));
        dlg->pushAnswer(ui::Answer::Yes);
        saveClick(W);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.last().text.startsWith(QStringLiteral("确定要将: ")));
        QVERIFY(!w->IsAddingOrEditing());
        QCOMPARE(records(which), before + (adding ? 1 : 0));
        QCOMPARE(storedClient(which, adding), m_other);
    }
    QCOMPARE(orphans(which), 0);
}

void TstClientGone::recordsOwnClientGoneElsewhere_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("deleted"); // else renamed
    for (int w = 0; w < 3; ++w)
        for (bool deleted : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1: %2 at another desk")
                                         .arg(QLatin1String(kWindowNames[w]), deleted ? "deleted" : "renamed")))
                << w << deleted;
}

// 修改 leaves the client box as it showed the record: a record whose client
// was renamed elsewhere keeps that client and asks nothing; one whose client
// is gone is offered the name it shows, as a picked name is.
void TstClientGone::recordsOwnClientGoneElsewhere()
{
    QFETCH(int, window);
    QFETCH(bool, deleted);
    const ClientWindow which = kWindows[window];
    ui::ScopedDialogs dlg;
    auto w = openClientWindow(which);
    QWidget *W = w.get();
    atAnotherDesk(deleted ? QStringLiteral("DELETE FROM 客户通讯录 WHERE 客户名称 = '丙公司'")
                          : QStringLiteral("UPDATE 客户通讯录 SET 客户名称 = '丙公司（更名）' WHERE 客户名称 = '丙公司'"));
    press(W, 5);
    typeInto(child<QWidget>(W, QString::fromLatin1(partsOf(which).text)), QStringLiteral("改过的一项"));
    for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Yes})
        dlg->pushAnswer(a);
    saveClick(W);

    QVERIFY(!w->IsAddingOrEditing());
    if (deleted) {
        QCOMPARE(dlg->texts().mid(0, 2), (QStringList{offer(which, "丙公司"), confirmation(which, "丙公司")}));
        QCOMPARE(storedClient(which, false), clientNamed(QStringLiteral("丙公司")));
    } else {
        QCOMPARE(dlg->shown().size(), 1); // the save's own question
        QCOMPARE(storedClient(which, false), m_own);
    }
    QCOMPARE(orphans(which), 0);
}

LAWYER_TEST_MAIN(TstClientGone)
#include "tst_client_gone.moc"
