#include "../support/dialogscript.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/screenroom.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A dialog with one name field whose OK refuses an empty name (it stays open), and a button that
// opens a second dialog of its kind.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr) : QDialog(parent)
    {
        auto* layout = new QVBoxLayout(this);
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("name"));
        layout->addWidget(m_name);
        auto* inner = new QPushButton(QStringLiteral("More"), this);
        inner->setObjectName(QStringLiteral("more"));
        layout->addWidget(inner);
        connect(inner, &QPushButton::clicked, this, [this] {
            NameDialog second(this);
            innerResult = ui::execDialog(second);
            innerName = second.name;
        });
    }
    void accept() override
    {
        if (m_name->text().isEmpty())
            return;  // stays open
        name = m_name->text();
        QDialog::accept();
    }
    QString name;
    int innerResult = -1;
    QString innerName;

private:
    QLineEdit* m_name;
};

}  // namespace

TEST(ExecDialog, HookFillsAndAnswersEveryDialogInTheOrderTheyOpen)
{
    using dialogtest::DialogScript;
    DialogScript script;
    script.Then<NameDialog>([](NameDialog& d) {
              EXPECT_TRUE(d.isVisible());  // answered from inside the modal run
              dialogtest::Type(d, "name", QStringLiteral("outer"));
              dialogtest::Click(d, "more");  // opens the second dialog, answered by the next step
              d.accept();
          })
        .Then<NameDialog>([](NameDialog& d) {
            dialogtest::Type(d, "name", QStringLiteral("inner"));
            d.accept();
        });
    NameDialog dialog;
    EXPECT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.name, "outer");
    EXPECT_EQ(dialog.innerResult, QDialog::Accepted);
    EXPECT_EQ(dialog.innerName, "inner");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ExecDialog, ADialogTheHookLeavesOpenIsCancelled)
{
    dialogtest::DialogScript script;
    // OK refused (empty name): still open when the step ends.
    script.Then<NameDialog>([](NameDialog& d) { d.accept(); })
        .Then<NameDialog>([](NameDialog&) { throw 1; })  // a failing step cancels too
        .Then<NameDialog>([](NameDialog&) {});
    for (int i = 0; i < 3; ++i) {
        NameDialog dialog;
        EXPECT_EQ(ui::execDialog(dialog), QDialog::Rejected);
        EXPECT_TRUE(dialog.name.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
    // The same dialog object run again is answered again.
    script.Then<NameDialog>([](NameDialog& d) {
        dialogtest::Type(d, "name", QStringLiteral("again"));
        d.accept();
    });
    NameDialog dialog;
    script.Then<NameDialog>([](NameDialog& d) { d.reject(); });
    EXPECT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(ui::execDialog(dialog), QDialog::Rejected);
}

// The window that a modal dialog blocks gets a new native window while the dialog runs (as when
// a web view first joins it): the dialog comes back above it as its child and keeps the keys, so
// that the blocked window is not left over an unseen dialog.
TEST(ExecDialog, AModalDialogComesBackAboveTheWindowItBlocksWhenThatWindowIsMadeAgain)
{
    QMainWindow owner;
    owner.resize(400, 300);
    owner.show();
    const std::function<void()> runs[] = {
        [&] {
            NameDialog dialog(&owner);
            ui::execDialog(dialog);
        },
        [&] { ui::MessageBox(&owner, QStringLiteral("Save changes?"), {}, ui::MB_YESNOCANCEL); },
    };
    for (const auto& run : runs) {
        bool checked = false;
        QTimer::singleShot(50, &owner, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            owner.setWindowFlags(owner.windowFlags() ^ Qt::WindowContextHelpButtonHint);
            owner.show();
            QTimer::singleShot(50, &owner, [&, modal] {
                EXPECT_EQ(QApplication::activeWindow(), modal);
                EXPECT_EQ(modal->windowHandle()->transientParent(), owner.windowHandle());
                checked = true;
                static_cast<QDialog*>(modal)->reject();
            });
        });
        run();
        EXPECT_TRUE(checked);
    }
}

// A box of a text far longer than a screen holds (an outside file's long line) shows its
// beginning and its end, and opens at once; the whole text took a label minutes to lay out.
TEST(ExecDialog, AMessageBoxOfAHugeTextShowsItsBeginningAndEnd)
{
    const QString middle(300000, u'x');
    const QString text = QStringLiteral("Can't Create ") + middle + QStringLiteral("\U00010437 Registry Data ");
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    ui::MessageBox(nullptr, text);
    EXPECT_LE(shown.size(), 4001);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Can't Create xxx")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("xxx\U00010437 Registry Data "))) << shown.right(40).toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

#include "execdialog_test.moc"

// A dialog taller than the screen (one that is so from the start, one whose layout of fixed size
// unfolds beyond it as it runs, as an Advance button does) takes no more than the screen's room
// and scrolls, so that its OK button can be reached; one that fits stays as it is. Its frame stays
// within the screen, also when it unfolds below the screen's bottom.
TEST(ExecDialog, ADialogTallerThanTheScreenScrollsToItsButtons)
{
    const struct {
        const char* label;
        int startHeight;   // the tall part's height at the start
        int unfoldHeight;  // its height once the dialog runs; 0: none
        bool scrolls;
        int width = 300;
        bool atBottom = false;  // moved to the screen's bottom before it unfolds
    } cases[] = {
        {"fits", 100, 0, false},
        {"taller from the start", 3000, 0, true},
        {"unfolds beyond the screen", 100, 3000, true},
        {"wider than the screen", 100, 0, true, 5000},
        {"unfolds below the screen's bottom", 100, 300, false, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* tall = new QWidget(&dialog);
        tall->setFixedSize(c.width, c.startHeight);
        layout->addWidget(tall);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(ok);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        bool clicked = false;
        const ui::DialogHook old = ui::setDialogHook([&](QDialog& shown) {
            if (c.atBottom) {
                const QRect available = shown.screen()->availableGeometry();
                shown.move(shown.x(), available.bottom() - shown.frameGeometry().height());
                QCoreApplication::processEvents();
            }
            if (c.unfoldHeight) {
                tall->setFixedSize(c.width, c.unfoldHeight);
                shown.layout()->activate();
                shown.adjustSize();
            }
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            const QRect screenRoom = ui::contentRoom(shown);
            EXPECT_LE(shown.height(), screenRoom.height());
            EXPECT_LE(shown.width(), screenRoom.width());
            // Its frame too, the title bar by which a person moves it.
            const QRect frame = shown.geometry().marginsAdded(ui::frameMargins(shown));
            EXPECT_TRUE(shown.screen()->availableGeometry().contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            auto* scroll = shown.findChild<QScrollArea*>();
            EXPECT_EQ(scroll != nullptr, c.scrolls);
            if (scroll) {
                scroll->ensureWidgetVisible(ok);
                QCoreApplication::processEvents();
                EXPECT_FALSE(ok->visibleRegion().isEmpty());
            }
            // The button where the dialog shows it, as a person clicks it.
            const QPoint centre = ok->mapTo(&shown, ok->rect().center());
            EXPECT_TRUE(shown.rect().contains(centre));
            if (shown.childAt(centre) == ok) {
                ok->click();
                clicked = true;
            }
        });
        EXPECT_EQ(ui::execDialog(dialog), QDialog::Accepted);
        EXPECT_TRUE(clicked);
        ui::setDialogHook(old);
    }
}

// A window placed past an edge of the screen, or larger than it, comes back within the screen's
// available area, whole.
TEST(ExecDialog, AWindowPastAnEdgeOfTheScreenIsBroughtBackWhole)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* label;
        QPoint at;
        QSize size;
    } cases[] = {
        {"past the left", available.topLeft() + QPoint(-500, 50), {300, 200}},
        {"past the top", available.topLeft() + QPoint(50, -500), {300, 200}},
        {"past the right", available.topRight() + QPoint(-100, 50), {300, 200}},
        {"past the bottom", available.bottomLeft() + QPoint(50, -100), {300, 200}},
        {"larger than the screen", available.topLeft() + QPoint(-20, -20), available.size() + QSize(400, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.resize(c.size);
        window.move(c.at);
        window.show();
        QCoreApplication::processEvents();
        ui::keepOnScreen(window);
        QCoreApplication::processEvents();
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
            << "x" << window.frameGeometry().height();
    }
}

// A shown window whose frame lies beyond the screen's available area moves just within it; one
// whose frame lies within stays where it is. While the window system has not told the frame (as
// just after a window is shown; here a window without one), the window's position is where its
// frame goes, but a window shrunk to the screen's room is placed by its contents with room for the
// title bar it will get: the shrinking keeps the contents' top left, and a window at the screen's
// top would get its title bar above the screen.
TEST(ExecDialog, AWindowIsMovedOnlyAsFarAsItsFrameNeedsToLieWithinTheScreen)
{
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "frame told" : "frame not told");
        QWidget window(nullptr, told ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
        window.resize(200, 100);
        window.show();
        const QRect available = window.screen()->availableGeometry();
        const QMargins frame = ui::frameMargins(window);
        EXPECT_GE(frame.top(), told ? 1 : 24);
        const QPoint top(available.left() + 50, available.top());
        const QSize small(200, 100);
        const QSize tall(200, available.height() * 2);
        const QSize room(200, available.height() - frame.top() - frame.bottom());
        const struct {
            const char* label;
            QPoint at;  // the contents' top left, asked for
            QSize size;
            QRect expected;  // the contents after
        } cases[] = {
            {"within", available.center(), small, QRect(available.center(), small)},
            {"contents at the top", top, small,
             QRect(told ? top + QPoint(0, frame.top()) : top, small)},
            {"beyond the top left", available.topLeft() - QPoint(30, 30), small,
             QRect(told ? available.topLeft() + QPoint(frame.left(), frame.top()) : available.topLeft(), small)},
            {"beyond the bottom right", available.bottomRight(), small,
             QRect(available.bottomRight()
                       - (told ? QPoint(199 + frame.right(), 99 + frame.bottom())
                               : QPoint(199 + frame.left() + frame.right(), 99 + frame.top() + frame.bottom())),
                   small)},
            {"taller than the screen at its top", top, tall, QRect(top + QPoint(0, frame.top()), room)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            window.setGeometry(QRect(c.at, c.size));
            ui::keepOnScreen(window);
            const QRect after = window.geometry();
            EXPECT_EQ(after, c.expected) << after.x() << "," << after.y() << " " << after.width() << "x"
                                         << after.height();
        }
    }
}
