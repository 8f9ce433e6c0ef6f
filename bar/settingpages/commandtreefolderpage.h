#pragma once
// The settings page of a new Command Tree folder: the icon size with its preview.
#include "bar/settingpages/folderkindpage.h"

class CCommandTreeFolderPage : public CFolderKindPage {
    Q_OBJECT
public:
    explicit CCommandTreeFolderPage(QWidget* parent = nullptr);
    ~CCommandTreeFolderPage() override;

    int32_t GetIconWidth() const { return m_iconWidth; }
    int32_t GetIconHeight() const { return m_iconHeight; }
    QLabel* IconPreview() const { return m_preview; }

protected:
    void DrawPreviews() override;

private:
    int32_t m_iconWidth = 16;
    int32_t m_iconHeight = 15;
    QLabel* m_preview = nullptr;
};
