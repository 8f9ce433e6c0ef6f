#pragma once
// The installer's one dialog: the banner, the maker's address, the target folder with its
// browser, the progress bar and status line, and Install, Cancel and UnInstall. Controls keep the
// numbers of the installer's commands (OnInstallDialogCommand).
#include "extraction.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace setup {

struct InstallerState;

class InstallDialog : public QDialog, public ExtractionView {
    Q_OBJECT
public:
    enum ControlId {
        IDOK = 1,           // Install
        IDCANCEL = 2,
        IDC_DIRECTORY = 1000,
        IDC_BROWSE = 1001,
        IDC_WEBSITE = 1002,
        IDC_PROGRESS = 1003,
        IDC_STATUS = 1004,
        IDC_UNINSTALL = 1005,
    };

    explicit InstallDialog(InstallerState& state, QWidget* parent = nullptr);

    void OnInitInstallDialog();
    void OnInstallDialogCommand(int id);

    void setProgressRange(int count) override;
    void stepProgress() override;
    void setStatus(const QString& text) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Install();
    void Browse();
    void UninstallAll();

    InstallerState& m_state;
    QLineEdit* m_directory = nullptr;
    QPushButton* m_browse = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_uninstall = nullptr;
    bool m_initialized = false;
};

}  // namespace setup
