// Every record window's boxes through its table and back, as the user types
// them: each table below says, box by box, the column a value lands in and
// the value stored (SQLite literals as quote() writes them).
#include "addressbook/FrmGuest.h"
#include "addressbook/FrmWorker.h"
#include "admin/FrmBooks.h"
#include "admin/FrmEmployee.h"
#include "admin/FrmGDZC.h"
#include "admin/FrmRule.h"
#include "cases/FrmInput.h"
#include "diary/FrmGWJS.h"
#include "diary/FrmLawPaper.h"
#include "platform/Dates.h"
#include "retainers/FrmFLGW.h"
#include "tests/support/DbFixture.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QtTest>

namespace {

// The round trip of window W over table; seekBox tells the records apart and
// shows foreignSeek for the row another program wrote.
template <class W>
RoundTrip trip(const QString &table, const QString &seekBox, const QString &foreignSeek, qint64 foreignRowid)
{
    // The RoundTrip is filled field by field here, while each test fills its boxes table itself
    // after this returns, so every trip has the same open, seek and foreign-row settings.
    RoundTrip t;
    t.table = table;
    // The lambda captures nothing, so each call builds a fresh W and runs its Form_Load before
    // handing the window back; a window whose setup lives in Form_Load would not be ready if that
    // call were left out.
    t.open = [] {
        auto *w = new W;
        w->Form_Load();
        return w;
    };
    t.seekBox = seekBox;
    t.foreignSeek = foreignSeek;
    // The rowid of the row inserted straight into the table by the test, paired with foreignSeek,
    // which is the value seekBox shows for that row.
    t.foreignRowid = foreignRowid;
    return t;
}

} // namespace

// One private slot per record window; Qt Test runs init before and cleanup after each of them.
class TstRoundTrip : public QObject {
    Q_OBJECT
private slots:
    // Pins the clock at 2005-05-28 09:05:07 before every test, so any value a window takes from
    // the current date or time comes out the same on each run.
    void init() { dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 5, 7)); }); }
    // Puts the real clock back after every test so the fixed time does not outlive the test that
    // set it.
    void cleanup() { dates::resetClock(); }

    // Each slot below follows the same pattern: seed the rows the window needs, insert one row as
    // another program would, build the trip with trip<W>, fill its boxes table, then hand fixture
    // and trip to runRoundTrip.
    void library();
    void staff();
    void regulations();
    void clients();
    void fixedAssets();
    void contacts();
    void diary();
    void retainers();
    void archive();
    void cases();
};

void TstRoundTrip::library()
{
    // The fixture is local to the test function, so its rows are gone when the test returns.
    DbFixture db;
    // The price of four decimals, 1234.5678, is more than the two the price box shows, so this row
    // is unlike any the window itself writes.
    const qint64 other = db.insertRow(QStringLiteral("图书资料"),
                                      {{"ISBN", "7-5036-0"}, {"书名", "公司法"}, {"作者", "王保树"}, {"定价", 1234.5678},
                                       {"出版日期", "2001-03-05"}, {"备注", "旧"}});
    // TxtBookName tells the records apart, and 公司法 is what it holds for the row inserted above.
    RoundTrip t = trip<FrmBooks>(QStringLiteral("图书资料"), QStringLiteral("TxtBookName"), QStringLiteral("公司法"), other);
    // TxtPrice shows how a number travels: typed 45.5, stored as the bare number 45.5, shown as
    // ￥45.50. TxtDate is typed unpadded, 2001-3-5, and expected back zero-padded as '2001-03-05'.
    t.boxes = {
        // box, column, typed, stored, shown, edited, stored after 修改
        {"TxtBookName", "书名", "民法总论", "'民法总论'", {}, "民法总论二版", "'民法总论二版'"},
        {"TxtAuther", "作者", "王泽鉴", "'王泽鉴'", {}, "王泽鉴等", "'王泽鉴等'"},
        {"CboKind", "书籍种类", "民法", "'民法'", {}, "法理", "'法理'"},
        {"TxtPublication", "出版商", "法律出版社", "'法律出版社'", {}, "人民出版社", "'人民出版社'"},
        {"TxtPrice", "定价", "45.5", "45.5", "￥45.50", "60.25", "60.25"},
        {"TxtBookNum", "书号", "D9", "'D9'", {}, "D10", "'D10'"},
        {"TxtDate", "出版日期", "2001-3-5", "'2001-03-05'", {}, "2002-12-31", "'2002-12-31'"},
        {"TxtISBN", "ISBN", "978-7-1", "'978-7-1'", {}, "978-7-2", "'978-7-2'"},
        {"TxtMemo", "备注", "精装", "'精装'", {}, "平装", "'平装'"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::staff()
{
    DbFixture db;
    // The staff row goes through insertStaff rather than insertRow; its rowid is the foreign row
    // for the 事务所名录 trip.
    const qint64 other = db.insertStaff(QStringLiteral("李律师"), QStringLiteral("1"),
                                        {{"入所日期", "1999-01-02"}, {"地址", "旧址"}});
    RoundTrip t = trip<FrmEmployee>(QStringLiteral("事务所名录"), QStringLiteral("TxtWorker"), QStringLiteral("李律师"), other);
    // Every box here stores quoted text with no trailing blank, and the date box pads 2003-4-5 to
    // '2003-04-05' as in the other tables.
    t.boxes = {
        {"TxtWorker", "姓名", "王五", "'王五'", {}, "王五六", "'王五六'"},
        {"TxtPassWord", "口令", "pw1", "'pw1'", {}, "pw2", "'pw2'"},
        {"CboLimit", "使用权限", "系统管理员", "'系统管理员'", {}, "律师", "'律师'"},
        {"TxtAddress", "地址", "北京路1号", "'北京路1号'", {}, "上海路2号", "'上海路2号'"},
        {"TxtTel", "电话", "010-1", "'010-1'", {}, "010-2", "'010-2'"},
        {"CboKind", "证件类型", "身份证", "'身份证'", {}, "律师证", "'律师证'"},
        {"CboSex", "性别", "男", "'男'", {}, "女", "'女'"},
        {"TxtRSRQ", "入所日期", "2003-4-5", "'2003-04-05'", {}, "2004-6-7", "'2004-06-07'"},
        {"TxtNum", "证件号码", "110101", "'110101'", {}, "220202", "'220202'"},
        {"TxtEmail", "Email", "a@b.cn", "'a@b.cn'", {}, "c@d.cn", "'c@d.cn'"},
        {"TxtWifeTel", "配偶或家庭电话", "020-3", "'020-3'", {}, "020-4", "'020-4'"},
        {"TxtMemo", "备注", "合伙人", "'合伙人'", {}, "顾问", "'顾问'"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::regulations()
{
    DbFixture db;
    // Three columns are enough for this row because the rule window has only three boxes.
    const qint64 other = db.insertRow(QStringLiteral("本所制度"),
                                      {{"制度名称", "考勤制度"}, {"文件路径", "/srv/制度"}, {"文件名称", "考勤.doc"}});
    RoundTrip t = trip<FrmRule>(QStringLiteral("本所制度"), QStringLiteral("CboZDMC"), QStringLiteral("考勤制度"), other);
    t.boxes = {
        {"CboZDMC", "制度名称", "收案制度", "'收案制度'", {}, "结案制度", "'结案制度'"},
        {"TxtFilePath", "文件路径", "/srv/a", "'/srv/a'", {}, "/srv/b", "'/srv/b'"},
        {"TxtFileName", "文件名称", "收案.doc", "'收案.doc'", {}, "结案.rtf", "'结案.rtf'"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::clients()
{
    DbFixture db;
    // Only 赵律师 is seeded, yet the edited 钱律师 is expected as the text '钱律师', so CboFLGW keeps the
    // lawyer's name in 顾问律师 rather than a staff ID.
    db.insertStaff(QStringLiteral("赵律师"), QStringLiteral("1"));
    // The foreign client is a retainer client, 顾问单位 1, while the new record types 1 and then edits
    // to 0 in ChkAdviser.
    const qint64 other = db.insertClient(QStringLiteral("乙公司"), {{"地址", "旧址"}, {"顾问单位", 1}});
    RoundTrip t = trip<FrmGuest>(QStringLiteral("客户通讯录"), QStringLiteral("TxtGuestName"), QStringLiteral("乙公司"), other);
    // The check boxes ChkAdviser and ChkWTDL are typed as 1 or 0 and stored as the unquoted
    // numbers 1 and 0.
    t.boxes = {
        {"TxtGuestName", "客户名称", "甲公司", "'甲公司'", {}, "甲集团", "'甲集团'"},
        {"TxtAddress", "地址", "长安街1号", "'长安街1号'", {}, "长安街2号", "'长安街2号'"},
        {"CboKind", "类别", "企业", "'企业'", {}, "个人", "'个人'"},
        {"TxtTel", "电话", "010-1", "'010-1'", {}, "010-2", "'010-2'"},
        {"TxtHttp", "网址", "a.cn", "'a.cn'", {}, "b.cn", "'b.cn'"},
        {"ChkAdviser", "顾问单位", "1", "1", {}, "0", "0"},
        {"TxtEmail", "Email", "a@a.cn", "'a@a.cn'", {}, "b@b.cn", "'b@b.cn'"},
        {"TxtFax", "传真", "010-9", "'010-9'", {}, "010-8", "'010-8'"},
        {"TxtPostcode", "邮编", "100001", "'100001'", {}, "200002", "'200002'"},
        {"TxtZYLXR", "主要联系人", "张三", "'张三'", {}, "李四", "'李四'"},
        {"CboFLGW", "顾问律师", "赵律师", "'赵律师'", {}, "钱律师", "'钱律师'"},
        {"TxtMemo", "备注", "老客户", "'老客户'", {}, "新客户", "'新客户'"},
        {"TxtFRDB", "法人代表", "王董", "'王董'", {}, "刘董", "'刘董'"},
        {"ChkWTDL", "委托代理", "0", "0", {}, "1", "1"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::fixedAssets()
{
    DbFixture db;
    // The staff rowids are kept as text because CboCBR stores the picked lawyer's ID, not the
    // name: typed 赵律师 is expected as zhao and 钱律师 as qian.
    const QString zhao = QString::number(db.insertStaff(QStringLiteral("赵律师"), QStringLiteral("1")));
    const QString qian = QString::number(db.insertStaff(QStringLiteral("钱律师"), QStringLiteral("1")));
    // Written by another program: no trailing blanks, an amount of four decimals.
    const qint64 other = db.insertRow(QStringLiteral("固定资产"),
                                      {{"资产名称", "复印机"}, {"型号", "X1"}, {"供应商", "甲商行"}, {"供应商电话", "1"},
                                       {"供应商地址", "南路"}, {"购入日期", "2001-03-05"}, {"购入日期ymd", 20010305},
                                       {"金额", 1234.5678}, {"年折旧率", 12.5}, {"备注", "旧"}, {"承办人ID", zhao.toLongLong()}});
    RoundTrip t = trip<FrmGDZC>(QStringLiteral("固定资产"), QStringLiteral("TxtZCMC"), QStringLiteral("复印机"), other);
    // Most text boxes here are expected with one trailing blank added: T60 is stored as 'T60 ' and
    // shown back as T60 , while 资产名称 is not. The row with no box is the derived 购入日期ymd: 2003-4-5
    // gives 20030405. paste:5200.75 enters the edited amount by pasting and keeps its decimals.
    // The rate 12 is stored as 12.0 and shown as 12.00.
    t.boxes = {
        {"TxtZCMC", "资产名称", "电脑", "'电脑'", {}, "笔记本电脑", "'笔记本电脑'"},
        {"TxtXH", "型号", "T60", "'T60 '", "T60 ", "T61", "'T61 '"},
        {"TxtGYS", "供应商", "联想", "'联想 '", "联想 ", "戴尔", "'戴尔 '"},
        {"TxtTel", "供应商电话", "010-1", "'010-1 '", "010-1 ", "010-2", "'010-2 '"},
        {"TxtAddress", "供应商地址", "北路", "'北路 '", "北路 ", "西路", "'西路 '"},
        {"CboCBR", "承办人ID", "赵律师", zhao, {}, "钱律师", qian},
        {"TxtDate", "购入日期", "2003-4-5", "'2003-04-05'", {}, "2004-6-7", "'2004-06-07'"},
        {{}, "购入日期ymd", {}, "20030405", {}, {}, "20040607"},
        {"TxtPrice", "金额", "4500", "4500", "￥4,500.00", "paste:5200.75", "5200.75"},
        {"TxtDiscount", "年折旧率", "12", "12.0", "12.00", "15", "15.0"},
        {"TxtMemo", "备注", "前台", "'前台 '", "前台 ", "会议室", "'会议室 '"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::contacts()
{
    DbFixture db;
    // Client IDs as text, because CboGuest stores the picked client's ID in 客户名称ID.
    const QString jia = QString::number(db.insertClient(QStringLiteral("甲公司")));
    const QString yi = QString::number(db.insertClient(QStringLiteral("乙公司")));
    // Written by another program: no trailing blanks.
    const qint64 other = db.insertRow(QStringLiteral("客户联系人"),
                                      {{"客户名称ID", yi.toLongLong()}, {"姓名", "孙七"}, {"职务", "经理"}, {"电话", "1"},
                                       {"手机", "139"}, {"Email", "s@q.cn"}, {"性别", "女"}, {"住址", "东路"},
                                       {"民族", "汉"}, {"邮政编码", "100000"}, {"出生日期", "1970-01-02"}, {"备注", "旧"}});
    // TxtName is the seek box, and 孙七 is the name on the row written above.
    RoundTrip t = trip<FrmWorker>(QStringLiteral("客户联系人"), QStringLiteral("TxtName"), QStringLiteral("孙七"), other);
    t.boxes = {
        {"CboGuest", "客户名称ID", "pick:甲公司", jia, "甲公司", "pick:乙公司", yi},
        {"TxtName", "姓名", "周八", "'周八'", {}, "吴九", "'吴九'"},
        {"TxtAddress", "住址", "北路", "'北路 '", "北路 ", "西路", "'西路 '"},
        {"TxtTel", "电话", "010-1", "'010-1 '", "010-1 ", "010-2", "'010-2 '"},
        {"CboJob", "职务", "主任", "'主任 '", "主任 ", "所长", "'所长 '"},
        {"TxtDate", "出生日期", "1980-2-3", "'1980-02-03'", {}, "1981-4-5", "'1981-04-05'"},
        {"CboSex", "性别", "女", "'女'", {}, "男", "'男'"},
        {"TxtNation", "民族", "回", "'回 '", "回 ", "满", "'满 '"},
        {"TxtPostcode", "邮政编码", "200001", "'200001 '", "200001 ", "300003", "'300003'"},
        {"TxtEmail", "Email", "z@b.cn", "'z@b.cn '", "z@b.cn ", "w@b.cn", "'w@b.cn '"},
        {"TxtMemo", "备注", "常联系", "'常联系 '", "常联系 ", "少联系", "'少联系 '"},
        {"TxtMtel", "手机", "138", "'138 '", "138 ", "137", "'137 '"},
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::diary()
{
    DbFixture db;
    // This staff row is for the lawyer boxes. 承办人 is stored as the name with a trailing blank, so
    // the edited 钱律师 needs no row.
    db.insertStaff(QStringLiteral("赵律师"), QStringLiteral("1"));
    // 甲公司 is marked as a retainer client so that picking it makes ChkGWDW show 1 at the end of the
    // table.
    const QString jia = QString::number(db.insertClient(QStringLiteral("甲公司"), {{"顾问单位", 1}}));
    const QString yi = QString::number(db.insertClient(QStringLiteral("乙公司")));
    // Written by another program: a time with seconds, an amount of four
    // decimals, texts without the trailing blank.
    const qint64 other = db.insertRow(QStringLiteral("公务记事"),
                                      {{"当事人ID", yi.toLongLong()}, {"公务标题", "开庭"}, {"日期", "2005-05-20"},
                                       {"日期ymd", 20050520}, {"时间", "09:30:45"}, {"地点", "一庭"}, {"公务记事", "旧"},
                                       {"完成", 1}, {"收入", 1234.5678}, {"支出", 0.0001}, {"承办人", "赵律师"},
                                       {"收费用途", "顾问费"}});
    RoundTrip t = trip<FrmGWJS>(QStringLiteral("公务记事"), QStringLiteral("CboGWBT"), QStringLiteral("开庭"), other);
    // txtTime takes 14:20 and is expected as '14:20:00', with the seconds filled in as zero. 日期ymd
    // is derived from TxtDate the same way as in the other windows: 2005-6-1 gives 20050601.
    t.boxes = {
        {"CboGWBT", "公务标题", "会见", "'会见'", {}, "阅卷", "'阅卷'"},
        {"CboDSR", "当事人ID", "pick:甲公司", jia, "甲公司", "pick:乙公司", yi},
        {"TxtDate", "日期", "2005-6-1", "'2005-06-01'", {}, "2005-7-2", "'2005-07-02'"},
        {{}, "日期ymd", {}, "20050601", {}, {}, "20050702"},
        {"txtTime", "时间", "14:20", "'14:20:00'", {}, "08:05", "'08:05:00'"},
        {"CboAddress", "地点", "看守所", "'看守所'", {}, "法院", "'法院'"},
        {"CboSFYT", "收费用途", "咨询费", "'咨询费 '", "咨询费 ", "顾问费", "'顾问费 '"},
        {"ChkYWC", "完成", "1", "1", {}, "0", "0"},
        {"CboCBR", "承办人", "赵律师", "'赵律师 '", "赵律师 ", "钱律师", "'钱律师 '"},
        // Digits only: the amount boxes refuse the point.
        {"TxtPay", "支出", "205", "205", "￥205.00", "paste:30.5", "30.5"},
        {"TxtIncome", "收入", "3000", "3000", "￥3,000.00", "1000", "1000"},
        {"TxtGWJS", "公务记事", "带材料", "'带材料 '", "带材料 ", "带证人", "'带证人 '"},
        // Whether the client is a retainer client, shown from the client.
        shownOnly("ChkGWDW", "1"),
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::retainers()
{
    DbFixture db;
    // As in fixedAssets, CboCBR stores the staff ID, so both lawyers' rowids are kept as text for
    // the expected values.
    const QString zhao = QString::number(db.insertStaff(QStringLiteral("赵律师"), QStringLiteral("1")));
    const QString qian = QString::number(db.insertStaff(QStringLiteral("钱律师"), QStringLiteral("1")));
    // 甲公司 carries a kind and a main contact so that picking it can be checked against the two
    // shownOnly rows at the end of the table.
    const QString jia = QString::number(
        db.insertClient(QStringLiteral("甲公司"), {{"类别", "企业"}, {"主要联系人", "张三"}}));
    const QString yi = QString::number(db.insertClient(QStringLiteral("乙公司")));
    // 丙公司 appears only in the foreign row and as its seek value, so it is kept as a number and not
    // converted to text.
    const qint64 bing = db.insertClient(QStringLiteral("丙公司"));
    // Written by another program: a fee of four decimals, texts without the trailing blank.
    const qint64 other = db.insertRow(QStringLiteral("常年法律顾问"),
                                      {{"当事人ID", bing}, {"签约日期", "2004-01-31"}, {"签约日期ymd", 20040131},
                                       {"顾问期限", 1}, {"到期日ymd", 20040229}, {"应收顾问费", 1234.5678},
                                       {"实收顾问费", 0.0001}, {"应收日期", "2004-02-01"}, {"应收日期ymd", 20040201},
                                       {"实收日期", "2004-02-02"}, {"实收日期ymd", 20040202}, {"支付方式", "年付"},
                                       {"承办人ID", zhao.toLongLong()}, {"合办律师", "钱律师"}, {"备注", "旧"}});
    RoundTrip t = trip<FrmFLGW>(QStringLiteral("常年法律顾问"), QStringLiteral("CboDSR"), QStringLiteral("丙公司"), other);
    // 到期日ymd follows from 签约日期 and 顾问期限. One month from 2005-1-31 is expected as 20050228, the
    // last day of February. Twelve months from 2005-5-28 is expected as 20060528. The pasted
    // ￥3,000.25 is expected to lose its currency sign and grouping comma and be stored as 3000.25.
    t.boxes = {
        {"CboDSR", "当事人ID", "pick:甲公司", jia, "甲公司", "pick:乙公司", yi},
        {"TxtQYRQ", "签约日期", "2005-1-31", "'2005-01-31'", {}, "2005-5-28", "'2005-05-28'"},
        {{}, "签约日期ymd", {}, "20050131", {}, {}, "20050528"},
        {"CboGWQX", "顾问期限", "1", "1", {}, "12", "12"},
        {{}, "到期日ymd", {}, "20050228", {}, {}, "20060528"},
        {"CboZFFS", "支付方式", "年付", "'年付 '", "年付 ", "一次", "'一次 '"},
        // Digits only: the fee boxes refuse the point.
        {"TxtYSGWF", "应收顾问费", "5000", "5000", "￥5,000.00", "6000", "6000"},
        {"TxtYSRQ", "应收日期", "2005-2-1", "'2005-02-01'", {}, "2005-6-1", "'2005-06-01'"},
        {{}, "应收日期ymd", {}, "20050201", {}, {}, "20050601"},
        {"CboCBR", "承办人ID", "赵律师", zhao, {}, "钱律师", qian},
        {"TxtSSGWF", "实收顾问费", "4000", "4000", "￥4,000.00", "paste:￥3,000.25", "3000.25"},
        {"TxtSSRQ", "实收日期", "2005-2-2", "'2005-02-02'", {}, "2005-6-2", "'2005-06-02'"},
        {{}, "实收日期ymd", {}, "20050202", {}, {}, "20050602"},
        {"TxtHBLS", "合办律师", "孙律师", "'孙律师 '", "孙律师 ", "李律师", "'李律师 '"},
        {"TxtMemo", "备注", "续签", "'续签 '", "续签 ", "终止", "'终止 '"},
        // The client's kind and contact person, shown from the client.
        shownOnly("CboKind", "企业"),
        shownOnly("TxtZYLXR", "张三"),
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::archive()
{
    DbFixture db;
    // The clients are kept as numbers: insertCase takes the client's rowid, and the expected IDs
    // are converted to text in the table.
    const qint64 jia = db.insertClient(QStringLiteral("甲公司"));
    const qint64 yi = db.insertClient(QStringLiteral("乙公司"));
    // The case fields carry trailing blanks, and the shownOnly rows expect them shown unchanged.
    // The stored 2005-01-10 is expected shown unpadded as 2005-1-10.
    const QString contract = QString::number(
        db.insertCase(jia, QStringLiteral("合同纠纷"), {{"收案日期", "2005-01-10"}, {"审级", "一审 "}, {"承办人", "赵律师 "},
                                                          {"案件编号", "2005001 "}, {"受理法院", "中院 "}}));
    // The second case belongs to 乙公司, matching the foreign row, which pairs 乙公司 with 借款纠纷.
    const QString loan = QString::number(db.insertCase(yi, QStringLiteral("借款纠纷")));
    // Written by another program: the kind without the trailing blank.
    const qint64 other = db.insertRow(QStringLiteral("法律文书"),
                                      {{"客户名称ID", yi}, {"案件ID", loan.toLongLong()}, {"文书类别", "答辩状"},
                                       {"文件路径", "/srv/乙"}, {"文件名称", "旧.doc"}});
    RoundTrip t = trip<FrmLawPaper>(QStringLiteral("法律文书"), QStringLiteral("TxtFileName"), QStringLiteral("旧.doc"), other);
    // Picking a case in CboAJBT stores its rowid in 案件ID and fills the case detail boxes checked
    // by the shownOnly rows.
    t.boxes = {
        {"CboGuest", "客户名称ID", "pick:甲公司", QString::number(jia), "甲公司", "pick:乙公司", QString::number(yi)},
        {"CboAJBT", "案件ID", "pick:合同纠纷", contract, "合同纠纷", "pick:借款纠纷", loan},
        {"CboWSLB", "文书类别", "起诉状", "'起诉状 '", "起诉状 ", "主要证据", "'主要证据 '"},
        {"TxtFilePath", "文件路径", "/srv/甲", "'/srv/甲'", {}, "/srv/乙", "'/srv/乙'"},
        {"TxtFileName", "文件名称", "诉状.doc", "'诉状.doc'", {}, "证据.rtf", "'证据.rtf'"},
        // The case's details, shown from the case.
        shownOnly("TxtSARQ", "2005-1-10"),
        shownOnly("TxtSJ", "一审 "),
        shownOnly("TxtCBR", "赵律师 "),
        shownOnly("TxtAJBH", "2005001 "),
        shownOnly("TxtZSFG", "中院 "),
    };
    runRoundTrip(db, t);
}

void TstRoundTrip::cases()
{
    DbFixture db;
    db.insertStaff(QStringLiteral("赵律师"), QStringLiteral("1"));
    db.insertStaff(QStringLiteral("钱律师"), QStringLiteral("1"));
    const QString jia = QString::number(db.insertClient(QStringLiteral("甲公司")));
    const QString yi = QString::number(db.insertClient(QStringLiteral("乙公司")));
    // Written by another program: amounts of four decimals, texts without the trailing blank.
    const qint64 other = db.insertCase(yi.toLongLong(), QStringLiteral("旧案"),
                                       {{"对方当事人", "丁"}, {"第三人", "戊"}, {"当事人是", "被告"},
                                        {"诉讼标的", 1234.5678}, {"代理费用", 0.0001}, {"收案日期", "2004-01-02"},
                                        {"审级", "一审"}, {"案件来源", "介绍"}, {"案件编号", "2004001"},
                                        {"司法案号", "（2004）民初1号"}, {"受理法院", "中院"}, {"主审法官", "周"},
                                        {"备注", "旧"}, {"判决结果", "胜诉"}, {"开庭日期", "2004-03-04"},
                                        {"开庭日期ymd", 20040304}, {"合办律师", "钱律师"}, {"承办人", "赵律师"},
                                        {"案件类型", "民事"}});
    RoundTrip t = trip<FrmInput>(QStringLiteral("受理案件"), QStringLiteral("TxtTitle"), QStringLiteral("旧案"), other);
    // CboWTR stores the client ID in 委托人ID, while the lawyer combos store names with a trailing
    // blank. 开庭日期ymd is the only derived column: 2005-6-15 gives 20050615. The agency fee is
    // edited by pasting 4000.05, whose decimals are kept.
    t.boxes = {
        {"CboWTR", "委托人ID", "pick:甲公司", jia, "甲公司", "pick:乙公司", yi},
        {"TxtTitle", "案由", "买卖合同纠纷", "'买卖合同纠纷'", {}, "租赁合同纠纷", "'租赁合同纠纷'"},
        {"CboDSRis", "当事人是", "原告", "'原告'", {}, "上诉人", "'上诉人'"},
        {"CboDFDSR", "对方当事人", "丙公司", "'丙公司'", {}, "丁公司", "'丁公司'"},
        {"TxtThird", "第三人", "己", "'己 '", "己 ", "庚", "'庚 '"},
        {"CboSLFY", "受理法院", "朝阳法院", "'朝阳法院 '", "朝阳法院 ", "海淀法院", "'海淀法院 '"},
        {"CboZSFG", "主审法官", "陈法官", "'陈法官 '", "陈法官 ", "林法官", "'林法官 '"},
        {"TxtSSBD", "诉讼标的", "50000", "50000", "￥50,000.00", "60000", "60000"},
        {"TxtDLFY", "代理费用", "3000", "3000", "￥3,000.00", "paste:4000.05", "4000.05"},
        {"TxtSKRQ", "收款日期", "2005-1-12", "'2005-01-12'", {}, "2005-1-13", "'2005-01-13'"},
        {"TxtSARQ", "收案日期", "2005-1-10", "'2005-01-10'", {}, "2005-1-11", "'2005-01-11'"},
        {"TxtKTRQ", "开庭日期", "2005-6-15", "'2005-06-15'", {}, "2005-6-16", "'2005-06-16'"},
        {{}, "开庭日期ymd", {}, "20050615", {}, {}, "20050616"},
        {"TxtJZQX", "举证期限", "2005-6-1", "'2005-06-01'", {}, "2005-6-2", "'2005-06-02'"},
        {"TxtJARQ", "结案日期", "2005-8-1", "'2005-08-01'", {}, "2005-8-2", "'2005-08-02'"},
        {"CboSJ", "审级", "一审", "'一审 '", "一审 ", "二审", "'二审 '"},
        {"CboCBR", "承办人", "赵律师", "'赵律师 '", "赵律师 ", "钱律师", "'钱律师 '"},
        {"cboHBLS", "合办律师", "钱律师", "'钱律师 '", "钱律师 ", "赵律师", "'赵律师 '"},
        {"TxtAJLY", "案件来源", "网站", "'网站 '", "网站 ", "老客户", "'老客户 '"},
        {"TxtSFAH", "司法案号", "（2005）民初9号", "'（2005）民初9号 '", "（2005）民初9号 ", "（2005）民终3号",
         "'（2005）民终3号 '"},
        {"TxtAJBH", "案件编号", "2005007", "'2005007 '", "2005007 ", "2005008", "'2005008 '"},
        {"CboAJLX", "案件类型", "民事", "'民事 '", "民事 ", "劳动争议", "'劳动争议 '"},
        {"ChkCCBQ", "财产保全", "1", "1", {}, "0", "0"},
        {"ChkZJBQ", "证据保全", "0", "0", {}, "1", "1"},
        {"TxtMemo", "备注", "急", "'急 '", "急 ", "缓", "'缓 '"},
        {"TxtPJJG", "判决结果", "调解", "'调解 '", "调解 ", "撤诉", "'撤诉 '"},
    };
    // The last slot. The entry point below runs the slots in their declared order, from library to
    // cases.
    runRoundTrip(db, t);
}

LAWYER_TEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
