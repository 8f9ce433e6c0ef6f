/*
 * Edits a send-mail command through To, CC, Subject and Body fields and three attachment choices.
 * SetCommand parses an existing command with ParseSendMailCommand to fill the form. accept()
 * rebuilds the command from the current fields with FormatSendMailCommand and replaces m_command
 * only when that succeeds. A radio button's index is the attachment number that both functions
 * use.
 */
#include "bar/dialogs/mailcommandwizarddlg.h"

#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CMailCommandWizardDlg::CMailCommandWizardDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("E-Mail Command Wizard"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("to"));
    m_cc = new QLineEdit(this);
    m_cc->setObjectName(QStringLiteral("cc"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("body"));
    auto* form = new QFormLayout;
    form->addRow(tr("To:"), m_to);
    form->addRow(tr("CC:"), m_cc);
    form->addRow(tr("Subject:"), m_subject);
    form->addRow(tr("Body:"), m_body);

    auto* attach = new QGroupBox(tr("Attach File"), this);
    auto* attachLayout = new QHBoxLayout(attach);
    auto* group = new QButtonGroup(this);
    const struct {
        const char* name;
        QString text;
    } choices[] = {
        {"attachNone", tr("None")},
        {"attachCurrentDwg", tr("Current DWG")},
        {"attachSelectEntity", tr("Select Entity")},
    };
    for (int i = 0; i < 3; ++i) {
        m_attach[i] = new QRadioButton(choices[i].text, attach);
        m_attach[i]->setObjectName(QString::fromLatin1(choices[i].name));
        // The group id equals the array index in the order None, Current DWG, Select Entity;
        // SetCommand and GetAttachment use the same index as the attachment number.
        group->addButton(m_attach[i], i);
        attachLayout->addWidget(m_attach[i]);
    }
    // The disabled button cannot be picked by the user, but SetCommand can still check it when a
    // parsed command names its number.
    m_attach[kAttachNone]->setChecked(true);
    m_attach[kAttachSelectEntity]->setEnabled(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CMailCommandWizardDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMailCommandWizardDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(attach);
    layout->addWidget(buttons);
}

void CMailCommandWizardDlg::SetCommand(const QString& command)
{
    // The command is kept as given even when it is empty or cannot be parsed; in both cases the
    // form keeps its current contents.
    m_command = command;
    if (command.isEmpty())
        return;
    int attachment = 0;
    QString to, cc, subject, body;
    if (!ParseSendMailCommand(command, attachment, to, cc, subject, body))
        return;
    m_to->setText(to);
    m_cc->setText(cc);
    m_subject->setText(subject);
    m_body->setPlainText(body);
    // An attachment number outside 0 to 2 leaves the current radio choice unchanged.
    if (attachment >= 0 && attachment < 3)
        m_attach[attachment]->setChecked(true);
}

QString CMailCommandWizardDlg::GetTo() const { return m_to->text(); }
QString CMailCommandWizardDlg::GetCc() const { return m_cc->text(); }
QString CMailCommandWizardDlg::GetSubject() const { return m_subject->text(); }
QString CMailCommandWizardDlg::GetBody() const { return m_body->toPlainText(); }

int CMailCommandWizardDlg::GetAttachment() const
{
    for (int i = 0; i < 3; ++i)
        if (m_attach[i]->isChecked())
            return i;
    // -1 comes back only when none of the three buttons is checked.
    return -1;
}

void CMailCommandWizardDlg::accept()
{
    QString command;
    // When formatting fails, the message is shown and the dialog stays open with m_command
    // unchanged.
    if (!FormatSendMailCommand(GetAttachment(), GetTo(), GetCc(), GetSubject(), GetBody(), command)) {
        ui::MessageBox(this, g_messageTable.Get(MSG_MAIL_FIELD_FORM));
        return;
    }
    m_command = command;
    QDialog::accept();
}
