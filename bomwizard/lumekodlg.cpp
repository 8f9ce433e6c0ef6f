/*
 * Dialog that edits one generated Lisp routine together with its BOM record. The constructor
 * builds the controls, sets defaults and then overrides them from the existing routine's data map
 * and the existing .BOM file, so what the user did not change comes back unchanged. m_command is
 * shared by ShowCommandPage, Settings and CheckNumbers, and it selects the one visible options
 * page. m_readBom gives both the byte limits of the BOM edits and the base of the record that is
 * written. m_routineForm, filled while the data map is read, decides the encoding and line ends of
 * the rewritten routine. OK checks the numbers, gathers Settings and writes both files in one
 * replaceFiles call.
 */
#include "lumekodlg.h"

#include "arcoptionspage.h"
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/recordfields.h"
#include "bar/drawing/bomtag.h"
#include "bar/drawing/drawingutils.h"
#include "bar/drawing/launchers.h"
#include "circleoptionspage.h"
#include "bomwizard/controls/iconpushbutton.h"
#include "lineoptionspage.h"
#include "linetypetable.h"
#include "lispgenerator.h"
#include "bomwizard/controls/multicolumncombo.h"
#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"
#include "optionspage.h"
#include "os/files.h"
#include "plineoptionspage.h"
#include "textoptionspage.h"
#include "ui/bytelimitvalidator.h"
#include "ui/messagebox.h"
#include "bomwizard/controls/wizardcolorcombo.h"
#include "wizardmessagetable.h"
#include "wizardresources.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The BOM texts hold as many bytes as their fields of the BOM record, less the terminator, counted
// in the encoding the field is written in (that of the record read); what is typed beyond is
// refused and the note below them says so.
template <size_t N>
void LimitBytes(QLineEdit* edit, const char (&read)[N], const QString& field, QLabel* note)
{
    // The limit is the array size less one. A field declared char[33] takes 32 bytes, and the note
    // names 32.
    ui::ByteLimitValidator::limit(
        edit, int(N) - 1, TextFieldMeasure(read),
        note, g_wizardMessageTable.Get(CWizardMessageTable::TextBeyondField).arg(field).arg(N - 1));
}

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The name of a field as its label or check box shows it, without the colon.
QString FieldName(const QWidget* label)
{
    // Only a QLabel or a button gives a name. Any other widget gives an empty name.
    QString name;
    if (const auto* l = qobject_cast<const QLabel*>(label))
        name = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(label))
        name = b->text();
    // Example: "&Layer:" loses its mnemonic '&' and its colon and becomes "Layer". A fullwidth
    // colon (U+FF1A) is chopped the same way.
    name.remove(u'&');
    name = name.trimmed();
    while (name.endsWith(u':') || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}

// A bound of a field's range, without the zeros that end its decimals.
QString RangeText(float value)
{
    // Example: 0.025f prints as "0.02500" and becomes "0.025". -10000000 prints as
    // "-10000000.00000" and ends as "-10000000" once the dot is chopped.
    QString text = QString::number(double(value), 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Qt opens a list about as wide as its closed box, while a row drawn as a menu item needs more (an
// icon column, margins), so the row's text came out elided ("C…e"). The open list takes the width
// its rows ask for instead.
void OpenListsAsWideAsTheirRows(const QWidget& dialog)
{
    // Every combo box child is adjusted, the pages' own included, so this must run after
    // BuildControls has created them.
    for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
        QAbstractItemView* rows = list->view();
        rows->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        QSizePolicy policy = rows->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        rows->setSizePolicy(policy);
    }
}

}  // namespace

CLumekoDlg::CLumekoDlg(const QString& lispPath, const QString& bomPath, const QString& functionName, QWidget* parent)
    : QDialog(parent), m_lispPath(lispPath), m_bomPath(bomPath), m_functionName(functionName)
{
    // The order matters here. The spins get their range before the data map sets their positions.
    // The defaults (page 0, layer "0", BYLAYER, color 0) are set before ReadDataMap, so any key in
    // the map overrides them. The BOM texts come last.
    BuildControls();
    OpenListsAsWideAsTheirRows(*this);
    FillCommands();
    FillLayers();
    FillLinetypes();
    m_colorList->FillWizard();
    for (CNumSpinCtrl* spin : {m_elevSpin, m_thickSpin}) {
        // Elevation and thickness span ±10,000,000 in steps of 0.025 and start at 0.
        spin->SetRange(-10000000.0f, 10000000.0f);
        spin->SetPos(0);
        spin->SetDelta(0.025f);
    }
    ShowCommandPage(0);
    m_layerBox->setEditText(QStringLiteral("0"));
    m_linetypeList->SelectString(-1, QStringLiteral("BYLAYER"));
    m_colorList->SelectColor(0);
    ReadDataMap();
    ReadBomFile();
    // The Wizard button works only while the BOM program is installed. The ID, name and memo edits
    // stay usable either way.
    m_wizardButton->setEnabled(IsOrdavexInstalled());
}

CLumekoDlg::~CLumekoDlg() = default;

void CLumekoDlg::BuildControls()
{
    setWindowTitle(tr("BOM Lumeko"));
    auto* top = new QVBoxLayout(this);

    auto* commandRow = new QHBoxLayout;
    m_commandList = new QComboBox(this);
    m_commandList->setObjectName(QStringLiteral("id209"));
    commandRow->addWidget(Label(tr("Select Command:"), this));
    commandRow->addWidget(m_commandList);
    commandRow->addStretch(1);
    top->addLayout(commandRow);

    auto* common = new QGroupBox(tr("Common Object"), this);
    auto* cg = new QGridLayout(common);
    m_layerBox = new QComboBox(common);
    m_layerBox->setObjectName(QStringLiteral("id245"));
    m_layerBox->setEditable(true);
    // The layer box is editable, so a layer that no drawing has yet can be typed. NoInsert keeps
    // typed names out of the list.
    m_layerBox->setInsertPolicy(QComboBox::NoInsert);
    m_colorList = new CWizardColorCombo(common);
    m_colorList->setObjectName(QStringLiteral("id229"));
    m_linetypeList = new CMultiColumnCombo(common);
    m_linetypeList->setObjectName(QStringLiteral("id289"));
    m_thickEdit = new CNumEdit(common);
    m_thickEdit->setObjectName(QStringLiteral("id290"));
    m_thickSpin = new CNumSpinCtrl(common);
    m_thickSpin->setObjectName(QStringLiteral("id291"));
    m_thickSpin->SetBuddy(m_thickEdit);
    m_elevEdit = new CNumEdit(common);
    m_elevEdit->setObjectName(QStringLiteral("id250"));
    m_elevSpin = new CNumSpinCtrl(common);
    m_elevSpin->setObjectName(QStringLiteral("id249"));
    m_elevSpin->SetBuddy(m_elevEdit);
    cg->addWidget(Label(tr("Layer:"), common), 0, 0);
    cg->addWidget(m_layerBox, 0, 1, 1, 2);
    cg->addWidget(Label(tr("Color:"), common), 0, 3);
    cg->addWidget(m_colorList, 0, 4, 1, 2);
    cg->addWidget(Label(tr("LineType:"), common), 1, 0);
    cg->addWidget(m_linetypeList, 1, 1, 1, 5);
    QLabel* thickLabel = Label(tr("Thick:"), common);
    QLabel* elevLabel = Label(tr("Elev:"), common);
    // Each number edit is paired with its label, so NumberMessage can name the field as the user
    // sees it.
    m_commonNumbers = {{thickLabel, m_thickEdit}, {elevLabel, m_elevEdit}};
    cg->addWidget(thickLabel, 2, 0);
    cg->addWidget(m_thickEdit, 2, 1);
    cg->addWidget(m_thickSpin, 2, 2);
    cg->addWidget(elevLabel, 2, 3);
    cg->addWidget(m_elevEdit, 2, 4);
    cg->addWidget(m_elevSpin, 2, 5);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(4, 1);
    top->addWidget(common);

    auto* bom = new QGroupBox(tr("Define Bill Of Material"), this);
    auto* bg = new QGridLayout(bom);
    m_idEdit = new QLineEdit(bom);
    m_idEdit->setObjectName(QStringLiteral("id237"));
    m_nameEdit = new QLineEdit(bom);
    m_nameEdit->setObjectName(QStringLiteral("id238"));
    m_memoEdit = new QLineEdit(bom);
    m_memoEdit->setObjectName(QStringLiteral("id239"));
    m_bomNote = new QLabel(bom);
    m_bomNote->setObjectName(QStringLiteral("bomNote"));
    m_bomNote->setWordWrap(true);
    m_bomNote->hide();
    m_wizardButton = new QPushButton(tr("Wizard"), bom);
    m_wizardButton->setObjectName(QStringLiteral("id292"));
    m_wizardButton->setAutoDefault(false);
    QLabel* idLabel = Label(tr("ID:"), bom);
    QLabel* nameLabel = Label(tr("Name:"), bom);
    QLabel* memoLabel = Label(tr("Memo:"), bom);
    // The labels are created first so that FieldName can put their colon-free text into the
    // over-length note.
    LimitBytes(m_idEdit, m_readBom.id, FieldName(idLabel), m_bomNote);
    LimitBytes(m_nameEdit, m_readBom.name, FieldName(nameLabel), m_bomNote);
    LimitBytes(m_memoEdit, m_readBom.memo, FieldName(memoLabel), m_bomNote);
    bg->addWidget(idLabel, 0, 0);
    bg->addWidget(m_idEdit, 0, 1);
    bg->addWidget(nameLabel, 1, 0);
    bg->addWidget(m_nameEdit, 1, 1);
    bg->addWidget(m_wizardButton, 1, 2);
    bg->addWidget(memoLabel, 2, 0);
    bg->addWidget(m_memoEdit, 2, 1, 1, 2);
    bg->addWidget(m_bomNote, 3, 0, 1, 3);
    top->addWidget(bom);

    // The frame of the page area; every page lies in it, only the command's is shown.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    m_pageArea = frame;
    m_pageArea->setObjectName(QStringLiteral("id224"));
    auto* pages = new QVBoxLayout(frame);
    pages->setContentsMargins(0, 0, 0, 0);
    m_linePage = new CLineOptionsPage(frame);
    m_circlePage = new CCircleOptionsPage(frame);
    m_arcPage = new CArcOptionsPage(frame);
    m_plinePage = new CPLineOptionsPage(frame);
    m_textPage = new CTextOptionsPage(frame);
    // This order is the command index order (Line, Circle, Arc, PLine, Text), the same order
    // FillCommands uses for the names. ShowCommandPage, Settings and CheckNumbers index m_pages by
    // m_command.
    m_pages = {m_linePage, m_circlePage, m_arcPage, m_plinePage, m_textPage};
    const int ids[] = {CLineOptionsPage::IDD, CCircleOptionsPage::IDD, CArcOptionsPage::IDD, CPLineOptionsPage::IDD,
                       CTextOptionsPage::IDD};
    for (int i = 0; i < kCommandCount; ++i) {
        // ids and m_pages are indexed by the same i, so each page's object name carries its own
        // IDD.
        m_pages[i]->setObjectName(QStringLiteral("page%1").arg(ids[i]));
        pages->addWidget(m_pages[i]);
    }
    top->addWidget(frame, 1);

    // A number field left without a number in its range is named here; OK names it again.
    m_numberNote = new QLabel(this);
    m_numberNote->setObjectName(QStringLiteral("numberNote"));
    m_numberNote->setWordWrap(true);
    m_numberNote->hide();
    top->addWidget(m_numberNote);
    QList<COptionsPage::NumberField> numbers = m_commonNumbers;
    // Fields of hidden pages are included too, so finishing an edit on any page updates the note.
    for (COptionsPage* page : m_pages)
        numbers += page->NumberFields();
    for (const COptionsPage::NumberField& field : numbers)
        connect(field.edit, &QLineEdit::editingFinished, this, [this, field] {
            const QString message = NumberMessage(field);
            m_numberNote->setText(message);
            m_numberNote->setVisible(!message.isEmpty());
        });

    auto* buttons = new QHBoxLayout;
    m_okButton = new CIconPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("id1"));
    m_okButton->SetIcon(LoadWizardIcon(210));
    m_cancelButton = new CIconPushButton(tr("Cancle"), this);
    m_cancelButton->setObjectName(QStringLiteral("id2"));
    m_cancelButton->SetIcon(LoadWizardIcon(203));
    for (QPushButton* b : {static_cast<QPushButton*>(m_okButton), static_cast<QPushButton*>(m_cancelButton)})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    top->addLayout(buttons);

    // accept is overridden, so OK always runs the number check and the file writing before the
    // dialog closes.
    connect(m_okButton, &QPushButton::clicked, this, &CLumekoDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CLumekoDlg::reject);
    connect(m_wizardButton, &QPushButton::clicked, this, &CLumekoDlg::OnWizard);
    // activated is emitted only for a user's choice, not for the setCurrentIndex inside
    // ShowCommandPage, so the two never loop.
    connect(m_commandList, &QComboBox::activated, this, &CLumekoDlg::ShowCommandPage);
}

void CLumekoDlg::FillCommands()
{
    const QList<QIcon> images = WizardBitmapStrip(205);
    const QString names[] = {tr("Line"), tr("Circle"), tr("Arc"), tr("PLine"), tr("Text")};
    for (int i = 0; i < kCommandCount; ++i)
        m_commandList->addItem(i < images.size() ? images[i] : QIcon(), names[i]);
}

void CLumekoDlg::FillLayers()
{
    QStringList names;
    GetLayerNames(names);
    m_layerBox->addItems(names);
}

void CLumekoDlg::FillLinetypes()
{
    m_linetypeList->SetColumns(3, 0, 1);
    m_linetypeList->SetColumnWidths({130, 270, 0});
    // Settings later reads column 0 of the current row, the name, as the linetype.
    for (const LinetypeRow& row : BuiltinLinetypes())
        m_linetypeList->AddRow({QString::fromUtf8(row.name), QString::fromUtf8(row.description),
                                QString::fromUtf8(row.pattern)});
}

void CLumekoDlg::ShowCommandPage(int index)
{
    // An index outside 0..kCommandCount-1 is still stored; it hides every page, and CheckNumbers
    // then checks only the common numbers.
    m_command = index;
    m_commandList->setCurrentIndex(index);
    for (int i = 0; i < kCommandCount; ++i)
        m_pages[i]->setVisible(i == index);
}

WizardSettings CLumekoDlg::Settings() const
{
    // A snapshot of the controls taken at OK time; nothing here is validated, because CheckNumbers
    // has already run.
    WizardSettings s;
    s.command = m_command;
    s.layer = m_layerBox->currentText();
    s.color = m_colorList->m_color;
    s.linetype = m_linetypeList->ColumnText(m_linetypeList->currentIndex(), 0);
    s.elevation = m_elevSpin->GetPos();
    s.thickness = m_thickSpin->GetPos();
    s.line = {m_linePage->Length(), m_linePage->Snap(), m_linePage->LengthFixed()};
    s.circle = {m_circlePage->Mode(), m_circlePage->Snap(), m_circlePage->RadiusFixed(), m_circlePage->Radius()};
    s.arc = {m_arcPage->Mode(), m_arcPage->Snap()};
    s.pline = {m_plinePage->Mode(), m_plinePage->Snap(), m_plinePage->StartWidth(), m_plinePage->EndWidth()};
    s.text = {m_textPage->Justification(), m_textPage->Text(), m_textPage->Snap(), m_textPage->Height(),
              m_textPage->Angle()};
    return s;
}

// ---- Restoring an existing routine --------------------------------------------------------------

void CLumekoDlg::ReadDataMap()
{
    QFile file(m_lispPath);
    // A missing path or a path that is not a regular file leaves the defaults and m_routineForm as
    // they were.
    if (!QFileInfo(m_lispPath).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    // Keys apply in file order, so a key that appears twice ends with its later value. A line
    // without '=' gives an empty key, which matches no branch.
    for (const auto& [key, value] : ReadDataMapPairs(file.readAll(), &m_routineForm))
        ApplyDataMapKey(key, value);
}

void CLumekoDlg::ApplyDataMapKey(const QString& key, const QString& value)
{
    // Both numbers are taken from every value, needed or not. "12abc" gives 12, and text with no
    // leading number gives 0.
    const int i = LeadingInt(value);
    const float x = float(LeadingNumber(value));
    if (key == u"LMLAYER")
        m_layerBox->setEditText(value);
    else if (key == u"LMCOMMAND")
        ShowCommandPage(i);
    else if (key == u"LMCOLOR")
        m_colorList->SelectColor(i);
    else if (key == u"LMLINETYPE") {
        // The name is kept as it stands, one the built-in list lacks too (the routine loads it
        // when it runs): a name that only begins another row's, or in another case, is no row's.
        int row = m_linetypeList->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A name missing from the list gets a one-column row of its own, without description or
        // pattern.
        if (row < 0)
            row = m_linetypeList->AddRow({value});
        m_linetypeList->setCurrentIndex(row);
    } else if (key == u"LMELEV")
        m_elevSpin->SetPos(x);
    else if (key == u"LMTHICK")
        m_thickSpin->SetPos(x);
    else if (key == u"LILENGTH")
        m_linePage->SetLength(x);
    else if (key == u"LIOSNAP")
        m_linePage->SetSnap(i);
    else if (key == u"LCOSNAP")
        m_circlePage->SetSnap(i);
    else if (key == u"LAOSNAP")
        m_arcPage->SetSnap(i);
    else if (key == u"LPOSNAP")
        m_plinePage->SetSnap(i);
    else if (key == u"LTOSNAP")
        m_textPage->SetSnap(i);
    else if (key == u"LILINEFIXED")
        m_linePage->SetLengthFixed(value == u"t");
    else if (key == u"LCRADIUSFIXED")
        m_circlePage->SetRadiusFixed(i != 0);
    else if (key == u"LCRADIUS")
        m_circlePage->SetRadius(x);
    else if (key == u"LCMODE") {
        // The page's start button is cleared before the saved mode is set. Arc, PLine and Text
        // modes follow the same order.
        m_circlePage->ClearStartButton();
        m_circlePage->SetMode(i);
    } else if (key == u"LAMODE") {
        m_arcPage->ClearStartButton();
        m_arcPage->SetMode(i);
    } else if (key == u"LPPLMODE") {
        m_plinePage->ClearStartButton();
        m_plinePage->SetMode(i);
    } else if (key == u"LPSTWIDTH")
        m_plinePage->SetStartWidth(x);
    else if (key == u"LPENWIDTH")
        m_plinePage->SetEndWidth(x);
    else if (key == u"LTJUSTIFY") {
        m_textPage->ClearStartButton();
        m_textPage->SetJustification(i);
    } else if (key == u"LTHIGH")
        m_textPage->SetHeight(x);
    else if (key == u"LTANGLE")
        m_textPage->SetAngle(x);
    else if (key == u"LTTXT")
        m_textPage->SetText(value);
}

void CLumekoDlg::ReadBomFile()
{
    // Without a .BOM file, m_readBom keeps its default contents and the three edits stay empty.
    if (!FileExists(m_bomPath))
        return;
    ReadBomRecordFile(m_bomPath, m_readBom);
    // m_readBom keeps the bytes read, so WriteFiles can write unchanged texts back exactly as they
    // were.
    ShowBomTexts(BomTagId(m_readBom), BomTagName(m_readBom), BomTagMemo(m_readBom));
}

void CLumekoDlg::ShowBomTexts(const QString& id, const QString& name, const QString& memo)
{
    // Used both for the texts read from the file and for the answer of the BOM program.
    ui::ByteLimitValidator::setWholeText(m_idEdit, id);
    ui::ByteLimitValidator::setWholeText(m_nameEdit, name);
    ui::ByteLimitValidator::setWholeText(m_memoEdit, memo);
}

// ---- The BOM program ----------------------------------------------------------------------------

void CLumekoDlg::OnWizard()
{
    QString id = m_idEdit->text(), name = m_nameEdit->text(), memo = m_memoEdit->text();
    // The current texts go to the BOM program. When it returns false, the edits keep what they
    // held.
    if (!RunOrdavexWizard(id, name, memo))
        return;
    ShowBomTexts(id, name, memo);
    for (QLineEdit* e : {m_idEdit, m_nameEdit, m_memoEdit})
        e->setEnabled(false);
}

// ---- Writing ------------------------------------------------------------------------------------

bool CLumekoDlg::WriteFiles(const WizardSettings& settings)
{
    // Texts as they were read keep their bytes, changed ones the encoding of their fields.
    const BomTag record = MakeBomTag(m_idEdit->text(), m_nameEdit->text(), m_memoEdit->text(), m_readBom);
    // Only the .BOM file's name goes into the routine. The common Lisp text is built in, and the
    // result takes the form of the routine it replaces.
    const QByteArray lisp = InRoutineForm(
        GenerateLispFile(settings, m_functionName, ExtractFileName(m_bomPath), CommonLispText()), m_routineForm);
    // The routine goes last: the host loads it without a look at the record, which a reader of
    // the record takes (ReadBomRecordFile), so that a kill between the two shows both old.
    return os::replaceFiles({{m_bomPath, QByteArray(reinterpret_cast<const char*>(&record), sizeof record)},
                             {m_lispPath, lisp}});
}

bool CLumekoDlg::CheckNumbers()
{
    // The common numbers are checked first, then those of the visible page. A hidden page's number
    // cannot hold back OK.
    QList<COptionsPage::NumberField> fields = m_commonNumbers;
    if (m_command >= 0 && m_command < kCommandCount)
        fields += m_pages[m_command]->NumberFields();
    // The check stops at the first bad field. That field gets the focus with its text selected, so
    // it can be retyped at once.
    for (const COptionsPage::NumberField& field : fields) {
        const QString message = NumberMessage(field);
        if (message.isEmpty())
            continue;
        ui::MessageBox(this, message, g_wizardMessageTable.Get(CWizardMessageTable::WarningCaption),
                       ui::MB_OK | ui::MB_ICONWARNING);
        field.edit->setFocus();
        field.edit->selectAll();
        return false;
    }
    return true;
}

QString CLumekoDlg::NumberMessage(const COptionsPage::NumberField& field)
{
    // Valid gives no message. OutOfRange names the range, and any other result says that no number
    // was typed.
    const int validity = field.edit->IsValid();
    if (validity == CNumEdit::Valid)
        return {};
    float minimum = 0, maximum = 0;
    field.edit->GetRange(minimum, maximum);
    const QString name = FieldName(field.label);
    // Example: an elevation of 2e7 names the range "-10000000" to "10000000", both bounds trimmed
    // by RangeText.
    return validity == CNumEdit::OutOfRange ? g_wizardMessageTable.Get(CWizardMessageTable::NumberRangeMessage)
                                                  .arg(name, RangeText(minimum), RangeText(maximum))
                                            : g_wizardMessageTable.Get(CWizardMessageTable::NoNumberMessage).arg(name);
}

void CLumekoDlg::accept()
{
    // A field without a number is named and the dialog stays: a routine is never written with
    // the field's minimum in place of what was typed.
    if (!CheckNumbers())
        return;
    // Settings is gathered only after every number has passed the check.
    if (!WriteFiles(Settings())) {
        // Neither file changed: the dialog stays with what the user chose.
        ui::MessageBox(this, QStringLiteral("Can't Create File\n%1").arg(m_lispPath), QString(),
                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The dialog closes only after both files are written, so RunLumekoWizard reports true only
    // then.
    QDialog::accept();
}

void CLumekoDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter in a box does nothing (the template's default button has no handler): only the OK
    // button confirms. Escape cancels as in any dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
