#pragma once
// The list whose rows it paints itself: in the small-icon (list) view each row shows its small
// icon and its text on the bar's pale yellow, the selection in the system's colours; the
// large-icon view keeps the default painting at the large icon size. The Command List derives
// from it.
#include <QListWidget>

class CBkImgListCtrl : public QListWidget {
    Q_OBJECT
public:
    // Item data: true while the row is the target of a drop; painted as highlighted.
    static constexpr int DropHighlightRole = Qt::UserRole + 0x100;
    // The pale yellow of lists, trees and the selected page tab.
    static constexpr QRgb kBackground = 0xFFFDF9C6;  // RGB(253, 249, 198)

    explicit CBkImgListCtrl(QWidget* parent = nullptr);
    ~CBkImgListCtrl() override;

    // The icon sizes the owner sets; a row of the small-icon view is the small height + 2 high.
    void SetLargeIconSize(int width, int height);
    void SetSmallIconSize(int width, int height);
    QSize LargeIconSize() const { return m_largeIcon; }
    QSize SmallIconSize() const { return m_smallIcon; }

    // 0: the highlight covers the first column's text; 1: the row from the label on; 2: the
    // label to the window's right edge. 0 at construction; nothing in the system changes it.
    int HighlightMode() const { return m_highlightMode; }
    void SetHighlightMode(int mode);

    // Whether the selection shows while the list does not have the keyboard focus.
    bool ShowSelectionAlways() const { return m_showSelectionAlways; }
    void SetShowSelectionAlways(bool on);

    // Where a row's highlight lies in the small-icon view (viewport coordinates).
    QRect HighlightRect(const QListWidgetItem* item) const;
    // Whether the row is painted highlighted now.
    bool IsHighlighted(const QListWidgetItem* item) const;

private:
    friend class BkImgRowDelegate;
    QRect HighlightRect(const QRect& row, const QString& text) const;

    int m_highlightMode = 0;
    QSize m_largeIcon{32, 32};
    QSize m_smallIcon{16, 15};
    bool m_showSelectionAlways = false;
};
