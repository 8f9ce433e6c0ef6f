/*
 * Calls Lisp functions that other modules define, through cad::invokeLisp, and turns texts into
 * and out of the double-quoted Lisp strings of folder-item commands. EscapeItemLispString and
 * ReadLispString are a pair: every character the first writes as a three-digit octal escape is
 * read back by the second, which also knows \n, \t, \r and \e. No state is shared; each function
 * stands alone.
 */
#include "bar/drawing/lisputils.h"

#include "bar/texts/messagetable.h"
#include "cad/editor.h"
#include "cad/lisp.h"
#include "cad/result.h"

#include "ui/messagebox.h"

#include <QDate>

bool InvokeLumeko(const QString& lispFile, const QString& functionName)
{
    cad::LispValue result;
    const int status = cad::invokeLisp(QStringLiteral("Lumeko"),
                                       {cad::LispValue::string(lispFile), cad::LispValue::string(functionName)}, &result);
    // An abnormal status or a call that returned nothing both count as failure.
    if (status != cad::RTNORM || result.isNoValue())
        return false;
    // Only a negative integer means cancelled; any other value, a string or a list included, is
    // success.
    return !(result.isInteger() && result.toInt() < 0);
}

bool InvokeKodrinLsp()
{
    const QDate today = QDate::currentDate();
    // The date packed as yyyymmdd: month 3 and day 7 add 300 + 7, so the last four digits read
    // 0307.
    const int32_t date = today.year() * 10000 + today.month() * 100 + today.day();
    const QString function = QStringLiteral("tvkodrinlsp");
    // Its module is not loaded (or the call failed): said, as for the other outside programs.
    if (cad::invokeLisp(function, {cad::LispValue::integer(date)}) != cad::RTNORM)
        ui::MessageBox(nullptr, QString::asprintf(g_messageTable.Get(MSG_PROGRAM_NOT_RUN).toUtf8().constData(),
                                                  function.toUtf8().constData()));
    // Printed whether or not the call succeeded, so the command line ends at a fresh prompt.
    cad::print(QStringLiteral("\nCommand:"));
    return true;
}

bool EscapeItemLispString(const QString& text, QString& escaped)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Returning here leaves `escaped` as it was, since it is only assigned at the end.
        if (u == 0)
            return false;
        // Field width 3, base 8, zero-padded: a double quote (34) becomes \042, a backslash (92)
        // \134, a tab (9) \011, DEL \177.
        if (u == u'\\' || u == u'"' || u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\%1").arg(int(u), 3, 8, QLatin1Char('0'));
        else
            out += c;
    }
    escaped = out;
    return true;
}

bool ReadLispString(const QString& text, qsizetype& pos, QString& content)
{
    if (pos >= text.size() || text[pos] != u'"')
        return false;
    QString out;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            content = out;
            pos = i + 1;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the string unclosed, so the loop ends and the
        // answer is false.
        if (++i >= text.size())
            break;
        const QChar e = text[i];
        if (e >= u'0' && e <= u'7') {
            // Up to three octal digits, as the Lisp reader takes them.
            int code = e.unicode() - u'0';
            // At most two more digits, three in all: "\0427" reads 042 (a double quote) and keeps
            // the 7 as text.
            for (int k = 0; k < 2 && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'7'; ++k)
                code = code * 8 + (text[++i].unicode() - u'0');
            // Only the low eight bits are kept: \777 is 511, and 511 & 0xFF gives 255.
            out += QChar(char16_t(code & 0xFF));
        } else if (e == u'n') {
            out += u'\n';
        } else if (e == u't') {
            out += u'\t';
        } else if (e == u'r') {
            out += u'\r';
        } else if (e == u'e') {
            out += QChar(27);
        } else {
            // Any other escaped character stands for itself, so \" adds a quote without ending the
            // string.
            out += e;
        }
    }
    // Without a closing quote, `content` and `pos` are left as they were.
    return false;
}
