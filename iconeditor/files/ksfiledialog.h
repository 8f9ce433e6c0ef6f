#pragma once
// CKSFileDialog: the file dialog of the editor's Open command. It is Qt's file dialog with the
// window system's filter ("Image (*.bmp)|*.bmp||"), whose patterns match without case; with
// OFN_FILEMUSTEXIST only an existing file can be chosen. It opens around the screen's centre,
// its top-left corner 230 pixels left of and 180 above the centre. A test answers it through
// ui::setFileDialogAnswerer.
#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

inline constexpr unsigned OFN_HIDEREADONLY = 0x0004;  // Qt's dialog has no read-only box
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

class CKSFileDialog {
public:
    CKSFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName, unsigned flags,
                  const QString& filter, QWidget* parent = nullptr);

    void SetParent(QWidget* parent) { m_parent = parent; }
    // IDOK (1) when a file was chosen, IDCANCEL (2) otherwise.
    int DoModal();
    QString GetPathName() const { return m_path; }

    // The dialog as DoModal shows it.
    std::unique_ptr<QFileDialog> MakeDialog() const;

private:
    bool m_open;
    QString m_defaultExtension;
    QString m_fileName;
    unsigned m_flags;
    QString m_filter;
    QWidget* m_parent;
    QString m_path;
};
