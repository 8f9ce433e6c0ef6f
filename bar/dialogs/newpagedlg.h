#pragma once
// The New Page command's dialog: the kind, the name and the Default and Lock flags of a new
// page and, by kind, the settings of a browser page or of a BOM or General BOM page. On OK the
// files chosen for a browser page are copied into the new page's folder; the caller makes the
// page node and writes its values.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CAppGroupNode;
class CBomPageSetup;
class CBrowserPageSetup;
class CGenBomPageSetup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

class CNewPageDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    explicit CNewPageDlg(QWidget* parent = nullptr);
    ~CNewPageDlg() override;

    // ---- Inputs ------------------------------------------------------------------------------
    // The names of the group's other pages, hidden ones included, which the new page may not take.
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }
    // The group that gets the page: a browser page's files go below its folder.
    void SetGroup(CAppGroupNode* group) { m_group = group; }
    void SetArcLength(int32_t on);
    void SetCircleLength(int32_t on);

    // ---- Results, after OK ---------------------------------------------------------------------
    int32_t GetType() const { return m_type; }
    QString GetName() const { return m_name; }
    int32_t GetDefault() const { return m_default; }
    int32_t GetLock() const { return m_lock; }
    QString GetHomeAddress() const { return m_homeAddress; }
    int32_t GetArcLength() const { return m_arcLength; }
    int32_t GetCircleLength() const { return m_circleLength; }
    int32_t GetPrecision() const { return m_precision; }

    // ---- Controls ----------------------------------------------------------------------------
    QComboBox* TypeCombo() const { return m_typeCombo; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QCheckBox* DefaultCheck() const { return m_defaultCheck; }
    QCheckBox* LockCheck() const { return m_lockCheck; }
    QLabel* Description() const { return m_description; }
    QLabel* PreviewPicture() const { return m_previewPicture; }
    CBrowserPageSetup* BrowserSetup() const { return m_browserSetup; }
    CBomPageSetup* BomSetup() const { return m_bomSetup; }
    CGenBomPageSetup* GenBomSetup() const { return m_genBomSetup; }
    // The settings page shown, null for an out-bar page.
    QWidget* ShownSetup() const;
    int CurrentRow() const { return m_currentRow; }

    struct Kind {
        int32_t type;
        int textEntry;
        int descriptionEntry;
        int bitmap;
    };
    static const std::array<Kind, kRows>& Kinds();

    void ShowTypeRow(int row);
    void OnSelChangeType();

public slots:
    // OK: checks the name, fills the results, copies a browser page's files.
    void accept() override;

private:
    bool FillResults();
    QString BrowserHomeAddress();

    QLabel* m_previewPicture = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QCheckBox* m_defaultCheck = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_description = nullptr;
    QCheckBox* m_lockCheck = nullptr;
    QStackedWidget* m_frame = nullptr;
    CBrowserPageSetup* m_browserSetup = nullptr;
    CBomPageSetup* m_bomSetup = nullptr;
    CGenBomPageSetup* m_genBomSetup = nullptr;

    int32_t m_type = 0;
    int32_t m_default = 1;
    QString m_name;
    int32_t m_lock = 0;
    QStringList m_otherNames;
    int m_currentRow = 0;
    QString m_homeAddress;
    CAppGroupNode* m_group = nullptr;
    int32_t m_arcLength = 1;
    int32_t m_circleLength = 1;
    int32_t m_precision = 6;
};
