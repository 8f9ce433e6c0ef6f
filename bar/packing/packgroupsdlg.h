#pragma once
// "Application Group     Backup / Share / Pack": the user ticks the application groups and the
// outputs (a file, a mail), and Packing writes the groups' registry keys as Vantrel.reg, and the
// installer with an archive of the groups' folders, the registry text, the system folder and the
// plug-in behind it, as one program. Any file that cannot be written ends the packing with
// "Can't Create File" and its path, and leaves no package; the dialog then stays open. A group
// whose registry text cannot be written whole is packed with its files and without that text,
// and the end of the packing names it instead of saying "Packing successful !".
#include <QDialog>
#include <QList>
#include <QString>

class CAppGroupNode;
class CCheckTreeBox;
class CRootNode;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;

class CPackGroupsDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IDC_FILE = 260,
        IDC_EMAIL = 261,
        IDC_OUTPUT = 262,
        IDC_BROWSE = 225,
        IDC_STATUS = 232,
        IDC_TREE_PLACE = 259,
        IDC_PROGRESS = 427,
        IDC_TREE = 10001,
    };

    // Offers the groups of the root whose PACKING is on.
    explicit CPackGroupsDlg(CRootNode* root, QWidget* parent = nullptr);
    ~CPackGroupsDlg() override;

    // The output file ($HOME/Vantrel.exe at first), the E-Mail and File switches (both on).
    QString GetOutputPath() const;
    void SetOutputPath(const QString& path);
    CCheckTreeBox* GroupTree() const { return m_tree; }
    QString GetStatusText() const;

    void OnBrowse();
    // The packing; the dialog ends with OK when done, or when neither output is chosen.
    void OnOK();
    void accept() override { OnOK(); }

private:
    void BuildGroupTree();
    void ShowStatus(const QString& text);
    void StepProgress();
    QList<CAppGroupNode*> TickedGroups() const;

    CRootNode* m_root;
    QList<CAppGroupNode*> m_offered;  // by the item data of the group rows
    CCheckTreeBox* m_tree = nullptr;
    QLineEdit* m_output = nullptr;
    QCheckBox* m_email = nullptr;
    QCheckBox* m_file = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

// The main menu's "Backup:Share:Pack": the dialog on the root, then the BOM database program's own
// packing when it is installed and the dialog ended with OK.
void RunPackGroupsCommand(CRootNode* root, QWidget* parent);
