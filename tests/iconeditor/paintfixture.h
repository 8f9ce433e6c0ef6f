/*
 * Helpers and a fixture for paint-control tests. PixelsOf, Picture and Bytes turn a CDIBSection
 * into sets, text or raw bytes that tests can compare. PaintTest builds the control inside a
 * window and sets it up in a fixed order: image, zoom, grid, centring, pen mode, then ResetView.
 * Its mouse helpers translate image pixels to client points on the viewport, so tests can name
 * pixels and let QTest deliver the events.
 */
#pragma once
// A paint control in a window of its own, as the editor sets it up: a 16 x 15 8-bit white image
// at 700 % with the grid and centring, driven by QTest in image pixels.
#include "iconeditor/image/dibsection.h"
#include "iconeditor/paint/pntctrl.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace painttest {

// COLORREF values compared exactly against GetPixelAt; Picture maps these three to '#', '.' and
// 'r'.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

using Pixels = std::set<std::pair<int, int>>;

// The colour must match exactly, and pixels come back as a sorted set of (x, y) pairs. An image
// with no pixel of that colour gives an empty set.
inline Pixels PixelsOf(const CDIBSection& d, COLORREF c)
{
    Pixels s;
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x)
            if (d.GetPixelAt(x, y) == c)
                s.insert({x, y});
    return s;
}

// Writes one text line per image row, top row first, with '?' for any colour other than the three
// constants. For example, a 2 x 1 image of white then black gives ".#\n".
inline std::string Picture(const CDIBSection& d)
{
    std::string s;
    for (int y = 0; y < d.GetHeight(); ++y) {
        for (int x = 0; x < d.GetWidth(); ++x) {
            const COLORREF c = d.GetPixelAt(x, y);
            s += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : '?';
        }
        s += '\n';
    }
    return s;
}

// The bytes of an image, to compare two states.
inline QByteArray Bytes(const CDIBSection& d) { return d.GetBitsView().toByteArray(); }

class PaintTest : public testing::Test {
protected:
    // CreateImage sits inside ASSERT_TRUE, so a failed image ends SetUp before any test drives the
    // tools.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 260);
        ctrl = new CPntCtrl(window.get());
        ctrl->setGeometry(10, 10, 240, 230);
        window->show();
        ASSERT_TRUE(ctrl->CreateImage(16, 15, 1, 8));
        ctrl->SetZoomPercent(700);
        ctrl->SetGrid(true, 600);
        ctrl->SetCentred(true);
        ctrl->SetMode(CPntCtrl::ModePen);
        ctrl->ResetView();
    }
    // Resetting the window also deletes the control, which is its child. `ctrl` is not used after
    // this.
    void TearDown() override { window.reset(); }

    const CDIBSection& image() const { return ctrl->GetImage(); }
    // Mouse events go to the viewport rather than to the control itself. Key events in `key` go to
    // the control.
    QWidget* surface() const { return ctrl->viewport(); }
    // A point well inside the image pixel's cell.
    QPoint at(int x, int y) const { return ctrl->ImageToClient(QPoint(x, y)) + QPoint(3, 3); }

    void click(int x, int y, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(surface(), Qt::LeftButton, mods, at(x, y));
    }
    void press(int x, int y, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(surface(), Qt::LeftButton, mods, at(x, y));
    }
    void move(int x, int y) { QTest::mouseMove(surface(), at(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(surface(), Qt::LeftButton, {}, at(x, y)); }
    // The drag passes through the integer midpoint before reaching the end. For example, (2, 3) to
    // (9, 8) moves through (5, 5), so tools receive at least one intermediate move.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        press(from.x(), from.y(), mods);
        move((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        move(to.x(), to.y());
        release(to.x(), to.y());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(ctrl, k, mods); }

    std::unique_ptr<QWidget> window;
    CPntCtrl* ctrl = nullptr;
};

}  // namespace painttest
