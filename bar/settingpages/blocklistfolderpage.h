#pragma once
// The settings page of a new Block List folder: the large and small icon sizes with their
// previews, how the icons are made, and a shared folder that the list may show instead of its own.
#include "bar/settingpages/folderkindpage.h"

class QRadioButton;

class CBlockListFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    explicit CBlockListFolderPage(QWidget* parent = nullptr);
    ~CBlockListFolderPage() override;

    bool TakeValues() override;
    void PutValues() override;
    void OnInitPage() override;

    int32_t GetLargeWidth() const { return m_largeWidth; }
    int32_t GetLargeHeight() const { return m_largeHeight; }
    int32_t GetSmallWidth() const { return m_smallWidth; }
    int32_t GetSmallHeight() const { return m_smallHeight; }
    // 0 "Cut", 1 "Scale".
    int32_t GetGenerateMethod() const { return m_generateMethod; }

    QRadioButton* CutRadio() const { return m_cut; }
    QRadioButton* ScaleRadio() const { return m_scale; }
    QLabel* LargePreview() const { return m_largePreview; }
    QLabel* SmallPreview() const { return m_smallPreview; }

protected:
    // Block Tree: the same page, whose typed sizes keep the arrows' range.
    CBlockListFolderPage(bool typedRanges, const QString& sharedText, QWidget* parent);
    void DrawPreviews() override;

private:
    int32_t m_largeWidth = 50;
    int32_t m_largeHeight = 50;
    int32_t m_smallWidth = 30;
    int32_t m_smallHeight = 30;
    int32_t m_generateMethod = 0;
    QRadioButton* m_cut = nullptr;
    QRadioButton* m_scale = nullptr;
    QLabel* m_largePreview = nullptr;
    QLabel* m_smallPreview = nullptr;
};
