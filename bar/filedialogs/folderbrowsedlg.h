#pragma once
// The folder browser: a folder dialog that opens at a given folder and shows the folder chosen
// so far, shortened, in its status line.
#include <QPointer>
#include <QString>

class QFileDialog;
class QLabel;
class QWidget;

class CFolderBrowseDlg {
public:
    // Without an initial folder the dialog opens where the platform's dialog opens by default.
    explicit CFolderBrowseDlg(const QString& initialFolder = {}, QWidget* owner = nullptr);
    virtual ~CFolderBrowseDlg();
    CFolderBrowseDlg(const CFolderBrowseDlg&) = delete;
    CFolderBrowseDlg& operator=(const CFolderBrowseDlg&) = delete;

    // 1 (OK) when a folder was chosen, 2 (Cancel) otherwise.
    virtual int DoModal();
    // The folder chosen (without a trailing '/'); read it after OK.
    QString GetFolderPath() const { return m_folderPath; }

    // While the dialog is open: select that folder; show the text in the status line.
    void SetSelection(const QString& path);
    void SetStatusText(const QString& text);
    // The text, or its first 35 characters followed by "..." when it is longer.
    static QString ShortenPath(const QString& text);

protected:
    virtual void OnInitialized();
    virtual void OnSelChanged(const QString& folder);

private:
    QString m_initialFolder;
    QString m_folderPath;
    QPointer<QWidget> m_owner;
    QFileDialog* m_dialog = nullptr;  // only while DoModal runs
    QLabel* m_status = nullptr;
};
