/*
 * Shows the words of one category's word file as rows sorted by word, each row keeping the word's
 * exact height and angle in item data beside the rounded texts of its columns. Right presses and
 * left double clicks are caught in viewportEvent, while CListDrag watches the viewport to start a
 * drag with OnBeginDrag and report its drop to OnDrop, which inserts the word into the drawing.
 * The menu commands write to the word file through the writers of wordfile.h and then call
 * LoadWords, which also replaces the category defaults and decimals that Manage, Combine and the
 * import use.
 */
#include "commandfolders/wordbank/wordlistctrl.h"

#include "commandfolders/wordbank/combineinsertdlg.h"
#include "commandfolders/wordbank/drawingwords.h"
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordbanksettingdlg.h"
#include "commandfolders/wordbank/wordtextinsert.h"
#include "folderpanes/blockdrag.h"
#include "folderpanes/listdrag.h"

#include "bar/controls/listbackground.h"
#include "bar/drawing/drawingutils.h"
#include "bar/drawing/runners.h"
#include "bar/texts/messagetable.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/result.h"
#include "os/files.h"
#include "os/paths.h"
#include "ui/commandmenu.h"
#include "ui/execdialog.h"
#include "ui/dialogunits.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cerrno>

namespace {

// Both roles live on the first column; RowWord reads them back, and a row not made by NewRow reads
// them as 0.
constexpr int kHeightRole = Qt::UserRole + 1;
constexpr int kAngleRole = Qt::UserRole + 2;

// Menu 396 in its order; 0 is a separator.
constexpr ui::MenuEntry kMenu[] = {
    {CWordListCtrl::ID_REFRESH, QT_TRANSLATE_NOOP("CWordListCtrl", "Refersh")},
    {CWordListCtrl::ID_MANAGE, QT_TRANSLATE_NOOP("CWordListCtrl", "Manage WordBank")},
    {CWordListCtrl::ID_IMPORT_ENTITY, QT_TRANSLATE_NOOP("CWordListCtrl", "Import selected entity")},
    {CWordListCtrl::ID_COMBINE, QT_TRANSLATE_NOOP("CWordListCtrl", "Combine then insert")},
    {0, nullptr},
    {CWordListCtrl::ID_SETTING, QT_TRANSLATE_NOOP("CWordListCtrl", "System Setting")},
    {CWordListCtrl::ID_CANCEL, QT_TRANSLATE_NOOP("CWordListCtrl", "Cancel")},
};

}  // namespace

CWordListCtrl::CWordListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // The menu of a right click opens from the keyboard too.
    ui::openMenuFromKeys(this, [this](const QPoint& point) { OnRButtonDown(point); });
    setObjectName(QStringLiteral("wordlist"));
    // Right presses are handled in viewportEvent, so the widget's own context menu event is turned
    // off.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Qt's own item drag stays off because CListDrag starts and ends the drag.
    setDragEnabled(false);

    SetUpColumns(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    setPalette(palette);

    m_drag = new CListDrag(this, [this](const QPoint& point) { return OnBeginDrag(point); },
                           [this](const QPoint& pixel) { OnDrop(pixel); });
    m_drag->Watch(viewport());
}

CWordListCtrl::~CWordListCtrl() = default;

void CWordListCtrl::SetUpColumns(QTreeWidget* list)
{
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetListBackground(list);
    // Message table entries of the headings and widths in the units ui::DialogUnits converts for
    // the list's font, both in the order of the Column enum.
    static const int captions[kColumnCount] = {199, 198, 200, 201, 202, 203, 204};
    static const int widths[kColumnCount] = {100, 15, 40, 40, 100, 100, 100};
    QStringList labels;
    for (int caption : captions)
        labels << g_messageTable.Get(caption);
    list->setColumnCount(kColumnCount);
    list->setHeaderLabels(labels);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->header()->setStretchLastSection(false);
    // The widths were given for the platform's font; no caption is cut.
    const ui::DialogUnits units(list->font());
    for (int column = 0; column < kColumnCount; ++column)
        list->setColumnWidth(column, units.ColumnWidth(*list->header(), column, widths[column]));
}

QTreeWidgetItem* CWordListCtrl::NewRow(const WordEntry& word, const QString& heightText, const QString& angleText)
{
    auto* row = new QTreeWidgetItem;
    // The array index is the column, so this order must match the Column enum.
    const QString texts[kColumnCount] = {word.text, word.definition, heightText, angleText,
                                         word.bomId, word.bomName, word.bomMemo};
    for (int column = 0; column < kColumnCount; ++column)
        row->setText(column, texts[column]);
    SetRowNumbers(row, word.height, word.angle);
    return row;
}

void CWordListCtrl::SetRowNumbers(QTreeWidgetItem* row, double height, double angle)
{
    row->setData(kColText, kHeightRole, height);
    row->setData(kColText, kAngleRole, angle);
}

WordEntry CWordListCtrl::RowWord(const QTreeWidgetItem* row)
{
    WordEntry word;
    word.text = row->text(kColText);
    word.definition = row->text(kColDefine);
    word.height = row->data(kColText, kHeightRole).toDouble();
    word.angle = row->data(kColText, kAngleRole).toDouble();
    word.bomId = row->text(kColBomId);
    word.bomName = row->text(kColBomName);
    word.bomMemo = row->text(kColBomMemo);
    return word;
}

void CWordListCtrl::SetFolderPath(const QString& folder)
{
    // With the slash kept, WordFile can append the file name as it is.
    m_folder = os::withTrailingSlash(folder);
}

// ---- Rows ----------------------------------------------------------------------------------------

void CWordListCtrl::LoadWords()
{
    // Cleared first, so a category whose folder is gone leaves an empty, disabled list.
    clear();
    setEnabled(!m_folder.isEmpty());
    if (m_folder.isEmpty())
        return;
    // The defaults and decimals are replaced on each load, including after a write that failed,
    // which gives back what the file holds.
    WordBankData data = ReadWordBank(WordFile());
    m_defaultHeight = data.defaultHeight;
    m_defaultRotation = data.defaultRotation;
    m_heightDecimals = data.heightDecimals;
    m_angleDecimals = data.angleDecimals;
    // The list sorts ascending by word, whatever the order of the sections.
    std::stable_sort(data.words.begin(), data.words.end(), [](const WordEntry& a, const WordEntry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    QList<QTreeWidgetItem*> rows;
    for (const WordEntry& word : data.words) {
        // A "u" word shows blank height and angle, since they are asked at insertion; EntryOfRow
        // then reads them as 0.
        const bool shown = !IsAskDefinition(word.definition);
        rows << NewRow(word, shown ? FormatWordNumber(word.height, m_heightDecimals) : QString(),
                       shown ? FormatWordNumber(word.angle, m_angleDecimals) : QString());
    }
    addTopLevelItems(rows);
}

bool CWordListCtrl::SaveWordFile(QWidget* parent, const QString& file)
{
    // Taking the flag before the flush clears any earlier rename, so SayWordFileWrite reports only
    // one from this write.
    os::takeUnsyncedRename();
    return SayWordFileWrite(parent, file, FlushWordBank(file));
}

bool CWordListCtrl::SayWordFileWrite(QWidget* parent, const QString& file, bool written)
{
    if (!written)
        SayWordFileNotWritten(parent, file);
    // Written; a new name the system did not confirm on the disk may not last a crash.
    else if (const int unsynced = os::takeUnsyncedRename())
        ui::MessageBox(parent, g_messageTable.Format(MSG_WORD_FILE_UNSYNCED, file) + u'\n' + qt_error_string(unsynced));
    return written;
}

void CWordListCtrl::SayWordFileNotWritten(QWidget* parent, const QString& file)
{
    // errno is read here, so this must run right after the failed write, before other calls change
    // it.
    ui::MessageBox(parent, g_messageTable.Format(MSG_WORD_FILE_NOT_WRITTEN, file, qt_error_string(errno)));
}

QString CWordListCtrl::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

int CWordListCtrl::RowAt(const QPoint& point) const
{
    // indexAt works in viewport coordinates, while the callers pass the list's own.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, point));
    return index.isValid() ? index.row() : -1;
}

WordEntry CWordListCtrl::EntryOfRow(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return {};
    // The shown numbers; a height shown as 0 keeps the word's own.
    WordEntry word = RowWord(item);
    // Example: a height of 0.04 with one decimal shows "0.0" and reads back as 0, so the stored
    // 0.04 is kept; an empty column stays 0.
    const double stored = word.height;
    word.height = WordNumber(item->text(kColHeight));
    word.angle = WordNumber(item->text(kColAngle));
    if (word.height == 0 && stored != 0 && !item->text(kColHeight).isEmpty())
        word.height = stored;
    return word;
}

// ---- Mouse ---------------------------------------------------------------------------------------

bool CWordListCtrl::IsDragging() const
{
    return m_drag->IsDragging();
}

bool CWordListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            OnRButtonDown(viewport()->mapTo(this, mouse->position().toPoint()));
            // Eating the press keeps the default handling from changing the selection before the
            // menu opens.
            return true;  // no default handling
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            OnDoubleClick(viewport()->mapTo(this, mouse->position().toPoint()));
    }
    return QTreeWidget::viewportEvent(event);
}

void CWordListCtrl::OnDoubleClick(const QPoint& point)
{
    const int row = RowAt(point);
    // Only a click on a row posts, and it posts the text of the word column.
    if (row >= 0)
        PostCommandMacro(CellText(row, kColText));
}

QPixmap CWordListCtrl::OnBeginDrag(const QPoint& point)
{
    // The insertion of the last drop still waits for input on the command line.
    if (m_inserting)
        return {};
    // Remembered for OnDrop, which resets it to -1 so that a drop without a started drag does
    // nothing.
    m_dragRow = RowAt(point);
    if (m_dragRow < 0)
        return {};
    return CListDrag::Picture(QPixmap(), CellText(m_dragRow, kColText), font());
}

void CWordListCtrl::OnDrop(const QPoint& viewPixel)
{
    if (m_dragRow < 0)
        return;
    // Read before the reset and the insertion, with the numbers as the columns show them.
    const WordEntry word = EntryOfRow(m_dragRow);
    m_dragRow = -1;
    InsertWord(viewPixel.x(), viewPixel.y(), word);
}

void CWordListCtrl::InsertWord(int x, int y, WordEntry word)
{
    // The insertion waits for input and lets events run: the list may be gone when it returns.
    QPointer<CWordListCtrl> self(this);
    m_inserting = true;
    // Exceptions are swallowed so that the busy flag can still be cleared.
    try {
        InsertWordText(x, y, word);
    } catch (...) {
    }
    // If the list was destroyed while waiting, writing the flag would touch freed memory.
    if (self)
        m_inserting = false;
}

void CWordListCtrl::OnRButtonDown(const QPoint& point)
{
    ui::popupMenu(m_menu, CreateContextMenu(this), mapToGlobal(point));
}

// ---- Menu and commands ---------------------------------------------------------------------------

QMenu* CWordListCtrl::CreateContextMenu(QWidget* parent)
{
    // The entries of kMenu, with "CWordListCtrl" as the translation context.
    return ui::commandMenu(parent, IDR_WORDLIST_MENU, "CWordListCtrl", kMenu, [this](int id) { OnCommand(id); });
}

void CWordListCtrl::OnCommand(int id)
{
    // Nothing may leave a command: a failure is reported where it happens.
    try {
        switch (id) {
        case ID_MANAGE:
            OnManage();
            break;
        case ID_IMPORT_ENTITY:
            OnImportSelectedEntity();
            break;
        case ID_COMBINE:
            OnCombine();
            break;
        case ID_SETTING:
            OnSetting();
            break;
        // Refresh and Cancel land here and do nothing.
        default:
            break;
        }
    } catch (...) {
    }
}

void CWordListCtrl::OnManage()
{
    CWordBankManageDlg dialog(this);
    dialog.SetWordFile(WordFile());
    dialog.SetDefaults(m_defaultHeight, m_defaultRotation);
    int result = 0;
    {
        // The document stays locked only while the dialog runs; the list reloads after the lock is
        // released.
        const cad::DocumentLock lock(cad::curDoc());
        result = ui::execDialog(dialog);
    }
    if (result == QDialog::Accepted)
        LoadWords();
}

void CWordListCtrl::OnImportSelectedEntity()
{
    const QString file = WordFile();
    PrintMessage(205);
    cad::SelectionSetName selection;
    // When the pick does not end normally, the command prompt is printed again and nothing is
    // written.
    if (cad::ssGet(QString(), nullptr, nullptr, nullptr, &selection) != cad::RTNORM) {
        cad::print(QStringLiteral("\ncommand:"));
        return;
    }
    const std::vector<cad::ObjectId> ids = cad::selectionSetIds(selection);
    {
        const cad::DocumentLock lock(cad::curDoc());
        for (cad::ObjectId id : ids) {
            WordEntry word;
            double height = 0;
            double rotation = 0;
            cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForRead);
            // Entities that cannot be opened or that ReadDrawingText does not take are skipped.
            if (!entity || !ReadDrawingText(*entity, word.text, height, rotation))
                continue;
            word.definition = QStringLiteral("*");
            // Written as the list shows them, with the category's decimals, after the words the
            // file holds at this moment.
            if (!AppendWord(file, word, FormatWordNumber(height, m_heightDecimals),
                            FormatWordNumber(rotation / kDegreeToRadian, m_angleDecimals))) {
                ui::MessageBox(this, g_messageTable.Format(MSG_WORD_FILE_NOT_WRITTEN, file));
                // The first failed append stops the loop; the words appended before it stay in the
                // file.
                break;
            }
        }
    }
    // The selection is freed after the lock ends; the list reloads when anything was picked, even
    // if every entity was skipped.
    cad::ssFree(selection);
    if (!ids.empty())
        LoadWords();
    cad::print(QStringLiteral("\ncommand:"));
}

void CWordListCtrl::OnSetting()
{
    CWordBankSettingDlg dialog(this);
    dialog.m_heightDecimals = m_heightDecimals;
    dialog.m_angleDecimals = m_angleDecimals;
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    m_heightDecimals = dialog.m_heightDecimals;
    m_angleDecimals = dialog.m_angleDecimals;
    // The decimals are flushed at once; if the write fails, LoadWords reads the file's decimals
    // back into the members.
    WriteWordDecimals(WordFile(), m_heightDecimals, m_angleDecimals);
    SaveWordFile(this, WordFile());
    LoadWords();
}

void CWordListCtrl::OnCombine()
{
    CCombineInsertDlg dialog(this);
    // The dialog reads and writes within this category alone.
    dialog.SetFolders(m_folder, m_folder);
    dialog.m_height = m_defaultHeight;
    dialog.m_angle = m_defaultRotation;
    dialog.m_choice = CCombineInsertDlg::kAskAtInsertion;
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    WordEntry word;
    word.text = dialog.m_text;
    // Any choice other than asking gives "*", so the text takes the numbers set in the dialog.
    word.definition = dialog.m_choice == CCombineInsertDlg::kAskAtInsertion ? QStringLiteral("u") : QStringLiteral("*");
    word.height = dialog.m_height;
    word.angle = dialog.m_angle;
    word.bomId = dialog.m_bomId;
    word.bomName = dialog.m_bomName;
    word.bomMemo = dialog.m_bomMemo;
    // The combined word is only inserted, from pixel 0,0 of the drawing view, and is never written
    // to the word file.
    InsertWord(0, 0, word);
}
