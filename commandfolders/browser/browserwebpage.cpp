/*
 * Holds a QWebEnginePage and its profile to http, https and file. IsOpenable decides the schemes,
 * and both the page's Navigate and acceptNavigationRequest ask it.
 */
#include "commandfolders/browser/browserwebpage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QWebEngineProfile* CBrowserWebPage::NewProfile(QObject* owner)
{
    // A profile made without a storage name is off the record in Qt WebEngine.
    auto* profile = new QWebEngineProfile(owner);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    return profile;
}

CBrowserWebPage::CBrowserWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

bool CBrowserWebPage::IsOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"file");
}

QUrl CBrowserWebPage::AddressFromText(const QString& text)
{
    // Surrounding blanks are dropped first.
    return QUrl::fromUserInput(text.trimmed());
}

bool CBrowserWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return IsOpenable(url);
}

QWebEnginePage* CBrowserWebPage::createWindow(WebWindowType)
{
    // Returning this page makes the requested new window's address load here.
    return this;
}
