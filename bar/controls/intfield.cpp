/*
 * Reads a line edit as a bounded 32-bit integer. The trimmed text is parsed through
 * os::readTypedInteger into a wider type, so out-of-range input can be compared before narrowing.
 * On failure the user is warned, and the edit gets the focus back with its text selected.
 */
#include "bar/controls/intfield.h"

#include "os/numbers.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

bool ParseInt(const QString& text, qlonglong& number)
{
    return os::readTypedInteger(text.trimmed(), number);
}

}  // namespace

bool TakeIntField(QLineEdit* edit, int32_t minimum, int32_t maximum, int32_t& value)
{
    qlonglong number = 0;
    QString message;
    if (!ParseInt(edit->text(), number))
        message = QCoreApplication::translate("IntField", "Please enter an integer.");
    else if (number < minimum || number > maximum)
        message = QCoreApplication::translate("IntField", "Please enter an integer between %1 and %2.")
                      .arg(minimum)
                      .arg(maximum);
    if (!message.isEmpty()) {
        ui::MessageBox(edit->window(), message, {}, ui::MB_OK | ui::MB_ICONWARNING);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // The range check above makes this narrowing exact.
    value = int32_t(number);
    return true;
}
