#pragma once
// Asks whether a file that exists already is to be overwritten: Yes, Yes to All, No or Not All.
// Yes to All and Not All let the caller answer the remaining files of the same operation itself.
#include <QDialog>

class QLabel;

class CFileExistDlg : public QDialog {
    Q_OBJECT
public:
    // The choices, as the caller reads them.
    enum Choice { kYes = 0, kYesToAll = 1, kNo = 2, kNotAll = 3 };

    explicit CFileExistDlg(QWidget* parent = nullptr);

    // The question, as a rule "%s file exist, Overwrite ?" (message 133) with the file name.
    void SetText(const QString& text);
    QString GetText() const;
    // No (2) until a button ends the dialog; Escape and the close box answer No too.
    int GetChoice() const { return m_choice; }

public slots:
    void reject() override;

private:
    void Choose(int choice);

    int m_choice = kNo;
    QLabel* m_text = nullptr;
};
