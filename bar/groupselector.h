#pragma once
// The drop-down list at the top of the dock bar, right of the menu button, that shows the visible
// application groups with their icons. Choosing a row switches the bar to that group.
#include <QComboBox>
#include <QPixmap>

class CAppGroupNode;
class CRootNode;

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

private:
    CRootNode* m_root = nullptr;
    int m_previousRow = 0;
};
