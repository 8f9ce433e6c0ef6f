#pragma once
// The settings page of a new Command List folder: the large and small icon sizes with their
// previews.
#include "bar/settingpages/folderkindpage.h"

class CCommandListFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    explicit CCommandListFolderPage(QWidget* parent = nullptr);
    ~CCommandListFolderPage() override;

    int32_t GetLargeWidth() const { return m_largeWidth; }
    int32_t GetLargeHeight() const { return m_largeHeight; }
    int32_t GetSmallWidth() const { return m_smallWidth; }
    int32_t GetSmallHeight() const { return m_smallHeight; }
    QLabel* LargePreview() const { return m_largePreview; }
    QLabel* SmallPreview() const { return m_smallPreview; }

protected:
    void DrawPreviews() override;

private:
    int32_t m_largeWidth = 32;
    int32_t m_largeHeight = 32;
    int32_t m_smallWidth = 16;
    int32_t m_smallHeight = 15;
    QLabel* m_largePreview = nullptr;
    QLabel* m_smallPreview = nullptr;
};
