/*
 * Shows a browser page as an editable address box over a plain widget with the list background,
 * with no browser and no buttons: the box starts with the expanded home address and nothing is
 * ever opened. The home address is read in the constructor, expanded by joining strings, and
 * written under HOMEURL by Save, which creates the page's key.
 */
#include "commandfolders/browserpage.h"

#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/controls/listbackground.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/pagenode.h"

#include <QComboBox>
#include <QWidget>

CBrowserPage::CBrowserPage(CPageNode* page, int32_t index) : m_page(page), m_index(index)
{
    m_bar = page->GetBar();
    m_contentTop = page->GetContentTop();
    m_regKey = page->GetRegKey();
    m_folder = page->GetFolder();
    LoadHomeUrl();
}

CBrowserPage::~CBrowserPage()
{
    delete m_address.data();
    delete m_browser.data();
}

int CBrowserPage::CreateWindows()
{
    // No bar, or windows already made, means nothing is made.
    if (!m_bar || m_browser)
        return 0;
    QWidget* client = m_bar->Client();
    QRect work = client->rect();
    CalcWorkRect(work);
    auto* address = new QComboBox(client);
    address->setEditable(true);
    // QRect's right() is left + width - 1, so a work area 200 wide from x 0 gives the box x 40 and
    // width 159.
    address->setGeometry(work.left() + 40, m_contentTop, work.right() - work.left() - 40, 20);
    address->setEditText(GetExpandedHomeUrl());
    m_address = address;
    auto* browser = new QWidget(client);
    SetListBackground(browser);
    browser->setGeometry(work.left(), m_contentTop + 21, work.width(), qMax(0, work.bottom() - 21 - m_contentTop - 21));
    m_browser = browser;
    address->show();
    browser->show();
    return 0;
}

bool CBrowserPage::Show(int showCommand)
{
    for (QWidget* window : {static_cast<QWidget*>(m_browser.data()), static_cast<QWidget*>(m_address.data())})
        if (window)
            window->setVisible(showCommand != 0);
    return true;
}

void CBrowserPage::Layout(const QRect& rect, bool floating)
{
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    if (m_address)
        m_address->setGeometry(rect.left() + 40, m_contentTop, right - 40, 20);
    if (m_browser)
        m_browser->setGeometry(rect.left(), m_contentTop + 21, right, qMax(0, bottom - 75));
}

void CBrowserPage::Save()
{
    SaveHomeUrl();
    // The flag clears whatever SaveHomeUrl did, since it returns nothing.
    m_modified = 0;
}

void CBrowserPage::UpdatePaths()
{
    m_regKey = m_page->GetRegKey();
    m_folder = m_page->GetFolder();
}

void CBrowserPage::SetHomeUrl(const QString& address)
{
    m_homeUrl = address;
    m_modified = 1;
}

QString CBrowserPage::GetExpandedHomeUrl() const
{
    static const QString kPath = QStringLiteral("%PATH%");
    static const QString kThisPath = QStringLiteral("%THISPATH%");
    // A macro here is only replaced by the folder text: "%PATH%a.htm" becomes the module folder
    // followed by "a.htm", with no change of separators.
    if (m_homeUrl.startsWith(kPath, Qt::CaseInsensitive))
        return GetModuleFolder() + m_homeUrl.mid(kPath.size());
    if (m_homeUrl.startsWith(kThisPath, Qt::CaseInsensitive))
        return m_folder + m_homeUrl.mid(kThisPath.size());
    return m_homeUrl;
}

bool CBrowserPage::LoadHomeUrl()
{
    CRegistryKey key;
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    QString address;
    if (key.GetString(QStringLiteral("HOMEURL"), address))
        SetHomeUrl(address);
    key.Close();
    if (GetExpandedHomeUrl().isEmpty())
        SetHomeUrl(GetDefaultHomeUrl());
    return true;
}

void CBrowserPage::SaveHomeUrl()
{
    CRegistryKey key;
    // The key is created when it is not there, even when nothing was modified.
    if (!key.Create(os::HKEY_LOCAL_MACHINE, m_regKey)) {
        ReportCreateKeyFail(m_regKey);
        return;
    }
    // HOMEURL is written only after a change.
    if (m_modified)
        key.SetString(QStringLiteral("HOMEURL"), m_homeUrl);
}
