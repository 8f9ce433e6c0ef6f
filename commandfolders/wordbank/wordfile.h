#pragma once
// The word file of a Word Bank category, "WordBank.dat" in the category folder: a profile file
// with the section WORDBANK_INFO (ITEMNUM, DEFHEIGHT, DEFROTATE, TEXTHEIGHTACCNUM, ANGACCNUM)
// and one section "ITEM<n>" per word (STRING, DEFINE, HEIGHT, ANGLE, BOMID, BOMName, BOMMemo),
// n from 0 to ITEMNUM - 1 (only the sections the file holds are read, whatever ITEMNUM claims).
// Every value is read through a 4096-byte buffer; numbers are written "%lf" with a full stop
// whatever the locale. Sections above ITEMNUM that a longer list left behind stay in the file
// and are never read.
#include <QList>
#include <QStringList>
#include <QString>

inline constexpr const char* kWordBankFile = "WordBank.dat";

// One word as the list shows it and the text insertion takes it.
struct WordEntry {
    QString text;
    QString definition;  // "*" the category defaults, "u" asked at insertion, else its own values
    double height = 1.0;
    double angle = 0.0;  // degrees
    QString bomId;
    QString bomName;
    QString bomMemo;
};

// How a word's definition is taken: "u" (case ignored) asks, "*" takes the category defaults,
// any other value uses the word's own numbers.
bool IsAskDefinition(const QString& definition);
bool IsDefaultDefinition(const QString& definition);

// What a word file holds.
struct WordBankData {
    int itemCount = 0;
    double defaultHeight = 1.0;
    double defaultRotation = 0.0;
    int heightDecimals = 1;
    int angleDecimals = 1;
    // The words of the sections with a word, in section order; a "*" word carries the defaults.
    QList<WordEntry> words;
};

// Reads the file (a missing file is an empty category with the defaults). With `trim` the texts
// are trimmed of blanks at both ends (the Word Bank list); without, the word is kept as read
// (the Manage dialog); a section whose word is empty is skipped either way. Decimals outside 0
// to 8 read as 1.
WordBankData ReadWordBank(const QString& file, bool trim = true);

// The words alone (STRING of each section, trimmed, empty ones left out), as the Combine dialog
// lists them.
QStringList ReadWordTexts(const QString& file);

// A number as a list shows it: fixed-point with the decimals.
QString FormatWordNumber(double value, int decimals);
// The same with the trailing zeros of the fraction dropped (the point stays: 2.00 gives "2.").
QString FormatTrimmedNumber(double value, int decimals);
// A number text of a list column read as a number (an empty text reads as 0).
double WordNumber(const QString& text);
// A number of the file ("%lf").
QString WordFileNumber(double value);

// A word as the file can hold it: a line end or a NUL would end the value's line (a "[" line
// would then become a section), so each becomes a blank.
QString WordForFile(const QString& text);

// Writers. Each writes into the profile service; the caller flushes (FlushWordBank) after its
// last write.
void WriteWordCount(const QString& file, int count);
void WriteWordDefaults(const QString& file, double height, double rotation);
void WriteWordDecimals(const QString& file, int heightDecimals, int angleDecimals);
// Section "ITEM<index>" with the seven values; the height and angle texts are written as given.
void WriteWordSection(const QString& file, int index, const WordEntry& word, const QString& heightText,
                      const QString& angleText);
// Appends the word as section "ITEM<ITEMNUM>" and raises ITEMNUM, with the count read under the
// file's lock from what the file holds at that moment (another host may have added words since
// this one read it), and writes the file. False when it could not be written.
bool AppendWord(const QString& file, const WordEntry& word, const QString& heightText, const QString& angleText);
// Writes the pending changes; false when the file could not be written, and then the changes
// are dropped, so that reading the file gives what it holds.
bool FlushWordBank(const QString& file);
