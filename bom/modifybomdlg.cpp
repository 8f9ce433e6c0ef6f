#include "bom/modifybomdlg.h"

#include "bar/app/globals.h"
#include "bar/drawing/launchers.h"

#include "ui/dialogbuttons.h"
#include "ui/utf8limitvalidator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NewEdit(QWidget* parent, const char* name, int maxBytes)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new ui::Utf8LimitValidator(maxBytes, edit));
    edit->setMinimumWidth(240);
    return edit;
}

}  // namespace

CModifyBomDlg::CModifyBomDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Modify BOM "));
    m_idEdit = NewEdit(this, "id", kIdBytes);
    m_nameEdit = NewEdit(this, "name", kNameBytes);
    m_memoEdit = NewEdit(this, "memo", kMemoBytes);
    m_wizard = new QPushButton(tr("Wizard"), this);
    m_wizard->setObjectName(QStringLiteral("wizard"));
    m_wizard->setAutoDefault(false);

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(m_idEdit, 1);
    idRow->addWidget(m_wizard);
    auto* form = new QFormLayout;
    form->addRow(tr("ID:"), idRow);
    form->addRow(tr("Name:"), m_nameEdit);
    form->addRow(tr("Memo:"), m_memoEdit);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("CANCEL"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_idEdit, &QLineEdit::textChanged, this, &CModifyBomDlg::ApplyLockRule);
    connect(m_wizard, &QPushButton::clicked, this, &CModifyBomDlg::OnWizard);
}

void CModifyBomDlg::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        // Texts longer than their field are cut as typing would cut them.
        m_idEdit->setText(ui::Utf8LimitValidator::cut(m_id, kIdBytes));
        m_nameEdit->setText(ui::Utf8LimitValidator::cut(m_name, kNameBytes));
        m_memoEdit->setText(ui::Utf8LimitValidator::cut(m_memo, kMemoBytes));
        m_wizard->setEnabled(IsOrdavexInstalled());
        ApplyLockRule();
    }
    QDialog::showEvent(event);
}

void CModifyBomDlg::ApplyLockRule()
{
    if (!m_lock)
        return;
    const bool moved = m_idEdit->text().compare(m_previousId, Qt::CaseInsensitive) != 0;
    m_nameEdit->setEnabled(moved);
    m_memoEdit->setEnabled(moved);
    m_ok->setEnabled(moved);
}

void CModifyBomDlg::OnWizard()
{
    QString id = m_idEdit->text();
    QString name = m_nameEdit->text();
    QString memo = m_memoEdit->text();
    if (!RunOrdavexWizard(id, name, memo))
        return;
    m_idEdit->setText(ui::Utf8LimitValidator::cut(id, kIdBytes));
    m_nameEdit->setText(ui::Utf8LimitValidator::cut(name, kNameBytes));
    m_memoEdit->setText(ui::Utf8LimitValidator::cut(memo, kMemoBytes));
    for (QLineEdit* edit : {m_idEdit, m_nameEdit, m_memoEdit})
        edit->setEnabled(false);
}

void CModifyBomDlg::accept()
{
    // OK stays disabled while the lock rule says so; Enter must not get round it.
    if (!m_ok->isEnabled())
        return;
    m_id = m_idEdit->text();
    m_name = m_nameEdit->text();
    m_memo = m_memoEdit->text();
    QDialog::accept();
}
