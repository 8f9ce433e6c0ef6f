#pragma once
// The content of a Software Tablet folder (TYPE 6): a grid of command buttons. This first shape
// is the bordered window with its grid settings and the item key; the buttons, their loading,
// scrolling, dragging and the context menu fill it in.
#include "bar/nodes/foldercontent.h"

#include <QFrame>
#include <QSize>
#include <QString>
#include <cstdint>

class CFolderNode;

class CSoftTabletWnd : public QFrame, public IFolderContent {
    Q_OBJECT
public:
    // `childKey`: the folder's key + "Container\", under which the items lie.
    CSoftTabletWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CSoftTabletWnd() override;

    // The content of a Software Tablet folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void OnAddedToBar(const CFolderNode& folder) override;
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // Vertical places of a button's picture and caption.
    void SetBmpPos(int32_t pos) { m_bmpPos = pos; }
    int32_t BmpPos() const { return m_bmpPos; }
    void SetTextPos(int32_t pos) { m_textPos = pos; }
    int32_t TextPos() const { return m_textPos; }

    // The button grid: columns per row, the cell a button takes with its gaps, the button
    // (large picture) size and the item picture size.
    void SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage);
    int32_t Columns() const { return m_columns; }
    QSize CellSize() const { return m_cell; }
    QSize ButtonSize() const { return m_button; }
    QSize ItemImageSize() const { return m_itemImage; }

    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }
    // Points every item at the folder node's folder + its name, after a rename or a move.
    void UpdateItemPaths();
    // A new number of columns: the grid takes it, and the folder node stores it as MAXCOL.
    void SetColumns(int32_t columns);

private:
    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    int32_t m_bmpPos = 0;
    int32_t m_textPos = 15;
    int32_t m_columns = 3;
    QSize m_cell{30, 30};
    QSize m_button{30, 20};
    QSize m_itemImage{16, 15};
};
