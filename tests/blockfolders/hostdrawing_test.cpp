// The preview of a drawing file that the host writes, read back by the thumbnail reader: the
// two sides of the drawing file's layout meet.
#include "blockfolders/dwgthumbnail.h"

#include "cad/database.h"
#include "cad/drawingfile.h"
#include "cad/entities.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace cad;

TEST(CDwgThumbnail, ReadsThePreviewOfTheHostsDrawings)
{
    Database db;
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        for (auto* line : {new Line({0, 0, 0}, {100, 0, 0}), new Line({0, 0, 0}, {100, 60, 0})}) {
            ASSERT_EQ(ms->appendAcDbEntity(line), ErrorStatus::eOk);
            line->close();
        }
    }
    QDir().mkpath(QDir::tempPath() + "/thumbnail");
    const QString path = QDir::tempPath() + "/thumbnail/host.dwg";
    ASSERT_EQ(db.saveAs(path.toStdString()), ErrorStatus::eOk);

    CDwgThumbnail t;
    t.SetPath(path);
    ASSERT_EQ(t.Read(), 1);
    EXPECT_EQ(t.Version(), 18);
    QPixmap bitmap;
    ASSERT_EQ(t.MakeBitmap(bitmap), 1);
    const QImage image = bitmap.toImage();
    EXPECT_EQ(image.size(), QSize(kPreviewWidth, kPreviewHeight));
    int black = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            black += image.pixel(x, y) == qRgb(0, 0, 0);
            white += image.pixel(x, y) == qRgb(255, 255, 255);
        }
    EXPECT_EQ(black + white, image.width() * image.height());  // black lines on white, nothing else
    EXPECT_GT(black, 100);
    EXPECT_GT(white, black);

    QPixmap icon;
    ASSERT_EQ(t.StretchToSize(bitmap, icon, 32, 32), 1);
    const QImage small = icon.toImage();
    int lines = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            lines += small.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GE(lines, 32);  // both lines survive the shrinking
}
