// The exact total of the amounts a list shows.
#include "common/MoneyTotal.h"
#include "platform/Dates.h"
#include "platform/TextGrid.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class TstMoneyTotal : public QObject {
    Q_OBJECT
private slots:
    void sums_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("total");
        QTest::newRow("nothing") << QStringList{} << "0";
        QTest::newRow("empty cells add nothing") << QStringList{"", "300", " ", "200.5"} << "500.5";
        QTest::newRow("cents exact, no trailing zeros") << QStringList{"0.1", "0.2", "0.7"} << "1";
        QTest::newRow("ten-thousandths kept") << QStringList{"0.0001", "1.0002"} << "1.0003";
        QTest::newRow("a fifth decimal rounds half away") << QStringList{"0.00005", "-0.00005"} << "0";
        QTest::newRow("no grouping, no exponent") << QStringList{"12345678", "99999999.99"} << "112345677.99";
        // Single precision would give 1.677722e+07 here, double 1e+21.
        QTest::newRow("beyond single and double digits")
            << QStringList{"16777217", "999999999999999999999"} << "1000000000000016777216";
        QTest::newRow("negative amounts") << QStringList{"-12.25", "2"} << "-10.25";
        QTest::newRow("text that is no number adds nothing") << QStringList{"abc", "1,000", "5"} << "5";
        QTest::newRow("exponent form is read") << QStringList{"1e3", "0.5"} << "1000.5";
    }
    void sums()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, total);
        MoneyTotal t;
        for (const QString &c : cells)
            t.add(c);
        QCOMPARE(t.text(), total);
    }

    void storedAmounts()
    {
        // Amounts as the money columns return them: doubles, whole numbers, Null.
        MoneyTotal t;
        for (const QVariant &v : {QVariant(0.1), QVariant(0.2), QVariant(), QVariant(qlonglong(7)), QVariant(1e15)})
            t.add(v);
        QCOMPARE(t.text(), QStringLiteral("1000000000000007.3"));
    }

    void storedAmountsToTheCent()
    {
        // The largest amounts a money column keeps to the cent, as it returns them:
        // the total is the sum of the amounts the list shows, to the last cent.
        MoneyTotal t;
        for (int i = 0; i < 100; ++i)
            t.add(QVariant(9999999999999.99));
        QCOMPARE(t.text(), QStringLiteral("999999999999999"));
        t.add(QVariant(0.01));
        t.add(QVariant(-123456789012.3456));
        QCOMPARE(t.text(), QStringLiteral("999876543210986.6644"));
    }

    void storedAmountMatchesItsText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("cents") << 1234.56;
        QTest::newRow("ten-thousandths, negative") << -0.0001;
        QTest::newRow("a fifth decimal") << 0.12345;
        QTest::newRow("just below 2^30") << 1073741823.9999;
        QTest::newRow("just above 2^30") << 1073741824.0001;
        QTest::newRow("a third that no decimal keeps") << 1.0 / 3.0;
    }

    void storedAmountMatchesItsText()
    {
        // A stored amount adds what the list shows for it.
        QFETCH(double, amount);
        MoneyTotal stored, shown;
        stored.add(QVariant(amount));
        shown.add(dates::plainDecimal(amount, 4));
        QCOMPARE(stored.text(), shown.text());
    }

    void manyRowsNeverWrap()
    {
        // 40,000 rows of the largest amount a money column holds to the cent.
        MoneyTotal t;
        for (int i = 0; i < 40000; ++i)
            t.add(QStringLiteral("90071992547409.91"));
        QCOMPARE(t.text(), QStringLiteral("3602879701896396400"));
    }

    void gridColumnLeavesHeaderOut()
    {
        ui::TextGrid g;
        g.setData({QStringLiteral("名称"), QStringLiteral("100")},
                  {{QStringLiteral("甲"), QStringLiteral("1.5")}, {QStringLiteral("乙"), QString()}});
        QCOMPARE(MoneyTotal::ofColumn(g, 1).text(), QStringLiteral("1.5"));
        QCOMPARE(MoneyTotal::ofColumn(g, 5).text(), QStringLiteral("0"));
    }
};

LAWYER_TEST_MAIN(TstMoneyTotal)
#include "tst_moneytotal.moc"
