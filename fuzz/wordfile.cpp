// A Word Bank category's word file (WordBank.dat): read as the Word Bank list and the Manage
// dialog read it, its words alone as the Combine dialog lists them, and its numbers as the lists
// show them.
#include "fuzzsupport.h"

#include "commandfolders/wordbank/wordfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeFile(QString::fromLatin1(kWordBankFile), fuzz::bytes(data, size));
    for (const bool trim : {true, false}) {
        const WordBankData words = ReadWordBank(path, trim);
        FormatWordNumber(words.defaultHeight, words.heightDecimals);
        FormatTrimmedNumber(words.defaultRotation, words.angleDecimals);
        for (const WordEntry& word : words.words) {
            FormatTrimmedNumber(word.height, words.heightDecimals);
            FormatWordNumber(word.angle, words.angleDecimals);
        }
    }
    ReadWordTexts(path);
    return 0;
}
