/*
 * Shows the program's instructions in a read-only rich text box that fills its own top-level
 * window. The constructor builds the box, loads the HTML from helpText and then calls Form_Load
 * itself, so the window is already sized and placed when whoever created it shows it. Form_Load
 * works in twips and converts them through the screen helpers, so the window follows the screen's
 * size.
 */
#include "app/frmHelp.h"
#include "platform/Screen.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

// Qt::Window makes this a top-level window even when a parent is given.
frmHelp::frmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Orvenda--帮助"));

    RichTextBox0 = new QTextEdit(this);
    RichTextBox0->setObjectName(QStringLiteral("RichTextBox0"));
    RichTextBox0->setFont(ui::uiFont(10));
    // This 12-pixel margin is the only space around the text, because the layout below has none.
    RichTextBox0->document()->setDocumentMargin(12);
    // setHtml parses the page together with its <style> block, of which QTextDocument supports
    // only a subset of CSS.
    RichTextBox0->setHtml(helpText());
    // Instructions to read, select and copy; nothing typed into them would be kept.
    RichTextBox0->setReadOnly(true);
    // With read-only set and these two flags, the text can be selected by mouse or keyboard and
    // copied, but not edited.
    RichTextBox0->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *lay = new QVBoxLayout(this);
    // Zero margins let the box reach the window's edges.
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(RichTextBox0);

    // Called here because the window factory builds this window with a plain new and no load step.
    Form_Load();
}

void frmHelp::Form_Load()
{
    // Outer size: the screen less 200 twips across and 1000 down. The box is
    // 250 and 500 twips smaller, which is the room the frame and title bar
    // take, so the box fills the inside of the window.
    const QSize screen = ui::screenSizeTwips();
    // At 15 twips a pixel, a 1024×768 screen is 15360×11520 twips. That gives width 15160 and
    // height 10520, and the window is resized to 14910×10020 twips, about 994×668 pixels.
    const double width = screen.width() - 200;
    const double height = screen.height() - 1000;
    // The window is placed 20 twips across and 10 down, under two pixels from the corner at that
    // scale.
    move(ui::twipsToPixelsX(20), ui::twipsToPixelsY(10));
    resize(ui::twipsToPixelsX(width - 250), ui::twipsToPixelsY(height - 500));
}

QString frmHelp::helpText()
{
    // The page describes the menus, the record buttons, the start-up reminders and the 事务提醒 button
    // as written text, so it has to be edited by hand whenever those change.
    return QStringLiteral(R"(
<style>
h1 { color:#1f4e79; font-size:18pt; }
h2 { color:#1f4e79; font-size:14pt; margin-top:14px; }
h3 { color:#7a3e00; font-size:11pt; margin-top:8px; }
p, li { line-height:140%; }
.note { color:#b00000; font-weight:bold; }
td, th { padding:3px 8px; }
th { background:#dce6f1; }
</style>

<h1 align="center">使 用 说 明</h1>

<h2>一、运行环境</h2>
<ul>
<li>处理器：主频 1 GHz 或更快的处理器；</li>
<li>内存：512 MB 以上；</li>
<li>硬盘：程序和数据库至少需要 200 MB 可用空间，数据越多需要越多；</li>
<li>操作系统：简体中文版的桌面操作系统；</li>
<li>显示器：分辨率 1024 × 768 效果最好，800 × 600 也可以使用；</li>
<li>打印机：打印客户名单和各种分析列表时需要。</li>
</ul>

<h2>二、目录</h2>
<ol>
<li><b>基本资料的录入</b>：受理案件、常年法律顾问合同、公务记事；</li>
<li><b>信息的查询、修改与补充</b>：客户信息、案件信息；</li>
<li><b>工作提醒</b>：顾问合同到期、开庭日期、利益冲突分析；</li>
<li><b>统计分析</b>：月报、年报和业绩排名。</li>
</ol>

<h2>三、基本资料的录入</h2>
<h3>1. 记录窗口上的按钮</h3>
<p>各个资料窗口的上方有一排相同的按钮，用法如下：</p>
<table border="1" cellspacing="0">
<tr><th>按钮</th><th>作用</th><th>什么时候不能用</th></tr>
<tr><td align="center">|&lt;&lt;</td><td>转到列表的第一条记录</td><td>已在第一条、列表为空或正在添加、修改时</td></tr>
<tr><td align="center">&lt;&lt;</td><td>转到上一条记录</td><td>同上</td></tr>
<tr><td align="center">&gt;&gt;</td><td>转到下一条记录</td><td>已在最后一条、列表为空或正在添加、修改时</td></tr>
<tr><td align="center">&gt;&gt;|</td><td>转到列表的最后一条记录</td><td>同上</td></tr>
<tr><td align="center">添加</td><td>清空输入框，开始录入一条新记录</td><td>正在添加或修改时</td></tr>
<tr><td align="center">修改</td><td>打开输入框，修改当前记录</td><td>列表为空或正在添加、修改时</td></tr>
<tr><td align="center">保存</td><td>把录入或修改的内容存入数据库</td><td>只在添加或修改时才能用</td></tr>
<tr><td align="center">删除</td><td>删除当前记录（删除前会询问）</td><td>列表为空或正在添加、修改时</td></tr>
<tr><td align="center">撤消</td><td>放弃尚未保存的内容，恢复原来的列表</td><td>只在添加或修改时才能用</td></tr>
<tr><td align="center">查找</td><td>打开查询框</td><td>列表少于两条记录或正在添加、修改时</td></tr>
<tr><td align="center">退出</td><td>关闭本窗口</td><td>正在添加或修改时（请先保存或撤消）</td></tr>
</table>

<h3>2. 录入时的便利</h3>
<p>添加记录时，窗口会预先填好常用的内容，例如当前登录人作为承办人、今天或一个月后的日期、金额 0 等，按实际情况改动即可。法院、法官、合办律师、客户名称等下拉列表里列出以前录入过的内容，可以直接选用，减少重复打字。</p>

<h3>3. 登录名和密码</h3>
<p>使用本程序的人员都登记在“本所职员名录”里，姓名就是登录名，“登录口令”一栏就是登录密码，两项都必须填写。新增人员请在该窗口“添加”一条记录并填写登录口令；修改密码时先“修改”该人员的记录，改好登录口令后“保存”。</p>
<p class="note">注意：职员名录千万不能清空，否则任何人都无法登录本程序！</p>

<h3>4. 客户和联系人</h3>
<p>在“客户信息”窗口登记客户（当事人）的名称、类别、地址、电话等；一个客户的多位联系人在“客户联系人”窗口登记。录入案件、公务记事或顾问合同时输入了新的客户名称，程序会询问是否把它加入客户名单。删除客户时，该客户的联系人、案件、公务记事、顾问合同和归档文书会一并删除，请慎重。</p>

<h3>5. 案件、公务记事和归档文书</h3>
<p>“案件信息”登记受理的案件：委托人、对方当事人、诉讼标的、代理费、开庭日期、受理法院、主审法官、承办和合办律师等，案件编号会在上一个编号的基础上自动给出。“公务记事”登记开庭、会见、调查等日常事务，以及每件事的收入、支出和是否完成。“归档文书”把起诉状、判决书等文书文件与客户和案件联系起来，选中记录后可以直接用文字处理软件打开文书。</p>

<h3>6. 固定资产、图书资料和职员名录</h3>
<p>“内务管理”菜单下可以登记本所的固定资产、图书资料和职员名录，查看本所制度。</p>

<h2>四、信息的查询、修改与补充</h2>
<ul>
<li><b>查询</b>：每个资料窗口按“查找”后出现“单一条件模糊查寻”框。在其中一个条件框里输入内容（只输入一部分文字也可以），按“执行查寻”即列出符合条件的记录；一次只按一个条件查询，填一个框时其他框会自动清空。</li>
<li><b>费用合计</b>：“案件信息”窗口下方的状态栏显示列表中案件的件数和代理费合计；“常年法律顾问”窗口显示应收和实收顾问费的合计。先查询再看合计，就得到某一类案件或合同的费用。</li>
<li><b>修改和补充</b>：找到记录后按“修改”，改好后按“保存”；不想保留改动就按“撤消”。</li>
<li><b>排序</b>：单击列表的列标题，列表按该列从大到小排列，再单击一次则从小到大排列。</li>
</ul>

<h2>五、工作提醒</h2>
<ul>
<li>每次进入主窗口时，上方列表列出今天以后要开的庭，下方列表列出尚未完成的公务记事，并弹出提示，告诉您开庭数、待办事务数以及签约期限将到或已到的顾问单位数。</li>
<li>工具栏上的“事务提醒”按钮：输入从今天起要提前提醒的天数（例如 7），主窗口就列出这几天内的开庭和待办事务。</li>
<li>顾问合同到期：在“常年法律顾问”窗口的查询框中按到期天数查询，可以列出到期的合同，便于及时续签和收费。</li>
<li>利益冲突的初步审查：在“案件信息”窗口单击“委托人”或“对方当事人”的列标题进行排序，同一名称的案件就排在一起，可以初步看出是否代理过对方；更全面的检查请用工具栏上的“利益冲突审查”。</li>
</ul>

<h2>六、统计分析</h2>
<ul>
<li><b>数据来源</b>：统计所用的数字来自案件的代理费、顾问合同的顾问费以及公务记事中的收入和支出，录入时请把金额填写完整。</li>
<li><b>月报年报</b>：在“业务分析”菜单的“月报年报”中选择时间范围，按月、半年或年汇总，结果可以用图表（柱形图、折线图、饼图）或列表显示，也可以打印或导出。</li>
<li><b>律师个人业绩</b>：“律师个人业绩分析”按月或按年统计某一位律师的收入。</li>
<li><b>业绩排名</b>：“律师业绩排名分析”把所有律师在同一期间的业绩列在一起，单击列标题即可排出名次。</li>
</ul>
)");
}
