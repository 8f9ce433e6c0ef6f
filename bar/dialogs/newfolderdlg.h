#pragma once
// The New Folder command's dialog: the kind, the name, the Default and Lock flags and the
// settings of a new function folder, each kind's settings on a page of its own. On OK it makes
// the data folder of the kinds that keep files (Block List, Block Tree, Document Tree, Word
// Bank); the caller makes the folder node and writes its values.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CBlockListFolderPage;
class CBlockTreeFolderPage;
class CCommandListFolderPage;
class CCommandTreeFolderPage;
class CDocTreeFolderPage;
class CFolderKindPage;
class CSoftTabletFolderPage;
class CWordBankFolderPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

class CNewFolderDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 7;

    explicit CNewFolderDlg(QWidget* parent = nullptr);
    ~CNewFolderDlg() override;

    // ---- Inputs ------------------------------------------------------------------------------
    // The names of the page's other folders, which the new one may not take (case ignored).
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }
    // The out-bar page's folder, with its trailing '/'.
    void SetBaseFolder(const QString& folder) { m_baseFolder = folder; }
    // The start value of the pages' shared-folder check boxes.
    void SetSharedFolderFlag(int32_t on);

    // ---- Results, after OK ---------------------------------------------------------------------
    int32_t GetType() const { return m_type; }
    QString GetName() const { return m_name; }
    int32_t GetDefault() const { return m_default; }
    int32_t GetLock() const { return m_lock; }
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
    QComboBox* TypeCombo() const { return m_typeCombo; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QCheckBox* DefaultCheck() const { return m_defaultCheck; }
    QCheckBox* LockCheck() const { return m_lockCheck; }
    QLabel* Description() const { return m_description; }
    QLabel* PreviewPicture() const { return m_previewPicture; }
    // The settings page of a row (0 Block List ... 6 Word Bank), and of the row shown.
    CFolderKindPage* Page(int row) const { return m_pages.at(size_t(row)); }
    int CurrentRow() const { return m_currentRow; }
    CBlockListFolderPage* BlockListPage() const;
    CCommandListFolderPage* CommandListPage() const;
    CCommandTreeFolderPage* CommandTreePage() const;
    CSoftTabletFolderPage* SoftTabletPage() const;
    CBlockTreeFolderPage* BlockTreePage() const;
    CDocTreeFolderPage* DocTreePage() const;
    CWordBankFolderPage* WordBankPage() const;

    // The kind of a row: its TYPE, the message entries of its text and description, and the
    // bitmap resource of its preview.
    struct Kind {
        int32_t type;
        int textEntry;
        int descriptionEntry;
        int bitmap;
    };
    static const std::array<Kind, kRows>& Kinds();

    void OnSelChangeType();

public slots:
    // OK: checks the name and the page, fills the results, makes the data folder.
    void accept() override;

private:
    void ShowRow(int row);
    bool FillResults();

    QLabel* m_previewPicture = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QCheckBox* m_defaultCheck = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_description = nullptr;
    QCheckBox* m_lockCheck = nullptr;
    QStackedWidget* m_frame = nullptr;

    int32_t m_default = 1;
    QString m_name;
    int32_t m_lock = 0;
    int32_t m_type = 0;
    std::array<int32_t, 4> m_sizes{};
    QString m_folder;
    int32_t m_cutImage = 0;
    QStringList m_otherNames;
    QString m_baseFolder;
    int32_t m_sharedFolder = 0;
    int32_t m_columns = 0;
    int32_t m_gapX = 0;
    int32_t m_gapY = 0;
    int32_t m_imagePos = 0;
    int32_t m_textPos = 0;
    std::array<CFolderKindPage*, kRows> m_pages{};
    int m_currentRow = 0;
};
