#pragma once
#include <QWidget>

class QTextBrowser;

// "关于": one fixed text about the program and the firm; nothing on it acts.
class FrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);

    static QString aboutHtml();

private:
    QTextBrowser *RichTextBox1;
};
