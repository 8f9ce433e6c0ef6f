/*
 * Runs the Word Bank management dialog over a word file. The left list holds the file's words and
 * the right list holds imported or removed words. On show, LoadFile reads the file and tags each
 * row with its index in m_loaded, the words as read. A default height or angle is written as soon
 * as its edit is left with a new number. On OK the rows are merged with what the file holds by
 * then, so words added or removed there meanwhile are respected, and everything is written within
 * one UpdatePrivateProfile call.
 */
#include "commandfolders/wordbank/wordbankmanagedlg.h"

#include "commandfolders/wordbank/importtextdlg.h"
#include "commandfolders/wordbank/wordeditdlg.h"
#include "commandfolders/wordbank/wordfile.h"
#include "commandfolders/wordbank/wordlistctrl.h"

#include "bar/controls/doublefield.h"
#include "os/files.h"
#include "os/numbers.h"
#include "os/profile.h"
#include "ui/dialogbuttons.h"
#include "ui/execdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// A row that shows a word of the file as the dialog read it carries the word's index there.
constexpr int kLoadedRole = Qt::UserRole + 40;

// Every stored field counts, with heights and angles compared by exact double equality, so two
// rows that differ only in a BOM memo are different words.
bool SameWord(const WordEntry& a, const WordEntry& b)
{
    return a.text == b.text && a.definition == b.definition && a.height == b.height && a.angle == b.angle
           && a.bomId == b.bomId && a.bomName == b.bomName && a.bomMemo == b.bomMemo;
}

// Takes one word equal to `word` out of `words`; false when there is none.
bool TakeWord(QList<WordEntry>& words, const WordEntry& word)
{
    // Only the first match is removed, so duplicates go one per call.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (SameWord(words[i], word)) {
            words.removeAt(i);
            return true;
        }
    return false;
}

// The edit's number, when it holds one.
bool EditNumber(const QLineEdit* edit, double& value)
{
    // Surrounding spaces are ignored, and no range is checked, unlike TakeDoubleField in accept.
    return os::readTypedNumber(edit->text().trimmed(), value);
}

}  // namespace

CWordBankManageDlg::CWordBankManageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("WordBank Management"));
    m_heightEdit = new QLineEdit(this);
    m_heightEdit->setObjectName(QStringLiteral("defaultHeight"));
    m_rotationEdit = new QLineEdit(this);
    m_rotationEdit->setObjectName(QStringLiteral("defaultRotation"));
    m_defined = new QTreeWidget(this);
    m_defined->setObjectName(QStringLiteral("definedWords"));
    m_imported = new QTreeWidget(this);
    m_imported->setObjectName(QStringLiteral("importWords"));
    // Both lists get the same columns, so rows can move between them unchanged.
    for (QTreeWidget* list : {m_defined, m_imported}) {
        CWordListCtrl::SetUpColumns(list);
        list->setMinimumSize(300, 220);
    }

    auto* defaults = new QGroupBox(tr("Wordbank default"), this);
    auto* defaultsForm = new QFormLayout(defaults);
    defaultsForm->addRow(tr("Text Height:"), m_heightEdit);
    defaultsForm->addRow(tr("Angle:"), m_rotationEdit);

    QPushButton* import = Button(this, tr("Import"), "import");
    QPushButton* input = Button(this, tr("Input"), "input");
    QPushButton* modify = Button(this, tr("Modify"), "modify");
    QPushButton* add = Button(this, tr("Add <"), "add");
    QPushButton* remove = Button(this, tr("Remove >"), "remove");
    QPushButton* addAll = Button(this, tr("Add All <<"), "addAll");
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {add, remove, addAll})
        middle->addWidget(button);
    middle->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Defined words:"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Import words:"), this), 0, 2);
    grid->addWidget(m_defined, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_imported, 1, 2);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(input);
    leftButtons->addWidget(modify);
    leftButtons->addStretch();
    grid->addLayout(leftButtons, 2, 0);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addStretch();
    rightButtons->addWidget(import);
    grid->addLayout(rightButtons, 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(defaults);
    layout->addLayout(grid);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("CANCEL")));

    connect(import, &QPushButton::clicked, this, &CWordBankManageDlg::OnImport);
    connect(input, &QPushButton::clicked, this, &CWordBankManageDlg::OnInput);
    connect(modify, &QPushButton::clicked, this, &CWordBankManageDlg::OnModify);
    connect(add, &QPushButton::clicked, this, &CWordBankManageDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CWordBankManageDlg::OnRemove);
    connect(addAll, &QPushButton::clicked, this, &CWordBankManageDlg::OnAddAll);
    // A default is judged whole, when its edit is left: what is typed on the way to a number
    // ("1.234" of "1.234,5", "1e40" of "1e400") is no value of its own.
    for (QLineEdit* edit : {m_heightEdit, m_rotationEdit}) {
        // Only typing sets the flag, so leaving an edit that was never typed into writes nothing.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_defaultsEdited = true; });
        connect(edit, &QLineEdit::editingFinished, this, &CWordBankManageDlg::OnDefaultsEdited);
    }
}

void CWordBankManageDlg::SetDefaults(double height, double rotation)
{
    m_defaultHeight = height;
    m_defaultRotation = rotation;
}

void CWordBankManageDlg::showEvent(QShowEvent* event)
{
    // m_loading keeps OnDefaultsEdited from acting while the edits are filled.
    m_loading = true;
    // The edits show the defaults of the file, which another host may have changed since the
    // caller read them.
    LoadFile();
    // The texts shown are kept so accept can tell whether the user changed a default.
    m_shownHeight = DoubleFieldText(m_defaultHeight);
    m_shownRotation = DoubleFieldText(m_defaultRotation);
    m_heightEdit->setText(m_shownHeight);
    m_rotationEdit->setText(m_shownRotation);
    m_loading = false;
    QDialog::showEvent(event);
}

void CWordBankManageDlg::LoadFile()
{
    m_defined->clear();
    // The file's defaults replace any given through SetDefaults, and m_loaded keeps the words in
    // file order for the merge in accept.
    const WordBankData data = ReadWordBank(m_file, false);
    m_defaultHeight = data.defaultHeight;
    m_defaultRotation = data.defaultRotation;
    m_heightDecimals = data.heightDecimals;
    m_angleDecimals = data.angleDecimals;
    m_loaded = data.words;
    for (qsizetype i = 0; i < data.words.size(); ++i) {
        const WordEntry& word = data.words[i];
        // A word asked at insertion shows empty number cells; the others show numbers rounded to
        // the file's decimals.
        const bool shown = !IsAskDefinition(word.definition);
        QTreeWidgetItem* row = CWordListCtrl::NewRow(word, shown ? FormatWordNumber(word.height, m_heightDecimals) : QString(),
                                                     shown ? FormatWordNumber(word.angle, m_angleDecimals) : QString());
        row->setData(0, kLoadedRole, int(i));
        m_defined->addTopLevelItem(row);
    }
}

void CWordBankManageDlg::OnDefaultsEdited()
{
    // Nothing happens while loading or without typing since the last write. A text that is not yet
    // a number returns with the flag still set, so leaving an edit again retries.
    if (m_loading || !m_defaultsEdited)
        return;
    double height = m_defaultHeight;
    double rotation = m_defaultRotation;
    if (!EditNumber(m_heightEdit, height) || !EditNumber(m_rotationEdit, rotation))
        return;
    m_defaultsEdited = false;
    m_defaultHeight = height;
    m_defaultRotation = rotation;
    m_shownHeight = m_heightEdit->text();
    m_shownRotation = m_rotationEdit->text();
    WriteWordDefaults(m_file, height, rotation);
    // Rows whose definition is the default follow the new values at once: with height 2.5 each
    // such row shows and stores 2.5. SaveWordFile is then called for the file.
    for (int i = 0; i < m_defined->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_defined->topLevelItem(i);
        if (!IsDefaultDefinition(row->text(CWordListCtrl::kColDefine)))
            continue;
        row->setText(CWordListCtrl::kColHeight, FormatWordNumber(height, m_heightDecimals));
        row->setText(CWordListCtrl::kColAngle, FormatWordNumber(rotation, m_angleDecimals));
        CWordListCtrl::SetRowNumbers(row, height, rotation);
    }
    CWordListCtrl::SaveWordFile(this, m_file);
}

QTreeWidgetItem* CWordBankManageDlg::EnteredRow(WordEntry word) const
{
    // The text passes through WordForFile. An asked word gets empty number cells, a default word
    // takes the dialog's current defaults, and any other keeps its own numbers, shown trimmed to
    // the file's decimals.
    word.text = WordForFile(word.text);
    if (IsAskDefinition(word.definition))
        return CWordListCtrl::NewRow(word, QString(), QString());
    if (IsDefaultDefinition(word.definition)) {
        word.height = m_defaultHeight;
        word.angle = m_defaultRotation;
    }
    return CWordListCtrl::NewRow(word, FormatTrimmedNumber(word.height, m_heightDecimals),
                                 FormatTrimmedNumber(word.angle, m_angleDecimals));
}

void CWordBankManageDlg::OnImport()
{
    CImportTextDlg dialog(this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const bool ask = dialog.AsksAtInsertion();
    for (const ImportedWord& imported : dialog.Words()) {
        WordEntry word;
        word.text = WordForFile(imported.text);
        // One AsksAtInsertion answer covers every word of the import. The rows go to the import
        // list, from which Add or Add All moves them.
        if (ask) {
            // Asked at insertion: the numbers are only shown.
            word.definition = QStringLiteral("u");
            m_imported->addTopLevelItem(CWordListCtrl::NewRow(word, QStringLiteral("1.0"), QStringLiteral("0.0")));
            continue;
        }
        word.definition = QStringLiteral("v");
        word.height = imported.height;
        word.angle = imported.angle;
        m_imported->addTopLevelItem(EnteredRow(word));
    }
}

void CWordBankManageDlg::OnInput()
{
    CWordEditDlg dialog(this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const WordEntry word = dialog.Entry();
    m_defined->addTopLevelItem(EnteredRow(word));
}

void CWordBankManageDlg::OnModify()
{
    const QList<QTreeWidgetItem*> selected = m_defined->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected row in list order.
    QTreeWidgetItem* row = nullptr;
    // selectedItems need not follow list order, so the list is walked from the top.
    for (int i = 0; i < m_defined->topLevelItemCount() && !row; ++i)
        if (m_defined->topLevelItem(i)->isSelected())
            row = m_defined->topLevelItem(i);
    CWordEditDlg dialog(this);
    dialog.SetEntry(CWordListCtrl::RowWord(row));
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const WordEntry word = dialog.Entry();
    // The row is replaced at the same index by one made in EnteredRow, which sets no kLoadedRole
    // here, so accept writes it as a new word.
    const int index = m_defined->indexOfTopLevelItem(row);
    delete m_defined->takeTopLevelItem(index);
    m_defined->insertTopLevelItem(index, EnteredRow(word));
}

void CWordBankManageDlg::TransferRows(QTreeWidget* from, QTreeWidget* to, bool selectedOnly, bool keep)
{
    // i advances only when a row stays in `from`, because taking a row shifts the next one to i.
    // With keep, rows are cloned and deselected, so Add All leaves the import list whole.
    for (int i = 0; i < from->topLevelItemCount();) {
        QTreeWidgetItem* row = from->topLevelItem(i);
        if (selectedOnly && !row->isSelected()) {
            ++i;
            continue;
        }
        if (keep) {
            QTreeWidgetItem* copy = row->clone();
            copy->setSelected(false);
            to->addTopLevelItem(copy);
            ++i;
        } else {
            to->addTopLevelItem(from->takeTopLevelItem(i));
        }
    }
}

void CWordBankManageDlg::OnAdd()
{
    TransferRows(m_imported, m_defined, true, false);
}

void CWordBankManageDlg::OnRemove()
{
    TransferRows(m_defined, m_imported, true, false);
}

void CWordBankManageDlg::OnAddAll()
{
    TransferRows(m_imported, m_defined, false, true);
}

void CWordBankManageDlg::reject()
{
    // Closed while a default is still being edited: it is taken as when its edit is left.
    OnDefaultsEdited();
    QDialog::reject();
}

void CWordBankManageDlg::accept()
{
    // A default the user left as shown is not written: the file keeps what it holds by then.
    const bool heightChanged = m_heightEdit->text() != m_shownHeight;
    const bool rotationChanged = m_rotationEdit->text() != m_shownRotation;
    double height = m_defaultHeight;
    double rotation = m_defaultRotation;
    // Only a default whose text differs from what was shown is parsed, with TakeDoubleField's
    // range check, and a bad one keeps the dialog open.
    if ((heightChanged && !TakeDoubleField(m_heightEdit, height))
        || (rotationChanged && !TakeDoubleField(m_rotationEdit, rotation)))
        return;
    m_defaultHeight = height;
    m_defaultRotation = rotation;
    // What the rows say, in list order: a row left as read is the word the dialog read.
    struct Written {
        WordEntry word;
        QString heightText, angleText;
        int loaded = -1;
    };
    QList<Written> rows;
    for (int i = 0; i < m_defined->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_defined->topLevelItem(i);
        Written w;
        w.word = CWordListCtrl::RowWord(row);
        // A word asked at insertion keeps what it shows; the others their numbers, unrounded.
        const bool ask = IsAskDefinition(w.word.definition);
        w.heightText = ask ? row->text(CWordListCtrl::kColHeight) : WordFileNumber(w.word.height);
        w.angleText = ask ? row->text(CWordListCtrl::kColAngle) : WordFileNumber(w.word.angle);
        bool ok = false;
        // Only an index within m_loaded marks a read word. Rows without the role, such as imported
        // or edited ones, stay -1 and are always written.
        const int loaded = row->data(0, kLoadedRole).toInt(&ok);
        if (ok && loaded >= 0 && loaded < m_loaded.size())
            w.loaded = loaded;
        rows << w;
    }
    os::takeUnsyncedRename();
    const bool written = os::UpdatePrivateProfile(m_file, [&] {
        // The file as it is now against the file as the dialog read it.
        const WordBankData now = ReadWordBank(m_file, false);
        QList<WordEntry> addedElsewhere = now.words;
        QList<WordEntry> removedElsewhere = m_loaded;
        // Words present both now and as read cancel pairwise, one copy at a time: read [A, B] and
        // now [A, C] leave addedElsewhere [C] and removedElsewhere [B].
        for (qsizetype i = addedElsewhere.size() - 1; i >= 0; --i)
            if (TakeWord(removedElsewhere, addedElsewhere[i]))
                addedElsewhere.removeAt(i);
        int index = 0;
        for (const Written& w : rows) {
            // A row left as read is skipped when its word was removed from the file meanwhile.
            // Skipping does not advance index, so sections stay numbered from 0 without gaps.
            if (w.loaded >= 0 && TakeWord(removedElsewhere, m_loaded[w.loaded]))
                continue;
            WriteWordSection(m_file, index++, w.word, w.heightText, w.angleText);
        }
        // Words added to the file meanwhile follow the dialog's rows, and an asked word is written
        // with empty number texts.
        for (const WordEntry& word : addedElsewhere) {
            const bool ask = IsAskDefinition(word.definition);
            WriteWordSection(m_file, index++, word, ask ? QString() : WordFileNumber(word.height),
                             ask ? QString() : WordFileNumber(word.angle));
        }
        // The count is the number of sections written: three rows plus one word added elsewhere
        // give 4.
        WriteWordCount(m_file, index);
        // A default the user did not change is written as the file holds it now, not as the dialog
        // read it.
        if (heightChanged || rotationChanged)
            WriteWordDefaults(m_file, heightChanged ? height : now.defaultHeight,
                              rotationChanged ? rotation : now.defaultRotation);
    });
    // A file that cannot be written is reported; the dialog closes and the list shows what the
    // file holds.
    CWordListCtrl::SayWordFileWrite(this, m_file, written);
    QDialog::accept();
}
