/*
 * Backs the wizard plug-in's three Lisp functions with plain helpers. RunLumekoWizard turns the
 * Lisp path into a disk path, derives the .BOM path beside it and opens the dialog only for an
 * absolute path and a plain function name. ReadXDataRecord reads a BOM record and may pass its
 * texts to the BOM program. LoadLinetypeInAllDrawings visits every open drawing under a write
 * lock.
 */
#include "lumekoapp.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/launchers.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "lispgenerator.h"
#include "lumekodlg.h"
#include "os/paths.h"
#include "ui/execdialog.h"
#include "wizardmessagetable.h"

void ReadOrdavexPath() { DetectOrdavex(); }

QString BomPathOf(const QString& lispPath)
{
    // Only a full stop after the last '/' counts as an extension: "/a/b.lsp" becomes "/a/b.BOM",
    // while "/a.b/c" (dot 2, slash 4) becomes "/a.b/c.BOM".
    const qsizetype slash = lispPath.lastIndexOf(u'/');
    const qsizetype dot = lispPath.lastIndexOf(u'.');
    return (dot > slash ? lispPath.left(dot) : lispPath) + QStringLiteral(".BOM");
}

bool RunLumekoWizard(const QString& lispPath, const QString& functionName)
{
    const QString path = os::toDiskPath(lispPath);
    // The full stop may stand anywhere in the path, not only in the file name.
    if (!path.startsWith(u'/') || !path.contains(u'.') || !IsPlainSymbolName(functionName))
        return false;
    CLumekoDlg dialog(path, BomPathOf(path), functionName);
    return ui::execDialog(dialog) == QDialog::Accepted;
}

QStringList ReadXDataRecord(const QString& bomPath)
{
    BomTag record;
    ReadBomRecordFile(os::toDiskPath(bomPath), record);
    QString id = BomTagId(record), name = BomTagName(record), memo = BomTagMemo(record);
    // The file is not written here, so a record that keeps the marker reaches the BOM program on
    // every read.
    if (id.compare(g_wizardMessageTable.Get(CWizardMessageTable::TempIdMarker), Qt::CaseInsensitive) == 0)
        RunOrdavexInput(id, name, memo);
    return {id, name, memo};
}

bool LoadLinetypeInAllDrawings(const QString& name, const QString& file)
{
    cad::DocumentManager& dm = cad::documentManager();
    // Kept before the loop because each setCurDocument below changes the current drawing.
    cad::Document* remembered = dm.curDocument();
    const std::vector<cad::Document*> docs = dm.documents();
    const std::string fileName = os::toDiskPath(file).toStdString();
    for (cad::Document* doc : docs) {
        // A linetype one drawing cannot take does not stop the others.
        if (dm.setCurDocument(doc, cad::LockMode::Write) != cad::Es::eOk)
            continue;
        doc->database()->loadLineTypeFile(name.toStdString(), fileName);
        dm.unlockDocument(doc, cad::LockMode::Write);
    }
    if (remembered)
        dm.activateDocument(remembered);
    // Failed locks and failed loads are not reported, so the result does not depend on them.
    return true;
}
