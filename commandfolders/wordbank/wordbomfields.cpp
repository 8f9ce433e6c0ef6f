/*
 * Lays out line edits for the BOM ID, name and memo, with the Wizard button beside the ID on one
 * row, and exposes their texts through SetTexts and three getters. A Wizard click runs OnWizard,
 * which hands copies of the current texts to the BOM program and writes its answer back through
 * SetTexts.
 */
#include "commandfolders/wordbank/wordbomfields.h"

#include "bar/app/globals.h"
#include "bar/drawing/launchers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

CWordBomFields::CWordBomFields(QWidget* parent) : QWidget(parent)
{
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_id = edit("bomId");
    m_name = edit("bomName");
    m_memo = edit("bomMemo");
    m_wizard = new QPushButton(tr("Wizard"), this);
    m_wizard->setObjectName(QStringLiteral("wizard"));
    // Keeps the button from becoming the enclosing dialog's default when focused, so Enter does
    // not start the wizard.
    m_wizard->setAutoDefault(false);
    m_wizard->setEnabled(IsOrdavexInstalled());

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(m_id, 1);
    idRow->addWidget(m_wizard);
    form->addRow(tr("MID:"), idRow);
    form->addRow(tr("Name:"), m_name);
    form->addRow(tr("Memo:"), m_memo);
    setLayout(form);
    connect(m_wizard, &QPushButton::clicked, this, &CWordBomFields::OnWizard);
}

void CWordBomFields::SetTexts(const QString& id, const QString& name, const QString& memo)
{
    m_id->setText(id);
    m_name->setText(name);
    m_memo->setText(memo);
}

QString CWordBomFields::Id() const
{
    return m_id->text();
}

QString CWordBomFields::Name() const
{
    return m_name->text();
}

QString CWordBomFields::Memo() const
{
    return m_memo->text();
}

void CWordBomFields::OnWizard()
{
    QString id = Id();
    QString name = Name();
    QString memo = Memo();
    // Only the local copies go to the wizard; on a false return the edits keep their texts and
    // stay enabled.
    if (!RunOrdavexWizard(id, name, memo))
        return;
    SetTexts(id, name, memo);
    // Disabled edits keep their text, so Id(), Name() and Memo() still return the wizard's values.
    for (QLineEdit* edit : {m_id, m_name, m_memo})
        edit->setEnabled(false);
}
