#include "iconeditor/app/pixmerlapp.h"

#include "iconeditor/app/pnticoneditdlg.h"
#include "iconeditor/files/dibtool.h"
#include "iconeditor/paint/pntctrl.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/translations.h"

#include <QFileInfo>

namespace {

// The leading decimal integer of a text, as the C library reads it: blanks skipped, a sign, the
// digits up to the first other character; 0 without digits.
int LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
    return int(negative ? -value : value);
}

// The text before the first blank and the text after it; without a blank, nothing and the whole.
std::pair<QString, QString> SplitAtBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {QString(), text};
    return {text.left(blank), text.mid(blank + 1)};
}

}  // namespace

CPixmerlApp::CommandLine CPixmerlApp::ParseCommandLine(const QString& text)
{
    const auto [width, rest] = SplitAtBlank(text);
    const auto [height, path] = SplitAtBlank(rest);
    return {LeadingInteger(width), LeadingInteger(height), path};
}

int CPixmerlApp::Run(const QStringList& arguments)
{
    ui::installTranslations(QStringLiteral("Pixmerl"));
    const CommandLine line = ParseCommandLine(arguments.mid(1).join(u' '));
    // Only a file counts as there: a folder at the path is no bitmap to load.
    const bool existed = QFileInfo(line.path).isFile();

    CPntIconEditDlg dialog;
    CPntCtrl* paint = dialog.PaintControl();
    if (!existed)
        paint->CreateImage(line.width, line.height, 1, 8);
    else if (!paint->LoadImageFile(line.path))
        CDibTool::ReportNoBitmap();
    const bool ok = ui::execDialog(dialog) == QDialog::Accepted;

    if ((ok || !existed) && !paint->GetImage().IsEmpty() && !paint->SaveImageFile(line.path)) {
        ui::MessageBox(nullptr, QStringLiteral("The bitmap cannot be written to %1.").arg(line.path), {},
                       ui::MB_OK | ui::MB_ICONERROR);
        return 1;
    }
    return 0;
}
