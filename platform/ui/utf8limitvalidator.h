#pragma once
// Keeps a line edit's text within a number of UTF-8 bytes, for texts that go into fixed-width
// record fields. Typed or pasted text that would overflow is cut before the cursor, whole
// characters only (a surrogate pair or a character with its combining marks is never split), as
// QLineEdit's character limit cuts; a text set in code is cut the same way from its end.
#include <QValidator>

namespace ui {

class Utf8LimitValidator : public QValidator {
    Q_OBJECT
public:
    Utf8LimitValidator(int maxBytes, QObject* parent = nullptr);

    int maxBytes() const { return m_maxBytes; }
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // The longest start of the text whose UTF-8 fits `maxBytes`, cut between characters.
    static QString cut(const QString& text, int maxBytes);

private:
    int m_maxBytes;
};

}  // namespace ui
