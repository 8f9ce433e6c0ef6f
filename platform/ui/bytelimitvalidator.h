#pragma once
// Keeps a line edit's text within a number of bytes of the encoding it is written in (UTF-8 for
// our records and files, a drawing's code page for its texts, the system's for the estimation
// export), for texts that go into fields of fixed width. Typed or pasted text that would overflow
// is cut before the cursor, whole characters only (a surrogate pair or a character with its
// combining marks is never split), as QLineEdit's character limit cuts, and refused() tells the
// dialog so that it can say why; a text set in code is cut the same way from its end.
#include <QValidator>

#include <functional>

namespace ui {

class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    // The number of bytes a text takes in the field's encoding.
    using Measure = std::function<qsizetype(QStringView)>;
    static Measure utf8();
    // In a code page of os/codepage.h (65001 for UTF-8); a character the code page lacks counts
    // as the one "?" it is written as.
    static Measure inCodePage(int codePage);

    ByteLimitValidator(int maxBytes, Measure measure, QObject* parent = nullptr);
    // In UTF-8.
    explicit ByteLimitValidator(int maxBytes, QObject* parent = nullptr);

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
};

}  // namespace ui
