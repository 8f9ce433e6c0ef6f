#pragma once
// The content of a page of TYPE 2: a web page shown inside the bar, with its home address
// (HOMEURL, which may begin with a folder macro). This first shape holds and stores the home
// address and makes the address box and the area of the browser; the browser control, its
// buttons and its menu fill it in.
#include "bar/nodes/barnode.h"
#include "bar/nodes/pagecontent.h"

#include <QPointer>
#include <QRect>
#include <QComboBox>
#include <QString>
#include <QWidget>

class CPageNode;

class CBrowserPage : public CBarNode, public IPageContent {
    Q_OBJECT
public:
    // Takes the page's bar, content top, key and folder, then loads the home address.
    CBrowserPage(CPageNode* page, int32_t index);
    // Deletes the page's windows.
    ~CBrowserPage() override;

    // Creates the windows inside the bar with the home address in the address box. Returns 0.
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
    // The home address with a leading "%PATH%" (the plug-in's folder) or "%THISPATH%" (the page's
    // folder) replaced, case ignored; a macro elsewhere stays as text.
    QString GetExpandedHomeUrl() const;
    // Reads HOMEURL; the default home address when the expansion comes out empty. False when
    // the page key does not exist.
    bool LoadHomeUrl();
    void SaveHomeUrl();

    QComboBox* AddressBox() const { return m_address; }
    QWidget* BrowserArea() const { return m_browser; }

private:
    CPageNode* m_page = nullptr;
    int32_t m_index = 0;
    QString m_homeUrl;
    QPointer<QWidget> m_browser;
    QPointer<QComboBox> m_address;
};
