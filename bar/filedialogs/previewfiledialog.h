#pragma once
// The bitmap chooser of every icon, image and splash "Browse" button: Qt's own file dialog with,
// beside its file list, a "&Preview" check box, a framed preview of the selected bitmap scaled to
// fit, the bitmap's size and, when the caller requires a size, the required size; the shown size
// turns blue when it matches and red when it does not. Whether the chosen file has the size is
// the caller's check.
#include <QFileDialog>
#include <QRect>
#include <QString>
#include <cstdint>

class CBlinkStatic;
class CBmpPreview;
class QCheckBox;
class QLabel;
class QPainter;

class CPreviewFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // The filter in the window system's form ("Bitmap Files (*.bmp)|*.bmp||"). A file name with
    // wildcards is not preselected. The preview provider stays the caller's.
    CPreviewFileDialog(CBmpPreview* preview, bool openFileDialog, const QString& defaultExtension = {},
                       const QString& fileName = {}, const QString& filter = {}, QWidget* parent = nullptr);
    ~CPreviewFileDialog() override;

    // A size that is not positive in both directions requires none. Set before running.
    void SetRequiredSize(int32_t width, int32_t height);
    int32_t GetRequiredWidth() const { return m_requiredWidth; }
    int32_t GetRequiredHeight() const { return m_requiredHeight; }

    // 1 (OK) with a file chosen, 2 (Cancel) otherwise. An installed file-dialog answerer is asked
    // instead of showing the dialog; where nobody can answer it is Cancel.
    int DoModal();
    // The chosen file after OK.
    QString GetPathName() const { return m_pathName; }

    // ---- The extra controls (made when the dialog is first shown) ---------------------------
    QCheckBox* PreviewCheck() const { return m_previewCheck; }
    CBlinkStatic* SizeText() const { return m_sizeText; }
    QLabel* RequiredSizeText() const { return m_requiredText; }
    // The panel that holds them and the preview, and the preview's frame in it.
    QWidget* PreviewPanel() const;
    QRect PreviewRect() const { return m_previewRect; }
    bool IsPreviewOn() const { return m_preview; }

    // ---- Handlers ----------------------------------------------------------------------------
    void OnInitDone();
    // A file chosen in the list (an empty path or a folder empties the preview).
    void OnSelChange(const QString& path);
    void OnFolderChange(const QString& folder);
    void OnPreviewClicked(bool checked);
    void OnPaint(QPainter& painter);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Panel;

    int32_t m_requiredWidth = -1;
    int32_t m_requiredHeight = -1;
    QCheckBox* m_previewCheck = nullptr;
    QRect m_previewRect;
    bool m_preview = true;
    CBmpPreview* m_provider = nullptr;
    CBlinkStatic* m_sizeText = nullptr;
    QLabel* m_requiredText = nullptr;
    Panel* m_panel = nullptr;
    bool m_initDone = false;
    QString m_pathName;
};
