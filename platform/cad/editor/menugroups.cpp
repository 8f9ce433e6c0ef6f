// Menu groups: MENULOAD records a menu file's group and shows the tool bars of its ***TOOLBARS
// section in the main window; MENUUNLOAD takes them away.
#include "cad/application.h"
#include "cad/editor.h"
#include "cad/inputstream.h"
#include "os/codepage.h"
#include "ui/bmpreader.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace cad {

namespace {

struct ToolButton {
    QString tip;
    QString smallBitmap, largeBitmap;
    QString macro;
};

struct Toolbar {
    QString alias;  // the **name that begins its part of the section
    QString name;
    QString orientation = QStringLiteral("_Floating");
    bool shown = true;
    int x = 0, y = 0;
    std::vector<ToolButton> buttons;
};

struct MenuGroup {
    QString name;  // as written
    std::vector<QPointer<QToolBar>> toolbars;
};

std::map<QString, MenuGroup>& menuGroups()  // upper-case group name -> the group
{
    static std::map<QString, MenuGroup> groups;
    return groups;
}

// The arguments of "_Toolbar(...)" or "_Button(...)": texts in double quotes, the rest trimmed.
QStringList arguments(const QString& call)
{
    const qsizetype open = call.indexOf(u'(');
    const qsizetype close = call.lastIndexOf(u')');
    QStringList args;
    if (open < 0 || close < open)
        return args;
    QString current;
    bool quoted = false;
    for (QChar c : QStringView(call).mid(open + 1, close - open - 1)) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            args << current.trimmed();
            current.clear();
        } else
            current += c;
    }
    args << current.trimmed();
    return args;
}

// The ***TOOLBARS section: "**alias" begins a tool bar; then lines "ID [_Toolbar(name, orientation,
// _Show|_Hide, x, y, rows)]" and "ID [_Button(tip, small bitmap, large bitmap)]macro". Items of
// other kinds are passed over.
std::vector<Toolbar> readToolbars(const QStringList& lines)
{
    std::vector<Toolbar> bars;
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QStringLiteral("***"))) {
            inSection = line.compare(QStringLiteral("***TOOLBARS"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        if (line.startsWith(QStringLiteral("**"))) {
            bars.emplace_back();
            bars.back().alias = line.mid(2).trimmed();
            continue;
        }
        const qsizetype open = line.indexOf(u'[');
        const qsizetype close = line.indexOf(u']', open);
        if (bars.empty() || open < 0 || close < 0)
            continue;
        const QString label = line.mid(open + 1, close - open - 1).trimmed();
        const QStringList args = arguments(label);
        Toolbar& bar = bars.back();
        if (label.startsWith(QStringLiteral("_Toolbar"), Qt::CaseInsensitive) && !args.isEmpty()) {
            bar.name = args.value(0);
            bar.orientation = args.value(1, bar.orientation);
            bar.shown = args.value(2).compare(QStringLiteral("_Hide"), Qt::CaseInsensitive) != 0;
            bar.x = args.value(3).toInt();
            bar.y = args.value(4).toInt();
        } else if (label.startsWith(QStringLiteral("_Button"), Qt::CaseInsensitive) && !args.isEmpty()) {
            bar.buttons.push_back({args.value(0), args.value(1), args.value(2), line.mid(close + 1).trimmed()});
        }
    }
    return bars;
}

// A macro as the keys it types: ^C cancels, ";" and ^M are Enter, and the macro ends with an Enter.
QString macroKeys(const QString& macro)
{
    QString keys;
    for (qsizetype i = 0; i < macro.size(); ++i) {
        const QChar c = macro[i];
        if (c == u'^' && i + 1 < macro.size() && (macro[i + 1] == u'C' || macro[i + 1] == u'M')) {
            keys += macro[++i] == u'C' ? QChar(kEscape) : QChar(u'\n');
        } else {
            keys += c == u';' ? QChar(u'\n') : c;
        }
    }
    return keys + u'\n';
}

QPixmap bitmap(const QString& name)
{
    const QString path = name.isEmpty() ? QString() : findFile(name);
    if (path.isEmpty())
        return {};
    const ui::BmpResult read = ui::readBmpFile(path);
    return read ? QPixmap::fromImage(read.bmp.image) : QPixmap();
}

Qt::ToolBarArea dockedArea(const QString& orientation)
{
    if (orientation.compare(QStringLiteral("_Bottom"), Qt::CaseInsensitive) == 0)
        return Qt::BottomToolBarArea;
    if (orientation.compare(QStringLiteral("_Left"), Qt::CaseInsensitive) == 0)
        return Qt::LeftToolBarArea;
    if (orientation.compare(QStringLiteral("_Right"), Qt::CaseInsensitive) == 0)
        return Qt::RightToolBarArea;
    if (orientation.compare(QStringLiteral("_Top"), Qt::CaseInsensitive) == 0)
        return Qt::TopToolBarArea;
    return Qt::NoToolBarArea;  // floating
}

// Where a floating tool bar goes: (x, y) from the window's top left corner, kept on the window's
// screen whatever numbers the file gives.
QPoint floatingPosition(const QMainWindow& window, const QToolBar& toolbar, const Toolbar& bar)
{
    qint64 x = qint64(window.geometry().left()) + bar.x;
    qint64 y = qint64(window.geometry().top()) + bar.y;
    if (const QScreen* screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        x = std::clamp<qint64>(x, room.left(), std::max<qint64>(room.left(), qint64(room.right()) + 1 - toolbar.width()));
        y = std::clamp<qint64>(y, room.top(), std::max<qint64>(room.top(), qint64(room.bottom()) + 1 - toolbar.height()));
    }
    return {int(std::clamp<qint64>(x, INT_MIN, INT_MAX)), int(std::clamp<qint64>(y, INT_MIN, INT_MAX))};
}

constexpr int kIconSide = 16;  // a tool bar's icons; no tool bar is smaller than one

// Why the window cannot show the tool bars (laying them out would hang it): a label longer than a
// row of characters across the screen, or more tool bars than the screen holds at one icon each.
// Empty when it can.
QString unshowable(const QMainWindow& window, const std::vector<Toolbar>& bars, const QString& path)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return {};
    const QSize room = screen->availableGeometry().size();
    const qint64 holds = qint64(room.width() / kIconSide) * (room.height() / kIconSide);
    if (qint64(bars.size()) > holds)
        return QStringLiteral("\n%1 has %2 tool bars, more than a screen holds (%3): the menu file is not loaded.")
            .arg(path)
            .arg(bars.size())
            .arg(holds);
    const qsizetype chars = room.width() / std::max(1, QFontMetrics(window.font()).averageCharWidth());
    for (size_t i = 0; i < bars.size(); ++i) {
        const Toolbar& bar = bars[i];
        bool tooLong = bar.alias.size() > chars || bar.name.size() > chars;
        for (const ToolButton& button : bar.buttons)
            tooLong = tooLong || button.tip.size() > chars;
        if (tooLong)
            return QStringLiteral("\nTool bar %1 of %2 has a label longer than a screen's width of characters (%3): the "
                                  "menu file is not loaded.")
                .arg(i + 1)
                .arg(path)
                .arg(chars);
    }
    return {};
}

// The tool bar in the main window: docked on its side, or floating over the window at (x, y)
// from its top left corner. Its buttons type their macros when clicked.
QToolBar* makeToolbar(QMainWindow& window, const Toolbar& bar)
{
    auto* toolbar = new QToolBar(bar.name.isEmpty() ? bar.alias : bar.name, &window);
    toolbar->setObjectName(bar.alias);
    toolbar->setIconSize(QSize(16, 16));
    for (const ToolButton& button : bar.buttons) {
        QIcon icon;
        for (const QString& file : {button.smallBitmap, button.largeBitmap})
            if (const QPixmap picture = bitmap(file); !picture.isNull())
                icon.addPixmap(picture);
        QAction* action = toolbar->addAction(icon, button.tip);
        action->setToolTip(button.tip);
        const QString keys = macroKeys(button.macro);
        QObject::connect(action, &QAction::triggered, toolbar, [keys] { postCommand(keys); });
    }
    const Qt::ToolBarArea area = dockedArea(bar.orientation);
    if (area != Qt::NoToolBarArea) {
        window.addToolBar(area, toolbar);
        toolbar->setVisible(bar.shown);
    } else {
        toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        toolbar->setFloatable(true);
        toolbar->adjustSize();
        toolbar->move(floatingPosition(window, *toolbar, bar));
        toolbar->setVisible(bar.shown);
    }
    return toolbar;
}

}  // namespace

Es menuLoad(const QString& path, QString* groupName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Es::eFileNotFound;
    // Menu files declare no encoding: an older one is in the system's code page.
    const QStringList lines = os::decodeOutsideText(file.readAll()).split(u'\n');
    QString group;
    static const QString tag = QStringLiteral("***MENUGROUP=");
    for (const QString& line : lines)
        if (line.trimmed().startsWith(tag, Qt::CaseInsensitive)) {
            group = line.trimmed().mid(tag.size()).trimmed();
            break;
        }
    if (group.isEmpty())
        group = QFileInfo(path).completeBaseName();
    if (group.isEmpty())
        return Es::eInvalidInput;
    QMainWindow* window = mainWindow();
    const std::vector<Toolbar> bars = window ? readToolbars(lines) : std::vector<Toolbar>();
    if (window)
        if (const QString why = unshowable(*window, bars, path); !why.isEmpty()) {
            print(why);
            return Es::eInvalidInput;  // a group loaded before keeps its tool bars
        }
    menuUnload(group);  // loaded again: its tool bars anew
    MenuGroup& entry = menuGroups()[group.toUpper()];
    entry.name = group;
    for (const Toolbar& bar : bars)
        entry.toolbars.emplace_back(makeToolbar(*window, bar));
    if (groupName)
        *groupName = group;
    return Es::eOk;
}

bool menuUnload(const QString& groupName)
{
    auto it = menuGroups().find(groupName.toUpper());
    if (it == menuGroups().end())
        return false;
    for (const QPointer<QToolBar>& toolbar : it->second.toolbars)
        delete toolbar.data();
    menuGroups().erase(it);
    return true;
}

bool isMenuGroupLoaded(const QString& groupName) { return menuGroups().count(groupName.toUpper()) != 0; }

QStringList loadedMenuGroups()
{
    QStringList list;
    for (const auto& [key, group] : menuGroups())
        list << group.name;
    return list;
}

QList<QToolBar*> menuToolbars(const QString& groupName)
{
    QList<QToolBar*> list;
    auto it = menuGroups().find(groupName.toUpper());
    if (it != menuGroups().end())
        for (const QPointer<QToolBar>& toolbar : it->second.toolbars)
            if (toolbar)
                list << toolbar.data();
    return list;
}

void unloadAllMenuGroups()
{
    while (!menuGroups().empty())
        menuUnload(menuGroups().begin()->first);
}

}  // namespace cad
