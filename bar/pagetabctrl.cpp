/*
 * A tab strip whose tabs carry their page as item data, drawn in a 10-pixel font, with no tab
 * narrower than a set minimum.
 */
#include "pagetabctrl.h"

#include "messagetable.h"

#include <QFont>
#include <QVariant>

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QTabBar(parent)
{
    // The strip font: height 10 in the face of message 2.
    QFont font(g_messageTable.Get(2));
    font.setPixelSize(10);
    setFont(font);
    setFocusPolicy(Qt::ClickFocus);
    setExpanding(false);
    setDrawBase(false);
}

CPageTabCtrl::~CPageTabCtrl() = default;

int CPageTabCtrl::AddPageTab(const QString& text, CPageNode* page)
{
    const int tab = addTab(text);
    setTabData(tab, QVariant::fromValue(static_cast<void*>(page)));
    return tab;
}

CPageNode* CPageTabCtrl::PageAt(int tab) const
{
    // -1 and past-the-end positions give null instead of reading missing data.
    if (tab < 0 || tab >= count())
        return nullptr;
    return static_cast<CPageNode*>(tabData(tab).value<void*>());
}

QSize CPageTabCtrl::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // Example: a Qt width of 40 with a minimum of 60 gives 60; the default minimum of 0 leaves
    // Qt's width.
    size.setWidth(qMax(size.width(), m_minTabWidth));
    return size;
}
