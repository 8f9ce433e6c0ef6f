#pragma once
// The texts of a shown window that its controls cut: each label's, button's, check box's, group
// box title's, list header's and tab's text measured in the control's font against the room the
// control gives it (a tab's line against its height too). What is cut is described, one line a
// text ("QLabel "Name:" needs 60, has 52").
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>

#include "ui/screenroom.h"

namespace textroom {

// The width of the widest line of a control's text, its mnemonic ampersands left out.
inline int TextWidth(const QFontMetrics& metrics, QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QStringList CutTexts(const QWidget& window)
{
    QStringList cut;
    const auto check = [&](const QWidget* control, const QString& text, int needed, int room) {
        if (!text.trimmed().isEmpty() && needed > room)
            cut << QStringLiteral("%1 \"%2\" in %3: needs %4, has %5")
                       .arg(QString::fromLatin1(control->metaObject()->className()), text,
                            control->objectName().isEmpty() ? QStringLiteral("?") : control->objectName())
                       .arg(needed)
                       .arg(room);
    };
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (label->wordWrap() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text()))
                continue;
            const int indent = label->indent() > 0 ? label->indent() : 0;
            check(label, label->text(), TextWidth(label->fontMetrics(), label->text()),
                  label->contentsRect().width() - 2 * label->margin() - indent);
        } else if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
            const auto* box = static_cast<const QAbstractButton*>(control);
            // The indicator and its spacing as the style gives them, then the text.
            const bool radio = qobject_cast<const QRadioButton*>(control);
            const QStyle::PixelMetric indicator = radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
            const QStyle::PixelMetric spacing = radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing;
            const int before = box->style()->pixelMetric(indicator, nullptr, box) + box->style()->pixelMetric(spacing, nullptr, box);
            check(box, box->text(), before + TextWidth(box->fontMetrics(), box->text()), box->width());
        } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            check(button, button->text(), TextWidth(button->fontMetrics(), button->text()) + 4, button->width());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
            check(group, group->title(), TextWidth(group->fontMetrics(), group->title()) + 12, group->width());
        } else if (const auto* header = qobject_cast<const QHeaderView*>(control)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
                // The last section may stretch to the view's end: its room reaches there.
                int room = header->sectionSize(section);
                if (header->visualIndex(section) == header->count() - 1)
                    room = std::max(room, header->viewport()->width() - header->sectionViewportPosition(section));
                check(header, text, TextWidth(header->fontMetrics(), text) + 8, room);
            }
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                check(tabs, tabs->tabText(tab), TextWidth(tabs->fontMetrics(), tabs->tabText(tab)) + 4, tabs->tabRect(tab).width());
                // Its line, below the frame's top edge.
                check(tabs, tabs->tabText(tab), tabs->fontMetrics().height() + 2, tabs->tabRect(tab).height());
                // Chinese glyphs as tall as the desktop font's letters: smaller, no one reads them.
                if (tabs->tabText(tab).contains(QRegularExpression(QStringLiteral("\\p{Han}"))))
                    check(tabs, tabs->tabText(tab) + QStringLiteral(" (glyph height)"),
                          QFontMetrics(QApplication::font()).ascent(), tabs->fontMetrics().ascent());
            }
        }
    }
    return cut;
}

// What of a shown window does not fit its screen: the window with its frame (as the window system
// told it, else the allowance for one) beyond the screen's available area, and a scroll bar of a
// dialog kept on screen in a direction in which the dialog could still grow.
inline QStringList RoomTrouble(const QWidget& window)
{
    QStringList trouble;
    const QRect available = window.screen()->availableGeometry();
    const QRect outer = window.geometry().marginsAdded(ui::frameMargins(window));
    const auto rect = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    if (!available.contains(outer))
        trouble << QStringLiteral("with its frame %1, beyond the screen's %2").arg(rect(outer), rect(available));
    const QRect room = ui::contentRoom(window);
    if (const auto* scroll = window.findChild<const QScrollArea*>(QStringLiteral("screenRoomScroll"))) {
        if (scroll->horizontalScrollBar()->isVisible() && window.width() < room.width())
            trouble
                << QStringLiteral("scrolls sideways %1 wide with room for %2").arg(window.width()).arg(room.width());
        if (scroll->verticalScrollBar()->isVisible() && window.height() < room.height())
            trouble << QStringLiteral("scrolls down %1 high with room for %2").arg(window.height()).arg(room.height());
    }
    return trouble;
}

}  // namespace textroom
