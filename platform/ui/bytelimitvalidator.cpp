#include "bytelimitvalidator.h"

#include "os/codepage.h"

#include <QTextBoundaryFinder>

namespace ui {

namespace {

qsizetype utf8Size(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else {
            n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return n;
}

// The grapheme boundary at or before `pos`.
qsizetype boundaryAtOrBefore(const QString& text, qsizetype pos)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

}  // namespace

ByteLimitValidator::Measure ByteLimitValidator::utf8() { return utf8Size; }

ByteLimitValidator::Measure ByteLimitValidator::inCodePage(int codePage)
{
    if (codePage == os::CP_UTF8)
        return utf8Size;
    return [codePage](QStringView text) -> qsizetype {
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return text.size();
        const std::string utf8 = text.toUtf8().toStdString();
        return qsizetype(os::convertCodePageReplacing(utf8, os::CP_UTF8, codePage).value_or(utf8).size());
    };
}

ByteLimitValidator::ByteLimitValidator(int maxBytes, Measure measure, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes), m_measure(std::move(measure))
{
}

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent) : ByteLimitValidator(maxBytes, utf8(), parent) {}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const
{
    if (fits(input))
        return Acceptable;
    // Drop whole characters just before the cursor (what was typed or pasted) until the rest
    // fits; the text after the cursor stays.
    const qsizetype end = qBound<qsizetype>(0, boundaryAtOrBefore(input, pos), input.size());
    const QString after = input.mid(end);
    const qsizetype room = m_maxBytes - m_measure(after);
    if (room < 0) {
        // Even the text after the cursor is too long: keep the start of the whole text.
        input = cut(input, m_maxBytes, m_measure);
        pos = int(input.size());
    } else {
        const QString before = cut(input.left(end), int(room), m_measure);
        input = before + after;
        pos = int(before.size());
    }
    emit const_cast<ByteLimitValidator*>(this)->refused();
    return Acceptable;
}

void ByteLimitValidator::fixup(QString& input) const { input = cut(input, m_maxBytes, m_measure); }

QString ByteLimitValidator::cut(const QString& text, int maxBytes, const Measure& measure)
{
    if (measure(text) <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        bytes += measure(QStringView(text).sliced(fits, at - fits));
        if (bytes > maxBytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

}  // namespace ui
