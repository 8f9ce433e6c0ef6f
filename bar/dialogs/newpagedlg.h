#pragma once
// The New Page command's dialog: the kind, the name and the Default and Lock flags of a new
// page and, by kind, the settings of a browser page or of a BOM or General BOM page. On OK the
// files chosen for a browser page are copied into the new page's folder; the caller makes the
// page node and writes its values.
#include "bar/dialogs/newnodedlg.h"

#include <array>

class CAppGroupNode;
class CBomPageSetup;
class CBrowserPageSetup;
class CGenBomPageSetup;

class CNewPageDlg : public CNewNodeDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    explicit CNewPageDlg(QWidget* parent = nullptr);
    ~CNewPageDlg() override;

    // ---- Inputs ------------------------------------------------------------------------------
    // The other names (SetOtherNames) are the group's other pages, hidden ones included.

    // The group that gets the page: a browser page's files go below its folder.
    void SetGroup(CAppGroupNode* group) { m_group = group; }
    void SetArcLength(int32_t on);
    void SetCircleLength(int32_t on);

    // ---- Results, after OK ---------------------------------------------------------------------
    QString GetHomeAddress() const { return m_homeAddress; }
    int32_t GetArcLength() const { return m_arcLength; }
    int32_t GetCircleLength() const { return m_circleLength; }
    int32_t GetPrecision() const { return m_precision; }

    // ---- Controls ----------------------------------------------------------------------------
    CBrowserPageSetup* BrowserSetup() const { return m_browserSetup; }
    CBomPageSetup* BomSetup() const { return m_bomSetup; }
    CGenBomPageSetup* GenBomSetup() const { return m_genBomSetup; }
    // The settings page shown, null for an out-bar page.
    QWidget* ShownSetup() const;

    static const std::array<Kind, kRows>& Kinds();

    void ShowTypeRow(int row) { ShowRow(row); }

private:
    // OK: checks the name, fills the results, copies a browser page's files.
    bool FillResults() override;
    QString BrowserHomeAddress();

    CBrowserPageSetup* m_browserSetup = nullptr;
    CBomPageSetup* m_bomSetup = nullptr;
    CGenBomPageSetup* m_genBomSetup = nullptr;

    QString m_homeAddress;
    CAppGroupNode* m_group = nullptr;
    int32_t m_arcLength = 1;
    int32_t m_circleLength = 1;
    int32_t m_precision = 6;
};
