#pragma once
// The splash window: a bitmap shown for a moment over the host's main window when the plug-in
// starts and when an application group is activated. At most one is shown at a time.
#include <QBasicTimer>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The bitmap file the next splash shows; empty (the built-in bitmap) at load.
extern QString g_splashBitmapPath;

inline constexpr int kSplashBitmapResource = 274;
inline constexpr int kSplashMs = 750;

class CStartSplash : public QWidget {
    Q_OBJECT
public:
    CStartSplash();
    ~CStartSplash() override;

    // Loads g_splashBitmapPath when that file exists, else the built-in bitmap, and shows itself
    // centred over the owner. False when the bitmap does not load: nothing is shown.
    bool Create(QWidget* parentFrame);
    const QPixmap& Bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_bitmap;
    QBasicTimer m_timer;
};

void EnableSplash(bool enable);
bool IsSplashEnabled();
void SetSplashBitmap(const QString& path);
// Shows a splash over the frame unless the splash is disabled or one is shown already.
void ShowSplash(QWidget* parentFrame);
// Destroys the splash shown (and one closing by itself), then repaints the host's main window.
// Called before the plug-in's code goes away too.
void CloseSplash();
// The splash shown now, or null.
CStartSplash* CurrentSplash();
