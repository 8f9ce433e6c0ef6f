// Import Text from a text file: the Import Text dialog given a .txt (or .csv) file and OK, with the
// splitting the first byte chooses (bit 0 at line ends, bit 1 at the separator, the second byte;
// bit 2 the default height and angle, bit 3 a .csv file); the rest is the file.
#include "fuzzsupport.h"

#include "commandfolders/wordbank/importtextdlg.h"

#include <QCheckBox>
#include <QLineEdit>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static CImportTextDlg* dialog = new CImportTextDlg;
    fuzz::Reader input(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const uint8_t choice = input.byte();
    const char separator = char(input.byte());
    const QString path = fuzz::writeFile((choice & 8) ? QStringLiteral("words.csv") : QStringLiteral("words.txt"),
                                         input.rest());
    dialog->SetPath(path);
    dialog->SplitLinesBox()->setChecked(choice & 1);
    dialog->SplitSeparatorBox()->setChecked(choice & 2);
    dialog->SeparatorEdit()->setText(QString::fromLatin1(&separator, 1));
    dialog->UseDefaultBox()->setChecked(choice & 4);
    for (QLineEdit* edit : {dialog->TextHeightEdit(), dialog->TextAngleEdit(), dialog->DrawingHeightEdit(),
                            dialog->DrawingAngleEdit()})
        edit->setText(QStringLiteral("1"));
    dialog->accept();
    return 0;
}
