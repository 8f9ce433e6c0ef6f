#pragma once
// The web page of a browser page, held to what a page in the bar may do: only http, https and
// file addresses open, whether typed, linked, redirected to or asked for by a script; a page
// that asks for a new window opens in the same view; nothing is downloaded; pages see nothing of
// the plug-in. Its profile keeps nothing on disk.
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

class CBrowserWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // The page's own profile (off the record, downloads refused), a child of `owner`, which must
    // outlive the page.
    static QWebEngineProfile* NewProfile(QObject* owner);

    CBrowserWebPage(QWebEngineProfile* profile, QObject* parent);

    // True for the schemes a browser page opens: http, https and file.
    static bool IsOpenable(const QUrl& url);
    // What a typed address names (a local path becomes a file address, a bare host name an http
    // address).
    static QUrl AddressFromText(const QString& text);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
