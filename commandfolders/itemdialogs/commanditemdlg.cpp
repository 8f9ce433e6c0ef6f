/*
 * Builds the controls of the command item dialogs and runs their opening and their handlers. The
 * constructor picks the window title and the icon slots, and BuildControls lays out every widget,
 * registering each under a template id so that Control() can find it. The first showEvent runs
 * OnInitDialog once: a New dialog loads the default fields and folds, while a Modify dialog parses
 * the stored command, shows the icons, greys controls by the command's kind and applies the lock.
 * The inputs must therefore be set before the dialog is first shown. UpdateData moves values
 * between the fields and the controls, and the handlers switch the fold, the lock and the Advance
 * button.
 */
#include "commandfolders/itemdialogs/commanditemdlg.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/groupdialog/cmddatalistbox.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"

#include "os/files.h"
#include "ui/dialogbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// One row of the title table: a folder kind together with New (false) or Modify (true).
struct Caption {
    CCommandItemDlg::Folder folder;
    bool modify;
    const char* text;
};

// Marked in the "CCommandItemDlg" context so that tr() in the constructor finds the translations;
// each of the six folder and modify pairs has exactly one row.
constexpr Caption kCaptions[] = {
    {CCommandItemDlg::Folder::CommandList, false, QT_TRANSLATE_NOOP("CCommandItemDlg", "New Command List Dialog")},
    {CCommandItemDlg::Folder::CommandList, true, QT_TRANSLATE_NOOP("CCommandItemDlg", "Modify Command-List Command")},
    {CCommandItemDlg::Folder::SoftTablet, false, QT_TRANSLATE_NOOP("CCommandItemDlg", "New Software Tablet")},
    {CCommandItemDlg::Folder::SoftTablet, true, QT_TRANSLATE_NOOP("CCommandItemDlg", "Modify Soft-Tablet Item")},
    {CCommandItemDlg::Folder::CommandTree, false, QT_TRANSLATE_NOOP("CCommandItemDlg", "New Tree Command Dialog")},
    {CCommandItemDlg::Folder::CommandTree, true, QT_TRANSLATE_NOOP("CCommandItemDlg", "Modify Command Tree Item")},
};

// Without auto-default, a focused button does not become the dialog's default button and take the
// Enter key.
QPushButton* Button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// The frame is 8 pixels larger than the icon in each direction, so a 32 x 32 icon gets a preview
// of at least 40 x 40.
QLabel* Preview(QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(size + QSize(8, 8));
    return label;
}

}  // namespace

CCommandItemDlg::CCommandItemDlg(Folder folder, bool modify, QWidget* parent)
    : QDialog(parent), m_folderKind(folder), m_modify(modify)
{
    // The loop goes on after a match, but only one row fits each pair, so exactly one title is
    // set.
    for (const Caption& caption : kCaptions)
        if (caption.folder == folder && caption.modify == modify)
            setWindowTitle(tr(caption.text));
    // A list item gets a large 32 x 32 slot and a small 16 x 15 slot, lettered "L" and "S" for the
    // file names MakeMissingIcons makes. Other folders get one 32 x 32 slot with no letter;
    // kTheIcon shares index 0 with kLargeIcon.
    if (folder == Folder::CommandList) {
        m_icons.resize(2);
        m_icons[kLargeIcon].required = QSize(32, 32);
        m_icons[kLargeIcon].letter = QStringLiteral("L");
        m_icons[kSmallIcon].required = QSize(16, 15);
        m_icons[kSmallIcon].letter = QStringLiteral("S");
    } else {
        m_icons.resize(1);
        m_icons[kTheIcon].required = QSize(32, 32);
    }
    // This must come after the slots are sized, because BuildIcons makes one group per slot.
    BuildControls();
}

CCommandItemDlg::~CCommandItemDlg() = default;

// ---- Controls ---------------------------------------------------------------------------------

void CCommandItemDlg::Register(QWidget* control, int id)
{
    // For example, id 227 gives the object name "ctl227".
    control->setObjectName(QStringLiteral("ctl%1").arg(id));
    m_controls.emplace_back(id, control);
}

// A linear search in registration order that returns null for an id this dialog never made, such
// as IDC_SMALL_PREVIEW in a one-icon dialog.
QWidget* CCommandItemDlg::Control(int id) const
{
    for (const auto& [controlId, control] : m_controls)
        if (controlId == id)
            return control;
    return nullptr;
}

QWidget* CCommandItemDlg::BuildIcons()
{
    auto* icons = new QWidget(this);
    auto* row = new QHBoxLayout(icons);
    row->setContentsMargins(0, 0, 0, 0);
    struct Ids {
        int browse, path, preview, size, edit;
        const char* browseText;
        const char* groupText;
    };
    const Ids two[] = {
        {IDC_LARGE_ICON_BROWSE, IDC_LARGE_ICON_PATH, IDC_LARGE_PREVIEW, IDC_LARGE_SIZE, IDC_LARGE_EDIT,
         QT_TR_NOOP("Large Icon..."), QT_TR_NOOP("L. Icon Preview")},
        {IDC_SMALL_ICON_BROWSE, IDC_SMALL_ICON_PATH, IDC_SMALL_PREVIEW, IDC_SMALL_SIZE, IDC_SMALL_EDIT,
         QT_TR_NOOP("Small Icon..."), QT_TR_NOOP("S. Icon Preview")},
    };
    const Ids one[] = {
        {IDC_ICON_BROWSE, IDC_ICON_PATH, IDC_PREVIEW, IDC_SIZE, IDC_ICON_EDIT, QT_TR_NOOP("Icon ..."),
         QT_TR_NOOP("Preview")},
    };
    // Only a list item has two slots, and the table row i matches slot i.
    const Ids* ids = m_icons.size() == 2 ? two : one;
    for (size_t i = 0; i < m_icons.size(); ++i) {
        IconSlot& slot = m_icons[i];
        auto* group = new QGroupBox(tr(ids[i].groupText), icons);
        auto* grid = new QGridLayout(group);
        slot.preview = Preview(slot.required, group);
        slot.size = new QLabel(group);
        slot.browse = Button(tr(ids[i].browseText), group);
        slot.path = new QLineEdit(group);
        slot.edit = Button(tr("Mod."), group);
        // Mod. stays grey until a path exists; LoadIconPreviews, OnBrowseIcon and
        // SetEditingEnabled enable it.
        slot.edit->setEnabled(false);
        Register(slot.browse, ids[i].browse);
        Register(slot.path, ids[i].path);
        Register(slot.preview, ids[i].preview);
        Register(slot.size, ids[i].size);
        Register(slot.edit, ids[i].edit);
        // The preview spans rows 0 and 1 of column 0, and the path field fills all of row 2.
        grid->addWidget(slot.preview, 0, 0, 2, 1);
        grid->addWidget(new QLabel(tr("Size:"), group), 0, 1);
        grid->addWidget(slot.size, 0, 2);
        grid->addWidget(slot.browse, 1, 1);
        grid->addWidget(slot.edit, 1, 2);
        grid->addWidget(slot.path, 2, 0, 1, 3);
        row->addWidget(group);
        // The index is copied into each lambda, so each group's buttons act on their own slot.
        const int icon = int(i);
        connect(slot.browse, &QPushButton::clicked, this, [this, icon] { OnBrowseIcon(icon); });
        connect(slot.edit, &QPushButton::clicked, this, [this, icon] { OnEditIcon(icon); });
    }
    return icons;
}

void CCommandItemDlg::BuildControls()
{
    m_nameEdit = new QLineEdit(this);
    Register(m_nameEdit, IDC_ITEM_NAME);
    // Each edit of the name re-checks whether Advance may be pressed.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &CCommandItemDlg::OnNameChanged);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Item Name:"), this));
    nameRow->addWidget(m_nameEdit, 1);

    auto* commandGroup = new QGroupBox(tr("Command Setting In CAD Command Line"), this);
    m_commandEdit = new QLineEdit(commandGroup);
    Register(m_commandEdit, IDC_COMMAND);
    m_cancelBox = new QCheckBox(tr("Before Executing, Cancel the previous command."), commandGroup);
    Register(m_cancelBox, IDC_CANCEL_PREVIOUS);
    m_enterBox = new QCheckBox(tr("Enter After Execute"), commandGroup);
    Register(m_enterBox, IDC_ENTER_AFTER);
    auto* commandGrid = new QGridLayout(commandGroup);
    commandGrid->addWidget(new QLabel(tr("Command:"), commandGroup), 0, 0);
    commandGrid->addWidget(m_commandEdit, 0, 1);
    commandGrid->addWidget(m_cancelBox, 1, 0, 1, 2);
    commandGrid->addWidget(m_enterBox, 2, 0, 1, 2);

    m_lockBox = new QCheckBox(tr("Lock"), this);
    Register(m_lockBox, IDC_LOCK);
    connect(m_lockBox, &QCheckBox::clicked, this, &CCommandItemDlg::OnLock);
    m_advance = Button(tr("Advance"), this);
    Register(m_advance, IDC_ADVANCE);
    // Advance starts grey; OnNameChanged enables it once the name is not empty.
    m_advance->setEnabled(false);
    connect(m_advance, &QPushButton::clicked, this, &CCommandItemDlg::OnAdvance);
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(m_lockBox);
    lockRow->addStretch(1);
    lockRow->addWidget(m_advance);

    m_advanced = new QGroupBox(tr("Command Advance Setting Before Executing Command."), this);
    Register(m_advanced, IDC_FOLDED_END);
    m_loading = Button(tr("Loading:"), m_advanced);
    Register(m_loading, IDC_LOADING);
    connect(m_loading, &QPushButton::clicked, this, &CCommandItemDlg::OnLoadProgram);
    m_programEdit = new QLineEdit(m_advanced);
    // The program field is only a display: OnLoadProgram fills it through UpdateData(false), and
    // UpdateData(true) never reads it back.
    m_programEdit->setEnabled(false);
    Register(m_programEdit, IDC_PROGRAM);
    m_dataList = new CCmdDataListBox(m_advanced);
    m_dataList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dataList->setFixedHeight(110);
    Register(m_dataList, IDC_DATA_LIST);
    m_add = Button(tr("Add"), m_advanced);
    Register(m_add, IDC_ADD);
    // Add and Remove work on the list box directly, without passing through the dialog.
    connect(m_add, &QPushButton::clicked, m_dataList, &CCmdDataListBox::AddFiles);
    m_remove = Button(tr("Remove"), m_advanced);
    Register(m_remove, IDC_REMOVE);
    connect(m_remove, &QPushButton::clicked, m_dataList, &CCmdDataListBox::RemoveSelected);

    auto* wizardGroup = new QGroupBox(tr("Command Wizard"), m_advanced);
    const struct {
        int id;
        const char* text;
        void (CCommandItemDlg::*handler)();
    } wizards[] = {
        {IDC_BOM_WIZARD, QT_TR_NOOP("BOM Command Wizard"), &CCommandItemDlg::OnBomWizard},
        {IDC_MAIL_WIZARD, QT_TR_NOOP("E-Mail Command Wizard"), &CCommandItemDlg::OnMailWizard},
        {IDC_FILE_OPEN_WIZARD, QT_TR_NOOP("File Open Command Wizard"), &CCommandItemDlg::OnFileOpenWizard},
        {IDC_DEV_WIZARD, QT_TR_NOOP("Developer Wizard"), &CCommandItemDlg::OnDevWizard},
    };
    auto* wizardGrid = new QGridLayout(wizardGroup);
    // Four matches the size of m_wizards and of the table. The grid position (i / 2, i % 2) makes
    // a 2 x 2 block, so i = 3 goes to row 1, column 1.
    for (int i = 0; i < 4; ++i) {
        m_wizards[i] = Button(tr(wizards[i].text), wizardGroup);
        Register(m_wizards[i], wizards[i].id);
        connect(m_wizards[i], &QPushButton::clicked, this, wizards[i].handler);
        wizardGrid->addWidget(m_wizards[i], i / 2, i % 2);
    }

    auto* advancedGrid = new QGridLayout(m_advanced);
    advancedGrid->addWidget(m_loading, 0, 0);
    advancedGrid->addWidget(m_programEdit, 0, 1, 1, 2);
    advancedGrid->addWidget(new QLabel(tr("Command Data:"), m_advanced), 1, 0, 1, 3);
    advancedGrid->addWidget(m_dataList, 2, 0, 2, 2);
    advancedGrid->addWidget(m_add, 2, 2);
    advancedGrid->addWidget(m_remove, 3, 2, Qt::AlignTop);
    advancedGrid->addWidget(wizardGroup, 4, 0, 1, 3);

    auto* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));
    // It takes no height, so it adds nothing to the layout; it exists only to be found under
    // IDC_FULL_END.
    auto* fullEnd = new QWidget(this);  // marks where the full dialog ends
    fullEnd->setFixedHeight(0);
    Register(fullEnd, IDC_FULL_END);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(commandGroup);
    layout->addWidget(BuildIcons());
    layout->addLayout(lockRow);
    layout->addWidget(m_advanced);
    layout->addWidget(fullEnd);
    layout->addWidget(buttons);
    // With a fixed size the dialog always takes its layout's size hint, so hiding the advanced
    // group shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- Inputs and outputs -----------------------------------------------------------------------

void CCommandItemDlg::SetIconSize(int icon, QSize size)
{
    // An out-of-range icon is ignored. OnInitDialog writes the size label from this value, and the
    // size checks compare against it.
    if (icon >= 0 && icon < IconCount())
        m_icons[size_t(icon)].required = size;
}

QSize CCommandItemDlg::IconSize(int icon) const
{
    return icon >= 0 && icon < IconCount() ? m_icons[size_t(icon)].required : QSize();
}

void CCommandItemDlg::SetItemPlace(CBarNode& owner, const QString& containerKey, const QString& folder,
                                   KeyRenamer renameKey)
{
    m_owner = &owner;
    SetFolderPath(folder);
    SetStoredNames(StoredItemNames(containerKey, folder));
    // The mover copies the key, the folder and the renamer, but reads m_owner only when called, so
    // it returns false once the owner is gone. Keys end in '\\' and folders in '/': renaming "A"
    // to "B" in folder "F/" moves "F/A/" to "F/B/".
    SetItemMover([this, containerKey, folder, renameKey](const QString& oldName, const QString& newName) {
        KeyMove keyStep;
        if (renameKey)
            keyStep = [&] { return renameKey(newName, oldName); };
        return m_owner && MoveItemFolder(*m_owner, oldName, newName, containerKey + oldName + u'\\',
                                         containerKey + newName + u'\\', folder + oldName + u'/',
                                         folder + newName + u'/', folder, keyStep);
    });
}

void CCommandItemDlg::SetOldName(const QString& name)
{
    // The field starts with the old name so a Modify dialog shows it, and keeping m_oldName lets
    // the name check exempt the item's own name.
    m_oldName = name;
    m_name = name;
}

void CCommandItemDlg::SetIconPath(int icon, const QString& path)
{
    if (icon >= 0 && icon < IconCount())
        m_icons[size_t(icon)].path->setText(path);
}

QString CCommandItemDlg::GetIconPath(int icon) const
{
    return icon >= 0 && icon < IconCount() ? m_icons[size_t(icon)].path->text() : QString();
}

QString CCommandItemDlg::GetIconFile(int icon) const
{
    return icon >= 0 && icon < IconCount() ? m_icons[size_t(icon)].output : QString();
}

void CCommandItemDlg::UpdateData(bool save)
{
    // Saving reads the five editable controls, but not the program field, which only displays
    // m_programPath.
    if (save) {
        m_name = m_nameEdit->text();
        m_command = m_commandEdit->text();
        m_cancelPrevious = m_cancelBox->isChecked();
        m_enterAfter = m_enterBox->isChecked();
        m_lock = m_lockBox->isChecked();
        return;
    }
    m_nameEdit->setText(m_name);
    m_commandEdit->setText(m_command);
    m_cancelBox->setChecked(m_cancelPrevious);
    m_enterBox->setChecked(m_enterAfter);
    m_lockBox->setChecked(m_lock);
    m_programEdit->setText(m_programPath);
}

// ---- Opening ----------------------------------------------------------------------------------

void CCommandItemDlg::showEvent(QShowEvent* event)
{
    // OnInitDialog folds or unfolds through SetFolded, whose move() marks the dialog as moved.
    // Restoring the saved flag lets Qt still centre a dialog that nobody placed.
    if (!m_initialised) {
        // Folding keeps the dialog's place; one that nobody placed is still centred as the others.
        const bool placed = testAttribute(Qt::WA_Moved);
        OnInitDialog();
        setAttribute(Qt::WA_Moved, placed);
    }
    QDialog::showEvent(event);
}

void CCommandItemDlg::OnInitDialog()
{
    // This is set first so that later showEvents skip the setup.
    m_initialised = true;
    for (IconSlot& slot : m_icons)
        slot.size->setText(QStringLiteral("%1 X %2").arg(slot.required.width()).arg(slot.required.height()));
    // A New dialog shows the default fields (both options checked). With the label set to message
    // 74, OnAdvance takes its folding branch and relabels the button with message 75.
    if (!m_modify) {
        UpdateData(false);
        m_advance->setText(g_messageTable.Get(74));
        OnAdvance();
        return;
    }
    // A Modify dialog starts unfolded; the kind of its command folds a plain one.
    m_advance->setText(g_messageTable.Get(74));
    // The order matters here. The parse must run before UpdateData(false) so that the command body
    // and options reach the controls. ApplyCommandKind then folds a plain command through
    // OnAdvance, since the label is message 74.
    SetFolded(false);
    LoadIconPreviews();
    ParseCommand();
    UpdateData(false);
    ApplyCommandKind();
    FillDataFileList();
    // The lock box can be changed only when GetUserMode() returns 1.
    m_lockBox->setEnabled(GetUserMode() == 1);
    if (m_lock)
        SetEditingEnabled(false);
    // This is called directly because UpdateData(false) emits textChanged only when the text
    // actually changes, for example not for an empty name.
    OnNameChanged();
}

void CCommandItemDlg::ParseCommand()
{
    const commandtext::ParsedCommand parsed = commandtext::ParseCommand(m_storedCommand);
    m_command = parsed.body;
    m_cancelPrevious = parsed.cancelPrevious;
    m_enterAfter = parsed.enterAfter;
    // The kind depends on both the command body and the program path.
    m_kind = commandtext::ClassifyCommand(m_command, m_programPath);
}

void CCommandItemDlg::ApplyCommandKind()
{
    using commandtext::CommandKind;
    QList<QWidget*> disabled;
    switch (m_kind) {
    // A plain command greys nothing; OnAdvance flips the fold according to the current Advance
    // label.
    case CommandKind::Plain:
        OnAdvance();
        return;
    case CommandKind::BomWizard:
        disabled = {m_wizards[1], m_wizards[2], m_wizards[3], m_commandEdit, m_loading, m_add, m_remove};
        break;
    case CommandKind::Mail:
        disabled = {m_wizards[0], m_wizards[2], m_wizards[3], m_commandEdit};
        break;
    case CommandKind::FileOpen:
        disabled = {m_wizards[0], m_wizards[1], m_wizards[3], m_commandEdit, m_loading, m_add, m_remove, m_dataList};
        break;
    }
    // Nothing here enables controls again; SetEditingEnabled does that, and OnLock calls this
    // afterwards so that the kind's greyed controls stay grey.
    for (QWidget* control : disabled)
        control->setEnabled(false);
}

// ---- Handlers ---------------------------------------------------------------------------------

void CCommandItemDlg::OnNameChanged()
{
    // An empty name keeps Advance grey.
    m_advance->setEnabled(!m_nameEdit->text().isEmpty());
}

void CCommandItemDlg::SetFolded(bool folded)
{
    m_folded = folded;
    m_advanced->setVisible(!folded);
    // The dialog keeps its place and width; only its height follows.
    const QPoint place = pos();
    // The layout is activated first so that its size hint leaves out the hidden group before
    // adjustSize resizes the dialog; the saved position is then put back.
    layout()->activate();
    adjustSize();
    move(place);
}

void CCommandItemDlg::OnAdvance()
{
    // The label holds the state: message 74 is shown while unfolded and 75 while folded. Any other
    // label, such as the initial "Advance", unfolds.
    if (m_advance->text() != g_messageTable.Get(74)) {
        m_advance->setText(g_messageTable.Get(74));
        SetFolded(false);
    } else {
        m_advance->setText(g_messageTable.Get(75));
        SetFolded(true);
    }
}

void CCommandItemDlg::SetEditingEnabled(bool enabled)
{
    // The lock box, the two option check boxes and Advance are left out of this list, so they stay
    // usable while the item is locked.
    QList<QWidget*> editing{m_nameEdit, m_commandEdit, m_loading, m_add, m_remove, m_dataList};
    for (QPushButton* wizard : m_wizards)
        editing << wizard;
    for (const IconSlot& slot : m_icons)
        editing << slot.browse;
    // The one icon's path can be typed into in a tree node's dialog only.
    if (m_folderKind == Folder::CommandTree)
        editing << m_icons[kTheIcon].path;
    for (QWidget* control : editing)
        control->setEnabled(enabled);
    // A Mod. button stays grey while its icon has no path.
    for (const IconSlot& slot : m_icons)
        slot.edit->setEnabled(enabled && !slot.path->text().isEmpty());
}

void CCommandItemDlg::OnLock()
{
    // The box's new state is read into m_lock first. ApplyCommandKind then runs after unlocking,
    // so it greys again what the command's kind forbids.
    UpdateData(true);
    SetEditingEnabled(!m_lock);
    ApplyCommandKind();
}
