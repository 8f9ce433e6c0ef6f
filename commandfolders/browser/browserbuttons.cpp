/*
 * Provides the two image buttons atop a browser page, each acting on the press itself. The menu
 * button builds menu 239 from kMenu and hands each chosen command except Cancel to the page's
 * OnCommand. The go button asks the page to navigate to the text in its address box. Presses of
 * other mouse buttons go to the base class.
 */
#include "commandfolders/browser/browserbuttons.h"

#include "commandfolders/browser/browserpage.h"
#include "ui/commandmenu.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Menu 239 in its order; 0 is a separator.
constexpr ui::MenuEntry kMenu[] = {
    {CBrowserPage::ID_REFRESH, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Refersh")},
    {CBrowserPage::ID_PREVIOUS, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Previous")},
    {CBrowserPage::ID_NEXT, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Next")},
    {CBrowserPage::ID_HOME, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Home")},
    {0, nullptr},
    {CBrowserPage::ID_PRODUCTS, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Vantrel Products")},
    {CBrowserPage::ID_SUPPORT, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Technical Support")},
    {CBrowserPage::ID_CONTACT, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Contact Us")},
    {CBrowserPage::ID_CANCEL, QT_TRANSLATE_NOOP("CBrowserMenuButton", "Cancel")},
};

}  // namespace

CBrowserMenuButton::CBrowserMenuButton(CBrowserPage* page, QWidget* parent)
    : CImageButton(QStringLiteral("S"), parent), m_page(page)
{
    setObjectName(QStringLiteral("browserMenu"));
}

QMenu* CBrowserMenuButton::CreateMenu()
{
    // Cancel only closes the menu.
    return ui::commandMenu(this, CBrowserPage::IDR_BROWSER_MENU, "CBrowserMenuButton", kMenu, [this](int id) {
        if (id != CBrowserPage::ID_CANCEL)
            m_page->OnCommand(id);
    });
}

void CBrowserMenuButton::mousePressEvent(QMouseEvent* event)
{
    // Presses of any other button go to the base class; a left press never reaches it.
    if (event->button() != Qt::LeftButton) {
        CImageButton::mousePressEvent(event);
        return;
    }
    QMenu* menu = CreateMenu();
    // The menu opens at the cursor, not under the button.
    ui::popupMenu(menu, QCursor::pos());
}

CBrowserGoButton::CBrowserGoButton(CBrowserPage* page, QWidget* parent) : CImageButton(QString(), parent), m_page(page)
{
    setObjectName(QStringLiteral("browserGo"));
}

void CBrowserGoButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CImageButton::mousePressEvent(event);
        return;
    }
    // The text shown in the box, typed or completed, not the home address.
    m_page->Navigate(m_page->AddressText());
}
