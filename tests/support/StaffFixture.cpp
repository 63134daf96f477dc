#include "tests/support/StaffFixture.h"

#include "tests/support/DbFixture.h"

#include <QList>
#include <QPair>
#include <QVariant>

// Staff: 管理员 (1), 张伟 (2), 张伟明 (3), a row without a name (4), 李娜 (5),
// a second 张伟 (6) and "王芳 " stored with a blank (7). Items of 2005 whose sums
// the tests know: a name inside a longer one, two names in one text, a
// negative fee, Null dates, co-counsel, contracts of the second 张伟 and of a
// number that is nobody's.
void staffFixture(DbFixture &db)
{
    for (const QVariant &name : {QVariant("张伟"), QVariant("张伟明"), QVariant(), QVariant("李娜"), QVariant("张伟"),
                                 QVariant("王芳 ")})
        db.insertRow("事务所名录", {{"姓名", name}, {"口令", "1"}});
    const qint64 c = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const QList<QList<QVariant>> cases = {
        {"2005-01-10", 1000, "张伟 "},  {"2005-02-20 15:30:00", 500, "李娜、张伟"}, {"2005-03-05", -200, "张伟"},
        {"2005-01-15", 4000, "张伟明"}, {QVariant(), 999, "张伟"},              {"2005-01-01", 300, QVariant()}};
    for (const auto &k : cases)
        db.insertCase(c, QStringLiteral("合同纠纷"), {{"收款日期", k[0]}, {"代理费用", k[1]}, {"承办人", k[2]}});
    db.insertCase(c, QStringLiteral("合同纠纷"),
                  {{"收款日期", "2005-01-12"}, {"代理费用", 600}, {"承办人", "李娜"}, {"合办律师", "张伟"}});
    const QList<QPair<qint64, QList<QVariant>>> retainers = {
        {2, {"2005-01-05", 3000}}, {3, {"2005-01-06", 7000}}, {6, {"2005-02-07", 800}}, {77, {"2005-01-08", 100}}};
    for (const auto &r : retainers)
        db.insertRow("常年法律顾问", {{"当事人ID", c}, {"承办人ID", r.first}, {"实收日期", r.second[0]},
                                     {"实收顾问费", r.second[1]}});
    const QList<QList<QVariant>> diary = {{"2005-01-20", 200, 50, "张伟"},
                                          {"2005-01-21", 900, QVariant(), "张伟明"},
                                          {"2005-02-02", QVariant(), 80, "张伟"},
                                          {"2005-01-03", 100, QVariant(), "王芳"}};
    for (const auto &d : diary)
        db.insertRow("公务记事", {{"当事人ID", c}, {"日期", d[0]}, {"收入", d[1]}, {"支出", d[2]}, {"承办人", d[3]}});
}
