#pragma once
// "Export BOM to DWG": how the table of group rows is drawn: text height, colour and layer, and
// the four margins of a cell in drawing units.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class CExportBomDwgDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 550 };
    static constexpr int IDC_HEIGHT = 529;
    static constexpr int IDC_COLOR = 519;
    static constexpr int IDC_COLOR_BUTTON = 530;
    static constexpr int IDC_LAYER = 432;
    static constexpr int IDC_UP = 533;
    static constexpr int IDC_RIGHT = 534;
    static constexpr int IDC_LEFT = 535;
    static constexpr int IDC_DOWN = 536;
    static constexpr double kMinHeight = 1e-07;
    static constexpr double kMaxHeight = 1e+20;

    explicit CExportBomDwgDlg(QWidget* parent = nullptr);

    // Shown when the dialog opens (the layer: the first of the active drawing's layers), read
    // back by OK.
    double m_height = 1.0;
    QString m_color = QStringLiteral("0");
    QString m_layer;
    double m_up = 0.4;
    double m_right = 1.0;
    double m_left = 1.0;
    double m_down = 0.4;

    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QLineEdit* ColorEdit() const { return m_colorEdit; }
    QPushButton* ColorButton() const { return m_colorButton; }
    QComboBox* LayerList() const { return m_layerList; }
    // 0 up, 1 right, 2 left, 3 down.
    QLineEdit* MarginEdit(int side) const { return m_margins[side]; }

public slots:
    // Numbers that are no numbers, or a height outside 1e-07 to 1e+20, keep the dialog open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnColor();

    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_colorEdit = nullptr;
    QPushButton* m_colorButton = nullptr;
    QComboBox* m_layerList = nullptr;
    QLineEdit* m_margins[4] = {};
    bool m_shown = false;
};
