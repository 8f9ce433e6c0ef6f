/*
 * Runs a web page inside the bar. The constructor reads the page's key, folder and home address;
 * CreateWindows lays the menu button, go button and address box in one 20-pixel row at the content
 * top, with the browser below. The buttons, box and menu send their requests back through Navigate
 * and OnCommand. The windows are held by QPointers, so each method checks them and does nothing
 * for a window not yet made or already deleted. SetHomeUrl sets m_modified, and Save clears it.
 */
#include "commandfolders/browser/browserpage.h"

#include "commandfolders/browser/addresscombobox.h"
#include "commandfolders/browser/browserbuttons.h"
#include "commandfolders/browser/browserwebpage.h"

#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "os/paths.h"

#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>

CBrowserPage::CBrowserPage(CPageNode* page, int32_t index) : m_page(page), m_index(index)
{
    m_bar = page->GetBar();
    m_contentTop = page->GetContentTop();
    m_regKey = page->GetRegKey();
    m_folder = page->GetFolder();
    // Runs last because it reads the key and expands against the folder copied just above.
    LoadHomeUrl();
}

CBrowserPage::~CBrowserPage()
{
    // The browser's page goes before the profile it runs in (a child of this object).
    delete m_browser.data();
    delete m_goButton.data();
    delete m_menuButton.data();
    delete m_address.data();
}

int CBrowserPage::CreateWindows()
{
    // Without a bar nothing is made, and a second call after the browser exists makes no second
    // set.
    if (!m_bar || m_browser)
        return 0;
    QWidget* client = m_bar->Client();
    QRect work = client->rect();
    CalcWorkRect(work);
    const int left = work.left();
    const int right = work.left() + work.width();
    const int bottom = work.top() + work.height();

    // Example: a work area from x 0, 200 wide, gives the menu button 0 to 20, the go button 20 to
    // 40 and the address box 40 to 200.
    auto* menuButton = new CBrowserMenuButton(this, client);
    menuButton->setGeometry(left, m_contentTop, 20, 20);
    menuButton->SetMappedBitmap(321, 16, 16, QColor(192, 192, 192), true);
    menuButton->SetImagePos(-1, 1);
    m_menuButton = menuButton;
    auto* goButton = new CBrowserGoButton(this, client);
    goButton->setGeometry(left + 20, m_contentTop, 20, 20);
    goButton->SetMappedBitmap(241, 16, 16, QColor(192, 192, 192), true);
    goButton->SetImagePos(-1, 1);
    m_goButton = goButton;
    auto* address = new CAddressComboBox(this, client);
    address->setGeometry(left + 40, m_contentTop, std::max(0, right - left - 40), 20);
    address->setEditText(GetExpandedHomeUrl());
    m_address = address;

    // One profile per page, made once and a child of this page, so it outlives the browser that
    // the destructor deletes first.
    if (!m_profile)
        m_profile = CBrowserWebPage::NewProfile(this);
    auto* browser = new QWebEngineView(client);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setPage(new CBrowserWebPage(m_profile, browser));
    browser->setGeometry(left, m_contentTop + 21, work.width(), std::max(0, bottom - 21 - m_contentTop - 21));
    connect(browser, &QWebEngineView::urlChanged, this, &CBrowserPage::OnUrlChanged);
    m_browser = browser;

    for (QWidget* window : {static_cast<QWidget*>(menuButton), static_cast<QWidget*>(goButton),
                            static_cast<QWidget*>(address), static_cast<QWidget*>(browser)})
        window->show();
    // The first page opens once the bar has settled.
    QTimer::singleShot(kFirstNavigationDelayMs, browser, [this] { Navigate(GetExpandedHomeUrl()); });
    return 0;
}

bool CBrowserPage::Show(int showCommand)
{
    for (QWidget* window : {static_cast<QWidget*>(m_browser.data()), static_cast<QWidget*>(m_address.data()),
                            static_cast<QWidget*>(m_goButton.data()), static_cast<QWidget*>(m_menuButton.data())})
        if (window)
            window->setVisible(showCommand != 0);
    return true;
}

void CBrowserPage::Layout(const QRect& rect, bool floating)
{
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    if (m_address)
        m_address->setGeometry(rect.left() + 40, m_contentTop, std::max(0, right - 40), 20);
    if (m_browser)
        m_browser->setGeometry(rect.left(), m_contentTop + 21, right, std::max(0, bottom - 75));
}

void CBrowserPage::Save()
{
    // The flag clears only after a successful write, so a failed write is tried again at the next
    // Save.
    if (SaveHomeUrl())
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
    // A macro stands for a folder: what it makes is a local path, with the system's separators.
    if (m_homeUrl.startsWith(kPath, Qt::CaseInsensitive))
        return os::toDiskPath(GetModuleFolder() + m_homeUrl.mid(kPath.size()));
    if (m_homeUrl.startsWith(kThisPath, Qt::CaseInsensitive))
        return os::toDiskPath(m_folder + m_homeUrl.mid(kThisPath.size()));
    return m_homeUrl;
}

bool CBrowserPage::LoadHomeUrl()
{
    CRegistryKey key;
    // A page without a key keeps whatever home address it had, even an empty one, and the result
    // is false.
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return false;
    QString address;
    // A missing HOMEURL leaves the address as it was; a found one goes through SetHomeUrl, which
    // marks the page modified, so the next Save writes it back.
    if (key.GetString(QStringLiteral("HOMEURL"), address))
        SetHomeUrl(address);
    key.Close();
    // An empty expansion is replaced by the default address, which again marks the page modified.
    if (GetExpandedHomeUrl().isEmpty())
        SetHomeUrl(GetDefaultHomeUrl());
    return true;
}

bool CBrowserPage::SaveHomeUrl()
{
    if (!m_modified)
        return true;
    // Through the page's door: a page another host renamed or deleted gets no key back.
    NodeKeyChange change(*m_page);
    return change.Held() && change.Commit(change.Key().SetString(QStringLiteral("HOMEURL"), m_homeUrl));
}

// ---- Browsing ------------------------------------------------------------------------------------

QComboBox* CBrowserPage::AddressBox() const
{
    return m_address;
}

QString CBrowserPage::AddressText() const
{
    return m_address ? m_address->currentText() : QString();
}

QString CBrowserPage::ProductPagePath(const char* page)
{
    return GetModuleFolder() + QLatin1String(kHomePageFolder) + QLatin1String(page);
}

void CBrowserPage::Navigate(const QString& text)
{
    const QUrl url = CBrowserWebPage::AddressFromText(text);
    // Before CreateWindows nothing happens; a refused address leaves both the current page and the
    // address box as they are.
    if (m_browser && CBrowserWebPage::IsOpenable(url))
        m_browser->setUrl(url);
}

void CBrowserPage::OnHome()
{
    const QString home = GetExpandedHomeUrl();
    Navigate(home);
    if (m_address)
        m_address->setEditText(home);
}

void CBrowserPage::MoveInHistory(bool back)
{
    if (!m_browser)
        return;
    QWebEngineHistory* history = m_browser->history();
    // With nowhere to go the flag stays clear, so a later navigation does not rewrite the address
    // box.
    if (back ? !history->canGoBack() : !history->canGoForward())
        return;
    m_showNextUrl = true;
    if (back)
        m_browser->back();
    else
        m_browser->forward();
}

void CBrowserPage::OnUrlChanged(const QUrl& url)
{
    // Only the first URL change after a history move is shown; changes from following a link leave
    // the box as it is.
    if (!m_showNextUrl || !m_address)
        return;
    m_showNextUrl = false;
    // PreferLocalFile shows a file address as a local path, the way such an address is typed.
    m_address->setEditText(url.toString(QUrl::PreferLocalFile));
}

void CBrowserPage::OnCommand(int id)
{
    const char* product = nullptr;
    // The first four commands act at once. The three product commands fall through to open a page
    // from the plug-in's folder and show its address. Any other id, Cancel included, does nothing.
    switch (id) {
    case ID_REFRESH:
        if (m_browser)
            m_browser->reload();
        return;
    case ID_PREVIOUS:
        MoveInHistory(true);
        return;
    case ID_NEXT:
        MoveInHistory(false);
        return;
    case ID_HOME:
        OnHome();
        return;
    case ID_PRODUCTS:
        product = kProductsPage;
        break;
    case ID_SUPPORT:
        product = kSupportPage;
        break;
    case ID_CONTACT:
        product = kContactPage;
        break;
    default:
        return;
    }
    const QString address = ProductPagePath(product);
    Navigate(address);
    if (m_address)
        m_address->setEditText(address);
}
