/*
 * Builds the "Export Bill Of Material To Text" dialog. The base class's drawing list sits on the
 * left; on the right are three mode buttons with the file and directory fields, then the separator
 * and enclosing options. The base showEvent builds the list and then calls OnInitDialog, which
 * copies the public members into the widgets. A mode click enables only the fields that mode uses.
 * OK copies the widgets back, checks the required texts and takes the ticked labels. The File and
 * Directory buttons fill their edits from file and folder dialogs.
 */
#include "bom/exportbomtextdlg.h"

#include "bar/filedialogs/folderbrowsedlg.h"
#include "bar/texts/messagetable.h"

#include "ui/dialogbuttons.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Message-table numbers that accept shows for each missing text.
constexpr int kNeedFile = 186;
constexpr int kNeedDirectory = 187;
constexpr int kNeedSeparator = 188;
constexpr int kNeedEnclose = 189;

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* NewButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CExportBomTextDlg::CExportBomTextDlg(QWidget* parent) : CDrawingChoiceDlg(parent)
{
    setWindowTitle(tr("Export Bill Of Material To Text"));

    const QString modeTexts[3] = {tr("Export to one file"), tr("Export to files of separate paths"),
                                  tr("Export to files of same path")};
    // The button ids equal the mode numbers, so idClicked hands over the mode directly.
    auto* modes = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new QRadioButton(modeTexts[mode], this);
        m_modes[mode]->setObjectName(QStringLiteral("mode%1").arg(mode));
        modes->addButton(m_modes[mode], mode);
    }
    m_fileEdit = NewEdit(this, "file");
    m_fileButton = NewButton(tr("File..."), this, "fileButton");
    m_directoryEdit = NewEdit(this, "directory");
    m_directoryButton = NewButton(tr("Directory ..."), this, "directoryButton");
    m_useSeparatorBox = new QCheckBox(tr("Field Splite With"), this);
    m_useSeparatorBox->setObjectName(QStringLiteral("useSeparator"));
    m_separatorEdit = NewEdit(this, "separator");
    m_useEncloseBox = new QCheckBox(tr("Field Enclose With"), this);
    m_useEncloseBox->setObjectName(QStringLiteral("useEnclose"));
    m_encloseEdit = NewEdit(this, "enclose");
    m_fileEdit->setMinimumWidth(200);
    m_directoryEdit->setMinimumWidth(200);
    m_separatorEdit->setMinimumWidth(80);
    m_encloseEdit->setMinimumWidth(80);

    // The modes with the file and the directory they need.
    auto* grid = new QGridLayout;
    grid->addWidget(m_modes[0], 0, 0, 1, 2);
    grid->addWidget(m_fileEdit, 1, 0);
    grid->addWidget(m_fileButton, 1, 1);
    grid->addWidget(m_modes[1], 2, 0, 1, 2);
    grid->addWidget(m_modes[2], 3, 0, 1, 2);
    grid->addWidget(m_directoryEdit, 4, 0);
    grid->addWidget(m_directoryButton, 4, 1);
    grid->setColumnStretch(0, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(m_useSeparatorBox, 0, 0);
    fields->addWidget(m_separatorEdit, 0, 1);
    fields->addWidget(m_useEncloseBox, 1, 0);
    fields->addWidget(m_encloseEdit, 1, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addLayout(fields);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(DrawingPlace(), 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));

    // m_mode is kept current on each click so ApplyModeRule enables the right fields. accept reads
    // the checked button again anyway.
    connect(modes, &QButtonGroup::idClicked, this, [this](int mode) {
        m_mode = mode;
        ApplyModeRule();
    });
    // Ticking a box enables its edit at once.
    connect(m_useSeparatorBox, &QCheckBox::toggled, m_separatorEdit, &QWidget::setEnabled);
    connect(m_useEncloseBox, &QCheckBox::toggled, m_encloseEdit, &QWidget::setEnabled);
    connect(m_fileButton, &QPushButton::clicked, this, &CExportBomTextDlg::OnFileButton);
    connect(m_directoryButton, &QPushButton::clicked, this, &CExportBomTextDlg::OnDirectoryButton);
}

void CExportBomTextDlg::OnInitDialog()
{
    // A mode set out of range by the caller falls back to 0, which keeps m_modes[m_mode] in
    // bounds.
    if (m_mode < 0 || m_mode > 2)
        m_mode = 0;
    m_modes[m_mode]->setChecked(true);
    m_separatorEdit->setText(m_separator);
    m_fileEdit->setText(m_fileName);
    m_directoryEdit->setText(m_directory);
    m_encloseEdit->setText(m_enclose);
    m_useSeparatorBox->setChecked(m_useSeparator);
    m_useEncloseBox->setChecked(m_useEnclose);
    // These are set directly because setChecked to an unchanged state emits no toggled signal, so
    // the connections above would not run.
    m_separatorEdit->setEnabled(m_useSeparator);
    m_encloseEdit->setEnabled(m_useEnclose);
    ApplyModeRule();
}

// Mode 0 uses only the file, mode 2 only the directory, and mode 1 neither, since each file goes
// beside its drawing.
void CExportBomTextDlg::ApplyModeRule()
{
    m_fileEdit->setEnabled(m_mode == 0);
    m_fileButton->setEnabled(m_mode == 0);
    m_directoryEdit->setEnabled(m_mode == 2);
    m_directoryButton->setEnabled(m_mode == 2);
}

void CExportBomTextDlg::OnFileButton()
{
    const QString filter =
        ui::filterFromPatterns(QStringLiteral("BOM Txt Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv||"));
    // A save dialog: the file may not exist yet, and an existing one is written over after OK.
    QString path =
        ui::getSaveFileName(this, tr("File..."), m_fileEdit->text(), filter, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // The default extension, for a name typed without one.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".txt");
    m_fileEdit->setText(path);
}

void CExportBomTextDlg::OnDirectoryButton()
{
    CFolderBrowseDlg browse(m_directoryEdit->text(), this);
    // Anything but 1 from DoModal leaves the edit unchanged.
    if (browse.DoModal() != 1)
        return;
    QString folder = browse.GetFolderPath();
    // The trailing slash means BomTextFileOf adds none of its own.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_directoryEdit->setText(folder);
}

void CExportBomTextDlg::accept()
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_modes[mode]->isChecked())
            m_mode = mode;
    m_separator = m_separatorEdit->text();
    m_fileName = m_fileEdit->text();
    m_directory = m_directoryEdit->text();
    m_enclose = m_encloseEdit->text();
    m_useSeparator = m_useSeparatorBox->isChecked();
    m_useEnclose = m_useEncloseBox->isChecked();

    // Only the first missing text is reported. Mode 0 with an empty file and an empty separator,
    // for example, shows just the file message. Fields that the chosen mode does not use are not
    // checked.
    int missing = 0;
    if (m_mode == 0 && m_fileName.isEmpty())
        missing = kNeedFile;
    else if (m_mode == 2 && m_directory.isEmpty())
        missing = kNeedDirectory;
    else if (m_useSeparator && m_separator.isEmpty())
        missing = kNeedSeparator;
    else if (m_useEnclose && m_enclose.isEmpty())
        missing = kNeedEnclose;
    // The message leaves the dialog open, and m_chosenLabels keeps what it held before.
    if (missing) {
        ui::MessageBox(this, g_messageTable.Get(missing));
        return;
    }
    TakeChosenLabels();
    QDialog::accept();
}
