#pragma once
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace cli {

// The command line of one of the program's tools. The tool adds its own
// options and arguments to parser(), then read() answers -h/--help and
// --version (printed, the program ends with 0) and refuses an unknown option,
// a missing value, a missing or surplus argument and an argument that looks
// like an option, so that nothing is ever made in a folder named "--help".
class ToolCommandLine {
public:
    explicit ToolCommandLine(const QString &description);

    QCommandLineParser &parser() { return m_parser; }
    // The positional arguments, between minArgs and maxArgs of them.
    QStringList read(QCoreApplication &app, int minArgs, int maxArgs);
    // Prints why, then the usage, to the error output and ends the program with 2.
    [[noreturn]] void refuse(const QString &why);

private:
    QCommandLineParser m_parser;
};

} // namespace cli
