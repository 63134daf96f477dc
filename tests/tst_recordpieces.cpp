#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/PickList.h"
#include "common/RecordBoxes.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "common/RowWrite.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <type_traits>

// A box row offers what belongs to its member's kind only: a row of another
// kind does not compile.
template <class B, class = void>
struct OffersMoney : std::false_type {};
template <class B>
struct OffersMoney<B, std::void_t<decltype(std::declval<B &>().money())>> : std::true_type {};
template <class B, class = void>
struct OffersEntries : std::false_type {};
template <class B>
struct OffersEntries<B, std::void_t<decltype(std::declval<B &>().entries(QStringList()))>> : std::true_type {};
template <class B, class = void>
struct OffersBlank : std::false_type {};
template <class B>
struct OffersBlank<B, std::void_t<decltype(std::declval<B &>().savesWithBlank())>> : std::true_type {};
static_assert(OffersMoney<Box<QLineEdit>>::value && !OffersMoney<Box<QComboBox>>::value
              && !OffersMoney<Box<QCheckBox>>::value && !OffersMoney<Box<QPlainTextEdit>>::value);
static_assert(OffersEntries<Box<QComboBox>>::value && !OffersEntries<Box<QLineEdit>>::value);
static_assert(OffersBlank<Box<QPlainTextEdit>>::value && !OffersBlank<Box<QCheckBox>>::value
              && !OffersBlank<Box<QPushButton>>::value);

// The pieces every record window shares: pick lists, the row write, the
// questions and the box layout.
class TstRecordPieces : public QObject {
    Q_OBJECT
private slots:
    void pickListSkipsNullsKeepsOrderAndText();
    void pickListData();
    void pickListsFromRowsEqualTheirQueries();
    void insertRowReturnsKeyAndConverts();
    void updateRowWritesOnlyThatRow();
    void updateRowOfGoneRowWritesNothing();
    void badValueWritesNothing();
    void rowWriteFollowsTheSchemaOfTheOpening();
    void pickedClientMustStillCarryTheName();
    void questions_data();
    void questions();
    void gridArrangement();
};

void TstRecordPieces::pickListSkipsNullsKeepsOrderAndText()
{
    DbFixture db;
    QVERIFY(db.isValid());
    db.insertCase(db.insertClient(QStringLiteral("甲")), QStringLiteral("一"), {{QStringLiteral("受理法院"), QStringLiteral("东城法院")}});
    db.insertCase(db.insertClient(QStringLiteral("乙")), QStringLiteral("二"), {});
    db.insertCase(db.insertClient(QStringLiteral("丙")), QStringLiteral("三"), {{QStringLiteral("受理法院"), QStringLiteral("西城法院")}});

    QComboBox box;
    box.setEditable(true);
    box.addItem(QStringLiteral("固定"));
    box.setEditText(QStringLiteral("正在显示"));
    FillPickList({&box}, db::SqlQuery("SELECT 受理法院 FROM 受理案件 ORDER BY 案件ID"));
    // The Null court is skipped; the entries follow what was there; the box keeps its text.
    QCOMPARE(comboItems(&box), QStringList({QStringLiteral("固定"), QStringLiteral("东城法院"), QStringLiteral("西城法院")}));
    QCOMPARE(box.currentText(), QStringLiteral("正在显示"));
    QCOMPARE(box.currentIndex(), -1);

    // An empty list filled does not show its first entry.
    QComboBox empty;
    empty.setEditable(true);
    FillPickList({&empty}, db::SqlQuery("SELECT 受理法院 FROM 受理案件 ORDER BY 案件ID"));
    QCOMPARE(empty.count(), 2);
    QCOMPARE(empty.currentText(), QString());

    // A query that fails is an error, never an empty list.
    QVERIFY_THROWS_EXCEPTION(db::DbError, ReadPickList(db::SqlQuery("SELECT 没有 FROM 受理案件")));
}

void TstRecordPieces::pickListData()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 a = db.insertClient(QStringLiteral("同名"));
    const qint64 b = db.insertClient(QStringLiteral("同名"));
    QComboBox one, two;
    for (QComboBox *c : {&one, &two})
        c->setEditable(true);
    FillPickList({&one, &two}, db::SqlQuery("SELECT 客户名称ID, 客户名称 FROM 客户通讯录 ORDER BY 客户名称ID"), "客户名称", "客户名称ID");
    for (QComboBox *c : {&one, &two}) {
        QCOMPARE(c->count(), 2);
        QCOMPARE(c->itemText(1), QStringLiteral("同名"));
        QCOMPARE(c->itemData(0).toLongLong(), a);
        QCOMPARE(c->itemData(1).toLongLong(), b);
    }

    // Two boxes of one list stay two lists: what the box's own functions do
    // to one leaves the other as it was.
    one.addItem(QStringLiteral("新客户"), 9);
    one.setItemText(0, QStringLiteral("改名"));
    one.removeItem(1);
    QCOMPARE(comboItems(&one), QStringList({QStringLiteral("改名"), QStringLiteral("新客户")}));
    QCOMPARE(one.itemData(0).toLongLong(), a);
    QCOMPARE(one.itemData(1).toLongLong(), 9);
    QCOMPARE(one.findText(QStringLiteral("新客户")), 1);
    QCOMPARE(comboItems(&two), QStringList({QStringLiteral("同名"), QStringLiteral("同名")}));
    QCOMPARE(two.findData(b), 1);
    // Filled again, a list adds its entries after those it holds; emptied, it starts anew.
    FillPickList({&two}, db::SqlQuery("SELECT 客户名称ID, 客户名称 FROM 客户通讯录 ORDER BY 客户名称ID"), "客户名称", "客户名称ID");
    QCOMPARE(two.count(), 4);
    QCOMPARE(two.itemData(3).toLongLong(), b);
    two.clear();
    QCOMPARE(two.count(), 0);
    one.clear();
    QCOMPARE(one.count(), 0);
    FillPickList({&one}, db::SqlQuery("SELECT 客户名称ID, 客户名称 FROM 客户通讯录 ORDER BY 客户名称ID"), "客户名称", "客户名称ID");
    QCOMPARE(comboItems(&one), QStringList({QStringLiteral("同名"), QStringLiteral("同名")}));
    QCOMPARE(one.currentIndex(), -1);
    one.removeItem(0);
    QCOMPARE(one.itemData(0).toLongLong(), b);
    one.clear();
    QCOMPARE(one.count(), 0);
}

// The pick lists a window takes from the list it has just read hold the
// entries their queries would: each value once (Latin letters in either case
// are one value, other letters are not), as first entered, Null left out.
void TstRecordPieces::pickListsFromRowsEqualTheirQueries()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 client = db.insertClient(QStringLiteral("甲"));
    const QString court = QStringLiteral("受理法院"), judge = QStringLiteral("主审法官");
    const QList<QPair<QVariant, QVariant>> cases = {
        {QStringLiteral("ABC法院"), QStringLiteral("王")}, {QVariant(), QStringLiteral("李")},
        {QStringLiteral("东城法院"), QVariant()},        {QStringLiteral("abc法院"), QStringLiteral("王")},
        {QStringLiteral(""), QStringLiteral("Li")},     {QStringLiteral("Ä法院"), QStringLiteral("LI")},
        {QStringLiteral("ä法院"), QStringLiteral("王")},  {QStringLiteral("东城法院"), QStringLiteral("李")}};
    qint64 last = 0;
    for (const auto &c : cases)
        last = db.insertCase(client, QStringLiteral("案"), {{court, c.first}, {judge, c.second}});
    mdl::DbConn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 受理案件 WHERE 案件ID = ?"), {last - 5}));

    auto items = [](const db::Recordset *rows, const QString &column) {
        QComboBox box;
        box.setEditable(true);
        FillFirstEntryPickLists(rows, QStringLiteral("受理案件"), QStringLiteral("案件ID"), {{column, {&box}}});
        return comboItems(&box);
    };
    for (const QString &column : {court, judge}) {
        QComboBox byQuery;
        FillPickList({&byQuery}, FirstEntryOrderQuery(QStringLiteral("受理案件"), column, QStringLiteral("案件ID")));
        const QStringList expected = comboItems(&byQuery);
        QVERIFY(expected.size() >= 3);
        // The whole table in key order, a part of it, the whole in another order, no list.
        for (const char *sql : {"SELECT * FROM 受理案件 ORDER BY 案件ID", "SELECT * FROM 受理案件 WHERE 案件ID > 2 ORDER BY 案件ID",
                                "SELECT * FROM 受理案件 ORDER BY 案件ID DESC"}) {
            db::Recordset rows;
            rows.Open(db::SqlQuery(sql), mdl::DbConn());
            QCOMPARE(items(&rows, column), expected);
        }
        QCOMPARE(items(nullptr, column), expected);
    }
    // Several lists from one pass over the rows, in either order; a column
    // holding other than text takes its entries from its query, the others still
    // from the rows.
    auto both = [&](const char *sql) {
        db::Recordset rows;
        rows.Open(db::SqlQuery(sql), mdl::DbConn());
        QComboBox courts, judges;
        FillFirstEntryPickLists(&rows, QStringLiteral("受理案件"), QStringLiteral("案件ID"),
                                {{court, {&courts}}, {judge, {&judges}}});
        return QList<QStringList>{comboItems(&courts), comboItems(&judges)};
    };
    auto byQuery = [&] {
        QList<QStringList> lists;
        for (const QString &column : {court, judge}) {
            QComboBox box;
            FillPickList({&box}, FirstEntryOrderQuery(QStringLiteral("受理案件"), column, QStringLiteral("案件ID")));
            lists << comboItems(&box);
        }
        return lists;
    };
    for (int number = 0; number < 2; ++number) {
        if (number)
            db.insertCase(client, QStringLiteral("案"), {{court, QStringLiteral("西城法院")}, {judge, QByteArray("7")}});
        const QList<QStringList> expected = byQuery();
        QCOMPARE(both("SELECT * FROM 受理案件 ORDER BY 案件ID"), expected);
        QCOMPARE(both("SELECT * FROM 受理案件 ORDER BY 案件ID DESC"), expected);
    }

    // A row the list took back after a save holds its new values at the
    // block's end: the entries follow what the list holds, as the query does.
    {
        db::Recordset edited;
        const QString list = QStringLiteral("SELECT * FROM 受理案件 ORDER BY 案件ID");
        edited.Open(db::SqlQuery(list), mdl::DbConn());
        const QVariant second = edited.cell(1, edited.fieldIndex(QStringLiteral("案件ID")));
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("UPDATE 受理案件 SET %1 = '新城法院' WHERE 案件ID = ?").arg(court),
                                           {second}));
        db::Recordset stored;
        stored.Open(db::SqlQuery(QStringLiteral("SELECT * FROM (%1) WHERE 案件ID = ?").arg(list), {second}), mdl::DbConn());
        edited.replaceRowFrom(1, stored, 0);
        QComboBox byQuery;
        FillPickList({&byQuery}, FirstEntryOrderQuery(QStringLiteral("受理案件"), court, QStringLiteral("案件ID")));
        QVERIFY(comboItems(&byQuery).contains(QStringLiteral("新城法院")));
        QCOMPARE(items(&edited, court), comboItems(&byQuery));
    }

    // Taken from the rows just read: a change after the read is not seen.
    db::Recordset rows;
    rows.Open(db::SqlQuery("SELECT * FROM 受理案件 ORDER BY 案件ID"), mdl::DbConn());
    mdl::DbConn().execute(db::SqlQuery(QStringLiteral("UPDATE 受理案件 SET 受理法院 = '新法院'")));
    QCOMPARE(items(&rows, court).first(), QStringLiteral("ABC法院"));
}

void TstRecordPieces::insertRowReturnsKeyAndConverts()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 client = db.insertClient(QStringLiteral("甲"));
    const qint64 first = InsertRow(QStringLiteral("客户联系人"),
                                   {{QStringLiteral("姓名"), QStringLiteral("张三")},
                                    {QStringLiteral("客户名称ID"), client},
                                    {QStringLiteral("出生日期"), QStringLiteral("1980-2-3")}});
    const qint64 second = InsertRow(QStringLiteral("客户联系人"),
                                    {{QStringLiteral("姓名"), QStringLiteral("李四")}, {QStringLiteral("客户名称ID"), client}});
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 姓名 FROM 客户联系人 WHERE 联系人ID = ?", {second})).toString(),
             QStringLiteral("李四"));
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 出生日期 FROM 客户联系人 WHERE 联系人ID = ?", {first})).toString(),
             QStringLiteral("1980-02-03"));
}

void TstRecordPieces::updateRowWritesOnlyThatRow()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 client = db.insertClient(QStringLiteral("甲"));
    const qint64 one = db.insertCase(client, QStringLiteral("一"), {{QStringLiteral("受理法院"), QStringLiteral("东城法院")}});
    const qint64 two = db.insertCase(client, QStringLiteral("二"));
    UpdateRow(QStringLiteral("受理案件"), QStringLiteral("案件ID"), one, {{QStringLiteral("案由"), QStringLiteral("改")}},
              QStringLiteral("不在"));
    auto title = [&](qint64 id) {
        return db.conn().scalar(db::SqlQuery("SELECT 案由 FROM 受理案件 WHERE 案件ID = ?", {id})).toString();
    };
    QCOMPARE(title(one), QStringLiteral("改"));
    QCOMPARE(title(two), QStringLiteral("二"));
    // A column not given keeps what is stored.
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 受理法院 FROM 受理案件 WHERE 案件ID = ?", {one})).toString(),
             QStringLiteral("东城法院"));
}

void TstRecordPieces::updateRowOfGoneRowWritesNothing()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 id = db.insertCase(db.insertClient(QStringLiteral("甲")), QStringLiteral("一"));
    db.conn().execute(db::SqlQuery("DELETE FROM 受理案件 WHERE 案件ID = ?", {id}));
    try {
        UpdateRow(QStringLiteral("受理案件"), QStringLiteral("案件ID"), id, {{QStringLiteral("案由"), QStringLiteral("改")}},
                  QStringLiteral("该案件已不在数据库中。"));
        QFAIL("a row that is gone was updated");
    } catch (const db::DbError &e) {
        QCOMPARE(e.number(), int(db::DbError::NoCurrentRecord));
        QCOMPARE(e.description(), QStringLiteral("该案件已不在数据库中。"));
    }
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件")).toInt(), 0);
}

void TstRecordPieces::badValueWritesNothing()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 client = db.insertClient(QStringLiteral("甲"));
    const qint64 id = db.insertCase(client, QStringLiteral("一"));
    // The money column refuses a text that is no amount: neither row changes.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             InsertRow(QStringLiteral("受理案件"),
                                       {{QStringLiteral("案由"), QStringLiteral("新")},
                                        {QStringLiteral("委托人ID"), client},
                                        {QStringLiteral("代理费用"), QStringLiteral("很多")}}));
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             UpdateRow(QStringLiteral("受理案件"), QStringLiteral("案件ID"), id,
                                       {{QStringLiteral("案由"), QStringLiteral("改")},
                                        {QStringLiteral("代理费用"), QStringLiteral("很多")}},
                                       QStringLiteral("不在")));
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件")).toInt(), 1);
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 案由 FROM 受理案件")).toString(), QStringLiteral("一"));
}

void TstRecordPieces::rowWriteFollowsTheSchemaOfTheOpening()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const QString table = QStringLiteral("客户工作分析");
    const auto stored = [&](const QString &column, qint64 id) {
        return mdl::DbConn()
            .scalar(db::SqlQuery(QStringLiteral("SELECT quote(%1) FROM %2 WHERE rowid = ?")
                                     .arg(db::quotedName(column), db::quotedName(table)),
                                 {id}))
            .toString();
    };
    const ColumnValues date{{QStringLiteral("日期"), QStringLiteral("2005-1-2")}};
    QCOMPARE(stored(QStringLiteral("日期"), InsertRow(table, date)), QStringLiteral("'2005-01-02'"));

    // A schema step rebuilds the table after that save: the date column now
    // keeps text as typed, and an amount column is new.
    {
        db::Transaction step(db.conn());
        db.conn().execute(db::SqlQuery(QStringLiteral("DROP TABLE 客户工作分析")));
        db.conn().execute(db::SqlQuery(
            QStringLiteral("CREATE TABLE 客户工作分析 (分析ID INTEGER, 日期 TEXT COLLATE NOCASE, 金额 CURRENCY)")));
        step.commit();
    }
    const qint64 rebuilt = InsertRow(table, date + ColumnValues{{QStringLiteral("金额"), QStringLiteral("12.5")}});
    QCOMPARE(stored(QStringLiteral("日期"), rebuilt), QStringLiteral("'2005-1-2'"));
    QCOMPARE(stored(QStringLiteral("金额"), rebuilt), QStringLiteral("12.5"));

    // Another file opened in its place (an import) has its own tables.
    const QString other = QDir(db.dir()).filePath(QStringLiteral("other.mdb"));
    schema::createDatabase(other, mdl::DatabasePassword());
    mdl::NewDbConn().open(other, mdl::DatabasePassword());
    QCOMPARE(stored(QStringLiteral("日期"), InsertRow(table, date)), QStringLiteral("'2005-01-02'"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, InsertRow(table, {{QStringLiteral("金额"), 1}}));
}

void TstRecordPieces::pickedClientMustStillCarryTheName()
{
    DbFixture db;
    QVERIFY(db.isValid());
    const qint64 first = db.insertClient(QStringLiteral("同名"));
    const qint64 second = db.insertClient(QStringLiteral("同名"));
    QWidget frame;
    QComboBox *box = MakeCombo(&frame, QStringLiteral("CboWTR"));
    QLineEdit idBox;
    FillPickList({box}, db::SqlQuery("SELECT 客户名称ID, 客户名称 FROM 客户通讯录 ORDER BY 客户名称ID"), "客户名称", "客户名称ID");
    PickEntry(box, 1);
    QCOMPARE(LookUpClientId(box, &idBox), std::optional<qint64>(second));
    // Renamed since the list was filled: the pick no longer names it.
    db.conn().execute(db::SqlQuery("UPDATE 客户通讯录 SET 客户名称 = '改名' WHERE 客户名称ID = ?", {second}));
    QCOMPARE(LookUpClientId(box, &idBox), std::optional<qint64>(first));
    db.conn().execute(db::SqlQuery("DELETE FROM 客户通讯录"));
    QCOMPARE(LookUpClientId(box, &idBox), std::optional<qint64>());
}

void TstRecordPieces::questions_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("save") << 0
                          << QStringLiteral("确定要将: 甲 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
    QTest::newRow("save, own words")
        << 1 << QStringLiteral("确定要将: 甲 的法律顾问信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
    QTest::newRow("delete") << 2 << QStringLiteral("确定要删除: 甲 的相应记录吗？");
    QTest::newRow("delete, full-width colon") << 3 << QStringLiteral("确定要删除：甲 的相应记录吗？");
    QTest::newRow("delete named") << 4 << QStringLiteral("确定要删除 甲 的记录吗？");
}

void TstRecordPieces::questions()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    const QString name = QStringLiteral("甲");
    const std::function<bool()> ask[] = {
        [&] { return AskSaveRecord(name); },
        [&] { return AskSaveRecord(name, QStringLiteral("法律顾问信息内容")); },
        [&] { return AskDeleteRecord(name); },
        [&] { return AskDeleteRecordFullWidth(name); },
        [&] { return AskDeleteNamedRecord(name); },
    };
    ui::ScopedDialogs dialogs;
    dialogs->pushAnswer(ui::Answer::Yes);
    QVERIFY(ask[which]());
    QVERIFY(!ask[which]()); // the double's default is the box's default: No
    QCOMPARE(dialogs->shown().size(), 2);
    const auto &shown = dialogs->shown().first();
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.buttons, ui::Buttons::YesNo);
    QCOMPARE(shown.icon, ui::Icon::Question);
    QCOMPARE(shown.title, ui::appTitle());
}

void TstRecordPieces::gridArrangement()
{
    QWidget frame;
    auto *a = MakeLine(&frame, QStringLiteral("TxtA"));
    auto *b = MakeLine(&frame, QStringLiteral("TxtB"));
    auto *c = MakeCombo(&frame, QStringLiteral("CboC"));
    auto *d = MakeLine(&frame, QStringLiteral("TxtD"));
    auto *memo = MakeMemo(&frame, QStringLiteral("TxtMemo"));
    FormGrid g(&frame, 3);
    g.setWidths({3, 1, 1});
    g.add(0, 0, {QStringLiteral("甲"), a});
    g.add(1, 0, {QStringLiteral("乙"), b});
    g.add(0, 1, {QStringLiteral("丙"), c});
    g.add(0, 2, {QString(), memo, 3});
    g.add(2, 0, {QStringLiteral("丁"), d, 1, 2, QStringLiteral("LblFour")});
    frame.resize(900, 300);
    frame.show();
    g.layout()->activate();

    auto *la = child<QLabel>(&frame, QStringLiteral("LblTxtA"));
    QCOMPARE(la->buddy(), a);
    QCOMPARE(la->text(), QStringLiteral("甲"));
    QCOMPARE(child<QLabel>(&frame, QStringLiteral("LblFour"))->buddy(), d);
    QVERIFY(!frame.findChild<QLabel *>(QStringLiteral("LblTxtMemo")));
    // Down column 0: the caption left of its box, the second box under the first, level with it.
    QVERIFY(la->geometry().right() < a->x());
    QVERIFY(b->y() > a->y());
    QCOMPARE(b->x(), a->x());
    // Across row 0: the combo right of the first column, the remarks right of the combo.
    QVERIFY(qAbs(c->geometry().center().y() - a->geometry().center().y()) <= 1);
    QVERIFY(c->x() > a->geometry().right());
    QVERIFY(memo->x() > c->geometry().right());
    // Widths relative as declared; a box spanning two columns is wider than any one.
    QVERIFY(a->width() > 2 * c->width());
    QVERIFY(d->width() > a->width() + c->width());
    QVERIFY(memo->height() > c->height());
    // Spare height goes below the rows: they stay together at the top.
    QVERIFY(d->geometry().bottom() < frame.height() / 2);
}

LAWYER_TEST_MAIN(TstRecordPieces)
#include "tst_recordpieces.moc"
