// The four command wizards of the item dialogs. A cancelled wizard changes nothing.
#include "commandfolders/itemdialogs/commanditemdlg.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/dialogs/devwizarddlg.h"
#include "bar/dialogs/mailcommandwizarddlg.h"
#include "bar/drawing/lisputils.h"
#include "bar/groupdialog/cmddatalistbox.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/items/itemnames.h"

#include "ui/execdialog.h"
#include "ui/filedialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

void CCommandItemDlg::OnBomWizard()
{
    // Pulls the controls into the members before any check reads them.
    UpdateData(true);
    m_name = m_name.trimmed();
    if (IsNameTaken(m_name)) {
        // A taken name is cleared and shown blank before the refusal, so it cannot be confirmed
        // unchanged.
        m_name.clear();
        UpdateData(false);
        Refuse(28);
        return;
    }
    if (m_name.isEmpty()) {
        Refuse(60);
        return;
    }
    // The flag is true for lists and tablets, whose order key's name no item may take.
    if (const int message = ItemNameMessage(m_name, m_folderKind != Folder::CommandTree)) {
        Refuse(message);
        return;
    }
    if (IsAllDigits(m_command)) {
        Refuse(206);
        return;
    }
    const QString function = ExtractLispFunctionName(m_command).trimmed();
    if (function.contains(u' ')) {
        Refuse(22);
        return;
    }
    if (function.isEmpty()) {
        Refuse(61);
        return;
    }
    // The function names the Lisp file in the item folder: it must stay a plain file name there.
    if (const int message = InvalidItemNameMessage(function)) {
        Refuse(message);
        return;
    }
    const QString lispFile = ItemFolder() + function + QStringLiteral(".lsp");
    // The subfolders are made before InvokeLumeko writes into the item folder.
    CreateModuleSubfolders(ItemFolder());
    // On false the members keep their old values.
    if (!InvokeLumeko(lispFile, function))
        return;
    m_programPath = lispFile;
    // For example, function "bom" gives (bom "%NOWPATH%").
    m_command = commandtext::BomWizardCall(function);
    UpdateData(false);
    // After a successful run the command, the name and wizard buttons 1 to 3 are disabled, which
    // keeps the stored program path and the generated call matched.
    for (QWidget* control : {static_cast<QWidget*>(m_commandEdit), static_cast<QWidget*>(m_nameEdit),
                             static_cast<QWidget*>(m_wizards[1]), static_cast<QWidget*>(m_wizards[2]),
                             static_cast<QWidget*>(m_wizards[3])})
        control->setEnabled(false);
}

void CCommandItemDlg::OnMailWizard()
{
    UpdateData(true);
    // Every dialog hands the wizard its command, so a mail command opens with its fields.
    CMailCommandWizardDlg dialog;
    dialog.SetCommand(m_command);
    // On Cancel m_command stays as it was.
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    m_command = dialog.GetCommand();
    UpdateData(false);
}

void CCommandItemDlg::OnFileOpenWizard()
{
    UpdateData(true);
    // DontResolveSymlinks keeps the path of a chosen link instead of its target.
    const QString chosen = ui::getOpenFileName(this, QString(), QString(),
                                               ui::filterFromPatterns(QStringLiteral("All Files (*.*)|*.*||")),
                                               QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return;
    // Only the bare name goes into the command; the data list gets the whole path.
    const QString file = ExtractFileName(chosen);
    if (!commandtext::IsFileNameSafeForCall(file)) {
        Refuse(MSG_FILE_NAME_NOT_IN_COMMAND, file);
        return;
    }
    m_command = commandtext::FileOpenCall(file);
    // The files the list names in the item folder give way to the chosen one, but only when OK
    // is confirmed.
    if (m_folderKind == Folder::CommandList && m_modify)
        for (const QString& entry : m_dataList->Entries())
            if (!entry.contains(u'/'))
                m_replacedDataFiles << entry;
    // After this the list holds only the chosen file.
    m_dataList->RemoveAll();
    m_dataList->AddPath(chosen);
    UpdateData(false);
}

void CCommandItemDlg::OnDevWizard()
{
    UpdateData(true);
    // The Developer Wizard builds its call around the command, so an empty one is refused first.
    if (m_command.isEmpty()) {
        Refuse(27);
        return;
    }
    CDevWizardDlg dialog;
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // For example, "mycmd" with both options gives (mycmd "%APPPATH%" "%NOWPATH%").
    m_command = commandtext::DevWizardCall(m_command.trimmed(), dialog.GetPassGroupPath(), dialog.GetPassCommandPath());
    UpdateData(false);
}
