// Fills a new lawyer.mdb with the records of an imagined firm, for benchmarks
// and for trying the program on a realistic amount of data:
//
//   lawyer-gendb <folder> [--size tiny|small|stress] [--today yyyy-MM-dd] [--force]
//
// The content depends only on the size and on "today" (default: the clock's
// date): the same arguments give the same rows. Dates spread over the twenty
// years before today, with a few hearings and diary items in the coming weeks
// so the start-up reminders have something to show. Beside the database it
// writes the settings files of a firm in use, which agree with its records.
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "platform/CommandLine.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/SqlCipher.h"
#include "platform/TextFiles.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- randomness

// splitmix64: tiny, fast and the same on every platform and compiler.
class Rng {
public:
    // The whole sequence follows from the seed, and Generator always passes the same one, so the
    // rows depend only on the order and number of draws.
    explicit Rng(uint64_t seed) : m_s(seed) {}
    uint64_t next()
    {
        // The state moves on by a fixed step before mixing, so consecutive states differ by that
        // step; the two multiply and xor-shift rounds then spread each state bit over the whole
        // result.
        uint64_t z = (m_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    // between(1, 300) is 1 + below(300), a value in 1..300. If hi is below lo the width is zero or
    // less, below gives 0, and the result is lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // both included
    // Keeps the top 53 bits and scales by 2^-53, so the result lies in [0, 1) and never reaches 1.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Because unit() is below 1, chance(1.0) is always true and chance(0.0) never is.
    bool chance(double p) { return unit() < p; }
    // Uniform over the vector's entries; an entry listed twice is returned twice as often. The
    // vector must not be empty.
    template <typename T> const T &pick(const std::vector<T> &v) { return v[size_t(below(int(v.size())))]; }
    // Skewed towards the end of [0, n): a growing firm has more records in later years.
    int recentBiased(int n) { return std::min(n - 1, int(std::sqrt(unit()) * n)); }

private:
    // The generator's only state, one 64-bit counter that next() advances.
    uint64_t m_s;
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- vocabulary

const Strings kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何",
    "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田",
    "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚",
    "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付", "方", "白",
    "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛", "闫", "段", "雷", "侯", "龙", "史", "陶", "黎", "贺",
    "顾", "毛", "郝", "龚", "邵", "万", "钱", "严", "覃", "武", "戴", "莫", "孔", "向", "汤", "欧阳", "司马"};
// The first dozen surnames are far more common than the rest.
const int kCommonSurnames = 12;

// personName takes one or two of these after the surname. "新" appears twice, so it is drawn at
// twice the rate of the others.
const Strings kGivenChars = {
    "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超",
    "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "萍", "红", "建", "文", "辉", "力", "婷", "鹏", "宇",
    "浩", "凯", "健", "俊", "帆", "欣", "颖", "琳", "晨", "阳", "斌", "波", "宁", "飞", "龙", "峰", "海",
    "林", "志", "国", "春", "梅", "兰", "凤", "云", "雪", "佳", "嘉", "子", "晓", "小", "思", "雨", "梓",
    "涵", "博", "轩", "然", "泽", "怡", "诗", "瑞", "德", "成", "永", "新", "兴", "光", "荣", "福", "贵",
    "金", "宝", "东", "亮", "庆", "立", "长", "卫", "江", "松", "清", "水", "利", "新", "家", "振"};

// brand() draws two of these independently, so a character can repeat; "佳" is listed twice.
const Strings kBrandChars = {
    "华", "信", "宏", "达", "恒", "通", "鑫", "源", "金", "鼎", "远", "大", "中", "天", "东", "方", "长",
    "城", "正", "海", "盛", "瑞", "丰", "嘉", "禾", "联", "永", "安", "泰", "和", "汇", "博", "晨", "光",
    "蓝", "绿", "洲", "银", "河", "星", "龙", "腾", "凤", "凰", "佳", "美", "兴", "隆", "昌", "荣", "富",
    "康", "德", "顺", "利", "诚", "宝", "万", "新", "亚", "欧", "环", "宇", "卓", "越", "峰", "润", "泽",
    "明", "辉", "佳", "航", "科", "创", "启", "智", "浩", "盈", "旭", "阳", "祥", "福"};

// The middle part of a company name, placed between the brand and the suffix.
const Strings kIndustries = {
    "科技", "贸易", "实业", "房地产开发", "建筑工程", "投资", "物流", "餐饮管理", "服装", "电子",
    "机械制造", "化工", "医药", "食品", "广告", "物业管理", "汽车销售", "家具", "印刷", "文化传播",
    "网络科技", "生物科技", "建材", "装饰工程", "旅游", "酒店管理", "农业开发", "环保科技", "能源",
    "教育咨询", "信息技术", "进出口", "置业", "钢铁", "纺织", "电器", "商贸", "软件", "传媒", "矿业"};

// "有限公司" is four of the nine entries, so pick() returns it with chance 4/9 and each other suffix
// with 1/9.
const Strings kCompanySuffixes = {"有限公司", "有限公司", "有限公司", "有限责任公司", "股份有限公司",
                                  "集团有限公司", "有限公司", "厂", "商行"};

// Names here carry no "市"; callers add it where a city prefix is wanted, though companyName() puts
// the bare city first.
const Strings kCities = {"北京", "上海", "广州", "深圳", "天津", "重庆", "南京", "杭州", "武汉", "成都",
                         "西安", "沈阳", "长沙", "郑州", "济南", "青岛", "大连", "厦门", "苏州", "无锡",
                         "佛山", "东莞", "宁波", "合肥", "福州", "昆明", "南宁", "石家庄", "太原", "哈尔滨"};

// District names that many cities share, so any city may carry any of them.
const Strings kDistricts = {"城关区", "新城区", "高新区", "城东区", "城西区", "城南区", "城北区", "开发区",
                            "江北区", "江南区", "河西区", "河东区", "新华区", "长安区"};

// address() joins city, "市", district, road and a house number 1..300 followed by "号".
const Strings kRoads = {"建国路", "长安街", "人民路", "解放路", "中山路", "北京路", "和平路", "胜利路",
                        "复兴路", "光华路", "学院路", "知春路", "中关村大街", "望京街", "三里屯路",
                        "东三环中路", "西直门外大街", "朝阳门北大街", "安定门外大街", "花园路"};

// Used for 事业单位 clients, after a city and "市".
const Strings kInstitutions = {"第一人民医院", "中心医院", "第二中学", "实验小学", "职业技术学院", "大学",
                               "图书馆", "博物馆", "疾病预防控制中心", "体育中心", "供水总公司", "热力公司"};

// With a city and district this names a government client; with a city alone it is the opponent of
// an administrative case.
const Strings kGovBodies = {"人民政府", "规划局", "国土资源局", "工商行政管理局", "税务局", "公安分局",
                            "城市管理综合执法局", "人力资源和社会保障局", "环境保护局", "住房和城乡建设委员会"};

// Used only for 社会团体 clients.
const Strings kSocialBodies = {"律师协会", "个体劳动者协会", "商会", "慈善基金会", "消费者协会", "足球俱乐部"};

// Ends the title of each civil case, after the two parties.
const Strings kCivilCauses = {
    "买卖合同纠纷", "借款合同纠纷", "民间借贷纠纷", "房屋租赁合同纠纷", "建设工程施工合同纠纷",
    "离婚纠纷", "继承纠纷", "机动车交通事故责任纠纷", "商标权侵权纠纷", "著作权侵权纠纷", "股权转让纠纷",
    "公司解散纠纷", "物业服务合同纠纷", "房屋买卖合同纠纷", "承揽合同纠纷", "运输合同纠纷",
    "保险合同纠纷", "医疗损害责任纠纷", "不当得利纠纷", "名誉权纠纷", "融资租赁合同纠纷", "票据追索权纠纷",
    "债权转让合同纠纷", "抚养费纠纷", "相邻关系纠纷", "专利权侵权纠纷", "委托合同纠纷", "金融借款合同纠纷"};
// A criminal case title becomes name + "涉嫌" + crime + "罪刑事辩护".
const Strings kCrimes = {"盗窃", "诈骗", "故意伤害", "职务侵占", "合同诈骗", "非法吸收公众存款", "交通肇事",
                         "贪污", "受贿", "挪用资金", "危险驾驶", "寻衅滋事", "虚开增值税专用发票"};
// Placed after the government opponent in administrative case titles.
const Strings kAdminMatters = {"行政处罚", "行政许可", "房屋拆迁补偿决定", "工伤认定", "行政复议决定",
                               "政府信息公开答复", "土地征收决定"};
// Appended to the client's name to title a non-litigation matter.
const Strings kNonLitigation = {"股权收购尽职调查", "企业改制法律服务", "项目融资法律意见书", "商标注册代理",
                                "合同审查", "并购重组法律服务", "债券发行法律意见书", "破产清算法律服务",
                                "知识产权许可谈判", "公司设立法律服务"};
// The claim in a labour case title, between the two parties and "劳动争议".
const Strings kLabour = {"追索劳动报酬", "经济补偿金", "违法解除劳动合同赔偿金", "工伤保险待遇",
                         "未签书面劳动合同双倍工资", "确认劳动关系"};

// Civil cases draw from this list only when the 0.6 test for "原告" fails, so "原告" comes out with
// chance 0.6 + 0.4/9.
const Strings kRoles = {"原告", "被告", "第三人", "上诉人", "被上诉人", "申请执行人", "再审申请人",
                        "再审被申请人", "非诉讼委托人"};
// The 案件来源 of every case, and the 备注 of a fifth of the clients.
const Strings kSources = {"老客户介绍", "朋友介绍", "律师个人", "网站咨询", "法律援助中心指派", "顾问单位",
                          "电话咨询", "其他律所转介"};
// Written only for closed litigation cases.
const Strings kJudgments = {"胜诉", "部分胜诉", "调解结案", "撤诉", "败诉", "和解", "驳回起诉", "发回重审",
                            "维持原判", "改判"};

// Four titles (收取代理费, 收取顾问费, 缴纳诉讼费, 差旅报销) always carry money, and "开庭" takes a court as its place.
const Strings kDiaryTitles = {
    "会见当事人", "开庭", "递交起诉状", "调查取证", "收取代理费", "法律咨询", "起草合同", "参加调解",
    "阅卷", "出具法律意见书", "与对方律师沟通", "领取判决书", "缴纳诉讼费", "提交证据材料", "申请财产保全",
    "会见犯罪嫌疑人", "参加仲裁庭审", "审查合同", "参加董事会", "谈判", "送达文书", "申请强制执行",
    "整理案卷归档", "撰写代理词", "收取顾问费", "差旅报销"};
// Each diary item gets one note, and three in ten get a second one appended.
const Strings kDiaryNotes = {
    "与当事人核对了证据清单，约定下周补充材料。", "对方提出调解方案，当事人表示需要考虑。",
    "法官要求双方在十日内提交补充意见。", "已将起诉状副本送达对方，并取得签收回执。",
    "当事人对合同第八条违约责任条款有异议，需修改后再发。", "开庭顺利，庭审持续约两小时，择期宣判。",
    "调取了工商登记档案和银行流水。", "电话联系对方律师，对方同意延期举证。", "完成阅卷，复印卷宗一百二十页。",
    "与财务核对代理费到账情况。", "当事人带来新证据三份，已登记。", "出具法律意见书初稿，待主任审核。",
    "仲裁庭组织双方质证。", "申请书已递交立案庭，等待受理通知。", "向当事人解释诉讼风险和费用。",
    "谈判未达成一致，约定下次会谈时间。", "已向法院申请延期开庭，理由为证人出差。"};
// The purpose of an income item other than a retainer fee.
const Strings kFeePurposes = {"代理费", "咨询费", "差旅费", "诉讼费", "复印费", "顾问费", "鉴定费", "公证费"};
// The place of every diary item except "开庭", which names a court.
const Strings kPlaces = {"本所会议室", "当事人办公室", "看守所", "仲裁委员会", "工商局档案室", "银行",
                         "对方律所", "公证处"};

// The firm's documents on disk, in the form the file picker stores a folder:
// a full path of this system, without a separator at its end.
const std::string kArchiveFolder = "/home/office/律所档案";

// Both the random papers of each case and the cycling papers of the archive client take their kind
// from here.
const Strings kDocKinds = {"起诉状", "答辩状", "代理词", "证据目录", "判决书", "裁定书", "调解书",
                           "授权委托书", "委托代理合同", "法律意见书", "上诉状", "辩护词"};

// A contact's position, written with one trailing blank.
const Strings kJobs = {"总经理", "经理", "总裁", "主任", "所长", "厂长", "董事长", "法务经理", "财务总监",
                       "办公室主任", "副总经理", "人事经理", "秘书", "会计"};
// "汉族" is six of the twelve entries, so half of the contacts get it.
const Strings kNations = {"汉族", "汉族", "汉族", "汉族", "汉族", "汉族", "回族", "满族", "蒙古族", "壮族",
                          "朝鲜族", "土家族"};

// Twenty-five names; rules() writes the first m_sz.rules of them, so tiny writes five and the
// other sizes write all.
const Strings kRules = {"律师执业纪律", "财务管理制度", "案件收案登记制度", "利益冲突审查制度", "档案管理制度",
                        "收费管理办法", "印章使用管理规定", "实习律师培训制度", "考勤制度", "保密制度",
                        "业务质量监督制度", "重大案件集体讨论制度", "法律顾问服务规范", "投诉处理办法",
                        "办公用品管理规定", "车辆管理规定", "图书资料借阅规定", "网络与信息安全规定",
                        "律师助理管理办法", "年度考核办法", "合伙人会议规则", "分配制度", "出差管理规定",
                        "案件结案归档流程", "客户回访制度"};

// A book title is a law name followed by one of the book kinds below.
const Strings kLawNames = {"合同法", "公司法", "民事诉讼法", "刑法", "物权法", "劳动合同法", "婚姻法",
                           "侵权责任法", "担保法", "证券法", "企业破产法", "行政诉讼法", "刑事诉讼法",
                           "知识产权法", "商标法", "专利法", "著作权法", "继承法", "民法总则", "仲裁法"};
// The second half of a book title.
const Strings kBookKinds = {"释义", "实务指南", "案例精选", "理论与实务", "条文解读", "疑难问题解析", "教程"};
// The publisher of each book.
const Strings kPublishers = {"法律出版社", "中国法制出版社", "人民法院出版社", "北京大学出版社",
                             "中国人民大学出版社", "中国政法大学出版社", "中国检察出版社"};
// The 书籍种类 of each book.
const Strings kBookTypes = {"法律法规", "司法解释", "案例", "教材", "实务", "工具书"};

// The asset name; the model below is drawn independently of it.
const Strings kAssets = {"台式电脑", "笔记本电脑", "激光打印机", "复印机", "传真机", "办公桌", "空调",
                         "小轿车", "投影仪", "服务器", "碎纸机", "文件柜", "扫描仪", "会议桌", "电话交换机"};
// Drawn independently of the asset name.
const Strings kAssetModels = {"A100", "X200", "M3050", "P6", "DCP-7080", "KFR-35GW", "T460", "E3-1230",
                              "LJ-2900", "HP-1020"};

// ---------------------------------------------------------------- sizes

struct Sizes {
    // Row counts per table. staff includes the 管理员 row the new database already holds, judges are
    // only names kept in memory, and rules is capped by the length of kRules.
    int staff, clients, contacts, cases, diary, contracts, judges, books, assets, rules;
};

// Keyed by the --size value, with fields in the struct's order: tiny means 5 staff (管理员 and 4
// written), 30 clients, 40 contacts and so on.
const std::map<std::string, Sizes> kSizes = {
    {"tiny", {5, 30, 40, 40, 200, 10, 8, 10, 8, 5}},
    {"small", {15, 1500, 4000, 3000, 50000, 300, 120, 300, 80, 25}},
    {"stress", {300, 15000, 40000, 30000, 500000, 3000, 1500, 3000, 800, 25}},
};

// ---------------------------------------------------------------- dates

struct Day {
    // A default Day means no date, and Insert::date and Insert::ymd bind NULL for it.
    qint64 jd = 0; // Julian day; 0 = no date
    bool valid() const { return jd != 0; }
};

// Every date helper goes through this conversion, so Julian day numbers are the only date type
// Generator keeps.
QDate toDate(qint64 jd) { return QDate::fromJulianDay(jd); }

std::string isoDate(qint64 jd)
{
    // A Julian day of 2460000 gives 2023-02-24 here.
    const QDate d = toDate(jd);
    char buf[16];
    // Four-digit years fill ten characters plus the terminator, well inside the 16-byte buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

long ymdOf(qint64 jd)
{
    const QDate d = toDate(jd);
    // 2023-03-07 gives 2023*10000 + 3*100 + 7 = 20230307, so numeric order of these values is date
    // order.
    return long(d.year()) * 10000 + d.month() * 100 + d.day();
}

// ---------------------------------------------------------------- statements

// One prepared INSERT, reused for every row of its table.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        // A length of -1 makes SQLite read the SQL up to its terminating NUL; a prepare failure
        // throws with the connection's error.
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            db::detail::throwEngine(db);
    }
    // Each Insert lives inside one table method, so its statement is finalized when that method
    // returns, before main commits.
    ~Insert() { sqlite3_finalize(m_s); }
    // Copying is deleted: two owners would finalize the same statement twice.
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // m_i is incremented before the bind, so the first call fills parameter 1; a chain must supply
    // every column of the SQL, in order.
    Insert &text(const std::string &t)
    {
        // Copied: the texts are often temporaries that are gone before run().
        sqlite3_bind_text(m_s, ++m_i, t.data(), int(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty string becomes NULL, so callers pass std::string() to leave a column empty.
    Insert &textOrNull(const std::string &t) { return t.empty() ? null() : text(t); }
    // Binds a 64-bit integer; flags, counts, row ids and yyyymmdd values go through here.
    Insert &integer(qint64 v)
    {
        sqlite3_bind_int64(m_s, ++m_i, v);
        return *this;
    }
    // Rounds to cents before binding: 1234.567 becomes 123456.7, rounds to 123457 and is stored as
    // 1234.57.
    Insert &money(double v)
    {
        sqlite3_bind_double(m_s, ++m_i, std::round(v * 100.0) / 100.0);
        return *this;
    }
    // Binds without rounding, for values that are not amounts of money.
    Insert &real(double v)
    {
        sqlite3_bind_double(m_s, ++m_i, v);
        return *this;
    }
    // Still advances the parameter index, so a NULL keeps its place in the column order.
    Insert &null()
    {
        sqlite3_bind_null(m_s, ++m_i);
        return *this;
    }
    // Binds ISO text "yyyy-MM-dd" for a date column, or NULL.
    Insert &date(Day d) { return d.valid() ? text(isoDate(d.jd)) : null(); }
    // Binds the yyyymmdd integer for a ymd column, or NULL.
    Insert &ymd(Day d) { return d.valid() ? integer(ymdOf(d.jd)) : null(); }
    qint64 run()
    {
        // Any result other than SQLITE_DONE, a failed constraint for one, throws through the
        // connection's error.
        if (sqlite3_step(m_s) != SQLITE_DONE)
            db::detail::throwEngine(m_db);
        // Reset and cleared bindings let the next chain start at parameter 1; a parameter the next
        // row skips is NULL rather than this row's value.
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
        m_i = 0;
        ++m_rows;
        // The rowid just inserted on this connection, kept by callers as the record's id for later
        // references.
        return sqlite3_last_insert_rowid(m_db);
    }
    // Counts successful run() calls only.
    qint64 rows() const { return m_rows; }

private:
    // Used for error reports and the last rowid.
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
    // Index of the last bound parameter; zero after each run().
    int m_i = 0;
    qint64 m_rows = 0;
};

// ---------------------------------------------------------------- the firm

struct Client {
    // The rowid returned by the 客户通讯录 insert.
    qint64 id;
    std::string name;
    // True for 个人 clients, which are given a mobile and no fax, website or legal representative.
    bool person;
    // True only for 公司企业 clients, even when their 类别 column is written NULL.
    bool company;
    // Only non-person clients can be 顾问单位; contracts() draws its clients from these.
    bool retainer;
};

struct Staff {
    // The rowid returned by the 事务所名录 insert, or 1 for the 管理员 fallback.
    qint64 id;
    std::string name;
};

// Builds lists in memory while writing each table (staff, judges, clients, monthly sums, work
// list), and later tables draw from them.
class Generator {
public:
    // The seed is fixed, so only the size and today change the output; m_first is the same
    // calendar day twenty years before today.
    Generator(sqlite3 *db, const Sizes &sz, const QDate &today)
        : m_db(db), m_sz(sz), m_rng(0x4C415759455242ULL), m_today(today.toJulianDay()),
          m_first(today.addYears(-20).toJulianDay())
    {
    }

    void run()
    {
        // Order matters twice over: later tables read lists the earlier ones filled (staff for
        // lawyer(), clients for someClient(), judges for cases), and every draw moves the random
        // sequence, so reordering changes the rows of every table after the move.
        staff();
        judges();
        clients();
        contacts();
        cases();
        diary();
        contracts();
        rules();
        books();
        assets();
        scratchTables();
    }

    // Table name and row count, appended in run order; main prints them in this order.
    std::vector<std::pair<std::string, qint64>> counts;

    struct SettingsFile {
        QString name;
        QString text;
        // Shared unless a file asks otherwise; only strcode.text is owner-only.
        textfiles::Access access = textfiles::Access::Shared;
    };
    // The settings files of the firm in use, as the program writes them. The
    // document pickers' remembered folders (strPath.text, strRulePath.text)
    // are left out: the archive's folders are imagined, and a remembered
    // folder the machine lacks would be reported at the picker's first
    // opening; without the file the picker opens at the program folder.
    std::vector<SettingsFile> settingsFiles() const
    {
        // Every line written here ends in CR LF.
        const QString crlf = QStringLiteral("\r\n");
        // Four files are always written. The two below rely on cases() and contacts(), so calling
        // this before run() leaves them out.
        std::vector<SettingsFile> files = {
            // 主窗体设置: the firm's name, telephone and address.
            {QStringLiteral("MainForm.txt"), firm::Name() + crlf + firm::Telephone() + crlf + firm::Address() + crlf},
            // The last login was 管理员's, its password not kept.
            {QStringLiteral("strname.text"), QStringLiteral("管理员")},
            {QStringLiteral("strcode.text"), QString(), textfiles::Access::OwnerOnly},
            {QStringLiteral("strcheck.text"), QStringLiteral("0")},
        };
        // The case number given last: 添加 proposes the next.
        if (!m_lastCaseNumber.empty())
            files.push_back({QStringLiteral("AJBH.txt"), QString::fromStdString(m_lastCaseNumber) + crlf});
        // The client of the contact saved last: the contact window's 添加 proposes it again.
        if (m_lastContactClient.id > 0)
            files.push_back({QStringLiteral("strguest.text"), QString::fromStdString(m_lastContactClient.name) + crlf
                                                                  + QString::number(m_lastContactClient.id) + crlf});
        // Returned by value; main calls this once, after run() and before closing.
        return files;
    }

private:
    // ----- names

    std::string surname()
    {
        // Half of the people carry one of the dozen common surnames.
        if (m_rng.chance(0.5))
            return kSurnames[size_t(m_rng.below(kCommonSurnames))];
        // The other half draws from the whole list, common surnames included, so each of those
        // twelve gets a little over 0.5/12.
        return m_rng.pick(kSurnames);
    }
    std::string personName()
    {
        // A surname and one given character, then a second one 65% of the time, so most names have
        // three characters.
        std::string n = surname() + m_rng.pick(kGivenChars);
        if (m_rng.chance(0.65))
            n += m_rng.pick(kGivenChars);
        return n;
    }
    // Two brand characters; the same one may be drawn twice.
    std::string brand() { return m_rng.pick(kBrandChars) + m_rng.pick(kBrandChars); }
    std::string companyName()
    {
        std::string n;
        // 60% of company names start with a bare city name, without "市".
        if (m_rng.chance(0.6))
            n += m_rng.pick(kCities);
        n += brand() + m_rng.pick(kIndustries) + m_rng.pick(kCompanySuffixes);
        return n;
    }
    std::string address()
    {
        // Always city + "市" + district + road + house number + "号"; the district is not tied to
        // the city.
        return m_rng.pick(kCities) + "市" + m_rng.pick(kDistricts) + m_rng.pick(kRoads) +
               std::to_string(m_rng.between(1, 300)) + "号";
    }
    std::string phone()
    {
        char buf[32];
        // A leading 0, an area number 10..29, a dash, one digit 5..8 and seven zero-padded digits:
        // 21, 6 and 123 give "021-60000123".
        std::snprintf(buf, sizeof buf, "0%d-%d%07d", m_rng.between(10, 29), m_rng.between(5, 8),
                      m_rng.below(10000000));
        return buf;
    }
    std::string mobile()
    {
        // Twelve prefixes, matching below(12) on the next line.
        static const int prefixes[] = {130, 131, 135, 136, 137, 138, 139, 150, 151, 158, 186, 189};
        char buf[32];
        // Three prefix digits and eight zero-padded digits give eleven.
        std::snprintf(buf, sizeof buf, "%d%08d", prefixes[m_rng.below(12)], m_rng.below(100000000));
        return buf;
    }
    std::string postcode()
    {
        char buf[16];
        // Six digits, 100000..850000.
        std::snprintf(buf, sizeof buf, "%06d", m_rng.between(100000, 850000));
        return buf;
    }
    std::string latin(int len)
    {
        // len lowercase ASCII letters.
        std::string s;
        for (int i = 0; i < len; ++i)
            s += char('a' + m_rng.below(26));
        return s;
    }
    std::string email()
    {
        static const Strings hosts = {"163.com", "126.com", "qq.com", "sina.com", "sohu.com", "hotmail.com"};
        // Four to nine letters, then 0..999, then "@" and a host from the list.
        return latin(m_rng.between(4, 9)) + std::to_string(m_rng.below(1000)) + "@" + m_rng.pick(hosts);
    }
    // m_staff is never empty after staff(), so the draw always has a name.
    std::string lawyer() { return m_staff[size_t(m_rng.below(int(m_staff.size())))].name; }
    // Staff names as the case and contract windows store them: names separated
    // by one blank, followed by one blank.
    std::string coLawyers()
    {
        // The same lawyer may be drawn twice when two names are wanted.
        std::string s;
        // Seven in ten lists hold one name, the rest two, e.g. "A B ".
        const int n = m_rng.chance(0.7) ? 1 : 2;
        for (int i = 0; i < n; ++i)
            s += lawyer() + " ";
        return s;
    }
    std::string court()
    {
        // 15% intermediate courts; of the rest, 5% arbitration (4.25% overall); otherwise a
        // district court, about 80.75%.
        if (m_rng.chance(0.15))
            return m_rng.pick(kCities) + "市中级人民法院";
        if (m_rng.chance(0.05))
            return m_rng.pick(kCities) + "市劳动争议仲裁委员会";
        return m_rng.pick(kCities) + "市" + m_rng.pick(kDistricts) + "人民法院";
    }

    // The firm's own case number, a digit string the case window counts on
    // from: the year and the case's place in it.
    static std::string caseNumber(int year, int inYear)
    {
        // caseNumber(2023, 7) gives "20230007"; past 9999 cases in a year the %04d part just grows
        // wider.
        char number[32];
        std::snprintf(number, sizeof number, "%d%04d", year, inYear);
        return number;
    }

    // ----- dates

    // A day in the twenty years up to today, more of them in later years.
    qint64 pastDay() { return m_first + m_rng.recentBiased(int(m_today - m_first)); }
    // Wraps a Julian day so Insert::date and Insert::ymd can take it.
    Day day(qint64 jd) { return Day{jd}; }

    // ----- tables

    void staff()
    {
        // The 管理员 row made with the file is staff member 1; the lawyers follow.
        Insert ins(m_db, "INSERT INTO 事务所名录 (姓名, 口令, 使用权限, 证件类型, 证件号码, 入所日期, 性别, 地址, "
                         "配偶或家庭电话, 电话, Email, 备注) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        // Seeded with 管理员 so no generated staff member takes that name; the loop below redraws
        // until the name is new.
        std::vector<std::string> used = {"管理员"};
        // Starts at 1 because the 管理员 row counts as the first staff member, so m_sz.staff - 1 rows
        // are written.
        for (int i = 1; i < m_sz.staff; ++i) {
            std::string name;
            do
                name = personName();
            while (std::find(used.begin(), used.end(), name) != used.end());
            used.push_back(name);
            // Lawyers are i = 1 .. staff*2/3: 5 staff gives 3 lawyers and 1 assistant, 15 gives 10
            // lawyers and 4 assistants.
            const bool isLawyer = i <= m_sz.staff * 2 / 3;
            char id[32];
            // "1101", two digits, a year 1955..1990 and eight digits: eighteen characters for
            // 证件号码.
            std::snprintf(id, sizeof id, "1101%02d%04d%08d", m_rng.below(100), m_rng.between(1955, 1990),
                          m_rng.below(100000000));
            // Since C++17 each link of a call chain, arguments included, is evaluated before the
            // next link's arguments, so the draws run in column order on every compiler. The join
            // date is uniform over the twenty years, not skewed.
            const qint64 id_ = ins.text(name)
                                   .text(std::to_string(m_rng.between(1000, 9999)))
                                   .text("律师")
                                   .text(isLawyer ? "律师执业证" : "身份证")
                                   .text(id)
                                   .date(day(m_first + m_rng.below(int(m_today - m_first))))
                                   .text(m_rng.chance(0.55) ? "男" : "女")
                                   .text(address())
                                   .text(phone())
                                   .text(mobile())
                                   .text(email())
                                   .textOrNull(isLawyer ? std::string() : "律师助理")
                                   .run();
            // Only lawyers go into m_staff, so assistants are written but never named in other
            // records.
            if (isLawyer)
                m_staff.push_back({id_, name});
        }
        // Reached only with one staff member, as no lawyer is written then; 管理员 with id 1 is the
        // fallback name.
        if (m_staff.empty())
            m_staff.push_back({1, "管理员"});
        // Adds one for the 管理员 row the new database already had.
        counts.push_back({"事务所名录", ins.rows() + 1});
    }

    // Judges have no table; their names appear only as 主审法官 in cases.
    void judges()
    {
        for (int i = 0; i < m_sz.judges; ++i)
            m_judges.push_back(personName());
    }

    void clients()
    {
        Insert ins(m_db, "INSERT INTO 客户通讯录 (客户名称, 类别, 地址, 邮编, 电话, Email, 传真, 顾问单位, 网址, "
                         "备注, 主要联系人, 顾问律师, 委托代理, 法人代表) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < m_sz.clients; ++i) {
            std::string name, kind;
            bool person = false;
            // One roll picks the kind: below 0.06 a name built on another client (when allowed),
            // then persons up to 0.36, 4% institutions, 3% government bodies, 2% social bodies,
            // and the remaining 55% companies.
            const double r = m_rng.unit();
            // Null for the first client, but the i > 20 test below is evaluated first, so it is
            // only read once at least 21 clients exist.
            const Client *other = m_clients.empty() ? nullptr : &m_clients[size_t(m_rng.below(int(m_clients.size())))];
            // A roll under 0.06 whose chosen client is neither person nor company falls through to
            // the person branch.
            if (i > 20 && r < 0.06 && (other->person || other->company)) {
                // A name that holds another client's: a branch, or a person with a longer given name.
                person = other->person;
                // A person gets the other's full name plus one character; a company becomes a
                // branch ending in "分公司" or gets a city put in front.
                if (person)
                    name = other->name + m_rng.pick(kGivenChars);
                else if (m_rng.chance(0.5))
                    name = other->name + m_rng.pick(kCities) + "分公司";
                else
                    name = m_rng.pick(kCities) + other->name;
                kind = person ? "个人" : "公司企业";
            } else if (r < 0.36) {
                name = personName();
                kind = "个人";
                person = true;
            } else if (r < 0.40) {
                name = m_rng.pick(kCities) + "市" + m_rng.pick(kInstitutions);
                kind = "事业单位";
            } else if (r < 0.43) {
                name = m_rng.pick(kCities) + "市" + m_rng.pick(kDistricts) + m_rng.pick(kGovBodies);
                kind = "政府机关";
            } else if (r < 0.45) {
                name = m_rng.pick(kCities) + "市" + m_rng.pick(kSocialBodies);
                kind = "社会团体";
            } else {
                name = companyName();
                kind = "公司企业";
            }
            // Persons are never retainer clients; 12% of the others are.
            const bool retainer = !person && m_rng.chance(0.12);
            // Drawn for every client, but used only for non-persons, whose 主要联系人 is this name and
            // a mobile.
            const std::string contact = personName();
            // For non-persons 电话 holds two landlines separated by a blank. 顾问律师 is always set for
            // retainer clients; for the others the 0.2 chance is drawn only then, as || stops at a
            // true retainer.
            const qint64 id = ins.text(name)
                                  .textOrNull(m_rng.chance(0.9) ? kind : std::string())
                                  .text(address())
                                  .text(postcode())
                                  .text(person ? mobile() : phone() + " " + phone())
                                  .textOrNull(m_rng.chance(0.7) ? email() : std::string())
                                  .textOrNull(person ? std::string() : phone())
                                  .integer(retainer ? 1 : 0)
                                  .textOrNull(person ? std::string() : "www." + latin(6) + ".com.cn")
                                  .textOrNull(m_rng.chance(0.2) ? m_rng.pick(kSources) : std::string())
                                  .text(person ? name : contact + " " + mobile())
                                  .textOrNull(retainer || m_rng.chance(0.2) ? lawyer() : std::string())
                                  .integer(m_rng.chance(0.3) ? 1 : 0)
                                  .textOrNull(person ? std::string() : personName())
                                  .run();
            // The company flag comes from kind even when 类别 was written NULL.
            m_clients.push_back({id, name, person, kind == "公司企业", retainer});
            // Stores the index in m_clients, which equals i because every client is appended.
            if (retainer)
                m_retainerClients.push_back(size_t(i));
        }
        counts.push_back({"客户通讯录", ins.rows()});
    }

    // A client for a new record; the firm's regulars get more of the work.
    const Client &someClient()
    {
        // 30% of records go to a retainer client when there is one; the uniform draw below can
        // also land on one.
        if (m_rng.chance(0.3) && !m_retainerClients.empty())
            return m_clients[m_rng.pick(m_retainerClients)];
        // Uniform over all clients; clients() must have written at least one.
        return m_clients[size_t(m_rng.below(int(m_clients.size())))];
    }

    void contacts()
    {
        Insert ins(m_db, "INSERT INTO 客户联系人 (客户名称ID, 姓名, 职务, 电话, 手机, Email, 性别, 住址, 民族, "
                         "邮政编码, 出生日期, 备注) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < m_sz.contacts; ++i) {
            // The client is copied, not referenced, when kept below.
            const Client &c = someClient();
            // After the loop this is the client of the last contact; with no contacts its id stays
            // 0 and strguest.text is not written.
            m_lastContactClient = c;
            // A birth day from 1945-01-01 up to 365*50 - 1 days later; only half of the contacts
            // get it written.
            const qint64 born = QDate(1945, 1, 1).toJulianDay() + m_rng.below(365 * 50);
            ins.integer(c.id)
                .text(personName())
                // The contact window stores the position followed by one blank.
                .textOrNull(m_rng.chance(0.85) ? m_rng.pick(kJobs) + " " : std::string())
                .text(phone())
                .text(mobile())
                .textOrNull(m_rng.chance(0.6) ? email() : std::string())
                .text(m_rng.chance(0.6) ? "男" : "女")
                .text(address())
                .text(m_rng.pick(kNations))
                .text(postcode())
                .date(m_rng.chance(0.5) ? day(born) : Day())
                .textOrNull(m_rng.chance(0.1) ? "逢年过节寄送贺卡" : std::string())
                .run();
        }
        counts.push_back({"客户联系人", ins.rows()});
    }

    void cases()
    {
        Insert ins(m_db, "INSERT INTO 受理案件 (委托人ID, 案由, 对方当事人, 第三人, 当事人是, 诉讼标的, 代理费用, "
                         "收案日期, 结案日期, 审级, 收款日期, 案件来源, 案件编号, 司法案号, 财产保全, 证据保全, "
                         "受理法院, 主审法官, 备注, 判决结果, 举证期限, 开庭日期, 开庭日期ymd, 合办律师, 承办人, "
                         "案件类型) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert doc(m_db, "INSERT INTO 法律文书 (客户名称ID, 案件ID, 文书类别, 文件路径, 文件名称) VALUES (?,?,?,?,?)");
        // Per-year counters. Cases come in random date order, so numbers within a year follow
        // generation order, not the date taken.
        std::map<int, int> numberInYear;
        // Kept for the archive client's papers after the loop.
        std::map<qint64, std::vector<std::pair<qint64, int>>> casesOf; // client: case and year
        for (int i = 0; i < m_sz.cases; ++i) {
            const Client &c = someClient();
            // pastDay() uses recentBiased, i.e. sqrt(unit()) times the span: a draw lands past
            // fraction k of the range with chance 1 - k², so the last half of the twenty years
            // gets 75% of the cases.
            const qint64 taken = pastDay();
            const int year = toDate(taken).year();
            // 0..61 civil (62%), 62..73 criminal (12%), 74..79 administrative (6%), 80..89 labour
            // (10%), 90..99 non-litigation (10%).
            const int kindRoll = m_rng.below(100);
            std::string title, type, role, opponent;
            const std::string shortName = c.name;
            // Drawn for every case; criminal and administrative cases overwrite it and
            // non-litigation clears it.
            opponent = m_rng.chance(0.5) ? companyName() : personName();
            if (kindRoll < 62) {
                type = "民事";
                role = m_rng.chance(0.6) ? "原告" : m_rng.pick(kRoles);
                const std::string cause = m_rng.pick(kCivilCauses);
                // When the client is the defendant, the opponent is named first as plaintiff.
                title = role == "被告" ? opponent + "诉" + shortName + cause : shortName + "诉" + opponent + cause;
            } else if (kindRoll < 74) {
                type = "刑事";
                role = "被告";
                opponent = "人民检察院";
                // A person client is the accused; for any other client an invented person is.
                title = (c.person ? c.name : personName()) + "涉嫌" + m_rng.pick(kCrimes) + "罪刑事辩护";
            } else if (kindRoll < 80) {
                type = "行政";
                role = "原告";
                opponent = m_rng.pick(kCities) + "市" + m_rng.pick(kGovBodies);
                title = shortName + "不服" + opponent + m_rng.pick(kAdminMatters) + "行政诉讼";
            } else if (kindRoll < 90) {
                type = "劳动争议";
                role = m_rng.chance(0.5) ? "申请人" : "被申请人";
                title = shortName + "与" + opponent + m_rng.pick(kLabour) + "劳动争议";
            } else {
                type = "非诉讼";
                role = "非诉讼委托人";
                // Cleared so textOrNull writes NULL for 对方当事人.
                opponent.clear();
                title = shortName + m_rng.pick(kNonLitigation);
            }
            const bool litigation = type != "非诉讼";

            // Most cases end within two years; the ones taken lately are still open.
            const qint64 closes = taken + m_rng.between(30, 720);
            // Besides those still running, 1% of older cases are left open at random.
            const bool open = closes >= m_today || m_rng.chance(0.01);
            // Both stay without a date for non-litigation cases and for the 8% of litigation
            // without a hearing.
            Day hearing, evidence;
            if (litigation && m_rng.chance(0.92)) {
                qint64 h = taken + m_rng.between(20, 240);
                // Open cases waiting for their hearing: the coming weeks.
                if (open && h <= m_today && m_rng.chance(0.5))
                    h = m_today + m_rng.between(1, 60);
                // The move into the coming weeks draws its chance only for open cases whose
                // hearing already passed, as && stops earlier otherwise.
                hearing = day(h);
                if (m_rng.chance(0.6))
                    evidence = day(h - m_rng.between(7, 20));
            }
            // Log-uniform from 10^3 up to 10^7.5: unit() = 0.5 gives 10^5.25, about 177,828.
            const double amount = litigation ? std::pow(10.0, 3.0 + m_rng.unit() * 4.5) : 0.0;
            // Litigation pays 4% of the amount plus 3000, rounded to hundreds: 177,828 gives
            // 10,113.1, then 101.131, then 101, so 10,100. Other matters pay 20,000..300,000.
            const double fee = std::round((litigation ? amount * 0.04 + 3000 : m_rng.between(20, 300) * 1000.0) / 100.0) * 100.0;
            // 85% are paid 0..60 days after taking, never later than today.
            const Day paid = m_rng.chance(0.85) ? day(std::min(m_today, taken + m_rng.between(0, 60))) : Day();
            char courtNo[96];
            // Pre-increment: the first case of a year gets number 1.
            const std::string number = caseNumber(year, ++numberInYear[year]);
            const std::string courtName = litigation ? court() : std::string();
            // substr(0, 3) takes the first three bytes of the UTF-8 district name, which is its
            // first character: "城关区" gives "城". Labour cases take "民". The number is drawn for
            // every case, though non-litigation does not store it.
            std::snprintf(courtNo, sizeof courtNo, "(%d)%s%s初字第%05d号", year, m_rng.pick(kDistricts).substr(0, 3).c_str(),
                          type == "刑事" ? "刑" : (type == "行政" ? "行" : "民"), m_rng.between(1, 20000));
            // 80% of litigation cases name a judge; non-litigation never does.
            const std::string judge = litigation && m_rng.chance(0.8) ? m_rng.pick(m_judges) : std::string();
            // 30% of litigation cases without a hearing store 0 in 开庭日期ymd instead of NULL, so
            // both forms of no hearing occur.
            const bool ymdZero = !hearing.valid() && litigation && m_rng.chance(0.3);

            // Closed cases end no later than yesterday. 审级 is 75% 一审, then 85% of the rest 二审,
            // else 再审. The chain stops after 开庭日期, the 22nd parameter; the 23rd is bound by the
            // branches below.
            ins.integer(c.id)
                .text(title)
                .textOrNull(opponent)
                .textOrNull(m_rng.chance(0.08) ? companyName() : std::string())
                .text(role)
                .money(amount)
                .money(fee)
                .date(day(taken))
                .date(open ? Day() : day(std::min(closes, m_today - 1)))
                .textOrNull(litigation ? (m_rng.chance(0.75) ? "一审" : (m_rng.chance(0.85) ? "二审" : "再审")) : std::string())
                .date(paid)
                .text(m_rng.pick(kSources))
                .text(number + " ") // stored followed by one blank, as the case window does
                .textOrNull(litigation ? std::string(courtNo) : std::string())
                .integer(m_rng.chance(0.1) ? 1 : 0)
                .integer(m_rng.chance(0.05) ? 1 : 0)
                // The case window stores court, judge and co-counsel followed by one blank.
                .textOrNull(litigation ? courtName + " " : std::string())
                .textOrNull(judge.empty() ? judge : judge + " ")
                .textOrNull(m_rng.chance(0.15) ? "当事人要求每周通报进展" : std::string())
                .textOrNull(!open && litigation ? m_rng.pick(kJudgments) : std::string())
                .date(evidence)
                .date(hearing);
            // One of the three branches binds 开庭日期ymd, so the three columns after it stay in
            // place.
            if (hearing.valid())
                ins.ymd(hearing);
            else if (ymdZero)
                ins.integer(0);
            else
                ins.null();
            // The lead lawyer is kept for the work list as well as written.
            const std::string lead = lawyer();
            // 合办律师, 承办人 and 案件类型, the 24th to 26th parameters.
            const qint64 caseId = ins.textOrNull(m_rng.chance(0.45) ? coLawyers() : std::string())
                                      .text(lead)
                                      .text(type)
                                      .run();

            // A case fee counts in the month it was paid; unpaid cases add nothing.
            if (paid.valid())
                addIncome(paid.jd, fee, 0);
            // Only the first client's cases feed the 客户工作分析 table.
            if (c.id == m_clients.front().id)
                m_workList.push_back({taken, title, lead});
            // The case and year are kept for the archive client's papers after the loop.
            casesOf[c.id].push_back({caseId, year});

            // The archived papers of the case.
            const int docs = m_rng.below(4);
            // Zero to three papers per case, filed under the archive folder and the year taken,
            // named by case number and kind.
            for (int d = 0; d < docs; ++d) {
                const std::string kind = m_rng.pick(kDocKinds);
                doc.integer(c.id)
                    .integer(caseId)
                    .text(kind)
                    .text(kArchiveFolder + "/" + std::to_string(year))
                    .text(number + kind + (m_rng.chance(0.7) ? ".doc" : ".rtf"))
                    .run();
            }
        }
        // The first client with cases keeps a large archive: a tenth as many
        // papers as the firm has cases, spread over its cases (not one of the
        // busiest clients, which the deletion benchmark takes). Written without
        // the random source, so every other table stays as it was.
        qint64 archiveClient = -1;
        // The first client in insertion order that has at least one case.
        for (const Client &c : m_clients)
            if (casesOf.count(c.id)) {
                archiveClient = c.id;
                break;
            }
        // cases/10 papers: 4 for tiny, 300 for small, 3000 for stress; with no cases archiveClient
        // stays -1 and the loop is skipped.
        for (int d = 0; archiveClient >= 0 && d < m_sz.cases / 10; ++d) {
            const std::vector<std::pair<qint64, int>> &list = casesOf[archiveClient];
            // Cycles over the client's cases: with three cases, paper d = 4 goes to list[1].
            const auto &[caseId, year] = list[size_t(d) % list.size()];
            // Kinds cycle in list order, so twelve papers take each kind once.
            const std::string &kind = kDocKinds[size_t(d) % kDocKinds.size()];
            doc.integer(archiveClient)
                .integer(caseId)
                .text(kind)
                .text(kArchiveFolder + "/" + std::to_string(year))
                .text("附件" + std::to_string(d + 1) + kind + ".doc")
                .run();
        }
        // The last year's entry holds that year's highest number: 157 cases in 2024 give
        // "20240157". Empty only when no case was written.
        if (!numberInYear.empty())
            m_lastCaseNumber = caseNumber(numberInYear.rbegin()->first, numberInYear.rbegin()->second);
        // Both counts are pushed after the archive papers, so 法律文书 includes them.
        counts.push_back({"受理案件", ins.rows()});
        counts.push_back({"法律文书", doc.rows()});
    }

    void diary()
    {
        // Twelve parameters; 收入 and 支出 are bound by the branches below.
        Insert ins(m_db, "INSERT INTO 公务记事 (当事人ID, 公务标题, 日期, 时间, 地点, 公务记事, 完成, 日期ymd, 收入, "
                         "支出, 承办人, 收费用途) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < m_sz.diary; ++i) {
            const Client &c = someClient();
            // A few are planned for the coming weeks.
            const qint64 when = m_rng.chance(0.006) ? m_today + m_rng.between(1, 30) : pastDay();
            // Negative for the planned items.
            const qint64 age = m_today - when;
            // Old items are nearly all ticked off; recent and planned ones are mostly not.
            const bool done = age < 0 ? false : (age < 60 ? m_rng.chance(0.7) : m_rng.chance(0.995));
            const std::string title = m_rng.pick(kDiaryTitles);
            // The 5% chance is drawn only for other titles, because || stops at a matching one.
            const bool money = title == "收取代理费" || title == "收取顾问费" || title == "缴纳诉讼费" ||
                               title == "差旅报销" || m_rng.chance(0.05);
            double income = 0, expense = 0;
            std::string purpose;
            if (money) {
                // Expenses come in steps of 50, from 50 to 10,000; income in steps of 100, from
                // 200 to 40,000.
                if (title == "缴纳诉讼费" || title == "差旅报销") {
                    expense = m_rng.between(1, 200) * 50.0;
                    purpose = title == "差旅报销" ? "差旅费" : "诉讼费";
                } else {
                    income = m_rng.between(2, 400) * 100.0;
                    // Money items with titles outside the four take a random purpose, 收取代理费 too.
                    purpose = title == "收取顾问费" ? "顾问费" : m_rng.pick(kFeePurposes);
                }
            }
            std::string note = m_rng.pick(kDiaryNotes);
            if (m_rng.chance(0.3))
                note += m_rng.pick(kDiaryNotes);
            char time[16];
            // Hours 08..18, minutes 00, 15, 30 or 45.
            std::snprintf(time, sizeof time, "%02d:%02d:00", m_rng.between(8, 18), m_rng.below(4) * 15);
            const std::string lead = lawyer();
            const std::string place = title == "开庭" ? court() : m_rng.pick(kPlaces);
            // A person client's name is appended to the title.
            ins.integer(c.id)
                .text(title + (c.person ? c.name : std::string()))
                .date(day(when))
                .text(time)
                .text(place)
                .text(note)
                .integer(done ? 1 : 0)
                .ymd(day(when));
            // Money items bind both columns, one of them 0; other items leave both NULL.
            if (money)
                ins.money(income).money(expense);
            else
                ins.null().null();
            // 承办人, then 收费用途, NULL when there is no purpose.
            ins.text(lead).textOrNull(purpose).run();
            // Only items up to today count, and as one net figure: income minus expense.
            if (money && age >= 0)
                addIncome(when, 0, income - expense);
            // The first client's diary items join its work list after its cases.
            if (c.id == m_clients.front().id)
                m_workList.push_back({when, title, lead});
        }
        counts.push_back({"公务记事", ins.rows()});
    }

    void contracts()
    {
        Insert ins(m_db, "INSERT INTO 常年法律顾问 (当事人ID, 签约日期, 顾问期限, 应收顾问费, 实收顾问费, 应收日期, "
                         "实收日期, 支付方式, 备注, 应收日期ymd, 实收日期ymd, 签约日期ymd, 承办人ID, 到期日ymd, "
                         "合办律师) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        static const Strings ways = {"年付", "半年", "多次", "一次"};
        for (int i = 0; i < m_sz.contracts; ++i) {
            // Falls back to the first client when there is no retainer client.
            const Client &c = m_retainerClients.empty() ? m_clients.front() : m_clients[m_rng.pick(m_retainerClients)];
            // A fifth are current: signed within the last two years.
            const qint64 signedOn = m_rng.chance(0.2) ? m_today - m_rng.between(0, 700) : pastDay();
            // 12 months 70% of the time, 6 months 15%, 24 months 15%.
            const int months = m_rng.chance(0.7) ? 12 : (m_rng.chance(0.5) ? 6 : 24);
            const double due = m_rng.between(10, 200) * 1000.0;
            // Payment falls due 0..30 days after signing.
            const Day dueOn = day(signedOn + m_rng.between(0, 30));
            // Nothing due today or later has been received; 90% of the rest has.
            const bool received = dueOn.jd < m_today && m_rng.chance(0.9);
            // Paid 0..45 days after falling due, never later than today.
            const Day paidOn = received ? day(std::min(m_today, dueOn.jd + m_rng.between(0, 45))) : Day();
            // QDate::addMonths keeps the day where it can and moves to the month's last day
            // otherwise: signed 2020-02-29 with 12 months ends 2021-02-28.
            const Day expires = day(toDate(signedOn).addMonths(months).toJulianDay());
            // 实收顾问费 is the full amount or 0, and 承办人ID comes from m_staff, so it is always a
            // lawyer or 管理员.
            ins.integer(c.id)
                .date(day(signedOn))
                .integer(months)
                .money(due)
                .money(received ? due : 0.0)
                .date(dueOn)
                .date(paidOn)
                .text(m_rng.pick(ways))
                .textOrNull(m_rng.chance(0.1) ? "续签" : std::string())
                .ymd(dueOn)
                .ymd(paidOn)
                .ymd(day(signedOn))
                .integer(m_staff[size_t(m_rng.below(int(m_staff.size())))].id)
                .ymd(expires)
                .textOrNull(m_rng.chance(0.3) ? coLawyers() : std::string())
                .run();
            // The fee counts in the month paid, as retainer income.
            if (received)
                addIncome(paidOn.jd, 0, 0, due);
        }
        counts.push_back({"常年法律顾问", ins.rows()});
    }

    void rules()
    {
        Insert ins(m_db, "INSERT INTO 本所制度 (制度名称, 文件路径, 文件名称) VALUES (?,?,?)");
        // Stops at whichever ends first, m_sz.rules or the list; the files sit in the archive's 制度
        // folder.
        for (int i = 0; i < m_sz.rules && i < int(kRules.size()); ++i)
            ins.text(kRules[size_t(i)]).text(kArchiveFolder + "/制度").text(kRules[size_t(i)] + ".doc").run();
        counts.push_back({"本所制度", ins.rows()});
    }

    void books()
    {
        Insert ins(m_db, "INSERT INTO 图书资料 (ISBN, 书名, 作者, 出版商, 定价, 书号, 书籍种类, 出版日期, 备注) "
                         "VALUES (?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < m_sz.books; ++i) {
            char isbn[32], shelf[16];
            // An ISBN-shaped string built from the row index: i = 1234 gives "978-7-5001-1234-"
            // and one random digit.
            std::snprintf(isbn, sizeof isbn, "978-7-%04d-%04d-%d", 5000 + i / 1000, i % 10000, m_rng.below(10));
            // Shelf numbers run F-00001, F-00002, … in insertion order.
            std::snprintf(shelf, sizeof shelf, "F-%05d", i + 1);
            ins.text(isbn)
                .text(m_rng.pick(kLawNames) + m_rng.pick(kBookKinds))
                .text(personName() + (m_rng.chance(0.3) ? "等" : ""))
                .text(m_rng.pick(kPublishers))
                .money(m_rng.between(150, 1500) / 10.0)
                .text(shelf)
                .text(m_rng.pick(kBookTypes))
                .date(day(pastDay()))
                .textOrNull(m_rng.chance(0.05) ? "已借出" : std::string())
                .run();
        }
        counts.push_back({"图书资料", ins.rows()});
    }

    void assets()
    {
        Insert ins(m_db, "INSERT INTO 固定资产 (资产名称, 型号, 供应商, 供应商电话, 供应商地址, 购入日期, 金额, "
                         "年折旧率, 备注, 承办人ID, 购入日期ymd) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < m_sz.assets; ++i) {
            const Day bought = day(pastDay());
            // Amounts 500..300,000 in steps of 100; depreciation 5, 10, …, 30.
            ins.text(m_rng.pick(kAssets))
                .text(m_rng.pick(kAssetModels))
                .text(m_rng.pick(kCities) + brand() + "电子商贸有限公司")
                .text(phone())
                .text(address())
                .date(bought)
                .money(m_rng.between(5, 3000) * 100.0)
                .real(5.0 * m_rng.between(1, 6)) // a whole percentage, as 年折旧率% is typed
                .textOrNull(m_rng.chance(0.1) ? "已报废" : std::string())
                .integer(m_staff[size_t(m_rng.below(int(m_staff.size())))].id)
                .ymd(bought)
                .run();
        }
        counts.push_back({"固定资产", ins.rows()});
    }

    // The scratch tables as the last analysis runs left them: the monthly
    // sums of the past year and the work list of the first client.
    void scratchTables()
    {
        // The twelve month rows are written even for months with nothing in them.
        Insert sums(m_db, "INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                          "VALUES (?,?,?,?,?,?,?)");
        // Months are counted from today's month, not from m_first.
        const QDate today = toDate(m_today);
        int n = 0;
        // back = 11 down to 0 gives the oldest first: today 2024-03-15 yields 2023-04 up to
        // 2024-03.
        for (int back = 11; back >= 0; --back) {
            // Starting from day 1 keeps addMonths from moving the day.
            const QDate m = QDate(today.year(), today.month(), 1).addMonths(-back);
            // operator[] inserts an empty Month where nothing was added, so quiet months give
            // zeros.
            const Month &v = m_months[m.year() * 100 + m.month()];
            // The diary net goes into the total with its sign.
            const double total = v.caseFees + v.retainerFees + v.diaryNet;
            // 期间 is written without zero padding, e.g. "2024-3". The month's diary net counts as
            // 收入 when positive and as 支出 when negative; the other column gets 0.
            sums.integer(++n)
                .text(std::to_string(m.year()) + "-" + std::to_string(m.month()))
                .money(v.caseFees)
                .money(v.diaryNet > 0 ? v.diaryNet : 0)
                .money(v.diaryNet < 0 ? -v.diaryNet : 0)
                .money(v.retainerFees)
                .money(total)
                .run();
        }
        counts.push_back({"收支分析", sums.rows()});

        // Written in list order (the first client's cases, then its diary items), not sorted by
        // date.
        Insert work(m_db, "INSERT INTO 客户工作分析 (分析ID, 日期, 事由, 承办人, 日期ymd) VALUES (?,?,?,?,?)");
        n = 0;
        // 分析ID numbers the rows 1..n.
        for (const WorkItem &w : m_workList)
            work.integer(++n).date(day(w.jd)).text(w.what).text(w.who).ymd(day(w.jd)).run();
        counts.push_back({"客户工作分析", work.rows()});
    }

    struct Month {
        double caseFees = 0, diaryNet = 0, retainerFees = 0;
    };
    // Income before the last twelve months also accumulates here but is never written.
    void addIncome(qint64 jd, double caseFee, double diaryNet, double retainerFee = 0)
    {
        const QDate d = toDate(jd);
        // Keyed yyyymm: March 2024 is 202403, so map order is date order.
        Month &m = m_months[d.year() * 100 + d.month()];
        m.caseFees += caseFee;
        m.diaryNet += diaryNet;
        m.retainerFees += retainerFee;
    }
    struct WorkItem {
        // The day of the case taken or the diary item.
        qint64 jd;
        std::string what, who;
    };

    sqlite3 *m_db;
    Sizes m_sz;
    Rng m_rng;
    qint64 m_today, m_first;
    std::vector<Staff> m_staff; // 管理员 and the lawyers: the names the records carry
    std::vector<std::string> m_judges;
    std::vector<Client> m_clients;
    // An id of 0 means no contact was written; settingsFiles() then omits strguest.text.
    Client m_lastContactClient{0, std::string(), false, false, false};
    std::string m_lastCaseNumber;
    // Indexes into m_clients of the retainer clients.
    std::vector<size_t> m_retainerClients;
    // Filled by addIncome from cases, diary and contracts; read only by scratchTables.
    std::map<int, Month> m_months;
    // The first client's cases and diary items, in generation order.
    std::vector<WorkItem> m_workList;
};

} // namespace

int main(int argc, char **argv)
{
    // The command line is read through this Qt application object.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::ToolCommandLine cmd(
        QStringLiteral("把一个虚构律师事务所的记录写进一个新的加密数据库 lawyer.mdb，并在旁边写入该所的设置文件。"));
    QCommandLineParser &p = cmd.parser();
    p.addPositionalArgument(QStringLiteral("文件夹"), QStringLiteral("新数据库所在的文件夹。"));
    // Defaults to small.
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("规模：tiny、small 或 stress（缺省 small）。"),
                                        QStringLiteral("规模"), QStringLiteral("small"));
    // Has no default; an unset option means the clock's date below.
    const QCommandLineOption todayOption(QStringLiteral("today"), QStringLiteral("“今天”，yyyy-MM-dd（缺省为时钟的日期）。"),
                                         QStringLiteral("日期"));
    const QCommandLineOption forceOption(QStringLiteral("force"), QStringLiteral("替换已有的 lawyer.mdb。"));
    p.addOptions({sizeOption, todayOption, forceOption});
    const QString folder = cmd.read(app, 1, 1).first();
    const QString size = p.value(sizeOption);
    // A text that is not an ISO date gives an invalid QDate, which the check below refuses.
    const QDate today = p.isSet(todayOption) ? QDate::fromString(p.value(todayOption), Qt::ISODate) : QDate::currentDate();
    const bool force = p.isSet(forceOption);
    const auto sz = kSizes.find(size.toStdString());
    // Only the three keys of kSizes are accepted.
    if (sz == kSizes.end())
        cmd.refuse(QStringLiteral("没有这个规模：%1").arg(size));
    if (!today.isValid())
        cmd.refuse(QStringLiteral("不是 yyyy-MM-dd 格式的日期：%1").arg(p.value(todayOption)));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        err << QStringLiteral("无法建立文件夹 %1。\n").arg(QDir::toNativeSeparators(folder));
        return 1;
    }
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("lawyer.mdb"));
    // An existing database is replaced only with --force; otherwise nothing is touched.
    if (QFileInfo::exists(path)) {
        if (!force) {
            err << QStringLiteral("文件 %1 已经存在，没有改动（--force 替换它）。\n").arg(QDir::toNativeSeparators(path));
            return 1;
        }
        QFile::remove(path);
    }

    // The time printed covers creating, filling and closing the database and writing the settings.
    QElapsedTimer timer;
    timer.start();
    std::vector<std::pair<std::string, qint64>> counts;
    std::vector<Generator::SettingsFile> settings;
    try {
        // Creates the schema at path with the program's password, then opens it again for the
        // inserts.
        schema::createDatabase(path, mdl::DatabasePassword());
        db::Connection conn;
        conn.open(path, mdl::DatabasePassword());
        sqlite3 *h = conn.state()->db;
        // A large page cache keeps the index pages in memory while the rows go in.
        sqlite3_exec(h, "PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
        // Every table goes in within this one transaction, committed only after run() returns.
        db::Transaction tx(conn);
        Generator gen(h, sz->second, today);
        gen.run();
        tx.commit();
        // Both are read before the connection closes; settingsFiles() needs run() done to include
        // AJBH.txt and strguest.text.
        counts = gen.counts;
        settings = gen.settingsFiles();
        conn.close();
    } catch (const db::DbError &e) {
        // A failure anywhere above removes the file, so the folder holds no part-filled database.
        QFile::remove(path);
        err << QStringLiteral("无法生成数据库：%1\n").arg(e.description());
        return 1;
    }

    // Written once the records are stored, replacing any another firm left.
    for (const Generator::SettingsFile &f : settings) {
        // Each file goes beside the database; at the first failure the remaining files are not
        // written and the tool exits 1 with the database in place.
        const QString file = QDir(folder).absoluteFilePath(f.name);
        if (!textfiles::writeText(file, f.text, f.access)) {
            err << QStringLiteral("数据库已生成，但无法写入设置文件 %1。\n").arg(QDir::toNativeSeparators(file));
            return 1;
        }
    }

    // Seconds with one decimal.
    out << QStringLiteral("已生成 %1（%2，今天 = %3，%4 秒）\n")
               .arg(QDir::toNativeSeparators(path), size, today.toString(Qt::ISODate))
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
    // One line per table, tab-separated, in generation order.
    for (const auto &c : counts)
        out << "  " << QString::fromStdString(c.first) << "\t" << c.second << "\n";
    return 0;
}
