/*
 * Reads one tool's command line. read() gives the application a version if it has none, installs
 * the translations, adds help and version, and parses. It then checks the positional arguments.
 * Every refusal goes through refuse(), which prints the reason and the usage and ends the program
 * with 2.
 */
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#ifndef LAWYER_VERSION
#define LAWYER_VERSION "0"
#endif

namespace cli {

ToolCommandLine::ToolCommandLine(const QString &description)
{
    m_parser.setApplicationDescription(description);
}

QStringList ToolCommandLine::read(QCoreApplication &app, int minArgs, int maxArgs)
{
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral(LAWYER_VERSION));
    ui::installChineseTranslations(app);
    const QCommandLineOption help = m_parser.addHelpOption();
    const QCommandLineOption version = m_parser.addVersionOption();
    // A parse error, such as an unknown option, is refused before help is looked at, so "--help
    // --bogus" ends with 2 and shows no help.
    if (!m_parser.parse(app.arguments()))
        refuse(m_parser.errorText());
    if (m_parser.isSet(help))
        m_parser.showHelp(0);
    if (m_parser.isSet(version))
        m_parser.showVersion();
    const QStringList args = m_parser.positionalArguments();
    // Every positional argument is checked, including one given after "--".
    for (const QString &a : args)
        if (a.startsWith(QLatin1Char('-')))
            refuse(QStringLiteral("“%1”不是这个工具的选项。一个以“-”开头的文件夹请写成 ./%1。").arg(a));
    if (args.size() < minArgs)
        refuse(QStringLiteral("缺少参数。"));
    // With maxArgs 1 and arguments "a b c", the message lists "b c".
    if (args.size() > maxArgs)
        refuse(QStringLiteral("多余的参数：%1").arg(args.mid(maxArgs).join(QLatin1Char(' '))));
    return args;
}

void ToolCommandLine::refuse(const QString &why)
{
    const QByteArray text = (why + QStringLiteral("\n\n") + m_parser.helpText()).toLocal8Bit();
    std::fputs(text.constData(), stderr);
    std::fflush(stderr);
    std::exit(2);
}

} // namespace cli
