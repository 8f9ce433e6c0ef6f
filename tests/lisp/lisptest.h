#pragma once
// The fixture of the Lisp tests: the host's fresh start (one new document, and so a fresh Lisp
// namespace), and helpers that evaluate texts.
#include "../support/hosttest.h"

#include "cad/lisp.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

class LispTest : public HostTest {
protected:
    // The printed value of the text's last expression, or "error" when the evaluation failed.
    static QString value(const QString& text)
    {
        cad::LispValue v;
        if (cad::evaluateLisp(text, &v) != cad::RTNORM)
            return QStringLiteral("error");
        return v.print();
    }

    // The error line the evaluation printed (without "\n; error: "), or empty.
    static QString errorOf(const QString& text)
    {
        cad::clearCommandLineText();
        cad::evaluateLisp(text);
        const QString out = printed();
        const qsizetype at = out.indexOf(QStringLiteral("\n; error: "));
        return at < 0 ? QString() : out.mid(at + 10);
    }
};

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }
QT_END_NAMESPACE
