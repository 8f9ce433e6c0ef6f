#include "bar/dockbar/pagetabctrl.h"

#include "bar/dialogs/managepagesdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/pagesettingdlg.h"
#include "bar/drawing/bomscan.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"
#include "ui/cellheightfont.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/modalrun.h"
#include "ui/syscolors.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVariant>

namespace {

// The background of the bar, its lists and the selected page tab.
const QColor kTabStripBackground(253, 249, 198);
// The height of a three-dimensional edge.
constexpr int kEdgeHeight = 2;
// How far a tab's face lies inside the frame that the style draws, left and right.
constexpr int kFaceInset = 2;

}  // namespace

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QTabBar(parent)
{
    // The strip font: the face of message 2 at the table's small height (a cell height).
    const int height = g_messageTable.FontHeight() > 0 ? g_messageTable.FontHeight() : 11;
    QFont strip = ui::cellHeightFont(QFont(g_messageTable.Get(2)), height);
    // Chinese names are never smaller than the desktop's own font: the Simplified table's cell of
    // 9 pixels gives glyphs of 7, which no one reads. Latin letters stay readable in the cell.
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    if (g_messageTable.language() != CMessageTable::Language::English && strip.pixelSize() < desktop)
        strip.setPixelSize(desktop);
    setFont(strip);
    setFocusPolicy(Qt::ClickFocus);
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        try {
            OnSelChange();
        } catch (...) {
            // A page that fails to show leaves the strip as it is.
        }
    });
}

CPageTabCtrl::~CPageTabCtrl() = default;

int CPageTabCtrl::AddPageTab(const QString& text, CPageNode* page)
{
    const bool quiet = std::exchange(m_quiet, true);
    const int tab = addTab(text);
    setTabData(tab, QVariant::fromValue(static_cast<void*>(page)));
    m_quiet = quiet;
    return tab;
}

CPageNode* CPageTabCtrl::PageAt(int tab) const
{
    if (tab < 0 || tab >= count())
        return nullptr;
    return static_cast<CPageNode*>(tabData(tab).value<void*>());
}

bool CPageTabCtrl::HoldsPlaceholder() const
{
    return count() == 1 && !PageAt(0);
}

void CPageTabCtrl::SelectQuietly(int tab)
{
    const bool quiet = std::exchange(m_quiet, true);
    setCurrentIndex(tab);
    m_quiet = quiet;
}

QSize CPageTabCtrl::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    // The strip draws its faces itself: a tab is as wide as the platform's tab control makes an
    // owner-drawn one, its text in the strip font and the padding, not the style's wider tab.
    const int face = fontMetrics().horizontalAdvance(tabText(index)) + 2 * kTabPadding;
    size.setWidth(qMax(face + 2 * kFaceInset, m_minTabWidth));
    // The tabs fill the strip's height (the group's tab height), never more.
    if (height() > 0)
        size.setHeight(qMin(size.height(), height()));
    return size;
}

// ---- Drawing ---------------------------------------------------------------------------------

QRect CPageTabCtrl::ItemRect(int tab) const
{
    return tabRect(tab).adjusted(kFaceInset, 1, -kFaceInset, 0);
}

void CPageTabCtrl::DrawItem(QPainter& painter, int tab, const QRect& itemRect) const
{
    if (tab < 0 || tab >= count())
        return;
    const QString text = tabText(tab);
    painter.save();
    QRect r = itemRect.adjusted(0, kEdgeHeight, 0, 0);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font());
    painter.fillRect(r, ui::GetSysColor(ui::COLOR_BTNFACE));
    if (tab == currentIndex()) {
        painter.fillRect(r, kTabStripBackground);
        painter.setPen(m_selectedTextColour);
        r.setTop(r.top() - kEdgeHeight);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    } else {
        painter.setPen(m_otherTextColour);
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void CPageTabCtrl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // The style draws the frames (the selected tab's stands out); the strip draws the faces.
    auto drawTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        DrawItem(painter, i, ItemRect(i));
    };
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            drawTab(i);
    if (currentIndex() >= 0)
        drawTab(currentIndex());
}

// ---- Choosing a tab --------------------------------------------------------------------------

void CPageTabCtrl::OnSelChange()
{
    if (m_quiet)
        return;
    CPageNode* shown = PageAt(m_shownTab);
    if (!shown)
        return;
    shown->Show(0);
    CPageNode* chosen = PageAt(currentIndex());
    if (!chosen)
        return;
    chosen->Show(5);
    m_shownTab = currentIndex();
}

// ---- Tab menu --------------------------------------------------------------------------------

void CPageTabCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTabBar::mousePressEvent(event);
        return;
    }
    // The press itself goes no further: the tab under it is not selected.
    try {
        std::unique_ptr<QMenu> menu = BuildTabMenu(event->position().toPoint());
        const ui::ModalRun run;
        const QAction* chosen = menu->exec(QCursor::pos());
        if (chosen)
            OnMenuCommand(chosen->data().toInt());
    } catch (...) {
        // A failed command leaves the strip as it is.
    }
}

std::unique_ptr<QMenu> CPageTabCtrl::BuildTabMenu(const QPoint& point)
{
    m_clickPoint = point;
    auto menu = std::make_unique<QMenu>(this);
    auto add = [&menu](int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        return action;
    };
    add(ID_NEW_PAGE, tr("New Page"));
    add(ID_DELETE_PAGE, tr("Delete Page"));
    add(ID_PAGE_SETTING, tr("Setting"));
    menu->addSeparator();
    add(ID_MANAGE_PAGES, tr("Manage"));
    QAction* copy = add(ID_COPY_PAGE, tr("Copy"));
    QAction* paste = add(ID_PASTE_PAGE, tr("Paste"));
    menu->addSeparator();
    add(ID_TAB_CANCEL, tr("Cancel"));

    paste->setEnabled(CanPasteNode(kClipPage));
    const CPageNode* page = PageAt(TargetTab());
    if (!page) {
        copy->setEnabled(false);
        paste->setEnabled(false);
    } else if (page->GetLock()) {
        copy->setEnabled(false);
    }
    return menu;
}

int CPageTabCtrl::TargetTab() const
{
    return tabAt(m_clickPoint);
}

void CPageTabCtrl::OnMenuCommand(int id)
{
    switch (id) {
    case ID_NEW_PAGE: OnNewPage(); break;
    case ID_DELETE_PAGE: OnDeletePage(); break;
    case ID_PAGE_SETTING: OnPageSetting(); break;
    case ID_MANAGE_PAGES: OnManagePages(); break;
    case ID_COPY_PAGE: OnCopyPage(); break;
    case ID_PASTE_PAGE: OnPastePage(); break;
    default: break;  // Cancel: the menu closes
    }
}

void CPageTabCtrl::OnNewPage()
{
    if (!m_group)
        return;
    CNewPageDlg dialog(this);
    // Every page of the group counts, hidden ones too, and the placeholder's text while it shows.
    QStringList taken = m_group->TakenPageNames();
    if (HoldsPlaceholder())
        taken.append(tabText(0));
    dialog.SetOtherNames(taken);
    dialog.SetGroup(m_group);
    dialog.SetArcLength(1);
    dialog.SetCircleLength(1);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;

    const QString name = dialog.GetName();
    if (!CreateNewNodeKeyOrSay(*m_group, name))
        return;
    auto* page = new CPageNode(m_group, name, int32_t(m_group->Pages().size()));
    m_group->Pages().append(page);
    page->SetLockValue(dialog.GetLock());
    page->SetContentTop(m_group->GetContentTop());
    page->SetType(dialog.GetType());
    page->CreateContent();
    page->SetHomeAddress(dialog.GetHomeAddress());
    page->SetArcLen(dialog.GetArcLength());
    page->SetCircleLen(dialog.GetCircleLength());
    page->SetNumAcc(dialog.GetPrecision());
    page->CreateWindows();
    page->Save();
    // A BOM page counts the open drawings.
    if (page->GetType() == CPageNode::kBom || page->GetType() == CPageNode::kGenBom)
        ScanDrawingsForBom();
    if (dialog.GetDefault()) {
        m_group->SetDefaultPage(name);
        m_group->Save();
    }
    m_group->PageOrder().append(name);
    m_group->SavePageOrder();

    if (HoldsPlaceholder()) {
        const bool quiet = std::exchange(m_quiet, true);
        removeTab(0);
        m_quiet = quiet;
    }
    ShowNewTab(page);
}

void CPageTabCtrl::OnPageSetting()
{
    const int tab = TargetTab();
    CPageNode* page = PageAt(tab);
    if (!page || !m_group)
        return;
    CPageSettingDlg dialog(this);
    QStringList others = m_group->TakenPageNames();
    others.removeOne(page->GetName());
    dialog.SetOtherNames(others);
    dialog.SetName(page->GetName());
    dialog.SetLock(page->GetLock());
    dialog.SetHide(page->GetHide());
    dialog.SetDefault(page->GetName().compare(m_group->GetDefaultPage(), Qt::CaseInsensitive) == 0);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;

    const QString name = dialog.GetName();
    if (name.compare(page->GetName(), Qt::CaseInsensitive) != 0) {
        // A refused or failed rename has told the user why; nothing else changes then.
        if (!page->Rename(name))
            return;
        setTabText(tab, name);
        update();
    }
    if (dialog.GetDefault()) {
        m_group->SetDefaultPage(name);
        m_group->Save();
    }
    page->SetLockValue(dialog.GetLock());
    page->SetHideValue(dialog.GetHide());
    page->SaveValues();
}

void CPageTabCtrl::OnManagePages()
{
    if (!m_group)
        return;
    CManagePagesDlg dialog(this, m_group, this);
    ui::execDialog(dialog);
}

void CPageTabCtrl::OnDeletePage()
{
    const int tab = TargetTab();
    CPageNode* page = PageAt(tab);
    if (!page || !m_group)
        return;
    const QString text = QString::asprintf(g_messageTable.Get(91).toUtf8().constData(), page->GetName().toUtf8().constData());
    if (ui::MessageBox(this, text, {}, ui::MB_OKCANCEL) != ui::IDOK)
        return;
    // A page the store no longer holds as this host read it stays until the bar reads the store
    // anew; a delete that failed leaves it as it was.
    if (!page->DeleteStorage())
        return;

    const bool wasSelected = tab == currentIndex();
    const bool quiet = std::exchange(m_quiet, true);
    removeTab(tab);
    m_quiet = quiet;
    m_group->DropPage(page);

    if (count() == 0) {
        const bool q = std::exchange(m_quiet, true);
        insertTab(0, g_messageTable.Get(89));
        setTabData(0, QVariant::fromValue(static_cast<void*>(nullptr)));
        m_quiet = q;
        m_shownTab = 0;
        SelectQuietly(0);
    } else if (wasSelected) {
        SelectQuietly(0);
        m_shownTab = 0;
        if (CPageNode* first = PageAt(0))
            first->Show(1);
    } else if (tab < m_shownTab) {
        --m_shownTab;
    }
}

void CPageTabCtrl::OnCopyPage()
{
    if (const CPageNode* page = PageAt(TargetTab()))
        page->Copy();
}

void CPageTabCtrl::OnPastePage()
{
    if (!m_group || !PageAt(TargetTab()))
        return;
    CPageNode* page = m_group->PastePage();
    if (page)
        ShowNewTab(page);
}

void CPageTabCtrl::ShowNewTab(CPageNode* page)
{
    AddPageTab(page->GetName(), page);
    if (count() > 1)
        if (CPageNode* shown = PageAt(m_shownTab))
            shown->Show(0);
    m_shownTab = count() - 1;
    page->Show(1);
    SelectQuietly(m_shownTab);
}
