/*
 * Implements the name prompt. The public constructor passes the default caption and label to the
 * protected one, which other dialogs can call with their own. accept() checks the trimmed text
 * before letting the dialog close; the duplicate check runs first and is the only refusal that
 * clears both the stored name and the field.
 */
#include "bar/dialogs/additemdlg.h"

#include "bar/app/globals.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAddItemDlg::CAddItemDlg(QWidget* parent) : CAddItemDlg(tr("Add Item"), tr("Add Item:"), parent) {}

CAddItemDlg::CAddItemDlg(const QString& caption, const QString& label, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("name"));
    m_edit->setMinimumWidth(220);
    auto* form = new QFormLayout;
    form->addRow(label, m_edit);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddItemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddItemDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CAddItemDlg::SetName(const QString& name)
{
    m_name = name;
    m_edit->setText(name);
}

void CAddItemDlg::accept()
{
    // Trimming comes before every check, so "  Pipes " is compared, tested and finally stored as
    // "Pipes"; the trimmed form is also written back into the field before closing.
    m_name = m_edit->text().trimmed();
    for (const QString& other : m_otherNames) {
        // A clash with any other name, ignoring case ("pipes" against "Pipes"), empties name and
        // field and returns, so the empty and validity checks below are not reached.
        if (other.compare(m_name, Qt::CaseInsensitive) == 0) {
            ui::MessageBox(this, g_messageTable.Get(28));
            m_name.clear();
            m_edit->clear();
            return;
        }
    }
    if (m_name.isEmpty()) {
        ui::MessageBox(this, g_messageTable.Get(25));
        return;
    }
    // A non-zero result is the number of the message-table entry to show; zero lets the name pass.
    if (const int message = InvalidItemNameMessage(m_name)) {
        ui::MessageBox(this, g_messageTable.Get(message));
        return;
    }
    m_edit->setText(m_name);
    QDialog::accept();
}
