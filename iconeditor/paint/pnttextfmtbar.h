#pragma once
// CPntTextFmtBar: the text tool's bar, a small modeless dialog beside the paint control. The
// text is typed into one of three boxes (left, centred, right: the one of the current alignment
// is shown); the buttons set the alignment, bold, italic and underline, and "Font..." picks the
// font. Every change goes to the paint control, which renders the text again at once. The font
// and the alignment are kept in the editor's profile, section "Text Tool".
#include "iconeditor/dialogs/pntdlg.h"
#include "iconeditor/paint/logfont.h"

#include <QPixmap>

class CPntCtrl;
class QKeyEvent;
class QTextEdit;
class QToolButton;
class QPushButton;

class CPntTextFmtBar : public CPntDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 28104;
    static constexpr int kFontButton = 28013;
    static constexpr int kLeftBox = 28014, kCentreBox = 28015, kRightBox = 28016;
    static constexpr int kAlignLeft = 28017, kAlignCentre = 28018, kAlignRight = 28019, kBold = 28020, kItalic = 28021,
                         kUnderline = 28022;
    static constexpr int kFirstBitmap = 28134;

    explicit CPntTextFmtBar(CPntCtrl* control);

    void ShowBar(CPntCtrl* control);
    void HideBar();
    bool IsBarShown() const;
    void ClearTextBoxes();
    void FocusTextBox();
    void CutText();
    void CopyText();
    void PasteText();
    bool CanPasteText() const;
    // A key typed into the paint control, passed to the current text box.
    void ForwardKey(const QKeyEvent& key);

    void SetAlignment(int index);
    int GetAlignment() const { return m_alignment; }
    void SetBarFont(const LOGFONT& font, bool apply);
    void SaveFont();
    void LoadFont();
    void SaveAlignment();
    void LoadAlignment();

    QTextEdit* CurrentTextBox() const { return m_boxes[m_alignment]; }
    QTextEdit* TextBox(int index) const { return m_boxes[index]; }
    QToolButton* Button(int id) const;
    QPushButton* FontButton() const { return m_fontButton; }

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadBitmaps();
    void UpdateButtons();
    void OnFont();
    void OnStyle(int id);
    void LayOutBoxes();

    CPntCtrl* m_control;
    QTextEdit* m_boxes[3];
    QToolButton* m_buttons[6];
    QPushButton* m_fontButton;
    QPixmap m_bitmaps[6];
    QFont m_boxFont;  // the font shown in the text boxes
    QString m_title;
    int m_alignment = 0;
    bool m_hidden = true;
};
