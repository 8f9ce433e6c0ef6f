/*
 * Writes the host menu file into the module folder and asks the host to load it. The folder is
 * checked first because it is spliced into quoted texts. A failure there, or in replacing the
 * file, prints a message naming the path and stops. The button bitmaps come from the folder's
 * TVTLSYS subfolder.
 */
#include "bar/app/menufile.h"

#include "bar/base/pathutils.h"
#include "bar/drawing/runners.h"
#include "bar/texts/messagetable.h"

#include "cad/editor.h"
#include "os/files.h"

namespace {

void ReportMenuFileFailure(const QString& path)
{
    cad::print(QString::asprintf(g_messageTable.Get(MSG_MENU_FILE_FAILED).toUtf8().constData(),
                                 path.toUtf8().constData()));
}

}  // namespace

void WriteMenuFile()
{
    const QString folder = GetModuleFolder();
    const QString path = folder + QStringLiteral("Vantl.MNU");
    // The folder goes into quoted texts of the menu and of the MENULOAD line.
    if (folder.isEmpty() || !IsPathSafeForCommand(folder)) {
        ReportMenuFileFailure(path);
        return;
    }
    const QString text =
        QStringLiteral("***MENUGROUP=Vantrel\r\n"
                       "\r\n"
                       "***TOOLBARS\r\n"
                       "**Vantrel\r\n"
                       "ID_Tolven_Vantrel        [_Toolbar(\"Vantrel\", _Floating, _Show, 769, 222, 1)]\r\n"
                       "ID_Vantrel_Show         [_Button(\"Show or Hide Vantrel\", \"%1TVTLSYS/VANTL16.bmp\", "
                       "\"%1TVTLSYS/VANTL24.bmp\")]^C^C^CTVTL_SHOWVANTREL\r\n")
            .arg(folder);
    if (!os::replaceFile(path, text.toUtf8())) {
        ReportMenuFileFailure(path);
        return;
    }
    // When the group is loaded already, the file is still rewritten but no MENULOAD is posted.
    if (cad::isMenuGroupLoaded(QLatin1String(kMenuGroupName)))
        return;
    cad::postCommand(QString(3, kRsChar) + WithoutValue(QStringLiteral("(command \"_.MENULOAD\" \"") + path + QStringLiteral("\")"))
                     + u'\n');
}
