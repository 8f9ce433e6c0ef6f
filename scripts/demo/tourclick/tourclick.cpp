// TOURTAB asks for a page's name and clicks its tab. TOURFOLDER asks for a folder's number (from
// 1) in the shown folder bar and clicks its caption. TOURCLICK asks for an item's name and clicks
// it in the shown Command List, Command Tree or Software Tablet (a tree node's closed parents are
// opened first, by their expand buttons). TOURSHOT asks for a file and writes a picture of the
// host's window there. Everything is found by what a person sees: class names, texts, places.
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
    // The bar's folders are its children named "folder<id>", in the bar's order; captions stack
    // above the open folder and below it, all of one height.
    QList<QWidget*> folders;
    for (QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith(QLatin1String("folder")))
            folders << child;
    std::sort(folders.begin(), folders.end(),
              [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
    const int open = int(folders.indexOf(content));
    const int target = number.toInt() - 1;
    if (open < 0 || target < 0 || target >= folders.size()) {
        Fail(QStringLiteral("no folder %1").arg(number));
        return;
    }
    const int caption = content->geometry().top() / (open + 1);
    const int y = target <= open ? target * caption + caption / 2
                                 : bar->height() - (int(folders.size()) - target) * caption + caption / 2;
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
        cad::commandStack().addCommand(group, QStringLiteral("TOURSHOT"), QStringLiteral("TOURSHOT"), cad::CMD_MODAL,
                                       TourShot);
    } else if (msg == cad::kUnloadAppMsg) {
        cad::commandStack().removeGroup(group);
    }
    return cad::kRetOK;
}
