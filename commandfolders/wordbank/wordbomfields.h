#pragma once
// The BOM ID ("MID:", 462), name (463) and memo (465) of a word, and the Wizard button (464)
// that fills them from the BOM database program: enabled when the program is installed; after a
// wizard run that answered, the three texts are shown and their edits disabled. The Add/Modify
// Word and Combine dialogs both hold one.
#include <QWidget>

class QLineEdit;
class QPushButton;

class CWordBomFields : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_BOM_ID = 462;
    static constexpr int IDC_BOM_NAME = 463;
    static constexpr int IDC_BOM_MEMO = 465;
    static constexpr int IDC_WIZARD = 464;

    explicit CWordBomFields(QWidget* parent = nullptr);

    void SetTexts(const QString& id, const QString& name, const QString& memo);
    QString Id() const;
    QString Name() const;
    QString Memo() const;

    QLineEdit* IdEdit() const { return m_id; }
    QPushButton* WizardButton() const { return m_wizard; }

    // The Wizard: runs the BOM database program with the three texts; when it answers, shows
    // what it gave back and disables the edits.
    void OnWizard();

private:
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_memo = nullptr;
    QPushButton* m_wizard = nullptr;
};
