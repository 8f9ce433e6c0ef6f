/*
 * Edits a block's insert settings file and its BOM record file through one dialog. exec runs
 * InitDialog, which reads both files into the member fields, copies the members into the controls
 * with ShowValues and enables controls with ApplyRules. Each click on a check box copies every box
 * into its flag with TakeChecks and then applies the rules again. accept reads the controls back,
 * checks the BOM ID, and writes both files through MakeRecord and SaveFiles, closing only when
 * everything is saved. Texts read from either file are kept in m_readSetting and m_readBom, so
 * that unchanged texts keep their bytes and typed texts stay within the size of their field.
 */
#include "blockfolders/blockinsertsettingdlg.h"

#include "bar/app/globals.h"
#include "bar/base/recordfields.h"
#include "bar/controls/acicolorcombo.h"
#include "bar/controls/bytelimitfield.h"
#include "bar/controls/doublefield.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/drawingutils.h"
#include "bar/drawing/launchers.h"
#include "bar/texts/messagetable.h"

#include "ui/bytelimitvalidator.h"
#include "ui/dialogbuttons.h"
#include "ui/messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Message entries of the dialog's texts.
constexpr int kGeneralInsert = 143;
// Compared with the block name, ignoring case, in InitDialog to recognise a folder's default
// settings, which get no script, no mark text and no BOM record.
constexpr int kFolderDefault = 144;
// Shown by accept when a BOM record is used but its ID is empty; the dialog then stays open.
constexpr int kNeedMaterialId = 152;
// The first of three consecutive message entries listed as the alignments; the index selected in
// that list is what gets stored as textAlign.
constexpr int kAlignMiddle = 153;

// 32767 is the default maximum length of a QLineEdit, so an edit is limited only when a caller
// passes maxLength.
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength = 32767)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// The object name set here is the same name given to the member the check box is stored in.
QCheckBox* NewCheck(const QString& text, QWidget* parent, const char* name)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    return check;
}

// The first item from the second one on, then the first, whose text begins with `name` (case
// ignored); 0 when none does.
int FindStartingWith(const QComboBox* list, const QString& name)
{
    const int count = list->count();
    // k runs from 1 to count and i = k % count. With three items, the items are tried in the order
    // 1, 2, 0. An empty list skips the loop, so there is no modulo by zero and the result is 0. An
    // empty name matches the first item tried.
    for (int k = 1; k <= count; ++k) {
        const int i = k % count;
        if (list->itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

// Turns the box into the 0 or 1 that the member flags and the record hold.
int32_t Flag(const QCheckBox* check) { return check->isChecked() ? 1 : 0; }

// Deletes the file; false when it is still there afterwards.
bool RemoveFile(const QString& path)
{
    // An empty path means there is no file, so it counts as removed.
    if (path.isEmpty())
        return true;
    // The result of remove is not used; success is judged by whether the file still exists
    // afterwards, so a file that was already missing also counts as removed.
    QFile::remove(path);
    return !QFile::exists(path);
}

}  // namespace

// Only builds and connects the controls; values are loaded by InitDialog each time exec runs.
CBlockInsertSettingDlg::CBlockInsertSettingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Block Insert Setting"));

    // Block, script and BOM record.
    m_blockNameText = new QLabel(this);
    m_blockNameText->setObjectName(QStringLiteral("blockName"));
    m_scriptEdit = NewEdit(this, "scriptEdit");
    m_scriptSameCheck = NewCheck(tr("Same With BOM Name"), this, "scriptSameCheck");
    m_bomCheck = NewCheck(tr("This Block Using In Bill Of Material Page"), this, "bomCheck");
    m_idEdit = NewEdit(this, "idEdit");
    m_nameEdit = NewEdit(this, "nameEdit");
    m_memoEdit = NewEdit(this, "memoEdit");
    m_wizardButton = new QPushButton(tr("Wizard"), this);
    m_wizardButton->setObjectName(QStringLiteral("wizardButton"));
    m_insertModeList = new QComboBox(this);
    m_insertModeList->setObjectName(QStringLiteral("insertModeList"));
    m_explodeCheck = NewCheck(tr("Explode After Insert"), this, "explodeCheck");
    m_trimCheck = NewCheck(tr("Block Trim"), this, "trimCheck");

    auto* left = new QGridLayout;
    left->addWidget(new QLabel(tr("Block Name:"), this), 0, 0);
    left->addWidget(m_blockNameText, 0, 1, 1, 2);
    left->addWidget(new QLabel(tr("Script:"), this), 1, 0);
    left->addWidget(m_scriptEdit, 1, 1);
    left->addWidget(m_scriptSameCheck, 1, 2);
    auto* bomBox = new QGroupBox(this);
    auto* bomLayout = new QGridLayout(bomBox);
    bomLayout->addWidget(m_bomCheck, 0, 0, 1, 3);
    bomLayout->addWidget(new QLabel(tr("ID:"), bomBox), 1, 0);
    bomLayout->addWidget(m_idEdit, 1, 1);
    bomLayout->addWidget(m_wizardButton, 1, 2);
    bomLayout->addWidget(new QLabel(tr("Name:"), bomBox), 2, 0);
    bomLayout->addWidget(m_nameEdit, 2, 1, 1, 2);
    bomLayout->addWidget(new QLabel(tr("Memo:"), bomBox), 3, 0);
    bomLayout->addWidget(m_memoEdit, 3, 1, 1, 2);
    left->addWidget(bomBox, 2, 0, 1, 3);
    left->addWidget(new QLabel(tr("Insert Mode:"), this), 3, 0);
    left->addWidget(m_insertModeList, 3, 1, 1, 2);
    left->addWidget(m_explodeCheck, 4, 0, 1, 2);
    left->addWidget(m_trimCheck, 4, 2);
    // The edits take the width; spare height goes below the rows, not between them.
    left->setColumnStretch(1, 1);
    m_scriptEdit->setMinimumWidth(120);
    left->setRowStretch(5, 1);

    // Scale.
    auto* scaleBox = new QGroupBox(tr("Scale"), this);
    m_askScaleCheck = NewCheck(tr("Insert Assign "), scaleBox, "askScaleCheck");
    m_scaleXEdit = NewEdit(scaleBox, "scaleXEdit");
    m_scaleYEdit = NewEdit(scaleBox, "scaleYEdit");
    m_scaleZEdit = NewEdit(scaleBox, "scaleZEdit");
    m_uniformCheck = NewCheck(tr("Equal"), scaleBox, "uniformCheck");
    auto* scaleLayout = new QGridLayout(scaleBox);
    scaleLayout->addWidget(m_askScaleCheck, 0, 0, 1, 2);
    scaleLayout->addWidget(new QLabel(tr("X:"), scaleBox), 1, 0);
    scaleLayout->addWidget(m_scaleXEdit, 1, 1);
    scaleLayout->addWidget(new QLabel(tr("Y:"), scaleBox), 2, 0);
    scaleLayout->addWidget(m_scaleYEdit, 2, 1);
    scaleLayout->addWidget(new QLabel(tr("Z:"), scaleBox), 3, 0);
    scaleLayout->addWidget(m_scaleZEdit, 3, 1);
    scaleLayout->addWidget(m_uniformCheck, 4, 0, 1, 2);

    // Rotation.
    auto* rotateBox = new QGroupBox(tr("Rotate"), this);
    m_askAngleCheck = NewCheck(tr("Insert Assign"), rotateBox, "askAngleCheck");
    m_angleEdit = NewEdit(rotateBox, "angleEdit");
    m_angleSpin = new QScrollBar(Qt::Vertical, rotateBox);
    m_angleSpin->setObjectName(QStringLiteral("angleSpin"));
    // Three positions with the slider in the middle let both arrows always produce a step. The
    // handler at the end of the constructor puts the slider back in the middle after each action.
    m_angleSpin->setRange(0, 2);
    m_angleSpin->setValue(1);
    // Keeps the two-arrow bar as tall as the angle edit next to it.
    m_angleSpin->setFixedHeight(m_angleEdit->sizeHint().height());
    auto* rotateLayout = new QGridLayout(rotateBox);
    rotateLayout->addWidget(m_askAngleCheck, 0, 0, 1, 3);
    rotateLayout->addWidget(new QLabel(tr("Angle:"), rotateBox), 1, 0);
    rotateLayout->addWidget(m_angleEdit, 1, 1);
    rotateLayout->addWidget(m_angleSpin, 1, 2);

    // Mark text.
    auto* textBox = new QGroupBox(tr("Mark Text"), this);
    m_showTextCheck = NewCheck(tr("Display"), textBox, "showTextCheck");
    m_textSameCheck = NewCheck(tr("Same With BOM Name"), textBox, "textSameCheck");
    m_textEdit = NewEdit(textBox, "textEdit");
    m_textAngleEdit = NewEdit(textBox, "textAngleEdit");
    m_textHeightEdit = NewEdit(textBox, "textHeightEdit");
    m_textDistanceEdit = NewEdit(textBox, "textDistanceEdit");
    m_alignList = new QComboBox(textBox);
    m_alignList->setObjectName(QStringLiteral("alignList"));
    m_positionGroup = new QButtonGroup(this);
    auto* positionBox = new QGroupBox(tr("Text Position"), textBox);
    auto* positionLayout = new QGridLayout(positionBox);
    // Around a centre cell, in the order of their angles: right, upper right, top, upper left,
    // left, lower left, bottom, lower right.
    const std::array<std::pair<int, int>, 8> cells{{{1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}};
    // Each button's id is its index in cells, and OnPosition uses that id as the index into
    // kPositionAngles, so both tables must stay in the same angle order.
    for (int i = 0; i < 8; ++i) {
        auto* radio = new QRadioButton(positionBox);
        radio->setObjectName(QStringLiteral("positionRadio%1").arg(i));
        m_positionRadios[size_t(i)] = radio;
        m_positionGroup->addButton(radio, i);
        positionLayout->addWidget(radio, cells[size_t(i)].first, cells[size_t(i)].second);
    }
    auto* textLayout = new QGridLayout(textBox);
    textLayout->addWidget(m_showTextCheck, 0, 0);
    textLayout->addWidget(m_textSameCheck, 0, 1, 1, 2);
    textLayout->addWidget(new QLabel(tr("Text:"), textBox), 1, 0);
    textLayout->addWidget(m_textEdit, 1, 1, 1, 2);
    textLayout->addWidget(positionBox, 2, 0, 4, 1);
    textLayout->addWidget(new QLabel(tr("Text Position:"), textBox), 2, 1);
    textLayout->addWidget(m_textAngleEdit, 2, 2);
    textLayout->addWidget(new QLabel(tr("Height:"), textBox), 3, 1);
    textLayout->addWidget(m_textHeightEdit, 3, 2);
    textLayout->addWidget(new QLabel(tr("Ins. Distance:"), textBox), 4, 1);
    textLayout->addWidget(m_textDistanceEdit, 4, 2);
    textLayout->addWidget(new QLabel(tr("Align:"), textBox), 5, 1);
    textLayout->addWidget(m_alignList, 5, 2);

    // Colour, linetype, layer and the drawing's own data: kept in the record, never shown.
    m_colorList = new CAciColorCombo(this);
    m_colorList->setObjectName(QStringLiteral("colorList"));
    m_linetypeList = new QComboBox(this);
    m_linetypeList->setObjectName(QStringLiteral("linetypeList"));
    m_layerList = new QComboBox(this);
    m_layerList->setObjectName(QStringLiteral("layerList"));
    // Hidden, but it is still in the list of clicked boxes below, and TakeChecks reads it into
    // m_useDwgData.
    m_useDwgDataCheck = NewCheck(QString(), this, "useDwgDataCheck");
    for (QWidget* hidden : std::initializer_list<QWidget*>{m_colorList, m_linetypeList, m_layerList, m_useDwgDataCheck})
        hidden->hide();

    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* right = new QVBoxLayout;
    auto* scaleRotate = new QHBoxLayout;
    scaleRotate->addWidget(scaleBox);
    scaleRotate->addWidget(rotateBox, 0, Qt::AlignTop);
    right->addLayout(scaleRotate);
    right->addWidget(textBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // The texts hold what their record fields hold, in the encoding each is written in (the one it
    // was read in); what is typed beyond is refused and the note above the buttons says so.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    // The limit of each edit comes from the size of the record field it is saved into, so these
    // calls must match the fields that MakeRecord and MakeBomTag write.
    LimitBytes(m_scriptEdit, m_readSetting.script, tr("Script:"));
    LimitBytes(m_textEdit, m_readSetting.text, tr("Text:"));
    LimitBytes(m_idEdit, m_readBom.id, tr("ID:"));
    LimitBytes(m_nameEdit, m_readBom.name, tr("Name:"));
    LimitBytes(m_memoEdit, m_readBom.memo, tr("Memo:"));

    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addWidget(m_note);
    main->addWidget(buttons);

    // Each click reads the boxes back and applies the enabling rules.
    for (QCheckBox* check : {m_askScaleCheck, m_uniformCheck, m_askAngleCheck, m_useDwgDataCheck, m_showTextCheck,
                             m_bomCheck, m_textSameCheck, m_scriptSameCheck}) {
        // ApplyRules reads only the member flags and not the boxes, so TakeChecks has to run
        // first.
        connect(check, &QCheckBox::clicked, this, [this] {
            TakeChecks();
            ApplyRules();
        });
    }
    connect(m_positionGroup, &QButtonGroup::idClicked, this, &CBlockInsertSettingDlg::OnPosition);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &CBlockInsertSettingDlg::OnBomNameChanged);
    connect(m_wizardButton, &QPushButton::clicked, this, &CBlockInsertSettingDlg::OnWizard);
    // The arrow at the top is "line up".
    connect(m_angleSpin, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub)
            OnAngleLineUp();
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            OnAngleLineDown();
        // Returning the slider to the middle after every action keeps both arrows ready for the
        // next click.
        m_angleSpin->setSliderPosition(1);
    });
}

CBlockInsertSettingDlg::~CBlockInsertSettingDlg() = default;

template <size_t N>
void CBlockInsertSettingDlg::LimitBytes(QLineEdit* edit, const char (&read)[N], const QString& label)
{
    // N - 1 leaves room for the field's terminating byte; a char[32] field allows 31 bytes of
    // text.
    LimitFieldBytes(edit, int(N) - 1, TextFieldMeasure(read), m_note, label);
}

int CBlockInsertSettingDlg::exec()
{
    // Runs before every exec, so the files are read again each time the dialog opens.
    InitDialog();
    return QDialog::exec();
}

void CBlockInsertSettingDlg::InitDialog()
{
    // 1. The settings: every field but the alignment, which only selects its list item.
    InsertSetting setting;
    const bool hasSetting = ReadInsertSettingFile(m_bidPath, setting);
    m_readSetting = setting;  // zero when none opened
    // When no settings file is read, the members keep whatever values they already held; they are
    // not reset.
    if (hasSetting) {
        m_script = TextFieldText(setting.script);
        m_linetype = TextFieldText(setting.linetype);
        m_layer = TextFieldText(setting.layer);
        m_angle = setting.angle;
        m_scaleX = setting.scaleX;
        m_scaleY = setting.scaleY;
        m_scaleZ = setting.scaleZ;
        m_insertMode = setting.insertMode;
        m_trim = setting.trim;
        m_useDwgData = setting.useDwgData;
        m_uniformScale = setting.uniformScale;
        m_explode = setting.explode;
        m_askAngle = setting.askAngle;
        m_askScale = setting.askScale;
        m_color = setting.color;
        m_showText = setting.showText;
        m_text = TextFieldText(setting.text);
        m_textAngle = setting.textAngle;
        m_textHeight = setting.textHeight;
        m_textDistance = setting.textDistance;
    }
    // 2. The BOM record.
    BomTag tag{};
    // tag is zero-initialised, so m_readBom is all zero when no record is read, and m_useBom keeps
    // its previous value.
    if (!m_bomPath.isEmpty() && ReadBomRecordFile(m_bomPath, tag)) {
        m_bomId = BomTagId(tag);
        m_bomName = BomTagName(tag);
        m_bomMemo = BomTagMemo(tag);
        m_useBom = 1;
    }
    m_readBom = tag;
    // 3. Into the controls.
    m_blockNameText->setText(m_blockName);
    // Must follow steps 1 and 2, because it copies the members into the controls.
    ShowValues();

    // 4. The current drawing's layers and linetypes, each list on the stored name.
    QStringList names;
    GetLayerNames(names);
    m_layerList->clear();
    m_layerList->addItems(names);
    // The stored name selects the first item beginning with it, counting from item 1. When nothing
    // matches, item 0 is selected.
    m_layerList->setCurrentIndex(FindStartingWith(m_layerList, m_layer));
    names.clear();
    GetLinetypeNames(names);
    m_linetypeList->clear();
    m_linetypeList->addItems(names);
    m_linetypeList->setCurrentIndex(FindStartingWith(m_linetypeList, m_linetype));

    // 5. The one insert mode.
    m_insertModeList->clear();
    m_insertModeList->addItem(g_messageTable.Get(kGeneralInsert));
    // There is only one item, so any stored mode other than 0 shows item 0, and accept then saves
    // 0.
    m_insertModeList->setCurrentIndex(m_insertMode >= 0 && m_insertMode < m_insertModeList->count() ? m_insertMode : 0);

    // 6. The alignments, on the stored one.
    m_alignList->clear();
    for (int entry = kAlignMiddle; entry < kAlignMiddle + 3; ++entry)
        m_alignList->addItem(g_messageTable.Get(entry));
    // Without a settings file the first alignment is selected.
    m_alignList->setCurrentIndex(hasSetting ? setting.textAlign : 0);

    // 7. A folder's default settings have no script, no mark text and no BOM record.
    const bool folderDefault = m_blockName.compare(g_messageTable.Get(kFolderDefault), Qt::CaseInsensitive) == 0;
    if (folderDefault) {
        m_showTextCheck->setChecked(false);
        m_bomCheck->setChecked(false);
        // Copies the cleared boxes into the flags, so ApplyRules and the later save see them as
        // off.
        TakeChecks();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{m_scriptEdit, m_showTextCheck, m_bomCheck,
                                                            m_scriptSameCheck, m_textSameCheck})
        control->setEnabled(!folderDefault);

    // 8. The enabling rules.
    ApplyRules();

    // 9. The colour list keeps its own first colour.
    if (m_colorList->count() == 0)
        m_colorList->Fill();
}

void CBlockInsertSettingDlg::ShowValues()
{
    // Raised while the controls are filled, so OnBomNameChanged does not replace the text or
    // script that was read with the BOM name.
    m_showing = true;
    // What was read is shown whole.
    ui::ByteLimitValidator::setWholeText(m_scriptEdit, m_script);
    m_scriptSameCheck->setChecked(m_scriptSameAsName);
    m_bomCheck->setChecked(m_useBom);
    ui::ByteLimitValidator::setWholeText(m_idEdit, m_bomId);
    ui::ByteLimitValidator::setWholeText(m_nameEdit, m_bomName);
    ui::ByteLimitValidator::setWholeText(m_memoEdit, m_bomMemo);
    m_explodeCheck->setChecked(m_explode);
    m_trimCheck->setChecked(m_trim);
    m_askScaleCheck->setChecked(m_askScale);
    m_scaleXEdit->setText(DoubleFieldText(m_scaleX));
    m_scaleYEdit->setText(DoubleFieldText(m_scaleY));
    m_scaleZEdit->setText(DoubleFieldText(m_scaleZ));
    m_uniformCheck->setChecked(m_uniformScale);
    m_askAngleCheck->setChecked(m_askAngle);
    m_angleEdit->setText(DoubleFieldText(m_angle));
    m_showTextCheck->setChecked(m_showText);
    m_textSameCheck->setChecked(m_textSameAsName);
    ui::ByteLimitValidator::setWholeText(m_textEdit, m_text);
    m_textAngleEdit->setText(DoubleFieldText(m_textAngle));
    m_textHeightEdit->setText(DoubleFieldText(m_textHeight));
    m_textDistanceEdit->setText(DoubleFieldText(m_textDistance));
    m_useDwgDataCheck->setChecked(m_useDwgData);
    m_showing = false;
}

void CBlockInsertSettingDlg::TakeChecks()
{
    // Reads only check boxes; the text edits, the lists and the position are left to TakeValues
    // and accept.
    m_scriptSameAsName = Flag(m_scriptSameCheck);
    m_useBom = Flag(m_bomCheck);
    m_explode = Flag(m_explodeCheck);
    m_trim = Flag(m_trimCheck);
    m_askScale = Flag(m_askScaleCheck);
    m_uniformScale = Flag(m_uniformCheck);
    m_askAngle = Flag(m_askAngleCheck);
    m_showText = Flag(m_showTextCheck);
    m_textSameAsName = Flag(m_textSameCheck);
    m_useDwgData = Flag(m_useDwgDataCheck);
}

bool CBlockInsertSettingDlg::TakeValues()
{
    TakeChecks();
    m_script = m_scriptEdit->text();
    m_bomId = m_idEdit->text();
    m_bomName = m_nameEdit->text();
    m_bomMemo = m_memoEdit->text();
    m_text = m_textEdit->text();
    m_position = m_positionGroup->checkedId();
    // Allowed ranges: each scale from 1e-06 to 1e+24, the angle from 0 to 360 and the text angle
    // from 0 to 359. Height and distance use TakeDoubleField's own bounds. The && stops at the
    // first field that fails, so the fields after it are not taken, while the checks, the texts
    // and the position have already been stored.
    return TakeDoubleField(m_scaleXEdit, m_scaleX, 1e-06, 1e+24) && TakeDoubleField(m_scaleYEdit, m_scaleY, 1e-06, 1e+24)
           && TakeDoubleField(m_scaleZEdit, m_scaleZ, 1e-06, 1e+24) && TakeDoubleField(m_angleEdit, m_angle, 0, 360)
           && TakeDoubleField(m_textAngleEdit, m_textAngle, 0, 359) && TakeDoubleField(m_textHeightEdit, m_textHeight)
           && TakeDoubleField(m_textDistanceEdit, m_textDistance);
}

void CBlockInsertSettingDlg::ApplyRules()
{
    // Uniform scale, rotation, scale asked for, the drawing's own data, the mark text, the BOM
    // record, and the two "Same With BOM Name" boxes, in this order.
    if (!m_askScale) {
        m_scaleYEdit->setEnabled(!m_uniformScale);
        m_scaleZEdit->setEnabled(!m_uniformScale);
    }
    m_angleEdit->setEnabled(!m_askAngle);
    m_angleSpin->setEnabled(!m_askAngle);
    // When the scale is asked for at insertion, every scale control is disabled. Otherwise Y and Z
    // are disabled only when the scale is uniform.
    if (m_askScale) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_scaleXEdit, m_scaleYEdit, m_scaleZEdit, m_uniformCheck})
            w->setEnabled(false);
    } else {
        m_scaleXEdit->setEnabled(true);
        m_uniformCheck->setEnabled(true);
        m_scaleYEdit->setEnabled(!m_uniformScale);
        m_scaleZEdit->setEnabled(!m_uniformScale);
    }
    m_colorList->setEnabled(!m_useDwgData);
    m_linetypeList->setEnabled(!m_useDwgData);
    m_layerList->setEnabled(!m_useDwgData);
    // Later lines of this method override earlier ones for the same control, so the line for
    // m_textEdit near the end decides that edit's final state.
    for (QWidget* w : std::initializer_list<QWidget*>{m_textEdit, m_textHeightEdit, m_textAngleEdit, m_textDistanceEdit,
                                                      m_alignList})
        w->setEnabled(m_showText);
    for (QRadioButton* radio : m_positionRadios)
        radio->setEnabled(m_showText);
    m_idEdit->setEnabled(m_useBom);
    m_nameEdit->setEnabled(m_useBom);
    m_memoEdit->setEnabled(m_useBom);
    // The wizard needs both a BOM record in use and the helper program installed.
    m_wizardButton->setEnabled(m_useBom && IsOrdavexInstalled());
    m_textEdit->setEnabled(!m_textSameAsName);
    m_scriptEdit->setEnabled(!m_scriptSameAsName);
}

void CBlockInsertSettingDlg::OnBomNameChanged(const QString& name)
{
    // Only user typing in the name edit goes on; changes made by ShowValues or by this slot itself
    // are ignored.
    if (m_showing)
        return;
    m_showing = true;
    if (m_textSameCheck->isChecked())
        m_textEdit->setText(name);
    if (m_scriptSameCheck->isChecked())
        m_scriptEdit->setText(name);
    m_showing = false;
}

void CBlockInsertSettingDlg::OnPosition(int index)
{
    // Button ids run from 0 to 7; the check protects kPositionAngles against any other id.
    if (index < 0 || index >= int(kPositionAngles.size()))
        return;
    m_position = index;
    // Picking a position overwrites the typed text angle with that position's angle.
    m_textAngle = kPositionAngles[size_t(index)];
    m_textAngleEdit->setText(DoubleFieldText(m_textAngle));
}

void CBlockInsertSettingDlg::OnAngleLineUp()
{
    // A value out of range or unreadable leaves the angle and its edit as they are.
    if (!TakeDoubleField(m_angleEdit, m_angle, 0, 360))
        return;
    // One degree up, but only below 359. For example, 358.5 becomes 359.5 and 359 stays 359.
    if (m_angle < 359)
        m_angle += 1;
    m_angleEdit->setText(DoubleFieldText(m_angle));
}

void CBlockInsertSettingDlg::OnAngleLineDown()
{
    if (!TakeDoubleField(m_angleEdit, m_angle, 0, 360))
        return;
    // One degree down, but only from 1 upwards. For example, 1 becomes 0 and 0.5 stays 0.5.
    if (m_angle >= 1)
        m_angle -= 1;
    m_angleEdit->setText(DoubleFieldText(m_angle));
}

void CBlockInsertSettingDlg::OnWizard()
{
    // Copies of the edits are passed to the wizard, so the edits change only when it reports that
    // it started.
    QString id = m_idEdit->text(), name = m_nameEdit->text(), memo = m_memoEdit->text();
    // A program that did not start changed nothing: the edits stay as they are.
    bool started = false;
    try {
        started = RunOrdavexWizard(id, name, memo);
    } catch (...) {
        // Nothing may leave the slot.
    }
    if (!started)
        return;
    m_bomId = id;
    m_bomName = name;
    m_bomMemo = memo;
    // The program's record is read like the file: its texts are shown whole.
    ui::ByteLimitValidator::setWholeText(m_idEdit, id);
    ui::ByteLimitValidator::setWholeText(m_nameEdit, name);
    ui::ByteLimitValidator::setWholeText(m_memoEdit, memo);
    // The wizard's values are locked against editing; a later check box click runs ApplyRules,
    // which enables the edits again while the BOM box is checked.
    m_idEdit->setEnabled(false);
    m_nameEdit->setEnabled(false);
    m_memoEdit->setEnabled(false);
}

InsertSetting CBlockInsertSettingDlg::MakeRecord() const
{
    // Zero-initialised, so any field not assigned below is saved as zero.
    InsertSetting record{};
    // A text as it was read keeps its bytes; a changed one the encoding of its field.
    SetTextField(record.script, m_script, m_readSetting.script);
    SetTextField(record.linetype, m_linetype, m_readSetting.linetype);
    SetTextField(record.layer, m_layer, m_readSetting.layer);
    record.angle = m_angle;
    record.scaleX = m_scaleX;
    record.scaleY = m_scaleY;
    record.scaleZ = m_scaleZ;
    // The list index taken in accept, which is 0 because the list has a single item.
    record.insertMode = m_insertMode;
    record.trim = m_trim;
    record.useDwgData = m_useDwgData;
    record.uniformScale = m_uniformScale;
    record.explode = m_explode;
    record.askAngle = m_askAngle;
    record.askScale = m_askScale;
    record.color = m_color;
    record.showText = m_showText;
    SetTextField(record.text, m_text, m_readSetting.text);
    record.textAngle = m_textAngle;
    record.textHeight = m_textHeight;
    record.textDistance = m_textDistance;
    record.textAlign = m_textAlign;
    return record;
}

bool CBlockInsertSettingDlg::SaveFiles()
{
    // The settings file is handled first and the BOM file only when that succeeds. Only the first
    // path that fails is reported.
    const InsertSetting record = MakeRecord();
    QString failed;
    // A record equal to the defaults is not written; the file is deleted, so no settings file
    // remains for the block.
    if (IsAllDefaultInsertSetting(record)) {
        if (!RemoveFile(m_bidPath))
            failed = m_bidPath;
    } else if (!WriteInsertSettingFile(m_bidPath, record)) {
        failed = m_bidPath;
    }
    if (failed.isEmpty()) {
        if (m_useBom) {
            if (!WriteBomRecordFile(m_bomPath, MakeBomTag(m_bomId, m_bomName, m_bomMemo, m_readBom)))
                failed = m_bomPath;
        } else if (!RemoveFile(m_bomPath)) {
            failed = m_bomPath;
        }
    }
    if (failed.isEmpty())
        return true;
    // The failing path is passed as UTF-8 text into the message's format string.
    const QByteArray path = failed.toUtf8();
    ui::MessageBox(this, QString::asprintf(g_messageTable.Get(MSG_SETTING_NOT_SAVED).toUtf8().constData(), path.constData()),
                   windowTitle(), ui::MB_OK | ui::MB_ICONERROR);
    return false;
}

void CBlockInsertSettingDlg::accept()
{
    try {
        // A rejected number keeps the dialog open; members taken before the failing field keep
        // their new values.
        if (!TakeValues())
            return;
        // The ID is checked only for emptiness, so an ID made of spaces passes.
        if (m_useBom && m_bomId.isEmpty()) {
            ui::MessageBox(this, g_messageTable.Get(kNeedMaterialId), {}, ui::MB_OK);
            return;
        }
        // The lists are read only here, after validation and before saving, because MakeRecord
        // takes their values from these members.
        m_layer = m_layerList->currentText();
        m_linetype = m_linetypeList->currentText();
        m_insertMode = m_insertModeList->currentIndex();
        // The colour comes from the combo's own member, not from its current item text.
        m_color = m_colorList->m_color;
        m_textAlign = m_alignList->currentIndex();
        if (!SaveFiles())
            return;
        // Closes the dialog only after both files have been saved or removed as required.
        QDialog::accept();
    } catch (...) {
        // The dialog stays; nothing may leave the slot.
    }
}
