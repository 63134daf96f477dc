/*
 * Builds the about window as a separate top-level window holding one read-only text browser,
 * filled once from the firm's name, address, telephone and administrator.
 */
#include "app/FrmAbout.h"
#include "common/FirmInfo.h"

#include <QTextBrowser>
#include <QVBoxLayout>

FrmAbout::FrmAbout(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于"));

    RichTextBox1 = new QTextBrowser(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // Clicking a link leaves the fixed text in place instead of navigating away.
    RichTextBox1->setOpenLinks(false);
    RichTextBox1->setHtml(aboutHtml());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1);
    resize(560, 380);
}

QString FrmAbout::aboutHtml()
{
    // Each line after the heading goes into this 12-point paragraph template, with %1 replaced by
    // its text.
    const QString p = QStringLiteral("<p style=\"font-size:12pt\">%1</p>");
    return QStringLiteral("<h2 style=\"color:#1f4e79\">%1</h2>").arg(firm::Name() + QStringLiteral("管理系统"))
        + p.arg(QStringLiteral("案件、客户、公务记事、法律文书、常年法律顾问、内务管理与业务分析。"))
        + p.arg(QStringLiteral("地址：") + firm::Address())
        + p.arg(QStringLiteral("电话：") + firm::Telephone())
        + p.arg(QStringLiteral("软件管理员：") + firm::Administrator());
}
