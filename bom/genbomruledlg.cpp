/*
 * Builds and runs the dialog that edits one category rule. The caller sets m_rule; showEvent fills
 * the drop-downs from GetLayerNames, GetLinetypeNames and a fixed kind list and copies m_rule into
 * the controls once. accept copies the controls back into m_rule, but only when the rule is by
 * block or has at least one condition. The by-block check box switches the condition and group
 * fields off and on.
 */
#include "bom/genbomruledlg.h"
#include "bom/colorchoice.h"

#include "bar/base/recordfields.h"
#include "bar/controls/bytelimitfield.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/drawingutils.h"
#include "bar/texts/messagetable.h"
#include "os/profile.h"
#include "ui/bytelimitvalidator.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Editable, but what is typed never becomes an item, so the list keeps only the names it was
// filled with; the id is kept as the controlId property.
QComboBox* MakeDropDown(QWidget* parent, int id)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty("controlId", id);
    return box;
}

// Sorted with case ignored, then left with no selection and an empty edit text, so an empty rule
// condition shows as empty.
void FillSorted(QComboBox* box, QStringList items)
{
    items.sort(Qt::CaseInsensitive);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText({});
}

}  // namespace

CGenBomRuleDlg::CGenBomRuleDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Add/Modify General BOM"));
    m_byBlock = new QCheckBox(tr("By block name"), this);
    m_entity = MakeDropDown(this, IDC_ENTITY);
    m_layer = MakeDropDown(this, IDC_LAYER);
    m_colorButton = new QPushButton(tr("Color:"), this);
    m_color = new QLineEdit(this);
    // Not editable: the colour number changes only through the Color button and ChooseColorNumber.
    m_color->setEnabled(false);
    m_linetype = MakeDropDown(this, IDC_LINETYPE);
    m_id = new QLineEdit(this);
    m_name = new QLineEdit(this);
    m_memo = new QLineEdit(this);
    m_wizard = new QPushButton(tr("Wizard"), this);
    m_wizard->setEnabled(false);
    // The group's texts go where a BOM record's do (the estimation export's fields): what is typed
    // stays within their bytes, counted as a new record's field is written.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    // Each limit is one byte less than the size of the matching BomTag array, measured by
    // RecordText; the label goes to m_note when a typed text is refused.
    const auto limit = [this](QLineEdit* edit, int bytes, const QString& label) {
        LimitFieldBytes(edit, bytes, RecordText().Measure(bytes), m_note, label);
    };

    auto* filter = new QGroupBox(tr("Filter conditions"), this);
    auto* f = new QGridLayout(filter);
    f->addWidget(m_byBlock, 0, 0, 1, 2);
    f->addWidget(new QLabel(tr("Entity:"), filter), 1, 0);
    f->addWidget(m_entity, 1, 1);
    f->addWidget(new QLabel(tr("Layer:"), filter), 2, 0);
    f->addWidget(m_layer, 2, 1);
    f->addWidget(m_colorButton, 3, 0);
    f->addWidget(m_color, 3, 1);
    f->addWidget(new QLabel(tr("Linetype:"), filter), 4, 0);
    f->addWidget(m_linetype, 4, 1);

    auto* bom = new QGroupBox(tr("BOM"), this);
    auto* b = new QGridLayout(bom);
    const QString idLabel = tr("M. ID:"), nameLabel = tr("M. Name:"), memoLabel = tr("M. Memo:");
    limit(m_id, sizeof BomTag::id - 1, idLabel);
    limit(m_name, sizeof BomTag::name - 1, nameLabel);
    limit(m_memo, sizeof BomTag::memo - 1, memoLabel);
    b->addWidget(new QLabel(idLabel, bom), 0, 0);
    b->addWidget(m_id, 0, 1);
    b->addWidget(new QLabel(nameLabel, bom), 1, 0);
    b->addWidget(m_name, 1, 1);
    b->addWidget(new QLabel(memoLabel, bom), 2, 0);
    b->addWidget(m_memo, 2, 1);
    b->addWidget(m_wizard, 3, 1, Qt::AlignRight);
    b->addWidget(m_note, 4, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGenBomRuleDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGenBomRuleDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(bom);
    layout->addWidget(buttons);

    connect(m_byBlock, &QCheckBox::toggled, this, &CGenBomRuleDlg::OnByBlockName);
    connect(m_colorButton, &QPushButton::clicked, this, &CGenBomRuleDlg::OnColor);
}

// Example: with the items "0", "Walls" and "WallsOld", "walls" picks "Walls" in the first pass.
// "wall" has no equal, so the second pass picks "Walls", the first item that begins with it.
// "Roof" fits neither and is appended and selected.
void CGenBomRuleDlg::SelectItemFor(QComboBox* box, const QString& text)
{
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        box->setEditText({});
        return;
    }
    int found = -1;
    for (int i = 0; i < box->count() && found < 0; ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    for (int i = 0; i < box->count() && found < 0; ++i)
        if (box->itemText(i).startsWith(text, Qt::CaseInsensitive))
            found = i;
    if (found < 0) {
        // A name the drawing does not have stays a condition of the rule.
        box->addItem(text);
        found = box->count() - 1;
    }
    box->setCurrentIndex(found);
}

void CGenBomRuleDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled once: a dialog that is shown again keeps what was typed rather than being refilled
    // from m_rule, which the caller must set before running it.
    if (m_filled)
        return;
    m_filled = true;
    QStringList names;
    GetLayerNames(names);
    FillSorted(m_layer, names);
    SelectItemFor(m_layer, m_rule.layer);
    names.clear();
    GetLinetypeNames(names);
    FillSorted(m_linetype, names);
    SelectItemFor(m_linetype, m_rule.linetype);
    // The kinds are spelled here in mixed case, but MatchRule compares them with RuleKindOf's
    // texts ignoring case, so "Line" fits "LINE".
    FillSorted(m_entity, {"Line", "Block", "LWPLINE", "2DPLINE", "3DPLINE", "ARC", "Circle", "Ellipse", "TEXT", "MTEXT"});
    SelectItemFor(m_entity, m_rule.entName);
    m_color->setText(m_rule.color);
    // Read from the rule file: shown whole.
    ui::ByteLimitValidator::setWholeText(m_id, m_rule.bomId);
    ui::ByteLimitValidator::setWholeText(m_name, m_rule.bomName);
    ui::ByteLimitValidator::setWholeText(m_memo, m_rule.bomMemo);
    // Set last, and EnableControls is called directly, because setChecked emits toggled only when
    // the state changes.
    m_byBlock->setChecked(m_rule.byBlock);
    EnableControls();
}

void CGenBomRuleDlg::EnableControls()
{
    // A by-block rule takes its group from the block's name, so every condition and group field is
    // switched off; the colour edit stays off either way.
    const bool on = !m_byBlock->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_entity), static_cast<QWidget*>(m_layer), static_cast<QWidget*>(m_linetype),
                       static_cast<QWidget*>(m_colorButton), static_cast<QWidget*>(m_id), static_cast<QWidget*>(m_name),
                       static_cast<QWidget*>(m_memo)})
        w->setEnabled(on);
}

void CGenBomRuleDlg::OnByBlockName()
{
    EnableControls();
}

void CGenBomRuleDlg::OnColor()
{
    QString colour = m_color->text();
    if (ChooseColorNumber(this, colour))
        m_color->setText(colour);
}

void CGenBomRuleDlg::accept()
{
    GenBomRule rule;
    rule.byBlock = m_byBlock->isChecked();
    // A by-block rule starts from an empty rule, so whatever the other fields hold is dropped.
    if (rule.byBlock) {
        m_rule = rule;
        QDialog::accept();
        return;
    }
    rule.entName = m_entity->currentText();
    rule.layer = m_layer->currentText();
    rule.linetype = m_linetype->currentText();
    rule.color = m_color->text();
    // Blanks are trimmed from the end of the four conditions only; the ID, name and memo are kept
    // as typed.
    for (QString* t : {&rule.entName, &rule.layer, &rule.linetype, &rule.color})
        *t = os::TrimBlanks(*t, os::BlankEnds::End);
    rule.bomId = m_id->text();
    rule.bomName = m_name->text();
    rule.bomMemo = m_memo->text();
    // A rule with no condition would fit every entity, so a message is shown and the dialog stays
    // open with m_rule unchanged.
    if (rule.entName.isEmpty() && rule.layer.isEmpty() && rule.linetype.isEmpty() && rule.color.isEmpty()) {
        ui::MessageBox(this, g_messageTable.Get(230));
        return;
    }
    m_rule = rule;
    QDialog::accept();
}
