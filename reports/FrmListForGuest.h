#pragma once
#include "common/ListColumns.h"

#include <QString>
#include <QWidget>
#include <exception>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace ui { class TextGrid; }

/*
 * The client work list: everything the firm has done for one client (its
 * dated cases, diary items and retainer contracts), newest first. A run
 * ("开始分析") rebuilds the scratch table 客户工作分析 for the client the box
 * names and shows it; a header click sorts, a long 事由 can be read whole in
 * the memo box, and the list exports.
 *
 * Every event handler is a boundary: an error of the data layer shows its
 * number and description and leaves the window as it was.
 */
class FrmListForGuest : public QWidget {
    Q_OBJECT
public:
    explicit FrmListForGuest(QWidget *parent = nullptr);
    ~FrmListForGuest() override;

    // Client list, layout and caption. Once per window.
    void Form_Load();

    // Event handlers.
    void CboGuest_Validate(bool &cancel);
    void CmdNew_Click();
    void HFlexGridRoom_Click();
    void CmdOutFile_Click();
    void CmdClose_Click();

private:
    // The first list entry whose text equals text exactly, or -1.
    int clientEntry(const QString &text) const;
    void showMemo(int row);
    // A run for no client, and a box left naming no client, show no rows: the
    // list of an earlier client would pass for this one's, on screen and in the export.
    void emptyList();
    static void ReportError(const std::exception &e);

    QLabel *Label0 = nullptr;
    QComboBox *CboGuest = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QPushButton *CmdNew = nullptr;
    QPushButton *CmdOutFile = nullptr;
    QPushButton *CmdClose = nullptr;
    QProgressBar *PgBarFind = nullptr;
    ui::TextGrid *HFlexGridRoom = nullptr;
    QLineEdit *TxtGuestID = nullptr;

    bool blnSortDesc = false;
    bool m_loaded = false;
    bool m_listShown = false;      // a run has bound the grid
    double m_listTwips = 0;        // the grid's width at load, which every list's widths are fractions of
    ListLayout m_layout;           // the list's columns in what the grid holds
    QString m_warnedText;          // the text the box check just reported as no client
};
