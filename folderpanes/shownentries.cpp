/*
 * Lists a folder through os::listFolder and prints one message line for each name that it reports
 * as not text.
 */
#include "folderpanes/shownentries.h"

#include "bar/texts/messagetable.h"
#include "cad/editor.h"

QList<os::DirEntry> ShownEntries(const QString& folder, const QString& pattern, os::ListFilter filter)
{
    QList<QByteArray> notText;
    const QList<os::DirEntry> entries = os::listFolder(folder, pattern, filter, &notText);
    // The printed path joins the folder and the name's escaped bytes.
    for (const QByteArray& name : notText)
        cad::print(QString::asprintf(g_messageTable.Get(MSG_NAME_NOT_TEXT).toUtf8().constData(),
                                     (folder + os::escapedName(name)).toUtf8().constData()));
    return entries;
}
