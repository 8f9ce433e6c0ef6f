// The owner-drawn list: row height from the small icons, when a row shows as selected, its
// further columns, state and overlay images, and a background bitmap.
#include "bar/controls/bkimglistctrl.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QPaintEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QIcon square(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return QIcon(p);
}

QRgb at(CBkImgListCtrl& list, QPoint p)
{
    return list.viewport()->grab().toImage().pixel(p);
}

QImage solid(int w, int h, QRgb c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Whether a pixel is part of dark text on a light ground.
bool isInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 110;
}

// Records the regions the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TEST(CBkImgListCtrl, RowsAreTheSmallIconHeightPlusTwo)
{
    CBkImgListCtrl list;
    list.resize(200, 120);
    list.SetSmallIconSize(16, 16);
    list.addItem(new QListWidgetItem(square(16, 16, Qt::blue), "LINE"));
    list.addItem(new QListWidgetItem(square(16, 16, Qt::red), "CIRCLE"));
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 18);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).bottom() + 1);
    list.SetSmallIconSize(16, 15);
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 17);
}

TEST(CBkImgListCtrl, SelectionShowsOnlyWithFocusOrWhenAlwaysShown)
{
    QWidget window;
    auto* list = new CBkImgListCtrl(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->resize(200, 100);
    list->SetSmallIconSize(16, 16);
    list->addItem(new QListWidgetItem(square(16, 16, Qt::blue), "LINE"));
    window.show();
    QApplication::setActiveWindow(&window);
    QListWidgetItem* row = list->item(0);
    const QRect highlight = list->HighlightRect(row);
    EXPECT_EQ(highlight.left(), 16);  // the label begins after the small icon
    const QPoint inside = highlight.topRight() + QPoint(-1, 1);  // clear of the text
    const QRgb pale = CBkImgListCtrl::kBackground;
    const QRgb selection = ui::GetSysColor(ui::COLOR_HIGHLIGHT).rgb();

    EXPECT_EQ(at(*list, inside), pale) << "unselected";
    row->setSelected(true);
    other->setFocus();
    EXPECT_FALSE(list->IsHighlighted(row));
    EXPECT_EQ(at(*list, inside), pale) << "selected, no focus";
    list->SetShowSelectionAlways(true);
    EXPECT_EQ(at(*list, inside), selection) << "selected, shown always";
    list->SetShowSelectionAlways(false);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(at(*list, inside), selection) << "selected, focused";
    const QRgb blended = at(*list, QPoint(8, 8));  // the blue icon, half in the selection colour
    EXPECT_NEAR(qRed(blended), qRed(selection) / 2, 1);
    EXPECT_NEAR(qGreen(blended), qGreen(selection) / 2, 1);
    EXPECT_NEAR(qBlue(blended), (255 + qBlue(selection)) / 2, 1);
    row->setSelected(false);
    row->setData(CBkImgListCtrl::DropHighlightRole, true);
    EXPECT_TRUE(list->IsHighlighted(row)) << "drop target";
    row->setData(CBkImgListCtrl::DropHighlightRole, false);
    EXPECT_EQ(at(*list, QPoint(8, 8)), qRgb(0, 0, 255)) << "the icon";
}

TEST(CBkImgListCtrl, FurtherColumnsShowTheirTextsInTheirCells)
{
    CBkImgListCtrl list;
    list.resize(400, 80);
    list.SetSmallIconSize(16, 16);
    list.InsertColumn(0, "Name", CBkImgListCtrl::kLeft, 90);
    list.InsertColumn(1, "Size", CBkImgListCtrl::kRight, 100);
    list.InsertColumn(1, "Kind", CBkImgListCtrl::kLeft, 80);  // before Size
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.ColumnHeading(2), "Size");
    list.addItem(new QListWidgetItem(square(16, 16, Qt::blue), "A name much too long for its column"));
    list.SetItemText(0, 1, "WWW");
    list.SetItemText(0, 2, "WWW");
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(0));
    // Where ink lies across the row: the name is cut inside its 90 pixels, the kind starts in its
    // cell, the size ends in its (right-aligned), and nothing lies beyond the last column.
    int first = -1, last = -1, nameEnd = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (isInk(image, x, y)) {
                if (x < 90)
                    nameEnd = x;
                else if (first < 0)
                    first = x;
                last = x;
            }
    EXPECT_GT(nameEnd, 50);
    EXPECT_LT(nameEnd, 90 - 4);
    EXPECT_GE(first, 90);
    EXPECT_LT(first, 110);
    EXPECT_GT(last, 240);
    EXPECT_LT(last, 270);
    EXPECT_EQ(list.GetItemText(0, 2), "WWW");
}

TEST(CBkImgListCtrl, StateAndOverlayImagesFromTheStateBits)
{
    ui::ImageList states(8, 16, ui::ILC_COLOR24 | ui::ILC_MASK);
    states.Add(solid(8, 16, qRgb(255, 0, 0)));
    states.Add(solid(8, 16, qRgb(0, 255, 0)));
    ui::ImageList icons(16, 16, ui::ILC_COLOR24 | ui::ILC_MASK);
    icons.Add(solid(16, 16, qRgb(0, 0, 255)));
    QImage mark = solid(16, 16, qRgb(0, 0, 0));  // black is transparent
    for (int y = 10; y < 16; ++y)
        for (int x = 0; x < 6; ++x)
            mark.setPixel(x, y, qRgb(255, 255, 0));
    icons.Add(mark);

    CBkImgListCtrl list;
    list.resize(200, 60);
    list.SetSmallIconSize(16, 16);
    list.SetStateImageList(&states);
    list.SetOverlayImageList(&icons);
    list.SetOverlayImage(1, 1);
    list.addItem(new QListWidgetItem(QIcon(icons.Pixmap(0)), "VALVE"));
    list.SetItemState(0, (2u << 12) | (1u << 8));
    EXPECT_EQ(list.GetItemState(0), (2u << 12) | (1u << 8));
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    // The state image stands first, the icon after it with the overlay's corner over it.
    EXPECT_EQ(at(list, row.topLeft() + QPoint(2, 2)), qRgb(0, 255, 0));
    EXPECT_EQ(at(list, row.topLeft() + QPoint(8 + 12, 3)), qRgb(0, 0, 255));
    EXPECT_EQ(at(list, row.topLeft() + QPoint(8 + 2, 12)), qRgb(255, 255, 0));
    list.SetItemState(0, 0);
    list.viewport()->update();
    EXPECT_EQ(at(list, row.topLeft() + QPoint(8 + 2, 12)), qRgb(0, 0, 255));
}

TEST(CBkImgListCtrl, ABackgroundBitmapShowsUnderTheRowsAndFollowsAColumnResize)
{
    CBkImgListCtrl list;
    list.resize(300, 100);
    list.SetSmallIconSize(16, 16);
    list.InsertColumn(0, "Name", CBkImgListCtrl::kLeft, 150);
    list.addItem(new QListWidgetItem(square(16, 16, Qt::blue), "LINE"));
    QImage tile = solid(10, 10, qRgb(200, 0, 200));
    tile.setPixel(0, 0, qRgb(0, 200, 0));
    list.SetBkImage(QPixmap::fromImage(tile));
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    // Tiled from the first row's corner, under the row and below the rows.
    EXPECT_EQ(at(list, row.topLeft() + QPoint(20, 0)), qRgb(0, 200, 0));
    EXPECT_EQ(at(list, row.topLeft() + QPoint(21, 1)), qRgb(200, 0, 200));
    EXPECT_EQ(at(list, QPoint(33, 91)), qRgb(200, 0, 200));

    PaintRecorder recorder;
    list.viewport()->installEventFilter(&recorder);
    QCoreApplication::processEvents();
    recorder.painted = QRegion();
    list.SetColumnWidth(0, 60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(QRect(60, 0, list.viewport()->width() - 60, list.viewport()->height())));
    list.SetBkImage(QPixmap());
    EXPECT_EQ(at(list, QPoint(33, 91)), list.palette().color(QPalette::Base).rgb());
}

TEST(CBkImgListCtrl, HighlightRectanglesAndColoursByModeWithStateImages)
{
    // A list in its own colours (blue text on pale yellow), so that the window's colours show
    // where they are taken instead.
    ui::ImageList states(8, 16, ui::ILC_COLOR24 | ui::ILC_MASK);
    states.Add(solid(8, 16, qRgb(255, 0, 0)));
    const QRgb selection = ui::GetSysColor(ui::COLOR_HIGHLIGHT).rgb();
    const QRgb selectedText = ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT).rgb();
    const QRgb window = ui::GetSysColor(ui::COLOR_WINDOW).rgb();
    const QRgb windowText = ui::GetSysColor(ui::COLOR_WINDOWTEXT).rgb();
    const QRgb pale = CBkImgListCtrl::kBackground;
    const QRgb listText = qRgb(0, 0, 255);
    ASSERT_NE(window, pale);
    ASSERT_NE(windowText, listText);

    struct Case {
        int mode;
        bool highlighted;
        int right;         // of the highlight; -1: the label's text and two blanks, -2: the row's end
        QRgb cellGround;   // of the second column, clear of its text
        QRgb cellText;
    };
    const int rowEnd = -2, windowEnd = 400 - 1;  // viewport coordinates; -2: the row's end
    const Case cases[] = {
        {0, false, -1, window, windowText},
        {0, true, -1, window, windowText},
        {1, false, rowEnd, pale, listText},
        {1, true, rowEnd, selection, selectedText},
        {2, false, windowEnd, pale, listText},
        {2, true, windowEnd, selection, selectedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.highlighted ? " highlighted" : ""));
        CBkImgListCtrl list;
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, QColor::fromRgb(pale));
        palette.setColor(QPalette::Text, QColor::fromRgb(listText));
        list.setPalette(palette);
        list.setFrameShape(QFrame::NoFrame);
        list.resize(400, 60);
        list.SetSmallIconSize(16, 16);
        list.SetStateImageList(&states);
        list.SetHighlightMode(c.mode);
        list.InsertColumn(0, "Name", CBkImgListCtrl::kLeft, 90);
        list.InsertColumn(1, "Kind", CBkImgListCtrl::kLeft, 120);
        list.addItem(new QListWidgetItem(square(16, 16, Qt::blue), "VALVE"));
        list.SetItemText(0, 1, "IIIIII");
        list.SetItemState(0, 1u << 12);
        list.SetShowSelectionAlways(true);
        list.show();
        list.item(0)->setSelected(c.highlighted);
        const QRect row = list.visualItemRect(list.item(0));

        // The highlight begins where the label is painted: after the state image and the icon.
        const QRect highlight = list.HighlightRect(list.item(0));
        EXPECT_EQ(highlight.left(), 8 + 16);
        const QFontMetrics fm(list.font());
        const int right = c.right >= 0 ? c.right
                           : c.right == -2 ? row.right()
                                           : 8 + 16 + fm.horizontalAdvance("VALVE") + 2 * fm.horizontalAdvance(' ') - 1;
        EXPECT_EQ(highlight.right(), right);
        const QImage image = list.viewport()->grab().toImage();
        EXPECT_EQ(image.pixel(highlight.right() - 1, row.top() + 1), c.highlighted ? selection : pale)
            << "the highlight's end is filled";

        // The second column's cell and its text.
        EXPECT_EQ(image.pixel(90 + 118, row.top() + 1), c.cellGround);
        // Anti-aliased: the cores of the letters' strokes come near the pen's colour.
        auto near = [](QRgb a, QRgb b) {
            return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) < 64;
        };
        int textPixels = 0;
        for (int x = 90; x < 90 + 120; ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                textPixels += near(image.pixel(x, y), c.cellText) && !near(image.pixel(x, y), c.cellGround);
        EXPECT_GT(textPixels, 6) << "the cell's text colour";
    }
}
