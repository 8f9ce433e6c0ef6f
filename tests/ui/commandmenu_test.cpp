#include "../support/handinput.h"
#include "ui/commandmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

constexpr ui::MenuEntry kEntries[] = {{7, "Ask"}, {0, nullptr}, {8, "Cancel"}};

// Whether the menu is gone once the event loop has run what it was asked to.
bool Gone(const QPointer<QMenu>& menu)
{
    for (int i = 0; i < 5 && menu; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return menu.isNull();
}

// A shown menu deletes itself once closed, but not while the command chosen from it still runs:
// a command that opens a dialog runs an event loop, and the menu's own code waits for it.
TEST(CommandMenu, AShownMenuOutlivesTheDialogOfItsCommandThenGoes)
{
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    QPointer<QMenu> menu;
    int ran = 0;
    bool aliveDuring = false;
    menu = ui::commandMenu(&owner, 1, "test", kEntries, [&](int id) {
        ran = id;
        QDialog dialog(&owner);
        QTimer::singleShot(0, &dialog, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            aliveDuring = !menu.isNull();
            dialog.reject();
        });
        dialog.exec();
    });
    ui::popupMenu(menu, owner.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(menu->isVisible());
    QAction* ask = ui::menuAction(*menu, 7);
    handinput::Click(menu, menu->actionGeometry(ask).center());
    EXPECT_EQ(ran, 7);
    EXPECT_TRUE(aliveDuring);
    EXPECT_TRUE(Gone(menu));
}

TEST(CommandMenu, AShownMenuClosedWithoutAChoiceGoes)
{
    QWidget owner;
    owner.show();
    QPointer<QMenu> menu = ui::commandMenu(&owner, 1, "test", kEntries, [](int) { ADD_FAILURE() << "no command chosen"; });
    ui::popupMenu(menu, owner.mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu && menu->isVisible());
    EXPECT_TRUE(Gone(menu));
}

}  // namespace

// The Menu key (a context menu event of the keyboard) and Shift+F10 open the menu at the current item of a
// list or tree, in the middle of a widget without one; a right click's event is left to the widget.
TEST(CommandMenu, KeysOpenTheMenuAtTheCurrentItem)
{
    QTreeWidget tree;
    tree.resize(200, 300);
    for (const char* name : {"one", "two", "three"})
        new QTreeWidgetItem(&tree, QStringList{QString::fromLatin1(name)});
    tree.show();
    std::vector<QPoint> opened;
    ui::openMenuFromKeys(&tree, [&](const QPoint& point) { opened.push_back(point); });
    const auto send = [&](QWidget* to, QContextMenuEvent::Reason reason) {
        QContextMenuEvent event(reason, QPoint(5, 5));
        QApplication::sendEvent(to, &event);
    };

    send(&tree, QContextMenuEvent::Keyboard);
    tree.setCurrentItem(tree.topLevelItem(2));
    send(tree.viewport(), QContextMenuEvent::Keyboard);
    send(tree.viewport(), QContextMenuEvent::Mouse);
    // Shift+F10 asks for the same menu; F10 alone and Ctrl+Shift+F10 do not.
    QTest::keyClick(&tree, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(&tree, Qt::Key_F10);
    QTest::keyClick(&tree, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], tree.rect().center());
    const QRect row = tree.visualItemRect(tree.topLevelItem(2));
    EXPECT_EQ(tree.viewport()->mapTo(&tree, row.center()), opened[1]);
    EXPECT_EQ(opened[2], opened[1]);
}
