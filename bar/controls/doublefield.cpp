#include "bar/controls/doublefield.h"

#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <cmath>

bool TakeDoubleField(QLineEdit* edit, double& value, double minimum, double maximum)
{
    bool ok = false;
    const double number = edit->text().trimmed().toDouble(&ok);
    QString message;
    if (!ok || !std::isfinite(number))
        message = QCoreApplication::translate("DoubleField", "Please enter a number.");
    else if (number < minimum || number > maximum)
        message = QCoreApplication::translate("DoubleField", "Please enter a number between %1 and %2.")
                      .arg(DoubleFieldText(minimum), DoubleFieldText(maximum));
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
