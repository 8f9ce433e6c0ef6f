#pragma once
// "Modify BOM ": a new ID, name and memo for a BOM group or for one entity of it. For an entity
// (the lock flag set by the caller) the name, the memo and OK are enabled only while the ID differs
// from the group's ID without regard to case: an entity can only move to another group. What is
// typed into the edits stays within 127, 127 and 255 bytes of the entities' drawing's code page;
// what is typed beyond is refused, and the dialog says so below the edits. The texts the dialog
// is given (read from the drawing) are shown whole, however long.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class CModifyBomDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 381 };
    static constexpr int IDC_ID = 462;
    static constexpr int IDC_NAME = 463;
    static constexpr int IDC_MEMO = 465;
    static constexpr int IDC_WIZARD = 464;

    explicit CModifyBomDlg(QWidget* parent = nullptr);

    // Set before the dialog runs; ID, name and memo are read after OK.
    QString m_id;
    QString m_name;
    QString m_memo;
    bool m_lock = false;
    QString m_previousId;
    // The code page of the drawing the texts are written into (cad/drawingtext.h's numbers).
    int m_codePage = 65001;

    QLineEdit* IdEdit() const { return m_idEdit; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QLineEdit* MemoEdit() const { return m_memoEdit; }
    QPushButton* WizardButton() const { return m_wizard; }
    QPushButton* OkButton() const { return m_ok; }
    // Empty until a text was refused.
    QString Note() const;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyLockRule();
    void OnWizard();
    QLineEdit* NewEdit(const char* name, const QString& label, int maxBytes);

    QLineEdit* m_idEdit = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_memoEdit = nullptr;
    QPushButton* m_wizard = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_note = nullptr;
    bool m_shown = false;
};
