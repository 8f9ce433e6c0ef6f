/*
 * Builds the Text page: the text box, the height and angle inputs, the snap row, and a picture
 * with nine radio buttons, one at each corner, edge midpoint and centre of its frame. The chosen
 * justification lives in m_justify; SetJustification stores it and ticks its button, both at
 * construction and on each click. An event filter on the text box warns and puts the focus back
 * whenever the text is left blank.
 */
#include "textoptionspage.h"

#include "bomwizard/controls/numedit.h"
#include "bomwizard/controls/numspinctrl.h"
#include "ui/bytelimitvalidator.h"
#include "ui/messagebox.h"
#include "ui/translations.h"
#include "wizardmessagetable.h"
#include "wizardresources.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// The buttons of the justifications 0 to 8: top left, top centre, top right, middle left, ...
constexpr int kButtonIds[] = {283, 284, 285, 280, 282, 281, 277, 278, 279};
}  // namespace

CTextOptionsPage::CTextOptionsPage(QWidget* parent) : COptionsPage(parent), m_buttons(new QButtonGroup(this))
{
    // The message table's prompt is the box's starting text, so the page opens with text in it.
    m_text = new QLineEdit(g_wizardMessageTable.Get(CWizardMessageTable::TextPrompt), this);
    m_text->setObjectName(ControlName(272));
    // At most 256 characters typed; a longer text of a routine read stays whole (SetText).
    m_text->setValidator(new ui::ByteLimitValidator(256, [](QStringView text) { return text.size(); }, m_text));
    m_text->installEventFilter(this);
    // Height starts at 1 and may not go below 0.00001, so a zero height is out of range; the angle
    // may be 0.
    m_height = MakeNumberInput(286, 287, 0.00001f, 10000000.0f, 1.0f, 0.025f);
    m_angle = MakeNumberInput(268, 267, 0.0f, 10000000.0f, 0.0f, 0.025f);

    // The picture of the text with the nine buttons on its base points: corners, edges, centre.
    auto* justify = new QWidget(this);
    auto* picture = new QLabel(justify);
    const QImage bitmap = LoadWizardBitmap(ui::uiLanguage() == ui::UiLanguage::English ? 229 : 228);
    picture->setPixmap(QPixmap::fromImage(bitmap));
    picture->resize(bitmap.size());
    // The buttons are placed by hand inside this widget, so it is fixed at the picture's size and
    // their positions stay on the picture.
    justify->setFixedSize(bitmap.size());
    // The picture's frame, on which the base points lie.
    const QRect frame(12, 12, 126, 48);
    // QRect's right and bottom edges are inclusive, so this frame gives x 12, 74, 137 and y 12,
    // 35, 59.
    const int xs[] = {frame.left(), frame.center().x(), frame.right()};
    const int ys[] = {frame.top(), frame.center().y(), frame.bottom()};
    for (int j = 0; j < 9; ++j) {
        auto* b = new QRadioButton(justify);
        b->setObjectName(ControlName(kButtonIds[j]));
        b->setAttribute(Qt::WA_TranslucentBackground);
        b->resize(b->sizeHint());
        // Column j % 3 and row j / 3, centred on the point: j = 5 is column 2, row 1, so that
        // button is centred on (137, 35).
        b->move(QPoint(xs[j % 3], ys[j / 3]) - QPoint(b->width() / 2, b->height() / 2));
        m_buttons->addButton(b, j);
    }

    m_grid->addWidget(new QLabel(tr("Text:"), this), 0, 0);
    m_grid->addWidget(m_text, 0, 1, 1, 4);
    AddNumberRow(new QLabel(tr("Height:"), this), m_height, 1, 0);
    AddNumberRow(new QLabel(tr("Angle:"), this), m_angle, 2, 0);
    m_grid->addWidget(MakeSnapRow(269), 3, 0, 1, 3);
    m_grid->addWidget(justify, 1, 3, 3, 2);
    m_grid->setColumnStretch(4, 1);

    // 6 is row 2, column 0, the bottom-left button, matching m_justify's starting value.
    SetJustification(6);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int j) { SetJustification(j); });
}

void CTextOptionsPage::SetJustification(int justify)
{
    m_justify = justify;
    CheckButton(m_buttons, justify);
}

void CTextOptionsPage::ClearStartButton() { ClearButton(m_buttons, 6); }

QString CTextOptionsPage::Text() const { return m_text->text(); }
void CTextOptionsPage::SetText(const QString& text) { ui::ByteLimitValidator::setWholeText(m_text, text); }
float CTextOptionsPage::Height() const { return m_height.spin->GetPos(); }
void CTextOptionsPage::SetHeight(float height) { m_height.spin->SetPos(height); }
float CTextOptionsPage::Angle() const { return m_angle.spin->GetPos(); }
void CTextOptionsPage::SetAngle(float angle) { m_angle.spin->SetPos(angle); }

bool CTextOptionsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the text empty (or blanks only) is refused: a warning, and the text box again.
    if (watched == m_text && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && m_text->text().trimmed().isEmpty()) {
        // Focus lost because the window went inactive or a popup opened gives no warning, so
        // switching windows or opening a menu while the text is empty raises no box.
        ui::MessageBox(this, g_wizardMessageTable.Get(CWizardMessageTable::EmptyTextMessage),
                       g_wizardMessageTable.Get(CWizardMessageTable::WarningCaption), ui::MB_OK | ui::MB_ICONERROR);
        m_text->setFocus();
    }
    return COptionsPage::eventFilter(watched, event);
}
