#pragma once
// The settings page of a new Software Tablet folder: the icon and button sizes, the buttons per
// row, the gaps between buttons and where the picture and the text lie in a button, with a
// preview of one button. The icon never grows beyond its button.
#include "bar/settingpages/folderkindpage.h"

class CSoftTabletFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    // Numbers in page order.
    enum Field { kIconWidth, kIconHeight, kButtonWidth, kButtonHeight, kColumns, kGapX, kGapY, kImagePos, kTextPos };

    explicit CSoftTabletFolderPage(QWidget* parent = nullptr);
    ~CSoftTabletFolderPage() override;

    void OnInitPage() override;

    int32_t GetIconWidth() const { return m_iconWidth; }
    int32_t GetIconHeight() const { return m_iconHeight; }
    int32_t GetButtonWidth() const { return m_buttonWidth; }
    int32_t GetButtonHeight() const { return m_buttonHeight; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetGapX() const { return m_gapX; }
    int32_t GetGapY() const { return m_gapY; }
    int32_t GetImagePos() const { return m_imagePos; }
    int32_t GetTextPos() const { return m_textPos; }
    QLabel* ButtonPreview() const { return m_preview; }

    // One button as the tablet shows it: its frame, the icon's place and the text line.
    static QPixmap ButtonPreviewPicture(int buttonWidth, int buttonHeight, int iconWidth, int iconHeight,
                                        int imagePos, int textPos);

protected:
    void OnArrowMoved(int index) override;
    void OnValueTaken(int index) override;
    void DrawPreviews() override;

private:
    // The arrows' ranges that follow the button size.
    void SetWidthRanges();
    void SetHeightRanges();

    int32_t m_iconWidth = 16;
    int32_t m_iconHeight = 16;
    int32_t m_buttonWidth = 32;
    int32_t m_buttonHeight = 32;
    int32_t m_columns = 4;
    int32_t m_gapX = 0;
    int32_t m_gapY = 0;
    int32_t m_imagePos = 2;
    int32_t m_textPos = 19;
    QLabel* m_preview = nullptr;
};
