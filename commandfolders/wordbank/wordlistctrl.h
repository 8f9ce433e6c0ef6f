#pragma once
// The word list of a Word Bank folder: the words of the chosen category, as its word file holds
// them, sorted by word. A word dragged out and dropped on the drawing becomes a text there; a
// double click posts the word to the command line (so a word can be a command); the context menu
// (396) opens the management dialogs, imports texts picked in the drawing and inserts a text
// combined from several words.
#include "commandfolders/wordbank/wordfile.h"

#include <QPointer>
#include <QTreeWidget>

class CListDrag;
class QMenu;

class CWordListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // Menu 396 and its commands. Refresh and Cancel do nothing: the list always shows the file
    // as the last command left it.
    enum : int {
        IDR_WORDLIST_MENU = 396,
        ID_REFRESH = 32862,
        ID_MANAGE = 32863,
        ID_IMPORT_ENTITY = 32902,
        ID_COMBINE = 32906,
        ID_SETTING = 32905,
        ID_CANCEL = 32899,
    };
    enum Column : int { kColText, kColDefine, kColHeight, kColAngle, kColBomId, kColBomName, kColBomMemo, kColumnCount };

    explicit CWordListCtrl(QWidget* parent = nullptr);
    ~CWordListCtrl() override;

    // The seven columns of a word list (word, definition, height, angle, BOM ID, name, memo)
    // with their headings and widths, on the pale yellow of lists; the Manage dialog's lists
    // have them too.
    static void SetUpColumns(QTreeWidget* list);
    // A row of a word: the seven columns, with the height and angle texts as given, and the
    // word's numbers kept beside what it shows (the shown texts are rounded).
    static QTreeWidgetItem* NewRow(const WordEntry& word, const QString& heightText, const QString& angleText);
    static void SetRowNumbers(QTreeWidgetItem* row, double height, double angle);
    // The word of a row with the numbers it keeps.
    static WordEntry RowWord(const QTreeWidgetItem* row);

    // The category folder, with a trailing '/'.
    QString GetFolderPath() const { return m_folder; }
    void SetFolderPath(const QString& folder);
    QString WordFile() const { return m_folder + QLatin1String(kWordBankFile); }
    // Empties the list and fills it again from the category's word file. Without a category (its
    // folder was removed) the list stays empty and grey.
    void LoadWords();
    // Writes a word file's pending changes. A file that cannot be written is named in a message
    // box and its changes are dropped; false then.
    static bool SaveWordFile(QWidget* parent, const QString& file);
    // The message box of a word file that could not be written, with the cause errno gives.
    static void SayWordFileNotWritten(QWidget* parent, const QString& file);
    // After a write of a word file (`written` or not; the write began after os::takeUnsyncedRename
    // was called): a file that was not written is said as above, one whose new name the system did
    // not confirm on the disk is said with the cause. Answers `written`.
    static bool SayWordFileWrite(QWidget* parent, const QString& file, bool written);

    double DefaultHeight() const { return m_defaultHeight; }
    double DefaultRotation() const { return m_defaultRotation; }
    int HeightDecimals() const { return m_heightDecimals; }
    int AngleDecimals() const { return m_angleDecimals; }

    // The word of a row as the columns show it: the numbers read from the shown texts (an empty
    // column reads as 0); a height shown as 0 whose word has another takes the word's, since a
    // text of height 0 cannot be made.
    WordEntry EntryOfRow(int row) const;
    int RowCount() const { return topLevelItemCount(); }
    QString CellText(int row, int column) const;
    // The row under a point of the list (its own coordinates), -1 when none.
    int RowAt(const QPoint& point) const;

    // ---- Menu and commands -------------------------------------------------------------------
    QMenu* CreateContextMenu(QWidget* parent);
    void OnCommand(int id);
    void OnManage();
    void OnImportSelectedEntity();
    void OnCombine();
    void OnSetting();

    // ---- Drag and drop -----------------------------------------------------------------------
    // True while a dropped word is being inserted: a new drag is refused.
    bool IsInserting() const { return m_inserting; }
    bool IsDragging() const;
    int DraggedRow() const { return m_dragRow; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QPixmap OnBeginDrag(const QPoint& point);
    void OnDrop(const QPoint& viewPixel);
    void OnDoubleClick(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    // Inserts the word with the busy flag set; the list may be gone when it returns.
    void InsertWord(int x, int y, WordEntry word);

    QString m_folder;
    double m_defaultHeight = 1.0;
    double m_defaultRotation = 0.0;
    int m_heightDecimals = 1;
    int m_angleDecimals = 1;
    bool m_inserting = false;
    int m_dragRow = -1;
    CListDrag* m_drag = nullptr;
    QPointer<QMenu> m_menu;
};
