/*
 * Limits line edits to a byte count measured by a pluggable function, cutting over-long input only
 * at grapheme boundaries. validate measures each new text against the larger of the limit and the
 * size of the last text. Input that is too long loses characters before the cursor, found by
 * binary search over grapheme cuts in longestStart, and refused is emitted; m_last then records
 * the result for the next call. setWholeText sets m_last first so that a longer text read
 * elsewhere stays whole, while fixup and cut shorten from the end to the plain limit.
 */
#include "bytelimitvalidator.h"

#include "os/codepage.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// UTF-8 length without converting: a valid surrogate pair counts 4, any other unit 1 to 3 by
// value, so "é" counts 2 and a lone surrogate 3.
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
    // toPreviousBoundary gives -1 when there is none, which maps to 0.
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

// The longest start of the text, cut between characters, that `fits` takes; a longer start never
// fits where a shorter one does not, so the cut is found by halving.
template <class Fits>
QString longestStart(const QString& text, Fits fits)
{
    // cuts holds 0 and each grapheme boundary after it, so its last entry is the size of a
    // non-empty text.
    QList<qsizetype> cuts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        cuts << at;
    qsizetype low = 0, high = cuts.size() - 1;  // cuts[low] fits (or is 0)
    while (low < high) {
        // Rounding middle up keeps the loop moving when high is low + 1. For cuts 0,1,2,3 with two
        // characters fitting: middle 2 fits, so low = 2; middle 3 fails, so high = 2.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(text.left(cuts[middle])))
            low = middle;
        else
            high = middle - 1;
    }
    // When nothing fits, this is the empty start cuts[0].
    return text.left(cuts[low]);
}

}  // namespace

ByteLimitValidator::Measure ByteLimitValidator::utf8() { return utf8Size; }

ByteLimitValidator::Measure ByteLimitValidator::inCodePage(int codePage)
{
    if (codePage == os::CP_UTF8)
        return utf8Size;
    return [codePage](QStringView text) -> qsizetype {
        // Pure ASCII counts one byte per character with no conversion; otherwise the converted
        // text's length counts, or its UTF-8 length when the conversion gives nothing.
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

ByteLimitValidator* ByteLimitValidator::limit(QLineEdit* edit, int maxBytes, Measure measure, QLabel* note,
                                              const QString& noteText)
{
    // The validator is parented to the edit; the connection's context is note, so it ends when the
    // label is destroyed.
    auto* validator = new ByteLimitValidator(maxBytes, std::move(measure), edit);
    edit->setValidator(validator);
    connect(validator, &ByteLimitValidator::refused, note, [note, noteText] {
        note->setText(noteText);
        note->show();
    });
    return validator;
}

void ByteLimitValidator::setWholeText(QLineEdit* edit, const QString& text)
{
    // m_last is set before setText, so the validator's allowance already covers this text's
    // length.
    if (const auto* validator = qobject_cast<const ByteLimitValidator*>(edit->validator()))
        validator->m_last = text;
    edit->setText(text);
}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const
{
    // With limit 10 and a 14-byte text shown whole, allowed is 14: edits may stay at 14 but not
    // grow, and once the text falls to 8 the limit is 10 again.
    const qsizetype allowed = std::max<qsizetype>(m_maxBytes, m_measure(m_last));
    if (m_measure(input) > allowed) {
        // Drop whole characters just before the cursor (what was typed or pasted) until the whole
        // fits; the text after the cursor stays.
        const qsizetype end = qBound<qsizetype>(0, boundaryAtOrBefore(input, pos), input.size());
        const QString after = input.mid(end);
        if (m_measure(after) > allowed) {
            // Even the text after the cursor is too long: keep the start of the whole text.
            input = cut(input, int(allowed), m_measure);
            pos = int(input.size());
        } else {
            const QString before = longestStart(input.left(end), [&](const QString& start) {
                return m_measure(QString(start + after)) <= allowed;
            });
            input = before + after;
            // The cursor sits at the end of what was kept of the typed part.
            pos = int(before.size());
        }
        // validate is const, so the signal is emitted through a cast.
        emit const_cast<ByteLimitValidator*>(this)->refused();
    }
    m_last = input;
    // The text is always cut until it fits, so validate never returns Intermediate or Invalid.
    return Acceptable;
}

// Cuts to the plain limit, not to the allowance that m_last gives.
void ByteLimitValidator::fixup(QString& input) const { input = cut(input, m_maxBytes, m_measure); }

QString ByteLimitValidator::cut(const QString& text, int maxBytes, const Measure& measure)
{
    if (measure(text) <= maxBytes)
        return text;
    return longestStart(text, [&](const QString& start) { return measure(start) <= maxBytes; });
}

}  // namespace ui
