#include "messagebox.h"

#include "keepabove.h"
#include "modalrun.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

// A box shows at most so many characters of its text, its beginning and its end: more would not
// fit a screen, and a label lays out a long text in time growing faster than its length (a
// megabyte on one line takes seconds, the long line of an outside file can take hours).
constexpr qsizetype kShownHead = 3000;
constexpr qsizetype kShownTail = 1000;

QString shownText(const QString& text)
{
    if (text.size() <= kShownHead + kShownTail + 1)
        return text;
    qsizetype head = kShownHead;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = text.size() - kShownTail;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + QChar(0x2026) + text.mid(tail);
}

MessageBoxAnswerer& messageBoxAnswerer()
{
    static MessageBoxAnswerer a;
    return a;
}
}  // namespace

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer a)
{
    MessageBoxAnswerer old = std::move(messageBoxAnswerer());
    messageBoxAnswerer() = std::move(a);
    return old;
}

int defaultAnswer(unsigned type)
{
    const bool second = (type & 0xF00) == MB_DEFBUTTON2;
    switch (type & 0xF) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_YESNOCANCEL: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type)
{
    MessageBoxRequest req{text, caption, type};
    if (messageBoxAnswerer())
        return messageBoxAnswerer()(req);

    QMessageBox box(parent);
    box.setText(shownText(text));
    box.setWindowTitle(!caption.isEmpty() ? caption
                       : (type & 0xF0) == MB_ICONERROR ? QStringLiteral("Error")
                                                       : QApplication::applicationName());
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button { QMessageBox::StandardButton button; int id; };
    std::vector<Button> buttons;
    switch (type & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    const int def = defaultAnswer(type);
    for (const Button& b : buttons)
        if (b.id == def)
            box.setDefaultButton(b.button);
    const KeepAbove above(box);
    const ModalRun run;
    const int chosen = box.exec();
    for (const Button& b : buttons)
        if (b.button == chosen)
            return b.id;
    // Closed with the window's close box: Cancel where there is one, else the single button.
    return (type & 0xF) == MB_OK ? IDOK : (type & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
}

}  // namespace ui
