#include "syscolors.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

QColor GetSysColor(int index)
{
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    constexpr auto A = QPalette::Active;
    constexpr auto D = QPalette::Disabled;
    constexpr auto I = QPalette::Inactive;
    // By index; an entry with NoRole is an index the system does not define.
    static const Role roles[] = {
        {A, QPalette::Button},           // SCROLLBAR
        {A, QPalette::Dark},             // BACKGROUND
        {A, QPalette::Highlight},        // ACTIVECAPTION
        {I, QPalette::Mid},              // INACTIVECAPTION
        {A, QPalette::Window},           // MENU
        {A, QPalette::Base},             // WINDOW
        {A, QPalette::Shadow},           // WINDOWFRAME
        {A, QPalette::WindowText},       // MENUTEXT
        {A, QPalette::Text},             // WINDOWTEXT
        {A, QPalette::HighlightedText},  // CAPTIONTEXT
        {A, QPalette::Button},           // ACTIVEBORDER
        {I, QPalette::Button},           // INACTIVEBORDER
        {A, QPalette::Mid},              // APPWORKSPACE
        {A, QPalette::Highlight},        // HIGHLIGHT
        {A, QPalette::HighlightedText},  // HIGHLIGHTTEXT
        {A, QPalette::Button},           // BTNFACE
        {A, QPalette::Dark},             // BTNSHADOW
        {D, QPalette::Text},             // GRAYTEXT
        {A, QPalette::ButtonText},       // BTNTEXT
        {D, QPalette::WindowText},       // INACTIVECAPTIONTEXT
        {A, QPalette::Light},            // BTNHIGHLIGHT
        {A, QPalette::Shadow},           // 3DDKSHADOW
        {A, QPalette::Midlight},         // 3DLIGHT
        {A, QPalette::ToolTipText},      // INFOTEXT
        {A, QPalette::ToolTipBase},      // INFOBK
        {A, QPalette::NoRole},           // 25 is not defined
        {A, QPalette::Link},             // HOTLIGHT
        {A, QPalette::Highlight},        // GRADIENTACTIVECAPTION
        {I, QPalette::Mid},              // GRADIENTINACTIVECAPTION
        {A, QPalette::Highlight},        // MENUHILIGHT
        {A, QPalette::Window},           // MENUBAR
    };
    if (index < 0 || index >= int(std::size(roles)) || roles[index].role == QPalette::NoRole)
        return QColor(0, 0, 0);
    return QGuiApplication::palette().color(roles[index].group, roles[index].role);
}

}  // namespace ui
