#include "commandfolders/wordbank/textsplit.h"

#include "os/codepage.h"

QStringList SplitImportedText(const QByteArray& bytes, bool splitLines, bool splitBySeparator,
                              const QString& separator)
{
    // The separator is compared with one byte of the file: a text of two bytes or more never
    // matches, and neither does a character that takes more than one byte.
    const bool separatorUsable = splitBySeparator && separator.size() == 1 && separator[0].unicode() < 0x80;
    const QString text = os::decodeOutsideText(bytes);
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (splitLines && (c == u'\r' || c == u'\n')) {
            if (!word.isEmpty()) {
                words << word;
                word.clear();
            }
        } else if (separatorUsable && c == separator[0]) {
            words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}
