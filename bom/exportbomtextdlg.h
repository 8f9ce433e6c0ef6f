#pragma once
// "Export Bill Of Material To Text": which drawings' group rows go into text files, and how: one
// file for all (mode 0), a file beside each drawing (1), or a file per drawing in one directory
// (2); the field separator and the text that encloses every field, each used or not.
#include "bom/drawingchoicedlg.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CExportBomTextDlg : public CDrawingChoiceDlg {
    Q_OBJECT
public:
    enum { IDD = 315 };
    static constexpr int IDC_ONE_FILE = 475;
    static constexpr int IDC_SEPARATE_PATHS = 267;
    static constexpr int IDC_SAME_PATH = 268;
    static constexpr int IDC_SEPARATOR = 483;
    static constexpr int IDC_FILE = 478;
    static constexpr int IDC_FILE_BUTTON = 477;
    static constexpr int IDC_DIRECTORY = 480;
    static constexpr int IDC_DIRECTORY_BUTTON = 479;
    static constexpr int IDC_ENCLOSE = 485;
    static constexpr int IDC_USE_SEPARATOR = 482;
    static constexpr int IDC_USE_ENCLOSE = 484;

    explicit CExportBomTextDlg(QWidget* parent = nullptr);

    // Shown when the dialog opens, read back by OK.
    int m_mode = 0;
    QString m_separator = QStringLiteral(" , ");
    QString m_fileName;
    QString m_directory;
    QString m_enclose = QStringLiteral("\"");
    bool m_useSeparator = true;
    bool m_useEnclose = true;

    QRadioButton* ModeButton(int mode) const { return m_modes[mode]; }
    QLineEdit* FileEdit() const { return m_fileEdit; }
    QPushButton* FileButton() const { return m_fileButton; }
    QLineEdit* DirectoryEdit() const { return m_directoryEdit; }
    QPushButton* DirectoryButton() const { return m_directoryButton; }
    QLineEdit* SeparatorEdit() const { return m_separatorEdit; }
    QLineEdit* EncloseEdit() const { return m_encloseEdit; }
    QCheckBox* UseSeparatorBox() const { return m_useSeparatorBox; }
    QCheckBox* UseEncloseBox() const { return m_useEncloseBox; }

public slots:
    // The checks in order (file for mode 0, directory for mode 2, separator, enclosing text),
    // each failure a message and the dialog stays open; then the ticked drawings.
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void ApplyModeRule();
    void OnFileButton();
    void OnDirectoryButton();

    QRadioButton* m_modes[3] = {};
    QLineEdit* m_separatorEdit = nullptr;
    QLineEdit* m_fileEdit = nullptr;
    QPushButton* m_fileButton = nullptr;
    QLineEdit* m_directoryEdit = nullptr;
    QPushButton* m_directoryButton = nullptr;
    QLineEdit* m_encloseEdit = nullptr;
    QCheckBox* m_useSeparatorBox = nullptr;
    QCheckBox* m_useEncloseBox = nullptr;
};
