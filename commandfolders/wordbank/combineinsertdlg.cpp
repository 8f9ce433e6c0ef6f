/*
 * Builds a dialog that composes one text from Word Bank words. Its public fields are copied into
 * the controls on each show and back on Insert. The category tree reports a chosen folder through
 * the callbacks given to SetListPane, which store it in m_category and refill the word list. A
 * click on a word appends it to the text, and the radio group keeps m_choice current so the angle
 * and scale edits are enabled only under kUseValues.
 */
#include "commandfolders/wordbank/combineinsertdlg.h"

#include "commandfolders/wordbank/wordbomfields.h"
#include "commandfolders/wordbank/wordfile.h"
#include "commandfolders/wordbank/wordcategorytree.h"

#include "bar/controls/doublefield.h"
#include "ui/dialogbuttons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

CCombineInsertDlg::CCombineInsertDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Combine then insert"));
    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QStringLiteral("text"));
    m_textEdit->setMinimumWidth(260);
    auto* options = new QButtonGroup(this);
    const QString captions[2] = {tr("Insert Assign"), tr("Using")};
    auto* optionRow = new QHBoxLayout;
    // The loop runs over the Choice values 0 and 1, so each button's id in the group equals its
    // index in m_options and in captions.
    for (int choice = kAskAtInsertion; choice <= kUseValues; ++choice) {
        m_options[choice] = new QRadioButton(captions[choice], this);
        m_options[choice]->setObjectName(QStringLiteral("choice%1").arg(choice));
        options->addButton(m_options[choice], choice);
        optionRow->addWidget(m_options[choice]);
    }
    optionRow->addStretch();
    m_angleEdit = new QLineEdit(this);
    m_angleEdit->setObjectName(QStringLiteral("angle"));
    m_heightEdit = new QLineEdit(this);
    m_heightEdit->setObjectName(QStringLiteral("height"));
    m_bom = new CWordBomFields(this);
    m_words = new QListWidget(this);
    m_words->setObjectName(QStringLiteral("words"));
    m_words->setSortingEnabled(true);
    m_tree = new CWordCategoryTree(this);
    m_tree->SetMenuEnabled(false);
    // The tree reads the current category through the first callback and reports a new one through
    // the second, and the word list follows each change at once.
    m_tree->SetListPane([this] { return m_category; },
                        [this](const QString& folder) {
                            m_category = folder;
                            FillWords();
                        });

    auto* form = new QFormLayout;
    form->addRow(tr("Text:"), m_textEdit);
    form->addRow(optionRow);
    form->addRow(tr("Angle:"), m_angleEdit);
    form->addRow(tr("Scale:"), m_heightEdit);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tr("Classify:"), this), 0, 0);
    lists->addWidget(new QLabel(tr("Word:"), this), 0, 1);
    lists->addWidget(m_tree, 1, 0);
    lists->addWidget(m_words, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_bom);
    layout->addLayout(lists);
    layout->addWidget(ui::okCancelButtons(*this, tr("Insert"), tr("Cancel")));

    connect(options, &QButtonGroup::idClicked, this, [this](int choice) {
        m_choice = choice;
        UpdateEnabling();
    });
    connect(m_words, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnWordChosen(item->text()); });
}

void CCombineInsertDlg::SetFolders(const QString& category, const QString& treeRoot)
{
    m_category = category;
    m_treeRoot = treeRoot;
}

void CCombineInsertDlg::showEvent(QShowEvent* event)
{
    m_textEdit->setText(m_text);
    // A m_choice outside the two values leaves both buttons as they were instead of indexing past
    // m_options.
    if (m_choice >= kAskAtInsertion && m_choice <= kUseValues)
        m_options[m_choice]->setChecked(true);
    m_angleEdit->setText(DoubleFieldText(m_angle));
    m_heightEdit->setText(DoubleFieldText(m_height));
    m_bom->SetTexts(m_bomId, m_bomName, m_bomMemo);
    // The words come from m_category and the tree from m_treeRoot, both set by SetFolders; without
    // that call both are empty strings.
    FillWords();
    UpdateEnabling();
    m_tree->SetRootPath(m_treeRoot);
    m_tree->FillTree();
    QDialog::showEvent(event);
}

void CCombineInsertDlg::FillWords()
{
    m_words->clear();
    // The category already ends with '/', so the file name is appended directly to the folder.
    m_words->addItems(ReadWordTexts(m_category + QLatin1String(kWordBankFile)));
}

void CCombineInsertDlg::UpdateEnabling()
{
    m_angleEdit->setEnabled(m_choice == kUseValues);
    m_heightEdit->setEnabled(m_choice == kUseValues);
}

void CCombineInsertDlg::OnWordChosen(const QString& word)
{
    // Words are joined with no separator: "M" then "12" gives "M12".
    m_textEdit->setText(m_textEdit->text() + word);
    m_textEdit->setFocus();
}

void CCombineInsertDlg::accept()
{
    double angle = m_angle;
    double height = m_height;
    // Both values are parsed into locals so a rejected one leaves the members untouched. The
    // height must lie in 1e-11 to 1e+24, and any failure returns without closing.
    if (!TakeDoubleField(m_angleEdit, angle) || !TakeDoubleField(m_heightEdit, height, 1e-11, 1e+24))
        return;
    m_angle = angle;
    m_height = height;
    m_text = m_textEdit->text();
    // The checked button is read again, since only clicks update m_choice.
    for (int choice = kAskAtInsertion; choice <= kUseValues; ++choice)
        if (m_options[choice]->isChecked())
            m_choice = choice;
    m_bomId = m_bom->Id();
    m_bomName = m_bom->Name();
    m_bomMemo = m_bom->Memo();
    QDialog::accept();
}
