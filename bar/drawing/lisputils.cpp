#include "bar/drawing/lisputils.h"

#include "cad/editor.h"
#include "cad/lisp.h"
#include "cad/result.h"

#include <QDate>

bool InvokeLumeko(const QString& lispFile, const QString& functionName)
{
    cad::LispValue result;
    const int status = cad::invokeLisp(QStringLiteral("Lumeko"),
                                       {cad::LispValue::string(lispFile), cad::LispValue::string(functionName)}, &result);
    if (status != cad::RTNORM || result.isNoValue())
        return false;
    return !(result.isInteger() && result.toInt() < 0);
}

bool InvokeKodrinLsp()
{
    const QDate today = QDate::currentDate();
    const int32_t date = today.year() * 10000 + today.month() * 100 + today.day();
    cad::invokeLisp(QStringLiteral("tvkodrinlsp"), {cad::LispValue::integer(date)});
    cad::print(QStringLiteral("\nCommand:"));
    return true;
}
