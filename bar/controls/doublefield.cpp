/*
 * Reads a bounded real number from an edit, warning and refocusing the edit on failure, and
 * formats numbers for such messages.
 */
#include "bar/controls/doublefield.h"

#include "os/numbers.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <cmath>

bool TakeDoubleField(QLineEdit* edit, double& value, double minimum, double maximum)
{
    double number = 0;
    QString message;
    if (!os::readTypedNumber(edit->text().trimmed(), number))
        message = QCoreApplication::translate("DoubleField", "Please enter a number.");
    else if (number < minimum || number > maximum)
        message = QCoreApplication::translate("DoubleField", "Please enter a number between %1 and %2.")
                      .arg(DoubleFieldText(minimum), DoubleFieldText(maximum));
    // Both failures share one path: an empty message means the number was read and lies within the
    // inclusive range.
    if (!message.isEmpty()) {
        ui::MessageBox(edit->window(), message, {}, ui::MB_OK | ui::MB_ICONWARNING);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = number;
    return true;
}

QString DoubleFieldText(double value)
{
    return QString::number(value, 'g', 15);
}
