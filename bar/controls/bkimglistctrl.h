#pragma once
// The list whose rows it paints itself: in the small-icon (list) view each row shows its state
// image, its small icon with its overlay, its text and the texts of its further columns on the
// bar's pale yellow, the selection in the system's colours; the large-icon view keeps the default
// painting at the large icon size. With a background bitmap the rows are painted over the bitmap,
// tiled from the first row's corner, instead of the yellow. The Command List derives from it.
#include "ui/imagelist.h"

#include <QList>
#include <QListWidget>
#include <QPixmap>

class CBkImgListCtrl : public QListWidget {
    Q_OBJECT
public:
    // Item data: true while the row is the target of a drop; painted as highlighted.
    static constexpr int DropHighlightRole = Qt::UserRole + 0x100;
    // Item data: the row's state bits; 8 to 11 name its overlay image, 12 to 15 its state image
    // (each 1 and up, 0 for none).
    static constexpr int StateRole = Qt::UserRole + 0x101;
    // Item data: the text of column n (n from 1) at SubItemRole + n.
    static constexpr int SubItemRole = Qt::UserRole + 0x200;
    // Column alignments.
    enum ColumnFormat { kLeft = 0, kRight = 1, kCenter = 2 };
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

    // ---- Columns of the small-icon view ------------------------------------------------------
    // Inserts a column before `column` (the end for a column beyond the last); its index.
    int InsertColumn(int column, const QString& heading, ColumnFormat format, int width);
    int ColumnCount() const { return int(m_columns.size()); }
    int ColumnWidth(int column) const;
    // A new width; with a background bitmap the area right of the column's old and new edge is
    // painted again, as it is while a person drags the edge.
    void SetColumnWidth(int column, int width);
    QString ColumnHeading(int column) const;
    // The text of a row's column (0 is the row's own text).
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;

    // ---- State and overlay images -------------------------------------------------------------
    // The images of the state bits 12 to 15 (n draws image n - 1); the list stays the caller's.
    void SetStateImageList(const ui::ImageList* images) { m_stateImages = images; viewport()->update(); }
    // Overlay `overlay` (1 to 15) of the state bits 8 to 11 draws this image of the row icons'
    // list over the icon; the icons' list stays the caller's.
    void SetOverlayImage(int image, int overlay);
    void SetOverlayImageList(const ui::ImageList* images) { m_overlayImages = images; viewport()->update(); }
    void SetItemState(int row, uint32_t state);
    uint32_t GetItemState(int row) const;

    // ---- Background bitmap --------------------------------------------------------------------
    // A bitmap painted under the rows, tiled from the first row's top left corner; a null one
    // gives the yellow again.
    void SetBkImage(const QPixmap& bitmap);
    bool HasBkImage() const { return !m_bkImage.isNull(); }

    // Where a row's highlight lies in the small-icon view (viewport coordinates).
    QRect HighlightRect(const QListWidgetItem* item) const;
    // Whether the row is painted highlighted now.
    bool IsHighlighted(const QListWidgetItem* item) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class BkImgRowDelegate;
    struct Column {
        QString heading;
        ColumnFormat format = kLeft;
        int width = 0;
    };
    QRect HighlightRect(const QRect& row, const QString& text) const;
    // The width of the first column: the whole row when there are no columns.
    int FirstColumnWidth(const QRect& row) const;
    // The room before a row's small icon: the state images' width when there is a list of them.
    int StateImageWidth() const;

    int m_highlightMode = 0;
    QSize m_largeIcon{32, 32};
    QSize m_smallIcon{16, 15};
    bool m_showSelectionAlways = false;
    QList<Column> m_columns;
    const ui::ImageList* m_stateImages = nullptr;
    const ui::ImageList* m_overlayImages = nullptr;
    int m_overlays[16] = {};  // overlay n: image index + 1, 0 for none
    QPixmap m_bkImage;
};
