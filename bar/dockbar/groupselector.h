#pragma once
// The drop-down list at the top of the dock bar, right of the menu button, that shows the visible
// application groups with their icons. Choosing a row switches the bar to that group.
#include <QComboBox>
#include <QPixmap>
#include <QStringList>

#include <memory>

class CAppGroupDlg;
class CAppGroupNode;
class CRootNode;
class QMenu;

class CGroupSelector : public QComboBox {
    Q_OBJECT
public:
    // Image size of the rows.
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;

    explicit CGroupSelector(QWidget* parent = nullptr);
    ~CGroupSelector() override;

    void SetRoot(CRootNode* root) { m_root = root; }
    CRootNode* GetRoot() const { return m_root; }
    // The row whose group is shown.
    int GetPreviousRow() const { return m_previousRow; }
    void SetPreviousRow(int row) { m_previousRow = row; }

    // Appends (or inserts at `row`) a row with the text, the image made of `bitmap` (black is
    // transparent; a null bitmap gives no image) and the group (null for the placeholder row).
    int AddGroupRow(const QString& text, const QPixmap& bitmap, CAppGroupNode* group, int row = -1);
    // The group of a row; null for the placeholder row or a position without a row.
    CAppGroupNode* GroupAt(int row) const;
    // The image of a row as the image list holds it (16 x 15, black made transparent).
    static QPixmap RowImage(const QPixmap& bitmap);

    // A row was chosen: hide the shown group, activate the chosen one the first time, show it and
    // run its switch list.
    void OnSelEndOk();

    // ---- The group menu (right click) and its commands ----------------------------------------
    static constexpr int ID_NEW = 32772;
    static constexpr int ID_DELETE = 32786;
    static constexpr int ID_MODIFY = 32773;
    static constexpr int ID_MANAGE = 32775;
    static constexpr int ID_COPY = 32871;
    static constexpr int ID_PASTE = 32872;
    static constexpr int ID_CANCEL = 32831;

    // The menu with its commands' states; the caller owns it.
    std::unique_ptr<QMenu> BuildGroupMenu();
    // Shows the menu at the screen position and carries out the chosen command.
    void OnRButtonDown(const QPoint& globalPos);
    void OnMenuCommand(int id);

    // New: the group dialog makes a group, which is saved, activated and shown in a new row.
    void OnNew();
    // Delete: asks, then deletes the current row's group with its key and folder.
    void OnDelete();
    // Modify: the group dialog on the current row's group; renames it when the name changed.
    void OnModify();
    // Manage: the order and the default group.
    void OnManage();
    // Copy: the current row's group into the clip record.
    void OnCopy();
    // Paste: a copy of the clip record's group, under a free name, shown in a new row.
    void OnPaste();

    // The names of every group of the root but `except` (hidden ones included), upper-cased: the
    // names the group dialog refuses.
    QStringList OtherGroupNames(const CAppGroupNode* except) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Shows the group in a new row at the end, hides the group shown so far, selects the row.
    void AppendAndShow(CAppGroupNode* group);
    // Runs a command of the menu; a failure must not reach the event loop.
    template <class Fn> void Guarded(Fn fn);

    CRootNode* m_root = nullptr;
    int m_previousRow = 0;
};
