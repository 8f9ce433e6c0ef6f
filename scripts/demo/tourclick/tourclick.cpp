// TOURTAB asks for a page's name and clicks its tab. TOURFOLDER asks for a folder's number (from
// 1) in the shown folder bar and clicks its caption. TOURCLICK asks for an item's name and clicks
// it in the shown Command List, Command Tree or Software Tablet (a tree node's closed parents are
// opened first, by their expand buttons). TOUREXPAND opens every row of the shown BOM tree lists.
// TOURSHOT asks for a file and writes a picture of the host's window there. Everything is found
// by what a person sees: class names, texts, places.
#include "cad/application.h"
#include "cad/commands.h"
#include "cad/editor.h"
#include "cad/linker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTreeWidget>

namespace {

bool Is(const QWidget* w, const char* className)
{
    return w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0;
}

template <class Test> QWidget* FindVisible(Test test)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && test(w))
            return w;
    return nullptr;
}

void Click(QWidget* target, const QPoint& local)
{
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

bool Ask(const char* prompt, QString* answer)
{
    return cad::getString(true, QString::fromLatin1(prompt), answer) == cad::RTNORM;
}

void Fail(const QString& what)
{
    cad::print(QStringLiteral("\nTOUR: %1").arg(what));
}

void TourTab()
{
    QString page;
    if (!Ask("\nPage tab to click: ", &page))
        return;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* tabs = qobject_cast<QTabBar*>(w);
        if (!tabs || !tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).compare(page, Qt::CaseInsensitive) == 0) {
                Click(tabs, tabs->tabRect(i).center());
                return;
            }
    }
    Fail(QStringLiteral("no page tab \"%1\"").arg(page));
}

// The shown content of a command folder, and the folder bar that holds it.
QWidget* ShownContent()
{
    return FindVisible([](QWidget* w) {
        return Is(w, "CCommandListCtrl") || Is(w, "CCommandTreeCtrl") || Is(w, "CSoftTabletWnd");
    });
}

void TourFolder()
{
    QString number;
    if (!Ask("\nFolder to open (1, 2, ...): ", &number))
        return;
    QWidget* content = ShownContent();
    QWidget* bar = content ? content->parentWidget() : nullptr;
    if (!bar) {
        Fail(QStringLiteral("no folder bar"));
        return;
    }
    // The open folder's place in the bar comes from its window's name, "folder<6000 + index>"
    // (the folder's index in its page); the bar makes the other folders' windows only when they
    // open. Captions stack above the open folder's window and below it, all of one height.
    const int open = content->objectName().startsWith(QLatin1String("folder"))
                         ? content->objectName().mid(6).toInt() - 6000
                         : -1;
    const int target = number.toInt() - 1;
    const int caption = open >= 0 ? content->geometry().top() / (open + 1) : 0;
    const int count = caption > 0 ? open + 1 + (bar->contentsRect().bottom() - content->geometry().bottom()) / caption : 0;
    if (open < 0 || target < 0 || target >= count) {
        Fail(QStringLiteral("no folder %1").arg(number));
        return;
    }
    const int y = target <= open ? target * caption + caption / 2
                                 : bar->height() - (count - target) * caption + caption / 2;
    Click(bar, QPoint(bar->width() / 2, y));
}

void TourClick()
{
    QString name;
    if (!Ask("\nItem to click: ", &name))
        return;
    QWidget* content = ShownContent();
    if (auto* list = qobject_cast<QListWidget*>(content)) {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            Click(list->viewport(), list->visualItemRect(found.first()).center());
            return;
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(content)) {
        const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchFixedString | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            QList<QTreeWidgetItem*> closed;
            for (QTreeWidgetItem* up = found.first()->parent(); up; up = up->parent())
                if (!up->isExpanded())
                    closed.prepend(up);
            for (QTreeWidgetItem* parent : closed) {
                const QRect label = tree->visualItemRect(parent);
                Click(tree->viewport(), QPoint(label.left() - tree->indentation() / 2, label.center().y()));
            }
            Click(tree->viewport(), tree->visualItemRect(found.first()).center());
            return;
        }
    } else if (content) {
        for (QAbstractButton* button : content->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().compare(name, Qt::CaseInsensitive) == 0) {
                Click(button, button->rect().center());
                return;
            }
    }
    Fail(QStringLiteral("no item \"%1\" in a shown command folder").arg(name));
}

void TourExpand()
{
    bool found = false;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && Is(w, "CColumnTree")) {
            tree->expandAll();
            found = true;
        }
    QApplication::processEvents();
    if (!found)
        Fail(QStringLiteral("no BOM tree list is shown"));
}

void TourShot()
{
    QString file;
    if (cad::getString(true, QStringLiteral("\nPicture file: "), &file) != cad::RTNORM)
        return;
    QApplication::processEvents();
    QMainWindow* window = cad::mainWindow();
    if (!window || !window->grab().save(file, "PNG"))
        Fail(QStringLiteral("cannot write %1").arg(file));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    const QString group = QStringLiteral("TOURCLICK");
    if (msg == cad::kInitAppMsg) {
        cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
        cad::commandStack().addCommand(group, QStringLiteral("TOURTAB"), QStringLiteral("TOURTAB"), cad::CMD_MODAL, TourTab);
        cad::commandStack().addCommand(group, QStringLiteral("TOURFOLDER"), QStringLiteral("TOURFOLDER"), cad::CMD_MODAL,
                                       TourFolder);
        cad::commandStack().addCommand(group, QStringLiteral("TOURCLICK"), QStringLiteral("TOURCLICK"), cad::CMD_MODAL,
                                       TourClick);
        cad::commandStack().addCommand(group, QStringLiteral("TOUREXPAND"), QStringLiteral("TOUREXPAND"),
                                       cad::CMD_MODAL, TourExpand);
        cad::commandStack().addCommand(group, QStringLiteral("TOURSHOT"), QStringLiteral("TOURSHOT"), cad::CMD_MODAL,
                                       TourShot);
    } else if (msg == cad::kUnloadAppMsg) {
        cad::commandStack().removeGroup(group);
    }
    return cad::kRetOK;
}
