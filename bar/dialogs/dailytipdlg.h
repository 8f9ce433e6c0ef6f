#pragma once
// The tip of the day: one tip at a time from the tips file of the system folder, continuing where
// the previous showing stopped (TIPFILEPOS), from the first tip again when the file was replaced
// (TIPTIMESTAMP), shown at start-up unless SHOWTIP is 0.
#include <QDialog>
#include <QFile>
#include <QString>
#include <cstdint>

class QCheckBox;
class QPushButton;

inline constexpr int kBulbBitmapResource = 313;
// Longest tip, in characters; the rest of a longer line is not shown.
inline constexpr int kMaxTipLength = 999;

class CDailyTipDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDailyTipDlg(QWidget* parent = nullptr);
    // Stores where the next tip is to be searched and closes the tips file.
    ~CDailyTipDlg() override;

    // Runs the dialog when the tips file is open (1 after OK); without the file it beeps and
    // answers 1 at once. Where nobody can answer (no interactive host) it is not shown and
    // answers 2, as when closed without OK.
    int DoModal();

    // Reads on to the next tip line, from the beginning again at the end of the file; after a
    // whole pass without a tip the tip is empty.
    void GetNextTip();

    bool IsTipFileOpen() const { return m_tipFile.isOpen(); }
    const QString& GetTipText() const { return m_tip; }
    int32_t GetShowAtStartup() const { return m_showAtStartup; }
    QString GetTipFilePath() const { return m_tipFile.fileName(); }

    // The time stamp kept in TIPTIMESTAMP for the file: its creation time (its last change where
    // the file system keeps none) in the C library's ctime form.
    static QString FileTimeStamp(const QString& path);

public slots:
    void accept() override;

private slots:
    void OnNextTip();

private:
    class TipPanel;

    int32_t m_showAtStartup = 1;
    QString m_tip;
    QFile m_tipFile;
    TipPanel* m_panel = nullptr;
    QCheckBox* m_showCheck = nullptr;
    QPushButton* m_nextButton = nullptr;
};

// Start-up: the tip of the day over the frame unless the root key holds SHOWTIP 0 (a missing key
// or value shows it). False when SHOWTIP kept it away.
bool ShowTipAtStartup(QWidget* frame);
// The main menu's Show Tip: the tip of the day without a parent, whatever SHOWTIP says.
void ShowTipCommand();
