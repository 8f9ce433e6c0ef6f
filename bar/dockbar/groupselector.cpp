/*
 * Fills the selector's rows, each holding an application group pointer as item data and a 16 x 15
 * icon, and switches groups when a row is activated. OnSelEndOk hides the group of m_previousRow,
 * the row shown so far, shows the chosen row's group, then records the new row. Both the keyboard
 * menu and activation run inside try blocks, so exceptions stop at the handler.
 */
#include "bar/dockbar/groupselector.h"

#include "bar/drawing/bomscan.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "ui/commandmenu.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QVariant>

CGroupSelector::CGroupSelector(QWidget* parent) : QComboBox(parent)
{
    // The menu of a right click opens from the keyboard too.
    ui::openMenuFromKeys(this, [this](const QPoint& point) {
        try {
            OnRButtonDown(mapToGlobal(point));
        } catch (...) {
        }
    });
    setIconSize(QSize(kImageWidth, kImageHeight));
    setMaxVisibleItems(10);
    connect(this, &QComboBox::activated, this, [this](int) {
        try {
            OnSelEndOk();
        } catch (...) {
            // A failure of one group's windows must not reach the event loop.
        }
    });
}

CGroupSelector::~CGroupSelector() = default;

QPixmap CGroupSelector::RowImage(const QPixmap& bitmap)
{
    if (bitmap.isNull())
        return {};
    // The image list keeps the top left 16 x 15 pixels; black is its transparent colour.
    QImage image(kImageWidth, kImageHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, bitmap, 0, 0, kImageWidth, kImageHeight);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == 0)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

int CGroupSelector::AddGroupRow(const QString& text, const QPixmap& bitmap, CAppGroupNode* group, int row)
{
    const QPixmap image = RowImage(bitmap);
    // The pointer is kept untyped so GroupAt can cast it back; the row does not own the group.
    const QVariant data = QVariant::fromValue(static_cast<void*>(group));
    // Any position outside 0..count(), such as the default -1, appends.
    if (row < 0 || row > count())
        row = count();
    if (image.isNull())
        insertItem(row, text, data);
    else
        insertItem(row, QIcon(image), text, data);
    return row;
}

CAppGroupNode* CGroupSelector::GroupAt(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return static_cast<CAppGroupNode*>(itemData(row).value<void*>());
}

void CGroupSelector::OnSelEndOk()
{
    const int newRow = currentIndex();
    CAppGroupNode* oldGroup = GroupAt(m_previousRow);
    // On the placeholder row there is no old group: nothing is shown and m_previousRow stays as it
    // was.
    if (!oldGroup || !m_root)
        return;
    if (!oldGroup->IsActivated()) {
        oldGroup->SetBar(m_root->GetBar());
        oldGroup->Activate();
        oldGroup->SetActivated(true);
    }
    oldGroup->Show(0);

    CAppGroupNode* newGroup = GroupAt(newRow);
    if (newGroup) {
        // An already activated group is only shown and its switch lists run; the drawing scan runs
        // just after a first activation.
        if (newGroup->IsActivated()) {
            newGroup->Show(5);
            newGroup->RunSwitchLists();
        } else {
            newGroup->SetBar(m_root->GetBar());
            newGroup->Activate();  // runs its start lists
            newGroup->SetActivated(true);
            newGroup->Show(5);
            // The BOM pages of a newly activated group count the open drawings.
            ScanDrawingsForBom();
            newGroup->RunSwitchLists();
        }
    }
    m_previousRow = newRow;
}
