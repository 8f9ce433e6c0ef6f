#pragma once
// "Setting Sub-Item": three sub-item texts of an entity, empty at the start. The caller reads
// them after OK; nothing stores them yet. The "Wizard" button does nothing.
#include <QDialog>
#include <QString>

class QLineEdit;

class CSubItemDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 382 };
    static constexpr int IDC_SUBITEM1 = 495;
    static constexpr int IDC_SUBITEM2 = 496;
    static constexpr int IDC_SUBITEM3 = 497;
    static constexpr int IDC_WIZARD = 498;

    explicit CSubItemDlg(QWidget* parent = nullptr);

    // Filled by OK.
    QString m_subItems[3];

    QLineEdit* SubItemEdit(int i) const { return m_edits[i]; }

public slots:
    void accept() override;

private:
    QLineEdit* m_edits[3] = {};
};
