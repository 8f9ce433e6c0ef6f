#include "utf8limitvalidator.h"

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

Utf8LimitValidator::Utf8LimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State Utf8LimitValidator::validate(QString& input, int& pos) const
{
    const qsizetype excess = utf8Size(input) - m_maxBytes;
    if (excess <= 0)
        return Acceptable;
    // Drop whole characters just before the cursor (what was typed or pasted) until the rest
    // fits; the text after the cursor stays.
    const qsizetype end = qBound<qsizetype>(0, boundaryAtOrBefore(input, pos), input.size());
    const QString after = input.mid(end);
    const qsizetype room = m_maxBytes - utf8Size(after);
    if (room < 0) {
        // Even the text after the cursor is too long: keep the start of the whole text.
        input = cut(input, m_maxBytes);
        pos = int(input.size());
        return Acceptable;
    }
    const QString before = cut(input.left(end), int(room));
    input = before + after;
    pos = int(before.size());
    return Acceptable;
}

void Utf8LimitValidator::fixup(QString& input) const { input = cut(input, m_maxBytes); }

QString Utf8LimitValidator::cut(const QString& text, int maxBytes)
{
    if (utf8Size(text) <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        bytes += utf8Size(QStringView(text).sliced(fits, at - fits));
        if (bytes > maxBytes)
            break;
        fits = at;
    }
    return text.left(fits);
}

}  // namespace ui
