#pragma once
// "User Define ReGenerate DWG Preview Ratio": the zoom, in percent of the drawing's extents, at
// which the ReGenerate command makes the previews. The arrows of the bar step it by one.
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QScrollBar;

class CPreviewRatioDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 292 };
    static constexpr int IDC_RATIO = 396;
    static constexpr int IDC_RATIO_BAR = 397;
    static constexpr int kMinRatio = 1;
    static constexpr int kMaxRatio = 99;

    explicit CPreviewRatioDlg(QWidget* parent = nullptr);

    // Percent, 1 to 99.
    int32_t m_ratio = 50;

    QLineEdit* RatioEdit() const { return m_edit; }
    QScrollBar* RatioBar() const { return m_bar; }

public slots:
    // OK only with a whole number from 1 to 99 in the edit.
    void accept() override;

private:
    // The upper arrow adds one to the bar's position, the lower one takes one away (within 1 to
    // 99); the ratio becomes the bar's position. Other actions leave the bar where it was.
    void OnVScroll(int action);
    // Reads the edit into the ratio; false, with a message, when it is no number from 1 to 99.
    bool ReadRatio();

    QLineEdit* m_edit = nullptr;
    QScrollBar* m_bar = nullptr;
    int m_position = 50;  // the bar's position; only the arrows move it
};
