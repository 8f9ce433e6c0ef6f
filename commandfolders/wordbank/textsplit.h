#pragma once
// The words of a text file as the Import Text dialog takes them: a line end (carriage return or
// line feed) ends a non-empty word when line splitting is on; the separator ends a word, even an
// empty one, when separator splitting is on and the separator is one single-byte character;
// every other character belongs to the word. A non-empty word at the end of the file counts.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes are text from outside (UTF-8, else the system language's code page).
QStringList SplitImportedText(const QByteArray& bytes, bool splitLines, bool splitBySeparator,
                              const QString& separator);
