#pragma once
// "Workbank setting": how many decimals the word list shows for heights and for angles, each
// chosen among "0", "0.0", ... "0.00000000" (the index of the entry is the number of decimals).
#include <QDialog>

class QComboBox;

class CWordBankSettingDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 544 };
    static constexpr int IDC_HEIGHT_FIELD = 538;
    static constexpr int IDC_ANGLE_FIELD = 539;

    explicit CWordBankSettingDlg(QWidget* parent = nullptr);

    // Shown when the dialog opens (a value outside 0 to 8 shows and becomes 1); read back on OK
    // (-1 for a combo with no chosen entry).
    int m_heightDecimals = 1;
    int m_angleDecimals = 1;

    QComboBox* HeightCombo() const { return m_height; }
    QComboBox* AngleCombo() const { return m_angle; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_height = nullptr;
    QComboBox* m_angle = nullptr;
};
