#include "bom/tree/rowkeyorder.h"

#include "os/codepage.h"
#include "os/language.h"

#include <QStringView>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype FirstDigit(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsDigit(text[i]))
            return i;
    return text.size();
}

// The digits of the run starting at `from`, without leading zeros.
QStringView DigitRun(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    while (from < end && text[from] == u'0')
        ++from;
    return QStringView(text).mid(from, end - from);
}

// Two texts that are equal with case ignored: the first position where they differ decides,
// the lower-case letter first.
int CompareCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i].isLower() && !b[i].isLower() ? -1 : (b[i].isLower() && !a[i].isLower() ? 1 : Sign(a[i].unicode() - b[i].unicode()));
    return Sign(int(a.size() - b.size()));
}

// Texts compared case-blind as the system language's code page orders them: Big5's order of
// strokes on a Traditional Chinese system, GBK's order of sounds on a Simplified Chinese one.
int CompareNoCase(QStringView a, QStringView b)
{
    static const int codePage = os::codePageOfLanguage(os::systemDefaultLanguage());
    return os::compareInCodePage(a, b, codePage);
}

}  // namespace

int CompareRowTexts(const QString& a, const QString& b)
{
    const qsizetype da = FirstDigit(a);
    const qsizetype db = FirstDigit(b);
    const QStringView pa = QStringView(a).left(da);
    const QStringView pb = QStringView(b).left(db);
    if (int r = CompareNoCase(pa, pb))
        return r;
    if (int r = CompareCase(pa, pb))
        return r;
    const QStringView na = DigitRun(a, da);
    const QStringView nb = DigitRun(b, db);
    if (na.size() != nb.size())
        return na.size() < nb.size() ? -1 : 1;
    if (int r = Sign(na.compare(nb)))
        return r;
    if (int r = CompareNoCase(a, b))
        return r;
    return Sign(a.compare(b));
}
