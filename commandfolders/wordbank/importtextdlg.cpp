/*
 * Builds the Import Text dialog and turns the chosen file into a list of ImportedWord. The path's
 * last four characters pick its kind, and UpdateEnabling enables only that kind's group. On OK,
 * TakeFields checks all four number edits and copies the controls into the public fields. accept
 * then reads the drawing's text entities or splits the text file, filling m_words for the caller
 * to read through Words and AsksAtInsertion.
 */
#include "commandfolders/wordbank/importtextdlg.h"

#include "commandfolders/wordbank/drawingwords.h"
#include "commandfolders/wordbank/textsplit.h"
#include "folderpanes/blockdrag.h"

#include "bar/controls/doublefield.h"
#include "cad/database.h"
#include "cad/entities.h"
#include "ui/dialogbuttons.h"
#include "ui/filedialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

CImportTextDlg::CImportTextDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Import Text"));
    auto* browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    // With auto-default off, a focused Browse button does not take Enter away from the dialog's OK
    // button.
    browse->setAutoDefault(false);
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("path"));
    // A path arrives only through Browse or SetPath, which also recompute the kind.
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setMinimumWidth(280);

    m_textGroup = new QGroupBox(tr("Text File Import Configuration"), this);
    m_splitLinesBox = new QCheckBox(tr("Splite by CR/LF"), m_textGroup);
    m_splitLinesBox->setObjectName(QStringLiteral("splitLines"));
    m_splitBox = new QCheckBox(tr("Using"), m_textGroup);
    m_splitBox->setObjectName(QStringLiteral("splitSeparator"));
    m_separatorEdit = new QLineEdit(m_textGroup);
    m_separatorEdit->setObjectName(QStringLiteral("separator"));
    m_separatorEdit->setMaximumWidth(40);
    m_useDefaultBox = new QCheckBox(tr("Using Default"), m_textGroup);
    m_useDefaultBox->setObjectName(QStringLiteral("useDefault"));
    m_textAngleEdit = NumberEdit(m_textGroup, "textAngle");
    m_textHeightEdit = NumberEdit(m_textGroup, "textHeight");
    auto* separatorRow = new QHBoxLayout;
    separatorRow->addWidget(m_splitBox);
    separatorRow->addWidget(m_separatorEdit);
    separatorRow->addWidget(new QLabel(tr("To Splite"), m_textGroup));
    separatorRow->addStretch();
    auto* textForm = new QFormLayout(m_textGroup);
    textForm->addRow(m_splitLinesBox);
    textForm->addRow(separatorRow);
    textForm->addRow(m_useDefaultBox);
    textForm->addRow(tr("Rotate Angle:"), m_textAngleEdit);
    textForm->addRow(tr("Scale:"), m_textHeightEdit);

    m_drawingGroup = new QGroupBox(tr("DWG import configuration"), this);
    auto* options = new QButtonGroup(this);
    const QString captions[3] = {tr("Using DWG"), tr("Using defaut"), tr("Assign")};
    auto* drawingForm = new QFormLayout(m_drawingGroup);
    // Button ids, m_drawingOptions indexes and captions all follow DrawingOption (0 to 2), so an
    // idClicked id can be stored in m_drawingOption as it is.
    for (int option = kUseDrawing; option <= kAssign; ++option) {
        m_drawingOptions[option] = new QRadioButton(captions[option], m_drawingGroup);
        m_drawingOptions[option]->setObjectName(QStringLiteral("drawingOption%1").arg(option));
        options->addButton(m_drawingOptions[option], option);
        drawingForm->addRow(m_drawingOptions[option]);
    }
    m_drawingAngleEdit = NumberEdit(m_drawingGroup, "drawingAngle");
    m_drawingHeightEdit = NumberEdit(m_drawingGroup, "drawingHeight");
    drawingForm->addRow(tr("Rotate Angle:"), m_drawingAngleEdit);
    drawingForm->addRow(tr("Scale:"), m_drawingHeightEdit);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pathEdit, 1);
    pathRow->addWidget(browse);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_textGroup);
    groups->addWidget(m_drawingGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(groups);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));

    connect(browse, &QPushButton::clicked, this, &CImportTextDlg::OnBrowse);
    connect(m_splitBox, &QCheckBox::toggled, this, &CImportTextDlg::UpdateEnabling);
    connect(m_useDefaultBox, &QCheckBox::toggled, this, &CImportTextDlg::UpdateEnabling);
    connect(options, &QButtonGroup::idClicked, this, [this](int option) {
        m_drawingOption = option;
        UpdateEnabling();
    });
}

int CImportTextDlg::KindOfPath(const QString& path)
{
    // Only the last four characters count, compared without case: "a.Dwg" is a drawing, "a.csv" a
    // text file, and "a.dwgx" or a name under four characters is kNone.
    const QString tail = path.right(4);
    if (tail.compare(QLatin1String(".DWG"), Qt::CaseInsensitive) == 0)
        return kDrawing;
    if (tail.compare(QLatin1String(".TXT"), Qt::CaseInsensitive) == 0
        || tail.compare(QLatin1String(".CSV"), Qt::CaseInsensitive) == 0)
        return kTextFile;
    return kNone;
}

bool CImportTextDlg::AsksAtInsertion() const
{
    // m_kind is the kind taken at the last show, SetPath or accept, so after OK this answers for
    // the file actually read.
    return (m_kind == kDrawing && m_drawingOption == kUseDefault) || (m_kind == kTextFile && !m_useDefault);
}

void CImportTextDlg::showEvent(QShowEvent* event)
{
    m_pathEdit->setText(m_path);
    m_splitLinesBox->setChecked(m_splitLines);
    m_splitBox->setChecked(m_splitBySeparator);
    m_separatorEdit->setText(m_separator);
    m_useDefaultBox->setChecked(m_useDefault);
    m_textAngleEdit->setText(DoubleFieldText(m_textAngle));
    m_textHeightEdit->setText(DoubleFieldText(m_textHeight));
    if (m_drawingOption >= kUseDrawing && m_drawingOption <= kAssign)
        m_drawingOptions[m_drawingOption]->setChecked(true);
    m_drawingAngleEdit->setText(DoubleFieldText(m_drawingAngle));
    m_drawingHeightEdit->setText(DoubleFieldText(m_drawingHeight));
    // The kind must be worked out before UpdateEnabling reads it, or a path set by the caller
    // would leave both groups disabled as for kNone.
    m_kind = KindOfPath(m_path);
    UpdateEnabling();
    QDialog::showEvent(event);
}

void CImportTextDlg::SetPath(const QString& path)
{
    m_path = path;
    m_pathEdit->setText(path);
    m_kind = KindOfPath(path);
    UpdateEnabling();
}

void CImportTextDlg::OnBrowse()
{
    const QString path = ui::getOpenFileName(this, QString(), QString(),
        ui::filterFromPatterns(QStringLiteral("drawing (*.dwg)|*.dwg|Text Files (*.txt)|*.txt|Text Files (*.csv)|*.csv||")));
    // A cancelled chooser gives an empty path and changes nothing, and a path that does not exist
    // is ignored as well.
    if (!path.isEmpty() && QFile::exists(path))
        SetPath(path);
}

void CImportTextDlg::UpdateEnabling()
{
    // Only the group of the chosen file's kind takes input.
    const bool text = m_kind == kTextFile;
    const bool drawing = m_kind == kDrawing;
    m_splitLinesBox->setEnabled(text);
    m_splitBox->setEnabled(text);
    // These read the boxes' live state, since the toggled signals call here before anything is
    // stored in the fields.
    m_separatorEdit->setEnabled(text && m_splitBox->isChecked());
    m_useDefaultBox->setEnabled(text);
    m_textAngleEdit->setEnabled(text && m_useDefaultBox->isChecked());
    m_textHeightEdit->setEnabled(text && m_useDefaultBox->isChecked());
    for (QRadioButton* option : m_drawingOptions)
        option->setEnabled(drawing);
    // m_drawingOption decides, not the buttons, and idClicked keeps it current.
    m_drawingAngleEdit->setEnabled(drawing && m_drawingOption == kAssign);
    m_drawingHeightEdit->setEnabled(drawing && m_drawingOption == kAssign);
}

bool CImportTextDlg::TakeFields()
{
    double textAngle = m_textAngle;
    double textHeight = m_textHeight;
    double drawingAngle = m_drawingAngle;
    double drawingHeight = m_drawingHeight;
    // All four edits are checked whichever group is enabled, so a bad number in the other group
    // also keeps the dialog open. The text scale must lie in 1e-09 to 1e+22 and the drawing scale
    // in 1e-09 to 1e+27, and nothing is stored unless every edit passes.
    if (!TakeDoubleField(m_textAngleEdit, textAngle) || !TakeDoubleField(m_textHeightEdit, textHeight, 1e-09, 1e+22)
        || !TakeDoubleField(m_drawingAngleEdit, drawingAngle)
        || !TakeDoubleField(m_drawingHeightEdit, drawingHeight, 1e-09, 1e+27))
        return false;
    m_textAngle = textAngle;
    m_textHeight = textHeight;
    m_drawingAngle = drawingAngle;
    m_drawingHeight = drawingHeight;
    m_path = m_pathEdit->text();
    m_splitLines = m_splitLinesBox->isChecked();
    m_splitBySeparator = m_splitBox->isChecked();
    m_separator = m_separatorEdit->text();
    m_useDefault = m_useDefaultBox->isChecked();
    for (int option = kUseDrawing; option <= kAssign; ++option)
        if (m_drawingOptions[option]->isChecked())
            m_drawingOption = option;
    return true;
}

void CImportTextDlg::accept()
{
    if (!TakeFields())
        return;
    // Words of an earlier accept are dropped, and the kind is taken again from the stored path.
    m_words.clear();
    m_kind = KindOfPath(m_path);
    // An unreadable drawing keeps the dialog open, while an unreadable text file or a kNone path
    // closes it with no words.
    if (m_kind == kDrawing && !ReadDrawingWords())
        return;
    if (m_kind == kTextFile)
        ReadTextFileWords();
    QDialog::accept();
}

bool CImportTextDlg::ReadDrawingWords()
{
    // The database lives only for this call, and any read status other than eOk counts as failure.
    cad::Database database(false);
    if (database.readDwgFile(m_path.toStdString()) != cad::Es::eOk)
        return false;
    cad::ObjectPtr<cad::BlockTableRecord> model(database.modelSpaceId(), cad::OpenMode::ForRead);
    if (!model)
        return false;
    // Only model-space entities are visited, in the order the block record lists them; ones that
    // fail to open or are not texts are skipped.
    for (cad::ObjectId id : model->entityIds()) {
        cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForRead);
        ImportedWord word;
        double height = 0;
        double rotation = 0;
        if (!entity || !ReadDrawingText(*entity, word.text, height, rotation))
            continue;
        // Under kUseDefault the word keeps height and angle -1, the unset values of ImportedWord.
        // Under kUseDrawing the radian rotation is divided by kDegreeToRadian to give degrees.
        if (m_drawingOption == kUseDrawing) {
            word.height = height;
            word.angle = rotation / kDegreeToRadian;
        } else if (m_drawingOption == kAssign) {
            word.height = m_drawingHeight;
            word.angle = m_drawingAngle;
        }
        m_words << word;
    }
    return true;
}

void CImportTextDlg::ReadTextFileWords()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The bytes are read whole and split with the stored settings. A file that cannot be opened
    // adds no words, and accept still closes.
    for (const QString& text : SplitImportedText(file.readAll(), m_splitLines, m_splitBySeparator, m_separator)) {
        ImportedWord word;
        word.text = text;
        // Without "Using Default" the word keeps -1 for height and angle, matching AsksAtInsertion
        // being true.
        if (m_useDefault) {
            word.height = m_textHeight;
            word.angle = m_textAngle;
        }
        m_words << word;
    }
}
