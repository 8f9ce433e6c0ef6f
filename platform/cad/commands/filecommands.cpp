// The host's commands for drawing files: OPEN, NEW, SAVE, SAVEAS, CLOSE and WBLOCK.
#include "cad/drawingfile.h"
#include "cad/drawingtext.h"
#include "cad/application.h"
#include "cad/commands/commandhelpers.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace cad::detail {
namespace {

// An output file name as the host takes it: ".dwg" added when it has no extension, relative
// names from the working folder.
QString outputPath(const QString& name)
{
    // Only a name without an extension gets ".dwg": "plan" becomes "plan.dwg", while "plan.dxf"
    // keeps its own extension.
    QString path = name;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".dwg");
    // absoluteFilePath resolves a relative name against the current working folder and does not
    // need the file to exist, so names for new files work too.
    return QFileInfo(path).absoluteFilePath();
}

// Tells whether two paths name the same file, even when spelled differently.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    // This textual check after making both paths absolute covers files that do not exist yet,
    // where no canonical form is available.
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    // canonicalFilePath gives an empty string for a missing file, so both files must exist;
    // otherwise two missing files would compare equal.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// A failed write in the host's words: "<what> "<path>": <why>."
void printWriteFailure(const QString& what, const QString& path)
{
    // With an empty reason the colon part is dropped, giving for example: Cannot save drawing
    // "/w/a.dwg".
    const QString why = drawingFileProblem();
    print(why.isEmpty() ? QStringLiteral("\n%1 \"%2\".").arg(what, path)
                        : QStringLiteral("\n%1 \"%2\": %3.").arg(what, path, why));
}

// Asks before a file is replaced; true when it may be written. A folder is never replaced: that is
// said (what: the failure's words), and nothing is asked.
bool mayReplace(const QString& path, const QString& what)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        print(QStringLiteral("\n%1 \"%2\": it is a folder.").arg(what, path));
        return false;
    }
    if (!info.exists())
        return true;
    // Only the two keywords are accepted. The prompt's default of No means that Enter, a cancel or
    // any other result leaves the file alone.
    initGet(0, QStringLiteral("Yes No"));
    QString answer;
    const int rc = getKword(QStringLiteral("\nA drawing with this name already exists.\nDo you want to replace it? [Yes/No] <N>: "),
                            &answer);
    return rc == RTNORM && answer == u"Yes";
}

// A person who typed the command picks the file in a dialog while FILEDIA is 1; scripts, Lisp
// and posted texts answer the prompt with a path.
bool fileDialogWanted()
{
    // A FILEDIA value other than 1, or a command that did not come from a person typing, falls
    // back to the text prompt.
    return isInteractive() && commandProcessor().isTypedByPerson() && getVarInt(QStringLiteral("FILEDIA"), 1) == 1;
}

const QString kCannotSave = QStringLiteral("Cannot save drawing");
const QString kCannotWrite = QStringLiteral("Cannot write");

// Qt's filter format: entries separated by ";;", with the patterns in brackets.
const QString kDrawingFilter = QStringLiteral("Drawing (*.dwg);;DXF (*.dxf);;All files (*)");

void openCommand()
{
    // In the dialog branch an existing file is picked directly, so findFile is not used to search
    // for it.
    if (fileDialogWanted()) {
        const QString path = ui::getOpenFileName(mainWindow(), QStringLiteral("Select File"), QDir::currentPath(),
                                                 kDrawingFilter);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty()) {
            print(QStringLiteral("*Cancel*"));
            return;
        }
        Es status = Es::eOk;
        // status is filled in when opening fails, and drawingOpenFailure turns it into the
        // message.
        if (!documentManager().openDocument(path, &status))
            print(drawingOpenFailure(path, status));
        return;
    }
    QString name;
    // RSG_NONULL refuses a bare Enter, so the prompt insists on a name.
    initGet(RSG_NONULL);
    if (getString(true, QStringLiteral("\nEnter name of drawing to open: "), &name) != RTNORM)
        return;
    // The name is searched for as typed first; ".dwg" is tried only when the name has no
    // extension. So "plan" tries "plan" and then "plan.dwg", while "plan.dxf" is tried once.
    QString path = findFile(name);
    if (path.isEmpty() && QFileInfo(name).suffix().isEmpty())
        path = findFile(name + QStringLiteral(".dwg"));
    if (path.isEmpty()) {
        print(drawingNotFound(name));
        return;
    }
    Es status = Es::eOk;
    if (!documentManager().openDocument(path, &status))
        print(drawingOpenFailure(path, status));
}

void newCommand()
{
    // acad.dwt is offered as the default only when it exists as a file in the support folder;
    // otherwise "." is shown as the default.
    const bool hasDefault = QFileInfo(supportFolder() + QStringLiteral("acad.dwt")).isFile();
    QString name;
    const int rc = getString(true,
                             QStringLiteral("\nEnter template file name or [. (for none)] <%1>: ")
                                 .arg(hasDefault ? QStringLiteral("acad.dwt") : QStringLiteral(".")),
                             &name);
    if (rc == RTCAN)
        return;
    DocumentManager& dm = documentManager();
    // Enter (RTNONE) hands the choice of template to createNewDocument's default; no name is
    // resolved here.
    if (rc == RTNONE) {
        dm.createNewDocument();
        return;
    }
    // "." means a drawing with no template at all.
    if (name == u".") {
        dm.createEmptyDocument();
        return;
    }
    QString path = findFile(name);
    // The same search as OPEN, with ".dwt" as the extension it retries with.
    if (path.isEmpty() && QFileInfo(name).suffix().isEmpty())
        path = findFile(name + QStringLiteral(".dwt"));
    if (path.isEmpty()) {
        print(QStringLiteral("\nCannot find template \"%1\".").arg(name));
        return;
    }
    Es status = Es::eOk;
    if (!dm.createNewDocument(path, &status))
        print(QStringLiteral("\nCannot read template \"%1\".").arg(path));
}

// Asks for the file name (in a dialog when `dialog`) and saves the document under it; true when
// it was saved.
bool saveWithName(Document* doc, bool dialog = false)
{
    // The default is the drawing's own file when it has one, otherwise its title in the current
    // folder.
    const QString fallback = doc->isNamed() ? doc->fileName() : QDir::current().filePath(doc->docTitle());
    QString path;
    if (dialog) {
        const QString chosen = ui::getSaveFileName(mainWindow(), QStringLiteral("Save Drawing As"), fallback, kDrawingFilter);
        if (chosen.isEmpty()) {
            print(QStringLiteral("*Cancel*"));
            return false;
        }
        // The dialog's answer also goes through outputPath, so a name without an extension is
        // saved as .dwg.
        path = outputPath(chosen);
    } else {
        QString name;
        const int rc = getString(true, QStringLiteral("\nSave drawing as <%1>: ").arg(fallback), &name);
        if (rc == RTCAN)
            return false;
        // Enter takes the default as it is, made absolute but not given an extension; a typed name
        // gets the ".dwg" rule.
        path = rc == RTNONE ? QFileInfo(fallback).absoluteFilePath() : outputPath(name);
    }
    // Saving over the drawing's own file skips both the other-window check and the replace
    // question.
    const bool own = doc->isNamed() && sameFile(path, doc->fileName());
    if (!own) {
        // Writing over a file that another open drawing holds is refused.
        if (Document* other = documentManager().findDocument(path); other && other != doc) {
            print(QStringLiteral("\nThe drawing \"%1\" is open in another window.").arg(path));
            return false;
        }
        // The dialog asked before it answered, but not whether a folder is in the way.
        if ((!dialog || QFileInfo(path).isDir()) && !mayReplace(path, kCannotSave))
            return false;
    }
    if (documentManager().saveDocumentAs(doc, path) != Es::eOk) {
        printWriteFailure(kCannotSave, path);
        return false;
    }
    return true;
}

// SAVE always asks for a name through the prompt, with the current file as the default. Nothing
// happens when there is no command database.
void saveCommand()
{
    if (commandDatabase())
        saveWithName(curDoc());
}

// SAVEAS uses the dialog only when fileDialogWanted allows it.
void saveAsCommand()
{
    if (commandDatabase())
        saveWithName(curDoc(), fileDialogWanted());
}

void closeCommand()
{
    Document* doc = curDoc();
    if (!commandDatabase())
        return;
    // An unmodified drawing closes without a question.
    if (doc->isModified()) {
        initGet(0, QStringLiteral("Yes No Cancel"));
        QString answer;
        const int rc = getKword(QStringLiteral("\nSave changes to %1? [Yes/No/Cancel] <Yes>: ").arg(doc->docTitle()), &answer);
        // Cancel, or cancelling the prompt, keeps the drawing open.
        if (rc == RTCAN || answer == u"Cancel")
            return;
        // Enter takes the default Yes. A No answer skips this block and closes without saving.
        if (rc == RTNONE || answer == u"Yes") {
            // A named drawing is saved to its own file without a question. An unnamed one asks for
            // a name, and saveWithName reports its own failures, which is why the message below is
            // printed only for named drawings.
            const bool saved = doc->isNamed() ? documentManager().saveDocument(doc) == Es::eOk : saveWithName(doc);
            if (!saved) {
                if (doc->isNamed())
                    printWriteFailure(kCannotSave, doc->fileName());
                // A failed or declined save leaves the drawing open, so no changes are lost.
                return;
            }
        }
    }
    documentManager().closeDocument(doc);
}

void wblockCommand()
{
    Database* db = commandDatabase();
    if (!db)
        return;
    QString name;
    initGet(RSG_NONULL);
    if (getString(true, QStringLiteral("\nEnter name of output file: "), &name) != RTNORM)
        return;
    const QString path = outputPath(name);
    // Any open drawing at that path blocks the write, the current one included.
    if (documentManager().findDocument(path)) {
        print(QStringLiteral("\nThe drawing \"%1\" is open: it cannot be written out.").arg(path));
        return;
    }
    // The replace question comes before the source is chosen, so a No stops the command before
    // anything is selected.
    if (!mayReplace(path, kCannotWrite))
        return;
    QString which;
    const int rc = getString(false,
                             QStringLiteral("\nEnter name of existing block or\n"
                                            "[= (block=output file)/* (whole drawing)] <define new drawing>: "),
                             &which);
    if (rc == RTCAN)
        return;
    std::vector<ObjectId> ids;
    Point3d base;
    // Enter (RTNONE) picks the default: a new drawing made from selected entities.
    if (rc == RTNONE) {
        // A new drawing of selected entities around a base point; they stay in this drawing.
        Point3d ucsBase;
        initGet(RSG_NONULL);
        if (getPoint(nullptr, QStringLiteral("\nSpecify insertion base point: "), &ucsBase) != RTNORM)
            return;
        SelectionSetName set;
        if (ssGet(QString(), nullptr, nullptr, nullptr, &set) != RTNORM) {
            print(QStringLiteral("\nNo objects selected."));
            return;
        }
        ids = selectionSetIds(set);
        // The ids have already been copied, so the selection set can be freed here.
        ssFree(set);
        // The point is typed in the current UCS, but wblock needs world coordinates.
        base = ucsToWorld(ucsBase);
    } else if (which == u"*") {
        ObjectPtr<BlockTableRecord> ms(db->modelSpaceId(), OpenMode::ForRead);
        // If model space cannot be opened, ids stays empty and an empty list still goes to wblock.
        if (ms)
            ids = ms->entityIds();
        base = db->insbase();
    } else {
        // "=" takes the output file's name without its last extension as the block name:
        // "/w/door.dwg" gives "door", and "door.v2.dwg" gives "door.v2".
        const QString blockName = which == u"=" ? QFileInfo(path).completeBaseName() : which;
        ObjectPtr<BlockTableRecord> block(db->blockId(blockName.toStdString()), OpenMode::ForRead);
        // Layout records are also block table records, but they are not accepted as blocks here.
        if (!block || block->isLayout()) {
            print(QStringLiteral("\nBlock \"%1\" does not exist.").arg(blockName));
            return;
        }
        ids = block->entityIds();
        base = block->origin();
    }
    std::unique_ptr<Database> out;
    if (db->wblock(out, ids, base) != Es::eOk) {
        // No reason is added here, unlike the message from printWriteFailure.
        print(QStringLiteral("\n%1 \"%2\".").arg(kCannotWrite, path));
        return;
    }
    // wblock only builds the new database in memory; the file is written by this saveAs.
    if (out->saveAs(path.toStdString()) != Es::eOk)
        printWriteFailure(kCannotWrite, path);
}

}  // namespace

// Asks about each modified drawing in turn. It returns false when the person cancels or a save
// fails, which tells the caller to stop, and true when every drawing has been dealt with.
bool offerToSaveModifiedDrawings()
{
    // The list is copied before the loop so that a save cannot change the sequence being walked.
    const std::vector<Document*> docs = documentManager().documents();  // a save may rename one
    for (Document* doc : docs) {
        if (!doc->isModified())
            continue;
        const int answer = ui::MessageBox(mainWindow(), QStringLiteral("Save changes to %1?").arg(doc->docTitle()),
                                          QStringLiteral("cadhost"), ui::MB_YESNOCANCEL | ui::MB_ICONWARNING);
        if (answer == ui::IDCANCEL)
            return false;
        // No skips this drawing and moves on to the next one without saving it.
        if (answer != ui::IDYES)
            continue;
        // Unnamed drawings get the save dialog here whatever FILEDIA is set to.
        const bool saved = doc->isNamed() ? documentManager().saveDocument(doc) == Es::eOk : saveWithName(doc, true);
        if (!saved) {
            if (doc->isNamed())
                printWriteFailure(kCannotSave, doc->fileName());
            return false;
        }
    }
    return true;
}

void registerFileCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("OPEN"), openCommand);
    processor.addHostCommand(QStringLiteral("NEW"), newCommand);
    processor.addHostCommand(QStringLiteral("SAVE"), saveCommand);
    processor.addHostCommand(QStringLiteral("SAVEAS"), saveAsCommand);
    processor.addHostCommand(QStringLiteral("CLOSE"), closeCommand);
    processor.addHostCommand(QStringLiteral("WBLOCK"), wblockCommand);
}

}  // namespace cad::detail
