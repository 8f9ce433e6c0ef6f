#pragma once
// The content of a page of TYPE 2: web pages and local files shown inside the bar. Along the top
// of the page's area lie the menu button (menu 239: reload, back, forward, home, the product's
// pages), the go button and the address box; the browser fills the rest. The page keeps one
// setting, its home address (HOMEURL, unexpanded, which may begin with "%PATH%", the plug-in's
// folder, or "%THISPATH%", the page's folder), and opens it a second after its windows are made.
// The browser keeps its history itself; nothing of it is saved.
#include "bar/nodes/barnode.h"
#include "bar/nodes/pagecontent.h"
#include "commandfolders/browser/addresscombobox.h"
#include "commandfolders/browser/browserbuttons.h"

#include <QPointer>
#include <QWebEngineView>
#include <QRect>
#include <QString>
#include <QUrl>

class CPageNode;
class QWebEngineProfile;

class CBrowserPage : public CBarNode, public IPageContent {
    Q_OBJECT
public:
    // Menu 239 and its commands.
    enum : int {
        IDR_BROWSER_MENU = 239,
        ID_REFRESH = 32793,
        ID_PREVIOUS = 32794,
        ID_NEXT = 32795,
        ID_HOME = 32798,
        ID_PRODUCTS = 32799,
        ID_SUPPORT = 32800,
        ID_CONTACT = 32828,
        ID_CANCEL = 32833,
    };
    // The product's own pages, beside the default home page in TVTLSYS/HomePage/.
    static constexpr const char* kHomePageFolder = "TVTLSYS/HomePage/";
    static constexpr const char* kProductsPage = "products.htm";
    static constexpr const char* kSupportPage = "support.htm";
    static constexpr const char* kContactPage = "contact.htm";
    // The wait before the first page opens.
    static constexpr int kFirstNavigationDelayMs = 1000;

    // Takes the page's bar, content top, key and folder, then loads the home address.
    CBrowserPage(CPageNode* page, int32_t index);
    // Deletes the page's windows.
    ~CBrowserPage() override;

    // Makes the buttons, the address box and the browser inside the bar, and opens the home page
    // a second later. Returns 0.
    int CreateWindows() override;
    // 0 hides, 1 and 5 show. Returns true.
    bool Show(int showCommand) override;
    // The address box along the top of the content area, the browser below it.
    void Layout(const QRect& rect, bool floating) override;
    // Writes HOMEURL (when modified), then clears the modified flag.
    void Save() override;
    // Key and folder again from the page, after the page or its group got a new name.
    void UpdatePaths() override;

    // Sets the home address, unexpanded, and marks the page modified.
    void SetHomeUrl(const QString& address) override;
    QString GetHomeUrl() const { return m_homeUrl; }
    // The home address with a leading "%PATH%" or "%THISPATH%" replaced, case ignored, and then
    // its '\' turned into '/'; a macro elsewhere stays as text, and an address without a macro
    // is left as it is.
    QString GetExpandedHomeUrl() const;
    // Reads HOMEURL; the default home address when the expansion comes out empty. False when
    // the page key does not exist.
    bool LoadHomeUrl();
    // Writes HOMEURL when it changed, below the page's key as the store holds it now; false, said,
    // when the store does not hold the page as this host read it or did not take it.
    bool SaveHomeUrl();

    // ---- Browsing -----------------------------------------------------------------------------
    // Opens the address a text names; an address of a scheme other than http, https or file
    // leaves the browser as it was.
    void Navigate(const QString& text);
    // Runs a command of menu 239.
    void OnCommand(int id);
    void OnHome();
    // The text shown in the address box.
    QString AddressText() const;
    // The address of one of the product's pages.
    static QString ProductPagePath(const char* page);

    QComboBox* AddressBox() const;
    QWebEngineView* Browser() const { return m_browser; }
    CBrowserMenuButton* MenuButton() const { return m_menuButton; }
    CBrowserGoButton* GoButton() const { return m_goButton; }

private:
    void OnUrlChanged(const QUrl& url);
    // Back or forward one page; the address box then shows where it led.
    void MoveInHistory(bool back);

    CPageNode* m_page = nullptr;
    int32_t m_index = 0;
    QString m_homeUrl;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_browser;
    QPointer<CAddressComboBox> m_address;
    QPointer<CBrowserMenuButton> m_menuButton;
    QPointer<CBrowserGoButton> m_goButton;
    bool m_showNextUrl = false;
};
