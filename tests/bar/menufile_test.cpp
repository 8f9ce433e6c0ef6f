/*
 * Tests WriteMenuFile: each call writes the menu file into the module folder, but the host's
 * menu-load command is posted only while the menu group is not yet loaded. A file that cannot be
 * written posts nothing and puts a failure message on the command line. Each test points the
 * module folder at a temporary folder and restores it at the end. Each test also unloads all menu
 * groups first, so a group loaded by an earlier test cannot hold back the post. A PostRecorder
 * collects the posted texts in its posts list.
 */
#include "bar/app/menufile.h"
#include "bar/base/pathutils.h"
#include "bar/texts/messagetable.h"
#include "postrecorder.h"

#include "cad/editor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals the
// expected non-empty content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(MenuFile, WrittenAtEveryCloseAndLoadedOnce)
{
    QTemporaryDir dir;
    // The folder name holds a blank, so the expected file and load command show the path inserted
    // exactly as given, without extra quoting.
    const QString folder = dir.path() + QStringLiteral("/Tavelin Bar/");
    QDir().mkpath(folder);
    const QString moduleFolder = GetModuleFolder();
    SetModuleFolder(folder);
    cad::unloadAllMenuGroups();
    PostRecorder recorder;

    WriteMenuFile();
    const QString path = folder + QStringLiteral("Vantl.MNU");
    const QByteArray expected =
        "***MENUGROUP=Vantrel\r\n"
        "\r\n"
        "***TOOLBARS\r\n"
        "**Vantrel\r\n"
        "ID_Tolven_Vantrel        [_Toolbar(\"Vantrel\", _Floating, _Show, 769, 222, 1)]\r\n"
        "ID_Vantrel_Show         [_Button(\"Show or Hide Vantrel\", \"" + QFile::encodeName(folder)
        + "TVTLSYS/VANTL16.bmp\", \"" + QFile::encodeName(folder)
        + "TVTLSYS/VANTL24.bmp\")]^C^C^CTVTL_SHOWVANTREL\r\n";
    EXPECT_EQ(ReadAll(path), expected);
    ASSERT_EQ(recorder.posts.size(), 1);
    // The posted text is three QChar(30) characters followed by the load expression with the
    // file's path in double quotes.
    EXPECT_EQ(Visible(recorder.posts[0]),
              Visible(QString(3, QChar(30)) + "(progn (command \"_.MENULOAD\" \"" + path + "\") (princ))\n"));

    // The host loads the file it was given; the next close writes the file again and posts nothing.
    ASSERT_EQ(cad::menuLoad(path), cad::Es::eOk);
    EXPECT_TRUE(cad::isMenuGroupLoaded(QStringLiteral("VANTREL")));
    // Removing the file first shows that the second call writes it again rather than leaving the
    // first copy in place.
    QFile::remove(path);
    WriteMenuFile();
    EXPECT_EQ(ReadAll(path), expected);
    // The count stays at one because the group is now loaded, so no second load command is posted.
    EXPECT_EQ(recorder.posts.size(), 1);

    cad::unloadAllMenuGroups();
    SetModuleFolder(moduleFolder);
}

TEST(MenuFile, AFileThatCannotBeWrittenLoadsNothing)
{
    QTemporaryDir dir;
    const QString moduleFolder = GetModuleFolder();
    cad::unloadAllMenuGroups();
    // Only the message's text before its first %s is kept; the check below expects the file path
    // to follow it directly.
    const QString failed = g_messageTable.Get(MSG_MENU_FILE_FAILED).section(QStringLiteral("%s"), 0, 0);
    // A folder that is gone, and one whose name would break the quoted texts.
    for (const QString& folder : {dir.path() + QStringLiteral("/gone/"), dir.path() + QStringLiteral("/a\"b/")}) {
        SCOPED_TRACE(folder.toStdString());
        // The quoted folder is created so that its refusal comes from the name alone, while the
        // first folder is refused because it does not exist.
        if (folder.contains(u'"'))
            QDir().mkpath(folder);
        SetModuleFolder(folder);
        PostRecorder recorder;
        // Clearing the command line first means any failure message found below can only come from
        // this call.
        cad::clearCommandLineText();
        WriteMenuFile();
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Vantl.MNU")));
        EXPECT_TRUE(recorder.posts.isEmpty());
        EXPECT_TRUE(cad::commandLineText().contains(failed + folder + QStringLiteral("Vantl.MNU")))
            << cad::commandLineText().toStdString();
    }
    SetModuleFolder(moduleFolder);
}
