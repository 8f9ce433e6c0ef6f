#pragma once
// CPntIconEditDlg: the editor's main dialog (template 28102, "Tolven Icon Edit"). The paint
// control, sized for a 32 x 32 icon at 700 % and growing with the dialog; the paint tool bar on
// its placeholder at the left; a preview of the icon at its own size; and four icon buttons:
// Open (another bitmap replaces the image being edited, RLE ones too), OK, SaveAs (shown, does
// nothing) and Cancel.
//
// The window system's idle updates have no counterpart: the tool bar is brought up to date after
// every notification of the paint control, every command of its own and every clipboard change.
#include "iconeditor/dialogs/pntdlg.h"

#include <QString>

class CIconButton;
class CPntCtrl;
class CPntToolBar;
class QFrame;
class QLabel;
class QSizeGrip;

class CPntIconEditDlg : public CPntDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 28102;
    // Controls.
    static constexpr int IDC_OPEN = 3, IDC_SAVEAS = 4, IDC_OK = 1, IDC_CANCEL = 2;
    static constexpr int IDC_PAINT = 28004, IDC_TOOLBAR = 28005, IDC_PREVIEW = 28006, IDC_SIZEGRIP = 28023;
    // Icons and the tool bar's bitmap.
    static constexpr int kDialogIcon = 28155, kCancelIcon = 28157, kOpenIcon = 28158, kOkIcon = 28159,
                         kSaveAsIcon = 28160, kToolBarBitmap = 28133;
    // The image the control is sized for, and its zoom.
    static constexpr int kIconSide = 32;
    static constexpr int kZoomPercent = 700;

    explicit CPntIconEditDlg(QWidget* parent = nullptr);
    ~CPntIconEditDlg() override;

    CPntCtrl* PaintControl() const { return m_paint; }
    CPntToolBar* ToolBar() const { return m_toolBar; }
    CIconButton* Button(int id) const;
    // The preview's rectangle in the dialog.
    QRect PreviewRect() const;
    // The last bitmap opened with Open (not the file the editor writes).
    QString OpenedPath() const { return m_openedPath; }

    // Open: asks for a bitmap and, when it can be read, edits it in place of the image.
    void OnOpen();
    // Reads the bitmap into the paint control; false, with the image kept and a message naming
    // the file, when it cannot be read.
    bool OpenBitmap(const QString& path);
    // Brings the tool bar up to date with the paint control and redraws the preview.
    void UpdateToolBar();

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawPreview(QPainter& p) const;

    CPntCtrl* m_paint;
    CPntToolBar* m_toolBar;
    QLabel* m_placeholder;
    QFrame* m_toolFrame;
    QWidget* m_preview;
    QSizeGrip* m_sizeGrip;
    CIconButton* m_open;
    CIconButton* m_saveAs;
    CIconButton* m_ok;
    CIconButton* m_cancel;
    bool m_saveAsEnabled = true;
    QString m_openedPath;
};
