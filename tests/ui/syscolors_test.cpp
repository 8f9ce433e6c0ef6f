/*
 * Checks that ui::GetSysColor reads the application's current palette: button face and highlight
 * from the Active group, gray text from the Disabled group. It also checks that indexes with no
 * mapping give black.
 */
#include "ui/syscolors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(SysColors, FollowTheApplicationPalette)
{
    // The palette is saved so it can be put back, keeping later tests on the palette they started
    // with.
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));
    QApplication::setPalette(p);
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_BTNFACE), QColor(1, 2, 3));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_HIGHLIGHT), QColor(4, 5, 6));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_GRAYTEXT), QColor(7, 8, 9));
    QApplication::setPalette(saved);
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_BTNFACE), saved.color(QPalette::Active, QPalette::Button));
}

TEST(SysColors, UndefinedIndexesAreBlack)
{
    for (int index : {-1, 25, 31, 1000})
        EXPECT_EQ(ui::GetSysColor(index), QColor(0, 0, 0)) << index;
}
