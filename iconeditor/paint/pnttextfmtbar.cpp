/*
 * Gives the text tool a modeless bar: a font button, six toggle buttons, and three stacked text
 * boxes, one per alignment, of which only the current one is shown and enabled. Each change in the
 * current box sends its whole text to the paint control to render. The buttons and the font dialog
 * change the control's font or format flags, and UpdateButtons reads them back. Switching
 * alignment carries the text and cursor into the other box. Font and alignment are loaded at
 * OnInitDialog and saved to the profile on every change.
 */
#include "iconeditor/paint/pnttextfmtbar.h"

#include "iconeditor/dialogs/pixmerlprofile.h"
#include "iconeditor/paint/pntctrl.h"
#include "os/profile.h"
#include "ui/bmpreader.h"
#include "ui/fontdialog.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Text Tool");
const QString kFontKey = QStringLiteral("Font");
const QString kAlignmentKey = QStringLiteral("Alignment");
const QString kDefaultFont = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,System");

// Index i of the boxes, like the alignment index, means left, centre and right in this order.
constexpr Qt::Alignment kBoxAlignment[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
// In dialog units, the three alignment buttons abut at 16 wide (43 to 91). A gap of 4 follows
// before bold, italic and underline (95 to 143).
constexpr int kButtonX[6] = {43, 59, 75, 95, 111, 127};

// The numbers of a stored description, read as "%d,...,%u" reads them: in order, up to the first
// that is not there; the missing ones stay 0.
QList<long long> LeadingNumbers(const QString& text, int count)
{
    // Example: "12,-3,x" asked for 13 gives 12 and -3, then stops at x. "5,6" asked for 2 needs no
    // comma after the 6. A sign with no digit after it ends the list.
    QList<long long> numbers;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (numbers.size() < count) {
        while (i < n && text[i].isSpace())
            ++i;
        qsizetype start = i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        const qsizetype digits = i;
        while (i < n && text[i].isDigit())
            ++i;
        if (i == digits)
            break;
        numbers.append(text.mid(start, i - start).toLongLong());
        // A comma is required only while more numbers are still wanted.
        if (numbers.size() < count) {
            if (i >= n || text[i] != u',')
                break;
            ++i;
        }
    }
    return numbers;
}

// A text box that takes nothing from a clipboard without any format: Qt's text control reads the
// first format of what it is given without looking whether there is one (a paste of an empty
// clipboard, by the menu or by Ctrl+V, would crash the editor).
class TextBoxEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && !source->formats().isEmpty())
            QTextEdit::insertFromMimeData(source);
    }
};

// -MulDiv(height, 72, pixels per inch): a character height in points.
int PointsOf(int height)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dots per inch is assumed.
    const int dpi = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
    const long long n = static_cast<long long>(height) * 72;
    // Adding dpi before dividing by 2 * dpi rounds half away from zero. Example: height -16 at 96
    // dots per inch gives n = -1152 and q = (2304 + 96) / 192 = 12 after the division truncates,
    // so the result is 12 points.
    const long long q = (std::llabs(n) * 2 + dpi) / (2LL * dpi);
    return -int(n < 0 ? -q : q);
}

}  // namespace

CPntTextFmtBar::CPntTextFmtBar(CPntCtrl* control)
    : CPntDlg(kTemplate, control),
      m_control(control),
      m_title(QStringLiteral("Text Tool"))
{
    setWindowTitle(QStringLiteral("Font Tool"));
    setModal(false);
    resize(MapDialogRect(0, 0, 148, 98).size());

    m_fontButton = new QPushButton(QStringLiteral("Font..."), this);
    m_fontButton->setGeometry(MapDialogRect(2, 3, 38, 16));
    m_fontButton->setAutoDefault(false);
    SetDlgItemId(m_fontButton, kFontButton);
    connect(m_fontButton, &QPushButton::clicked, this, &CPntTextFmtBar::OnFont);

    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setGeometry(MapDialogRect(kButtonX[i], 3, 16, 16));
        // Button(id) relies on ids kAlignLeft to kAlignLeft + 5 lying in the same order as
        // m_buttons.
        const int id = kAlignLeft + i;
        SetDlgItemId(b, id);
        connect(b, &QToolButton::clicked, this, [this, id] { OnStyle(id); });
        m_buttons[i] = b;
    }

    for (int i = 0; i < 3; ++i) {
        auto* box = new TextBoxEdit(this);
        box->setAcceptRichText(false);
        box->setLineWrapMode(QTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->document()->setDefaultTextOption(QTextOption(kBoxAlignment[i]));
        // All three boxes share one geometry, stacked. Only the left one is shown until
        // LoadAlignment picks the stored alignment.
        box->setGeometry(MapDialogRect(2, 23, 144, 73));
        SetDlgItemId(box, kLeftBox + i);
        box->setVisible(i == 0);
        box->setEnabled(i == 0);
        // Only the current box reaches the control. When SetAlignment fills the next box,
        // m_alignment still names the old one, so that setPlainText is not sent on as a change.
        connect(box, &QTextEdit::textChanged, this, [this, i] {
            if (m_control && i == m_alignment)
                m_control->OnTextChanged(m_boxes[i]->toPlainText());
        });
        m_boxes[i] = box;
    }
    // Without a control, the font and style buttons stay disabled; the boxes still take text.
    const bool serving = m_control != nullptr;
    m_fontButton->setEnabled(serving);
    for (QToolButton* b : m_buttons)
        b->setEnabled(serving);
}

QToolButton* CPntTextFmtBar::Button(int id) const
{
    const int i = id - kAlignLeft;
    // Example: kBold is kAlignLeft + 3, so it gives m_buttons[3]. Ids outside the six give null.
    return i >= 0 && i < 6 ? m_buttons[i] : nullptr;
}

bool CPntTextFmtBar::OnInitDialog()
{
    // LoadFont sets the stored font on the control and LoadAlignment sets its format bits; both
    // write the values straight back to the profile.
    CPntDlg::OnInitDialog();
    LoadBitmaps();
    LoadFont();
    LoadAlignment();
    return true;
}

void CPntTextFmtBar::ShowBar(CPntCtrl* control)
{
    if (control)
        m_control = control;
    m_hidden = false;
    show();
}

void CPntTextFmtBar::HideBar()
{
    if (IsInitialised())
        hide();
    // m_hidden is set even before initialisation, and IsBarShown also needs IsInitialised, so it
    // reports false until the bar has been set up and shown.
    m_hidden = true;
}

bool CPntTextFmtBar::IsBarShown() const { return IsInitialised() && !m_hidden; }

void CPntTextFmtBar::ClearTextBoxes()
{
    // Only non-empty boxes are cleared, so empty ones send no change to the control.
    for (QTextEdit* box : m_boxes)
        if (!box->document()->isEmpty())
            box->clear();
}

void CPntTextFmtBar::FocusTextBox()
{
    if (!CurrentTextBox()->hasFocus())
        CurrentTextBox()->setFocus(Qt::OtherFocusReason);
}

void CPntTextFmtBar::CutText() { CurrentTextBox()->cut(); }
void CPntTextFmtBar::CopyText() { CurrentTextBox()->copy(); }
void CPntTextFmtBar::PasteText() { CurrentTextBox()->paste(); }

bool CPntTextFmtBar::CanPasteText() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void CPntTextFmtBar::ForwardKey(const QKeyEvent& key)
{
    // sendEvent needs a mutable event, so a new one is built from the original's type, key,
    // modifiers, text, repeat flag and count, and delivered at once to the current box.
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(CurrentTextBox(), &copy);
}

void CPntTextFmtBar::UpdateButtons()
{
    const unsigned format = m_control ? m_control->GetTextFormat() : 0;
    const LOGFONT font = m_control ? m_control->GetTextFont() : LOGFONT{};
    // DT_CENTER and DT_RIGHT are the alignment bits, and neither set means left. Any weight above
    // 400 shows as bold.
    m_buttons[0]->setChecked((format & (DT_CENTER | DT_RIGHT)) == 0);
    m_buttons[1]->setChecked(format & DT_CENTER);
    m_buttons[2]->setChecked(format & DT_RIGHT);
    m_buttons[3]->setChecked(font.lfWeight > 400);
    m_buttons[4]->setChecked(font.lfItalic != 0);
    m_buttons[5]->setChecked(font.lfUnderline != 0);
}

void CPntTextFmtBar::SetAlignment(int index)
{
    if (m_control) {
        // Clearing the two low bits, those of DT_CENTER and DT_RIGHT, before or-ing in the new one
        // keeps the other format flags. An index outside 0 to 2 sets left here but switches no
        // box.
        const unsigned bits = index == 1 ? DT_CENTER : index == 2 ? DT_RIGHT : 0;
        m_control->SetTextFormat((m_control->GetTextFormat() & ~3u) | bits);
    }
    UpdateButtons();
    // LoadAlignment calls this with the index already current, so that call only sets the format
    // and the buttons; LoadAlignment has set the boxes' visibility itself.
    if (index == m_alignment || index < 0 || index > 2)
        return;
    QTextEdit* from = m_boxes[m_alignment];
    QTextEdit* to = m_boxes[index];
    // The selection is copied by anchor and position, so a reversed selection keeps its direction
    // in the new box.
    const QTextCursor selection = from->textCursor();
    to->setPlainText(from->toPlainText());
    QTextCursor cursor = to->textCursor();
    cursor.setPosition(selection.anchor());
    cursor.setPosition(selection.position(), QTextCursor::KeepAnchor);
    to->setTextCursor(cursor);
    from->hide();
    from->setEnabled(false);
    to->show();
    to->setEnabled(true);
    to->update();
    to->setFocus(Qt::OtherFocusReason);
    m_alignment = index;
    SaveAlignment();
}

void CPntTextFmtBar::SetBarFont(const LOGFONT& font, bool apply)
{
    m_boxFont = FontFromLogFont(font);
    for (QTextEdit* box : m_boxes)
        box->setFont(m_boxFont);
    if (apply && m_control)
        m_control->SetTextFont(font);
    UpdateButtons();
    // Once there is a control, the title shows its height, because the control holds the font in
    // use.
    const int height = m_control ? m_control->GetTextFont().lfHeight : font.lfHeight;
    setWindowTitle(QStringLiteral("%1 [%2, %3pt]").arg(m_title, font.lfFaceName).arg(PointsOf(height)));
    SaveFont();
}

void CPntTextFmtBar::SaveFont()
{
    const LOGFONT f = m_control ? m_control->GetTextFont() : LOGFONT{};
    // Thirteen numbers and then the face name, the layout that LoadFont and kDefaultFont read.
    const QString text = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,")
                             .arg(f.lfHeight)
                             .arg(f.lfWidth)
                             .arg(f.lfEscapement)
                             .arg(f.lfOrientation)
                             .arg(f.lfWeight)
                             .arg(f.lfItalic)
                             .arg(f.lfUnderline)
                             .arg(f.lfStrikeOut)
                             .arg(f.lfCharSet) +
                         QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(f.lfOutPrecision)
                             .arg(f.lfClipPrecision)
                             .arg(f.lfQuality)
                             .arg(f.lfPitchAndFamily)
                             .arg(f.lfFaceName);
    os::WritePrivateProfileString(kSection, kFontKey, text, PixmerlProfilePath());
}

void CPntTextFmtBar::LoadFont()
{
    const QString text = os::GetPrivateProfileString(kSection, kFontKey, kDefaultFont, PixmerlProfilePath());
    const QList<long long> n = LeadingNumbers(text, 13);
    // Numbers that are missing read as 0; each value is then cut to its field's width.
    auto at = [&n](int i) { return i < n.size() ? n[i] : 0; };
    LOGFONT f;
    f.lfHeight = int32_t(at(0));
    f.lfWidth = int32_t(at(1));
    f.lfEscapement = int32_t(at(2));
    f.lfOrientation = int32_t(at(3));
    f.lfWeight = int32_t(at(4));
    f.lfItalic = uint8_t(at(5));
    f.lfUnderline = uint8_t(at(6));
    f.lfStrikeOut = uint8_t(at(7));
    f.lfCharSet = uint8_t(at(8));
    f.lfOutPrecision = uint8_t(at(9));
    f.lfClipPrecision = uint8_t(at(10));
    f.lfQuality = uint8_t(at(11));
    f.lfPitchAndFamily = uint8_t(at(12));
    // The face name is everything after the last comma, at most kFaceNameMax characters. Text with
    // no comma past its first character gives an empty name.
    const qsizetype comma = text.lastIndexOf(u',');
    f.lfFaceName = comma > 0 ? text.mid(comma + 1).left(kFaceNameMax) : QString();
    SetBarFont(f, true);
}

void CPntTextFmtBar::SaveAlignment()
{
    os::WritePrivateProfileInt(kSection, kAlignmentKey, m_alignment, PixmerlProfilePath());
}

void CPntTextFmtBar::LoadAlignment()
{
    const int stored = os::GetPrivateProfileInt(kSection, kAlignmentKey, 0, PixmerlProfilePath());
    // A value no box answers to is taken as left.
    m_alignment = stored >= 0 && stored <= 2 ? stored : 0;
    for (int i = 0; i < 3; ++i) {
        m_boxes[i]->setVisible(i == m_alignment);
        m_boxes[i]->setEnabled(i == m_alignment);
    }
    SetAlignment(m_alignment);
}

void CPntTextFmtBar::OnFont()
{
    if (!m_control)
        return;
    // The dialog starts with the pen colour; its colour becomes the pen's (the fill stays).
    const std::optional<ui::FontChoice> chosen = ui::getFont(this, FontFromLogFont(m_control->GetTextFont()),
                                                             ColourOf(m_control->GetPenColour()), QStringLiteral("Font"));
    // A cancelled dialog changes nothing, but focus still goes back to the text box.
    if (chosen) {
        m_control->SetPenColour(ColourRefOf(chosen->colour));
        SetBarFont(LogFontFromFont(chosen->font), true);
    }
    FocusTextBox();
}

void CPntTextFmtBar::OnStyle(int id)
{
    // Without a control, the click only puts the buttons back to their unchanged state, undoing
    // the toggle Qt made.
    if (!m_control) {
        UpdateButtons();
        return;
    }
    switch (id) {
    case kAlignLeft: SetAlignment(0); break;
    case kAlignCentre: SetAlignment(1); break;
    case kAlignRight: SetAlignment(2); break;
    default: {
        LOGFONT f = m_control->GetTextFont();
        if (id == kBold)
            f.lfWeight = f.lfWeight == 400 ? 700 : 400;
        else if (id == kItalic)
            f.lfItalic = f.lfItalic == 1 ? 0 : 1;
        else
            f.lfUnderline = f.lfUnderline == 1 ? 0 : 1;
        SetBarFont(f, true);
        FocusTextBox();
        break;
    }
    }
    // This runs after every case, because the clicked checkable button has already toggled itself.
    UpdateButtons();
}

void CPntTextFmtBar::LoadBitmaps()
{
    const QRgb face = ui::GetSysColor(ui::COLOR_BTNFACE).rgb();
    for (int i = 0; i < 6; ++i) {
        // A bitmap that cannot be read leaves an empty image, and so an empty icon.
        const ui::BmpResult read = ui::readBmpFile(QStringLiteral(":/Pixmerl/bitmaps/%1.bmp").arg(kFirstBitmap + i));
        QImage picture = read ? read.bmp.image : QImage();
        // Light grey 192,192,192 pixels, compared without alpha, become the system button face
        // colour.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == (qRgb(192, 192, 192) & 0xFFFFFF))
                    picture.setPixel(x, y, face);
        m_bitmaps[i] = QPixmap::fromImage(picture);
        m_buttons[i]->setIcon(QIcon(m_bitmaps[i]));
        m_buttons[i]->setIconSize(picture.size());
    }
}

void CPntTextFmtBar::LayOutBoxes()
{
    // The boxes keep their left and top and reach the right and bottom edges, less their left
    // margin.
    for (QTextEdit* box : m_boxes) {
        // Example: a box at x 4, y 46 in a 300 by 200 bar gets width 300 - 4 - 4 = 292 and height
        // 200 - 46 - 4 = 150.
        const QRect g = box->geometry();
        box->setGeometry(g.x(), g.y(), std::max(0, width() - g.x() - g.x()), std::max(0, height() - g.y() - g.x()));
    }
}

void CPntTextFmtBar::resizeEvent(QResizeEvent* event)
{
    CPntDlg::resizeEvent(event);
    LayOutBoxes();
}

void CPntTextFmtBar::changeEvent(QEvent* event)
{
    CPntDlg::changeEvent(event);
    // Only after initialisation, when LoadBitmaps has already set the icons once.
    if (event->type() == QEvent::PaletteChange && IsInitialised())
        LoadBitmaps();
}

void CPntTextFmtBar::focusInEvent(QFocusEvent* event)
{
    CPntDlg::focusInEvent(event);
    // Focus given to the bar passes on to the current text box, so typing lands there.
    FocusTextBox();
}

void CPntTextFmtBar::closeEvent(QCloseEvent* event)
{
    // Closing only hides the bar. Focus returns to the control's window, or to the active window
    // when there is no control, and the control leaves the text tool for selection.
    HideBar();
    event->accept();
    QWidget* main = m_control ? m_control->window() : QApplication::activeWindow();
    if (main)
        main->activateWindow();
    if (m_control)
        m_control->SetMode(CPntCtrl::ModeSelect);
}
