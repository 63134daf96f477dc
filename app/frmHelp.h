#pragma once
#include <QWidget>

class QTextEdit;

// "使用说明": the usage instructions in one box that fills the window.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    QTextEdit *RichTextBox0 = nullptr;

    // The fixed instructions as rich text.
    static QString helpText();

private:
    void Form_Load();
};
