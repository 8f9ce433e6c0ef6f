/*
 * Edits a BOM's ID, name and memo through three byte-limited line edits, a wizard button beside
 * the ID and a hidden note label that the byte limiter writes to when input is refused. The
 * caller's texts go into the edits only on the first show. After that, the lock rule runs on each
 * change of the ID text and enables or disables the name, the memo and OK. The wizard can replace
 * all three texts and then disables the edits. accept copies the edit texts back into the public
 * fields only while OK is enabled.
 */
#include "bom/modifybomdlg.h"

#include "bar/app/globals.h"
#include "bar/controls/bytelimitfield.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"

#include "cad/drawingtext.h"

#include "ui/dialogbuttons.h"
#include "ui/bytelimitvalidator.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// All three edits report refusals to the same m_note, so the note shows the latest refusal from
// any of them. The lambda reads m_codePage each time it counts, so a code page set after
// construction still applies.
QLineEdit* CModifyBomDlg::NewEdit(const char* name, const QString& label, int maxBytes)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    // Counted as the drawing will hold the text, in the code page the caller names.
    LimitFieldBytes(
        edit, maxBytes, [this](QStringView text) { return qsizetype(cad::encodeText(m_codePage, text.toString()).size()); },
        m_note, label);
    edit->setMinimumWidth(240);
    return edit;
}

CModifyBomDlg::CModifyBomDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Modify BOM "));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    const QString id = tr("ID:"), name = tr("Name:"), memo = tr("Memo:");
    m_idEdit = NewEdit("id", id, kBomIdBytes);
    m_nameEdit = NewEdit("name", name, kBomNameBytes);
    m_memoEdit = NewEdit("memo", memo, kBomMemoBytes);
    m_wizard = new QPushButton(tr("Wizard"), this);
    m_wizard->setObjectName(QStringLiteral("wizard"));
    // Not auto-default, so Enter pressed while the button has focus goes to the dialog's default
    // button, not to the wizard.
    m_wizard->setAutoDefault(false);

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(m_idEdit, 1);
    idRow->addWidget(m_wizard);
    auto* form = new QFormLayout;
    form->addRow(id, idRow);
    form->addRow(name, m_nameEdit);
    form->addRow(memo, m_memoEdit);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("CANCEL"));
    // Kept so that the lock rule and accept can toggle and test OK.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(buttons);

    // The lock rule reruns whenever the ID text changes, so the enabled state follows each
    // keystroke.
    connect(m_idEdit, &QLineEdit::textChanged, this, &CModifyBomDlg::ApplyLockRule);
    connect(m_wizard, &QPushButton::clicked, this, &CModifyBomDlg::OnWizard);
}

// Gives no text while the note is hidden, so a caller sees a note only once the limiter has shown
// one.
QString CModifyBomDlg::Note() const { return m_note->isHidden() ? QString() : m_note->text(); }

void CModifyBomDlg::showEvent(QShowEvent* event)
{
    // The fields load only once, so a dialog that is hidden and shown again keeps what was typed
    // instead of going back to m_id, m_name and m_memo.
    if (!m_shown) {
        m_shown = true;
        // The texts come from the drawing: shown whole, however long.
        ui::ByteLimitValidator::setWholeText(m_idEdit, m_id);
        ui::ByteLimitValidator::setWholeText(m_nameEdit, m_name);
        ui::ByteLimitValidator::setWholeText(m_memoEdit, m_memo);
        m_wizard->setEnabled(IsOrdavexInstalled());
        // Runs after the ID is filled, so a locked entity whose ID equals m_previousId opens with
        // name, memo and OK disabled.
        ApplyLockRule();
    }
    QDialog::showEvent(event);
}

void CModifyBomDlg::ApplyLockRule()
{
    if (!m_lock)
        return;
    // Compared without regard to case: with a previous ID "A12", typing "a12" counts as unchanged
    // and keeps everything disabled, while "A13" enables name, memo and OK.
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
    // The wizard works on copies; a false return leaves all three edits as they were.
    if (!RunOrdavexWizard(id, name, memo))
        return;
    ui::ByteLimitValidator::setWholeText(m_idEdit, id);
    ui::ByteLimitValidator::setWholeText(m_nameEdit, name);
    ui::ByteLimitValidator::setWholeText(m_memoEdit, memo);
    // After a wizard result, none of the three texts can be typed over; OK keeps the state the
    // lock rule last gave it.
    for (QLineEdit* edit : {m_idEdit, m_nameEdit, m_memoEdit})
        edit->setEnabled(false);
}

void CModifyBomDlg::accept()
{
    // OK stays disabled while the lock rule says so; Enter must not get round it.
    if (!m_ok->isEnabled())
        return;
    // The public fields are written only here, so a cancel leaves the caller's values untouched.
    m_id = m_idEdit->text();
    m_name = m_nameEdit->text();
    m_memo = m_memoEdit->text();
    QDialog::accept();
}
