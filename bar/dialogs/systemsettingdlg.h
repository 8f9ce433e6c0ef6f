#pragma once
// "System Setting": the current user mode (for this run of the plug-in only) and the root's two
// switches, dynamic loading of application groups (DYNALOAD) and dynamic General BOM counting
// (DYNAGENBOM). The caller fills the switches, runs the dialog and on OK reads them back; the
// dialog sets the user mode itself.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CSystemSettingDlg : public QDialog {
    Q_OBJECT
public:
    // The highest user mode offered.
    static constexpr int kHighestMode = 1;

    explicit CSystemSettingDlg(QWidget* parent = nullptr);
    ~CSystemSettingDlg() override;

    int32_t GetDynaLoad() const { return m_dynaLoad; }
    void SetDynaLoad(int32_t on);
    int32_t GetDynaGenBom() const { return m_dynaGenBom; }
    void SetDynaGenBom(int32_t on);

    QComboBox* ModeCombo() const { return m_modeCombo; }
    QLineEdit* SystemEdit() const { return m_systemEdit; }
    QCheckBox* DynaLoadCheck() const { return m_dynaLoadCheck; }
    QCheckBox* DynaGenBomCheck() const { return m_dynaGenBomCheck; }
    QPushButton* OkButton() const { return m_okButton; }

    // Takes the values and sets the user mode to the chosen row.
    void accept() override;

private:
    QComboBox* m_modeCombo = nullptr;
    QLineEdit* m_systemEdit = nullptr;
    int32_t m_dynaLoad = 1;
    int32_t m_dynaGenBom = 0;
    QCheckBox* m_dynaLoadCheck = nullptr;
    QCheckBox* m_dynaGenBomCheck = nullptr;
    QPushButton* m_okButton = nullptr;
};

