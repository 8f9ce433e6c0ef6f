#include "blockfolders/iconlistctrl.h"

#include "bar/controls/iconcell.h"
#include "bar/controls/listbackground.h"
#include "bar/dialogs/fileexistdlg.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"
#include "os/files.h"
#include "os/paths.h"
#include "ui/commandmenu.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"
#include "ui/dialogunits.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;

}  // namespace

// Shows the picture of an item's image index from one of the two image lists.
class CIconListCtrl::IconDelegate : public QStyledItemDelegate {
public:
    IconDelegate(const ui::ImageList& images, bool wordsOnly, QObject* parent)
        : QStyledItemDelegate(parent),
          m_images(images),
          m_wordsOnly(wordsOnly)
    {
    }

    // The large icons' label, drawn line by line: the style cuts a label short after a line that
    // is taller than the one that follows (it takes each next line to be as tall), and a Chinese
    // name in a Latin system font is drawn in the taller font that holds its characters.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_wordsOnly || index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QString text = opt.text;
        // The style draws the picture and the selection under the label, the label unseen.
        QStyleOptionViewItem unseen = opt;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
            unseen.palette.setColor(role, Qt::transparent);
        style->drawControl(QStyle::CE_ItemViewItem, &unseen, painter, widget);
        if (text.isEmpty())
            return;

        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        QTextLayout layout(text, opt.font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        qreal top = textRect.top();
        if ((opt.displayAlignment & Qt::AlignVCenter) && height < textRect.height())
            top += (textRect.height() - height) / 2;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The last line that has room takes the rest of the label, cut with an ellipsis.
            const bool cut = i + 1 < layout.lineCount() &&
                             line.y() + line.height() + layout.lineAt(i + 1).height() > textRect.height() + 0.5;
            const QString shown = cut ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
            const QRect at(textRect.left(), qRound(top + line.y()), textRect.width(), qCeil(line.height()));
            painter->drawText(at, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
                              opt.fontMetrics.elidedText(shown, Qt::ElideRight, textRect.width()));
            if (cut)
                break;
        }
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0)
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = m_images.ImageSize();
        const QPixmap pixmap = m_images.Pixmap(index.data(kImageRole).toInt());
        option->icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
        if (m_wordsOnly) {
            // The label's line: the item's width less the text margins, or the picture's width
            // while the view asks for the item's size (as the style wraps it then).
            const int margin = option->widget ? option->widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, option, option->widget) + 1 : 3;
            const int line = option->rect.isValid() ? option->rect.width() - 2 * margin : option->decorationSize.width();
            option->text = WithWordsKept(option->text, option->fontMetrics, line);
        }
    }

private:
    // The label wraps between words only, as a Latin name does: Unicode's line breaking would also
    // break between any two Chinese characters, and the narrow icon cell would show such a name one
    // character a line. A word joiner next to each such character forbids that.
    static bool BreaksAnywhere(char32_t c)
    {
        switch (QChar::script(c)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
        case QChar::Script_Hangul: return true;
        default: return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
        }
    }
    // A word wider than the label's line breaks between any two of its characters, Latin or
    // Chinese, as the platform's list breaks it, rather than being cut short with an ellipsis: a
    // break opportunity (zero width space) between each two. A word that fits keeps its Chinese
    // characters joined.
    static QString WithWordsKept(const QString& text, const QFontMetrics& metrics, int line)
    {
        QString kept;
        const QStringList words = text.split(u' ');
        for (qsizetype w = 0; w < words.size(); ++w) {
            if (w > 0)
                kept += u' ';
            const QList<uint> chars = words[w].toUcs4();
            const bool fits = metrics.horizontalAdvance(words[w]) <= line;
            for (qsizetype i = 0; i < chars.size(); ++i) {
                kept += QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1);
                if (i + 1 == chars.size())
                    continue;
                if (!fits)
                    kept += QChar(0x200B);
                else if (BreaksAnywhere(chars[i]) || BreaksAnywhere(chars[i + 1]))
                    kept += QChar(0x2060);
            }
        }
        return kept;
    }

    const ui::ImageList& m_images;
    bool m_wordsOnly;
};

CIconListCtrl::CIconListCtrl(const QString& defaultFilter, QWidget* parent) : QWidget(parent), m_filter(defaultFilter)
{
    m_model = new QStandardItemModel(0, 1, this);
    m_selection = new QItemSelectionModel(m_model, this);
    m_smallDelegate = new IconDelegate(m_smallImages, false, this);
    m_largeDelegate = new IconDelegate(m_largeImages, true, this);

    m_report = new QTreeView(this);
    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);
    m_icons = new QListView(this);
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    m_icons->setWordWrap(true);
    for (QAbstractItemView* view : Views()) {
        view->setModel(m_model);
        view->setSelectionModel(m_selection);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->viewport()->installEventFilter(this);
        // The menu of a right click opens from the keyboard too.
        ui::openMenuFromKeys(view, [this, view](const QPoint& point) { OnRButtonDown(view->mapTo(this, point)); });
        SetListBackground(view);
    }
    m_report->setItemDelegate(m_smallDelegate);
    m_icons->setItemDelegate(m_largeDelegate);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_report);
    m_stack->addWidget(m_icons);
    m_stack->setCurrentWidget(m_report);
    SetListBackground(this);
}

CIconListCtrl::~CIconListCtrl() = default;

void CIconListCtrl::SetFolderPath(const QString& folder)
{
    m_folder = FolderPathOf(folder);
}

QString CIconListCtrl::FolderPathOf(const QString& folder)
{
    return os::withTrailingSlash(folder);
}

QList<QAbstractItemView*> CIconListCtrl::Views() const
{
    return {m_report, m_icons};
}

QWidget* CIconListCtrl::CurrentView() const
{
    return m_stack->currentWidget();
}

bool CIconListCtrl::IsReportView() const
{
    return m_stack->currentWidget() == m_report;
}

void CIconListCtrl::SetReportView(bool report)
{
    if (!report)
        FitGridToLabels();
    m_stack->setCurrentWidget(report ? static_cast<QWidget*>(m_report) : static_cast<QWidget*>(m_icons));
}

void CIconListCtrl::SetColumns(const QStringList& captions, const QList<int>& widths)
{
    m_model->setColumnCount(int(captions.size()));
    m_model->setHorizontalHeaderLabels(captions);
    m_report->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_report->header()->setStretchLastSection(false);
    // The widths were given for the platform's font; no caption is cut.
    const ui::DialogUnits units(m_report->font());
    for (int column = 0; column < widths.size(); ++column)
        m_report->setColumnWidth(column, units.ColumnWidth(*m_report->header(), column, widths[column]));
}

void CIconListCtrl::CreateImageLists(QSize small, QSize large)
{
    m_smallImages.Create(small.width(), small.height(), ui::ILC_COLOR16, 4);
    m_largeImages.Create(large.width(), large.height(), ui::ILC_COLOR16, 4);
    m_report->setIconSize(small);
    m_icons->setIconSize(large);
}

void CIconListCtrl::SetIconSpacing(QSize spacing)
{
    m_iconSpacing = spacing;
    FitGridToLabels();
}

void CIconListCtrl::FitGridToLabels()
{
    if (m_iconSpacing.isEmpty())
        return;
    QStringList labels;
    for (int row = 0; row < m_model->rowCount(); ++row)
        labels << m_model->item(row, 0)->text();
    // The width the grid has beside a vertical scroll bar; the hidden view may not have its size yet.
    const int room = width() - 2 * m_icons->frameWidth() - m_icons->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_icons);
    m_icons->setGridSize(IconCellSize(m_icons, m_iconSpacing, labels, room));
}

void CIconListCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeIcons();
}

void CIconListCtrl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A grid resized and drawn while hidden (the folder bar draws hidden folders for its slide)
    // can keep a layout that paints none of its items once shown.
    ArrangeIcons();
}

void CIconListCtrl::ArrangeIcons()
{
    FitGridToLabels();
    // A hidden view lays its items out when it is shown (showEvent).
    if (m_icons->isVisible())
        m_icons->doItemsLayout();
}

// ---- Items ---------------------------------------------------------------------------------------

int CIconListCtrl::GetItemCount() const
{
    return m_model->rowCount();
}

QString CIconListCtrl::GetItemText(int item, int column) const
{
    const QStandardItem* cell = m_model->item(item, column);
    return cell ? cell->text() : QString();
}

void CIconListCtrl::SetItemText(int item, int column, const QString& text)
{
    if (item < 0 || item >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return;
    if (QStandardItem* cell = m_model->item(item, column))
        cell->setText(text);
    else if (!text.isEmpty())  // a cell without an item reads as empty
        m_model->setItem(item, column, new QStandardItem(text));
}

int CIconListCtrl::GetItemImage(int item) const
{
    const QStandardItem* cell = m_model->item(item, 0);
    return cell ? cell->data(kImageRole).toInt() : -1;
}

int CIconListCtrl::GetItemData(int item) const
{
    const QStandardItem* cell = m_model->item(item, 0);
    return cell ? cell->data(kDataRole).toInt() : 0;
}

QList<int> CIconListCtrl::GetSelectedItems() const
{
    QList<int> items;
    for (const QModelIndex& index : m_selection->selectedRows(0))
        items << index.row();
    std::sort(items.begin(), items.end());
    return items;
}

void CIconListCtrl::SetItemSelected(int item, bool selected)
{
    if (item < 0 || item >= m_model->rowCount())
        return;
    m_selection->select(m_model->index(item, 0),
                        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int CIconListCtrl::HitTest(const QPoint& point) const
{
    const auto* view = static_cast<const QAbstractItemView*>(CurrentView());
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, point));
    return index.isValid() ? index.row() : -1;
}

QRect CIconListCtrl::GetItemRect(int item) const
{
    const auto* view = static_cast<const QAbstractItemView*>(CurrentView());
    const QRect rect = view->visualRect(m_model->index(item, 0));
    if (rect.isEmpty())
        return {};
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

int CIconListCtrl::AddItem(const QString& name, int image)
{
    int low = 0;
    int high = m_model->rowCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(m_model->item(mid, 0)->text(), name, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    // The further columns get their cells when they get a text.
    auto* first = new QStandardItem(name);
    first->setData(image, kImageRole);
    first->setData(image, kDataRole);
    m_model->insertRow(low, QList<QStandardItem*>{first});
    return low;
}

void CIconListCtrl::ClearItems()
{
    m_model->removeRows(0, m_model->rowCount());
    m_smallImages.Remove(-1);
    m_largeImages.Remove(-1);
}

// ---- Files of the folder -------------------------------------------------------------------------

bool CIconListCtrl::RemoveFolderFile(const QString& name) const
{
    return RemoveFileIn(m_folder, name);
}

bool CIconListCtrl::RemoveFileIn(const QString& folder, const QString& name)
{
    const QString path = folder + name;
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.isFile())
        return !info.exists();
    return os::deleteTree(path, folder);
}

bool CIconListCtrl::IsPatternInsideFolder(const QString& pattern)
{
    return !pattern.contains(u'/') && !pattern.contains(u'\\') && !pattern.contains(QLatin1String(".."));
}

bool CIconListCtrl::WriteImageListFiles()
{
    const bool written = !m_folder.isEmpty()
                         && os::replaceFile(FolderFile(QString::fromLatin1(kSmallImageFile)), m_smallImages.Write())
                         && os::replaceFile(FolderFile(QString::fromLatin1(kLargeImageFile)), m_largeImages.Write());
    if (!written) {
        // A new list beside an old one could be taken for a whole cache.
        DeleteImageListFiles();
        cad::print(g_messageTable.Format(MSG_QUICKVIEW_NOT_WRITTEN, m_folder));
    }
    return written;
}

void CIconListCtrl::DeleteImageListFiles()
{
    if (m_folder.isEmpty())
        return;
    for (const char* name : {kSmallImageFile, kLargeImageFile})
        RemoveFolderFile(QString::fromLatin1(name));
}

namespace {

// A copy into the folder that a user may edit and delete afterwards, as any file of it.
bool CopyFile(const QString& from, const QString& to, bool overwrite)
{
    if (!os::copyFile(from, to, overwrite))
        return false;
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return true;
}

}  // namespace

bool CIconListCtrl::CopyIntoFolder(const QString& from, const QString& target, const QString& shownName,
                                   const QString& failedPath, int& lastChoice)
{
    if (CopyFile(from, target, false))
        return true;
    if (lastChoice != CFileExistDlg::kYesToAll && lastChoice != CFileExistDlg::kNotAll) {
        CFileExistDlg question(this);
        question.SetText(g_messageTable.Format(133, shownName));
        ui::execDialog(question);
        lastChoice = question.GetChoice();
    }
    if (lastChoice != CFileExistDlg::kYes && lastChoice != CFileExistDlg::kYesToAll)
        return false;
    if (CopyFile(from, target, true))
        return true;
    ui::MessageBox(this, g_messageTable.Format(134, failedPath), QString(), ui::MB_OK);
    return false;
}

// ---- Context menu --------------------------------------------------------------------------------

QMenu* CIconListCtrl::CreateContextMenu(QWidget* parent)
{
    const ListMenuEntries list = ListMenu();
    auto shared = [](int id, const char* text) { return ui::MenuEntry{id, text, "CIconListCtrl"}; };
    std::vector<ui::MenuEntry> entries{
        shared(list.smallIcon, QT_TRANSLATE_NOOP("CIconListCtrl", "Switch To Small Icon")),
        shared(list.largeIcon, QT_TRANSLATE_NOOP("CIconListCtrl", "Switch To Largen Icon")),
        shared(list.refresh, QT_TRANSLATE_NOOP("CIconListCtrl", "Refersh")),
    };
    entries.insert(entries.end(), list.beforeCopy.begin(), list.beforeCopy.end());
    entries.push_back(shared(list.copy, QT_TRANSLATE_NOOP("CIconListCtrl", "Copy")));
    entries.push_back(shared(list.paste, QT_TRANSLATE_NOOP("CIconListCtrl", "Paste")));
    entries.insert(entries.end(), list.afterPaste.begin(), list.afterPaste.end());
    entries.push_back(shared(list.cancel, QT_TRANSLATE_NOOP("CIconListCtrl", "Cancel")));
    QMenu* menu = ui::commandMenu(parent, list.resourceId, list.context, entries, [this](int id) { OnCommand(id); });
    ui::checkCommand(*menu, list.smallIcon, IsSmallIcons());
    ui::checkCommand(*menu, list.largeIcon, !IsSmallIcons());
    ui::enableCommand(*menu, list.paste, CanPaste());
    ui::enableCommand(*menu, list.copy, !GetSelectedItems().isEmpty());
    return menu;
}

void CIconListCtrl::OnCommand(int id)
{
    const ListMenuEntries list = ListMenu();
    try {
        if (id == list.smallIcon)
            OnSmallIcon();
        else if (id == list.largeIcon)
            OnLargeIcon();
        else if (id == list.refresh)
            OnRefresh();
        else if (id == list.copy)
            OnCopy();
        else if (id == list.paste)
            OnPaste();
        else if (id != list.cancel)
            RunListCommand(id);
    } catch (...) {
    }
}

// ---- Mouse ---------------------------------------------------------------------------------------

void CIconListCtrl::OnRButtonDown(const QPoint& point)
{
    m_rightClick = point;
    ui::popupMenu(m_menu, CreateContextMenu(this), mapToGlobal(point));
}

bool CIconListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_report->viewport() && watched != m_icons->viewport())
        return QWidget::eventFilter(watched, event);
    auto* viewport = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            OnRButtonDown(viewport->mapTo(this, mouse->position().toPoint()));
            return true;  // no default handling
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The press before it selected the item.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnDoubleClick();
    }
    return QWidget::eventFilter(watched, event);
}
