#pragma once
// Keeps a line edit's text within a number of bytes of the encoding it is written in (a record
// field's encoding, a drawing's code page for its texts), for texts that go into fields of fixed
// width. The limit applies to what is typed, never to what was read: a text the program shows
// whole (setWholeText, a name read from a drawing or a record) stays as long as it is, and may be
// shortened or changed within its length but not lengthened. Typed or pasted text that would go
// beyond is cut before the cursor, whole characters only (a surrogate pair or a character with
// its combining marks is never split), as QLineEdit's character limit cuts, and refused() tells
// the dialog so that it can say why; any other text set in code is cut the same way from its end.
#include <QValidator>

#include <functional>

class QLabel;
class QLineEdit;

namespace ui {

class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    // The number of bytes a text takes in the field's encoding. It need not be the sum of its
    // characters' (a field may choose its encoding by the whole text).
    using Measure = std::function<qsizetype(QStringView)>;
    static Measure utf8();
    // In a code page of os/codepage.h (65001 for UTF-8); a character the code page lacks counts
    // as the one "?" it is written as.
    static Measure inCodePage(int codePage);

    ByteLimitValidator(int maxBytes, Measure measure, QObject* parent = nullptr);
    // In UTF-8.
    explicit ByteLimitValidator(int maxBytes, QObject* parent = nullptr);

    // The edit's validator, with `note` shown holding `noteText` whenever a text is refused: the
    // one way the dialogs limit a field and say so.
    static ByteLimitValidator* limit(QLineEdit* edit, int maxBytes, Measure measure, QLabel* note,
                                     const QString& noteText);
    // Shows a text read from elsewhere whole in an edit that such a validator limits (any other
    // edit just takes it).
    static void setWholeText(QLineEdit* edit, const QString& text);

    int maxBytes() const { return m_maxBytes; }
    bool fits(QStringView text) const { return m_measure(text) <= m_maxBytes; }
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // The longest start of the text that fits `maxBytes`, cut between characters.
    static QString cut(const QString& text, int maxBytes, const Measure& measure = utf8());

signals:
    // Text went beyond the field and was left out.
    void refused();

private:
    int m_maxBytes;
    Measure m_measure;
    // What the edit held after the last change: a text beyond the limit may not grow past it.
    mutable QString m_last;
};

}  // namespace ui
