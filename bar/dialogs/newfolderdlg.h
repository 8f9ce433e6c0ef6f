#pragma once
// The New Folder command's dialog: the kind, the name, the Default and Lock flags and the
// settings of a new function folder, each kind's settings on a page of its own. On OK it makes
// the data folder of the kinds that keep files (Block List, Block Tree, Document Tree, Word
// Bank); the caller makes the folder node and writes its values.
#include "bar/dialogs/newnodedlg.h"

#include <array>

class CBlockListFolderPage;
class CBlockTreeFolderPage;
class CCommandListFolderPage;
class CCommandTreeFolderPage;
class CDocTreeFolderPage;
class CFolderKindPage;
class CSoftTabletFolderPage;
class CWordBankFolderPage;

class CNewFolderDlg : public CNewNodeDlg {
    Q_OBJECT
public:
    static constexpr int kRows = 7;

    explicit CNewFolderDlg(QWidget* parent = nullptr);
    ~CNewFolderDlg() override;

    // ---- Inputs ------------------------------------------------------------------------------
    // The out-bar page's folder, with its trailing '/'.
    void SetBaseFolder(const QString& folder) { m_baseFolder = folder; }
    // The start value of the pages' shared-folder check boxes.
    void SetSharedFolderFlag(int32_t on);

    // ---- Results, after OK ---------------------------------------------------------------------
    // LIMGX, LIMGY, SIMGX, SIMGY by kind; 0 where the kind has none.
    int32_t GetFirstSize() const { return m_sizes[0]; }
    int32_t GetSecondSize() const { return m_sizes[1]; }
    int32_t GetThirdSize() const { return m_sizes[2]; }
    int32_t GetFourthSize() const { return m_sizes[3]; }
    // The data folder (with a trailing '/'); empty for the kinds that keep their items in keys.
    QString GetFolder() const { return m_folder; }
    int32_t GetCutImage() const { return m_cutImage; }
    int32_t GetSharedFolderFlag() const { return m_sharedFolder; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetGapX() const { return m_gapX; }
    int32_t GetGapY() const { return m_gapY; }
    int32_t GetImagePos() const { return m_imagePos; }
    int32_t GetTextPos() const { return m_textPos; }

    // ---- Controls ----------------------------------------------------------------------------
    // The settings page of a row (0 Block List ... 6 Word Bank), and of the row shown.
    CFolderKindPage* Page(int row) const { return m_pages.at(size_t(row)); }
    CBlockListFolderPage* BlockListPage() const;
    CCommandListFolderPage* CommandListPage() const;
    CCommandTreeFolderPage* CommandTreePage() const;
    CSoftTabletFolderPage* SoftTabletPage() const;
    CBlockTreeFolderPage* BlockTreePage() const;
    CDocTreeFolderPage* DocTreePage() const;
    CWordBankFolderPage* WordBankPage() const;

    static const std::array<Kind, kRows>& Kinds();

private:
    // OK: checks the name and the page, fills the results, makes the data folder.
    bool FillResults() override;

    std::array<int32_t, 4> m_sizes{};
    QString m_folder;
    int32_t m_cutImage = 0;
    QString m_baseFolder;
    int32_t m_sharedFolder = 0;
    int32_t m_columns = 0;
    int32_t m_gapX = 0;
    int32_t m_gapY = 0;
    int32_t m_imagePos = 0;
    int32_t m_textPos = 0;
    std::array<CFolderKindPage*, kRows> m_pages{};
};
