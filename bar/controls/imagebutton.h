#pragma once
// A push button that paints itself: an image (a bitmap scaled to a given size) and a caption,
// placed automatically or at fixed positions. The bar's menu button, the browser page's buttons
// and the software tablet's buttons build on it.
#include <QColor>
#include <QPixmap>
#include <QPushButton>

class CImageButton : public QPushButton {
    Q_OBJECT
public:
    explicit CImageButton(QWidget* parent = nullptr);
    CImageButton(const QString& caption, QWidget* parent = nullptr);
    ~CImageButton() override;

    // Keeps a copy of the bitmap scaled to width x height as the normal image. False, and the
    // images unchanged, when there is nothing to copy.
    bool SetBitmap(const QPixmap& bitmap, int width, int height);
    // No image any more: the caption alone.
    void ClearBitmap();
    // Bitmap resource `id` twice: once with `colour` mapped to the button face (the normal image)
    // and once with it mapped to white (the disabled image); no mapping when `map` is false.
    bool SetMappedBitmap(int id, int width, int height, const QColor& colour, bool map);
    bool SetBitmapResource(int id, int width, int height);

    // -1 centres on that axis. Both turn automatic placement off and answer the previous position.
    QPoint SetImagePos(int x, int y);
    QPoint SetTextPos(int x, int y);

    // Where the image's top-left corner is drawn in the current state (pressed moves it by 1, 1).
    QPoint ImageOrigin() const;
    // The focus rectangle of a focused button.
    QRect FocusRect() const;
    bool HasImage() const { return !m_bitmap.isNull(); }
    QSize ImageSize() const { return m_imageSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont CaptionFont() const;
    QPoint CaptionOrigin(const QFontMetrics& fm) const;

    bool m_autoPlace = true;
    QPoint m_imagePos{-1, -1};
    QPoint m_textPos{-1, -1};
    int m_leftMargin = 4;
    int m_secondMargin = 8;
    QPixmap m_bitmap;
    QPixmap m_disabledBitmap;
    QSize m_imageSize;
};
