#pragma once
// ComboNotify: the one family of notifications of the drop-down combos, the colour pickers and
// their popups. A popup reports to its combo, a combo to its owner (the tool bar). The codes are
// the protocol; the owner answers each with a result (CPN_CUSTOMCOLOURS: the custom colours).
#include <QWidget>

#include <cstdint>

inline constexpr int CCN_HOTITEM = 1975;   // the popup's hot grid item changed (index; colour popup: its colour)
inline constexpr int CCN_DROPDOWN = 1976;  // the popup has been shown
inline constexpr int CCN_CLOSEUP = 1977;   // the popup window has been destroyed
inline constexpr int CCN_CHOOSE = 1978;    // an item was chosen (index, or colour for the colour controls)
inline constexpr int CCN_CANCEL = 1979;    // the popup was dismissed without a choice
inline constexpr int CCN_DEFAULT = 1980;   // the default entry was chosen (the colour picker sends -1)
inline constexpr int CCN_EXTRA = 1981;     // an extra entry was chosen (its index)
inline constexpr int CCN_TORNOFF = 1982;   // the popup was torn off as a floating palette
inline constexpr int CPN_CUSTOMCOLOURS = 1985;  // the colour popup asks for the custom colours

// The sender id of every popup.
inline constexpr unsigned kPopupId = 1;

struct ComboNotify {
    QWidget* window = nullptr;  // the control or popup that sends
    unsigned id = 0;            // the control's id; a popup sends kPopupId
    int code = 0;
    QObject* sender = nullptr;
    int32_t value = 0;          // index, colour or 0, by code
};

// A window that takes these notifications.
class CComboNotifyTarget {
public:
    virtual ~CComboNotifyTarget() = default;
    // The answer is the notification's result.
    virtual qintptr OnComboNotify(const ComboNotify& notify) = 0;
};

// Delivers the notification to `target` and returns its answer; 0 when the target is none or
// does not take these notifications.
inline qintptr SendComboNotify(QWidget* target, const ComboNotify& notify)
{
    auto* receiver = dynamic_cast<CComboNotifyTarget*>(target);
    return receiver ? receiver->OnComboNotify(notify) : 0;
}
