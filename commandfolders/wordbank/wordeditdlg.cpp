/*
 * Holds one word in public fields that SetEntry fills from a WordEntry and Entry turns back into
 * one. showEvent copies the fields into the controls, and accept copies the controls back after
 * checking ranges. The expected order is SetEntry, exec, then Entry. Each radio button's group id
 * is its choice, and only the own-values choice enables the angle and height edits.
 */
#include "commandfolders/wordbank/wordeditdlg.h"

#include "commandfolders/wordbank/wordbomfields.h"

#include "bar/controls/doublefield.h"
#include "ui/dialogbuttons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CWordEditDlg::CWordEditDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Add/Modify Word"));
    m_wordEdit = new QLineEdit(this);
    m_wordEdit->setObjectName(QStringLiteral("word"));
    // Longer input cannot be typed or pasted, and setText in showEvent truncates a longer word to
    // this limit.
    m_wordEdit->setMaxLength(kMaxWordLength);
    m_wordEdit->setMinimumWidth(260);

    // The captions of the insertion choices are the same in every language.
    auto* group = new QGroupBox(QStringLiteral("插入方式"), this);
    auto* options = new QButtonGroup(this);
    const QString captions[3] = {QStringLiteral("插入時指定"), QStringLiteral("使用預設值"), QStringLiteral("使用設定")};
    auto* groupLayout = new QVBoxLayout(group);
    for (int choice = kAsk; choice <= kOwnValues; ++choice) {
        m_options[choice] = new QRadioButton(captions[choice], group);
        m_options[choice]->setObjectName(QStringLiteral("choice%1").arg(choice));
        // The id equals both the choice and its index in m_options, which is what idClicked hands
        // to OnChoice.
        options->addButton(m_options[choice], choice);
        groupLayout->addWidget(m_options[choice]);
    }
    m_angleEdit = new QLineEdit(this);
    m_angleEdit->setObjectName(QStringLiteral("angle"));
    m_heightEdit = new QLineEdit(this);
    m_heightEdit->setObjectName(QStringLiteral("height"));
    m_bom = new CWordBomFields(this);

    auto* form = new QFormLayout;
    form->addRow(tr("WordBank:"), m_wordEdit);
    form->addRow(group);
    form->addRow(tr("Angle:"), m_angleEdit);
    form->addRow(tr("Scale:"), m_heightEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_bom);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));

    connect(options, &QButtonGroup::idClicked, this, &CWordEditDlg::OnChoice);
}

QString CWordEditDlg::DefinitionOf(int choice)
{
    // Any choice other than kAsk or kDefault, out-of-range values included, gives "v".
    return choice == kAsk ? QStringLiteral("u") : choice == kDefault ? QStringLiteral("*") : QStringLiteral("v");
}

int CWordEditDlg::ChoiceOf(const QString& definition)
{
    // Ask matches "u" in either case, while default needs exactly "*"; any other definition, empty
    // included, counts as own values.
    if (IsAskDefinition(definition))
        return kAsk;
    return IsDefaultDefinition(definition) ? kDefault : kOwnValues;
}

void CWordEditDlg::SetEntry(const WordEntry& word)
{
    m_word = word.text;
    m_choice = ChoiceOf(word.definition);
    // Other choices keep the dialog's current height and angle, so the disabled edits show those
    // values, e.g. 1.0 and 0.0 on a fresh dialog.
    if (m_choice == kOwnValues) {
        m_height = word.height;
        m_angle = word.angle;
    }
    m_bomId = word.bomId;
    m_bomName = word.bomName;
    m_bomMemo = word.bomMemo;
}

WordEntry CWordEditDlg::Entry() const
{
    WordEntry word;
    word.text = m_word;
    word.definition = DefinitionOf(m_choice);
    word.height = m_height;
    word.angle = m_angle;
    word.bomId = m_bomId;
    word.bomName = m_bomName;
    word.bomMemo = m_bomMemo;
    return word;
}

void CWordEditDlg::showEvent(QShowEvent* event)
{
    m_wordEdit->setText(m_word);
    // With m_choice out of range no button is checked here.
    if (m_choice >= kAsk && m_choice <= kOwnValues)
        m_options[m_choice]->setChecked(true);
    m_angleEdit->setText(DoubleFieldText(m_angle));
    m_heightEdit->setText(DoubleFieldText(m_height));
    m_bom->SetTexts(m_bomId, m_bomName, m_bomMemo);
    UpdateEnabling();
    QDialog::showEvent(event);
}

void CWordEditDlg::OnChoice(int choice)
{
    // Stored on the click itself so UpdateEnabling at once reflects the new choice.
    m_choice = choice;
    UpdateEnabling();
}

void CWordEditDlg::UpdateEnabling()
{
    m_angleEdit->setEnabled(m_choice == kOwnValues);
    m_heightEdit->setEnabled(m_choice == kOwnValues);
}

void CWordEditDlg::accept()
{
    double angle = m_angle;
    double height = m_height;
    // Both edits are checked even when disabled, so the shown values must be in range under every
    // choice. On the first failure the dialog stays open and no member changes, because all
    // assignments come after.
    if (!TakeDoubleField(m_angleEdit, angle, 0.0, 360.0) || !TakeDoubleField(m_heightEdit, height, 1e-08, 1e+26))
        return;
    m_word = m_wordEdit->text();
    // The checked button decides; with none checked, m_choice keeps its value.
    for (int choice = kAsk; choice <= kOwnValues; ++choice)
        if (m_options[choice]->isChecked())
            m_choice = choice;
    m_angle = angle;
    m_height = height;
    // Read even after the wizard disabled the edits, since disabled edits keep their text.
    m_bomId = m_bom->Id();
    m_bomName = m_bom->Name();
    m_bomMemo = m_bom->Memo();
    QDialog::accept();
}
