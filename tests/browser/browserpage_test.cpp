// The browser page with a real web view offscreen: its home address, the first page a second
// after its windows, the menu's history commands against pages of a local server and files, the
// address box, and the addresses it refuses to open.
#include "../bar/nodetest.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "commandfolders/browser/browserpage.h"
#include "commandfolders/browser/browserwebpage.h"
#include "../support/handinput.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <functional>

using namespace nodetest;

namespace {

const QString kPageKey = GroupKey("G") + "Container\\Web\\";

// A small web server on the loopback: every path is a page, but "/to-ftp", which redirects to an
// ftp address.
class LocalServer : public QTcpServer {
public:
    LocalServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
                    // The whole page is a link that asks for a new window.
                    QByteArray body = "<html><body style='margin:0'><a target=_blank href=/b "
                                      "style='display:block;height:2000px'>" + path + "</a></body></html>";
                    if (path == "/to-ftp") {
                        head = "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/file\r\n";
                        body.clear();
                    }
                    socket->write(head + "Content-Length: " + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
};

class BrowserPageTest : public NodeTest {
protected:
    CBrowserPage* OpenPage(const QString& home)
    {
        SetNumber(kPageKey, "TYPE", 2);
        SetText(kPageKey, "HOMEURL", home);
        MakeBar();
        CPageNode* page = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0);
        return page->ContentAs<CBrowserPage>();
    }
    // Waits until the view shows the address (a load may take a moment).
    static bool WaitFor(QWebEngineView* view, const QUrl& url, int ms = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (view->url() != url && timer.elapsed() < ms)
            QTest::qWait(20);
        return view->url() == url;
    }
    // Takes the step and waits until the view has finished loading the address. The address
    // shows before its load ends, and on a slow machine the end of the load before may still be
    // on its way: a next step taken on either would start from the page before.
    static bool LoadsAfter(QWebEngineView* view, const QUrl& url, const std::function<void()>& step, int ms = 15000)
    {
        bool loaded = false;
        const QMetaObject::Connection finished = QObject::connect(
            view, &QWebEngineView::loadFinished, view, [&](bool) { loaded = loaded || view->url() == url; });
        step();
        QElapsedTimer timer;
        timer.start();
        while (!loaded && timer.elapsed() < ms)
            QTest::qWait(20);
        QObject::disconnect(finished);
        return loaded;
    }
    static void Load(CBrowserPage* page, const QString& address)
    {
        ASSERT_TRUE(LoadsAfter(page->Browser(), CBrowserWebPage::AddressFromText(address),
                               [&] { page->Navigate(address); }))
            << address.toStdString();
    }
};

}  // namespace

TEST_F(BrowserPageTest, TheHomePageOpensASecondAfterTheWindows)
{
    // Timers never fire early, so the moment the view first shows an address is a bound that
    // holds on a loaded machine too, where a fixed wait may already run past the second.
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    CBrowserPage* page = OpenPage("%PATH%TVTLSYS\\HomePage\\root.htm");
    const QString home = GetModuleFolder() + "TVTLSYS/HomePage/root.htm";
    EXPECT_EQ(page->GetExpandedHomeUrl(), home);
    WriteFile(home, "<html><body><a href=products.htm>p</a><img src=vantrel.svg></body></html>");
    QWebEngineView* view = page->Browser();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(page->AddressText(), home);
    qint64 firstAddressAt = view->url().isEmpty() ? -1 : sinceOpen.elapsed();
    QObject::connect(view, &QWebEngineView::urlChanged, view, [&] {
        if (firstAddressAt < 0)
            firstAddressAt = sinceOpen.elapsed();
    });
    EXPECT_TRUE(WaitFor(view, QUrl::fromLocalFile(home)));
    EXPECT_GE(firstAddressAt, CBrowserPage::kFirstNavigationDelayMs);
}

TEST_F(BrowserPageTest, AHomeAddressOfAnyLengthIsLoadedAndSaved)
{
    const QString longAddress = "http://127.0.0.1/" + QString(1000, u'x');
    SetNumber(kPageKey, "TYPE", 2);
    SetText(kPageKey, "HOMEURL", longAddress);
    MakeBar();
    CPageNode* page = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0);
    EXPECT_EQ(page->ContentAs<CBrowserPage>()->GetHomeUrl(), longAddress);
    page->Save();
    EXPECT_EQ(Text(kPageKey, "HOMEURL"), longAddress);
}

TEST_F(BrowserPageTest, PreviousAndNextShowWhereTheyLed)
{
    LocalServer server;
    ASSERT_TRUE(server.isListening());
    const QString file = GetModuleFolder() + "page.htm";
    WriteFile(file, "<html><body>file</body></html>");
    CBrowserPage* page = OpenPage(server.Url("/a"));
    QWebEngineView* view = page->Browser();
    ASSERT_TRUE(LoadsAfter(view, QUrl(server.Url("/a")), [] {}));
    // At the start of the history: nothing moves, the address stays.
    page->AddressBox()->setEditText("typed");
    page->OnCommand(CBrowserPage::ID_PREVIOUS);
    QTest::qWait(200);
    EXPECT_EQ(page->AddressText(), "typed");

    Load(page, server.Url("/b"));
    Load(page, file);
    const auto command = [page](int id) { return [page, id] { page->OnCommand(id); }; };
    ASSERT_TRUE(LoadsAfter(view, QUrl(server.Url("/b")), command(CBrowserPage::ID_PREVIOUS)));
    EXPECT_EQ(page->AddressText(), server.Url("/b"));
    ASSERT_TRUE(LoadsAfter(view, QUrl(server.Url("/a")), command(CBrowserPage::ID_PREVIOUS)));
    EXPECT_EQ(page->AddressText(), server.Url("/a"));
    ASSERT_TRUE(LoadsAfter(view, QUrl::fromLocalFile(file), [page] {
        page->OnCommand(CBrowserPage::ID_NEXT);
        page->OnCommand(CBrowserPage::ID_NEXT);
    }));
    QTest::qWait(100);
    EXPECT_EQ(page->AddressText(), file);

    QSignalSpy home(view, &QWebEngineView::loadFinished);
    page->OnCommand(CBrowserPage::ID_HOME);
    EXPECT_EQ(page->AddressText(), server.Url("/a"));
    ASSERT_TRUE(home.wait(15000));
    EXPECT_EQ(view->url(), QUrl(server.Url("/a")));
    // A page that asks for a new window opens in the same view.
    QWidget* surface = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(surface, QPoint(40, 40));
    QTest::qWait(100);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::qWait(50);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(WaitFor(view, QUrl(server.Url("/b"))));
}

TEST_F(BrowserPageTest, OnlyWebAndFileAddressesOpen)
{
    LocalServer server;
    const QString file = GetModuleFolder() + "page.htm";
    WriteFile(file, "<html><body>file</body></html>");
    CBrowserPage* page = OpenPage(server.Url("/a"));
    QWebEngineView* view = page->Browser();
    ASSERT_TRUE(WaitFor(view, QUrl(server.Url("/a"))));
    struct Case {
        const char* label;
        QString address;
        bool opens;
    };
    const Case cases[] = {
        {"http", server.Url("/b"), true},
        {"a local path", file, true},
        {"ftp", "ftp://127.0.0.1/file", false},
        {"data", "data:text/html,<h1>x</h1>", false},
        {"javascript", "javascript:alert(1)", false},
        {"view-source", "view-source:" + server.Url("/a"), false},
        {"about", "about:blank", false},
        {"a redirect to ftp", server.Url("/to-ftp"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load(page, server.Url("/a"));
        page->Navigate(c.address);
        const QUrl expected = c.opens ? CBrowserWebPage::AddressFromText(c.address) : QUrl(server.Url("/a"));
        if (c.opens)
            EXPECT_TRUE(WaitFor(view, expected));
        else
            QTest::qWait(300);
        EXPECT_EQ(view->url(), expected);
    }
    // A page's own script is held to the same addresses.
    Load(page, server.Url("/a"));
    page->Browser()->page()->runJavaScript("location.href = 'ftp://127.0.0.1/file'");
    QTest::qWait(300);
    EXPECT_EQ(view->url(), QUrl(server.Url("/a")));
}

TEST_F(BrowserPageTest, TheAddressBoxCompletesUntilBackspaceAndEnterOpensWhatItShows)
{
    // Typed as a hand types: the keys go to the window, which gives them to the box with the focus.
    LocalServer server;
    CBrowserPage* page = OpenPage(server.Url("/a"));
    QComboBox* box = page->AddressBox();
    box->addItem(server.Url("/b"));
    QLineEdit* edit = box->lineEdit();
    edit->clear();
    handinput::Type(box, "http://127");
    EXPECT_EQ(edit->text(), server.Url("/b"));
    EXPECT_EQ(edit->selectedText(), server.Url("/b").mid(10));
    // Backspace takes the completion away, and typing on completes no more.
    handinput::KeyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "http://127");
    handinput::KeyClick(box, Qt::Key_End);
    handinput::KeyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "http://12");
    // Any other key turns it on again.
    handinput::Type(box, "7.0.0.1:");
    EXPECT_EQ(edit->text(), server.Url("/b"));

    edit->clear();
    handinput::Type(box, server.Url("/a").chopped(1) + "b?q=1");
    handinput::KeyClick(box, Qt::Key_Return);
    EXPECT_TRUE(WaitFor(page->Browser(), QUrl(server.Url("/b?q=1"))));
    EXPECT_EQ(box->count(), 1);  // the page adds no entries
}

TEST(BrowserAddress, SchemesAndTypedAddresses)
{
    EXPECT_TRUE(CBrowserWebPage::IsOpenable(QUrl("HTTPS://example.com/")));
    EXPECT_FALSE(CBrowserWebPage::IsOpenable(QUrl("mailto:someone@example.com")));
    EXPECT_EQ(CBrowserWebPage::AddressFromText("/tmp/a b.htm"), QUrl::fromLocalFile("/tmp/a b.htm"));
    EXPECT_EQ(CBrowserWebPage::AddressFromText("example.com"), QUrl("http://example.com"));
}
