/*
 * Supplies the machinery that the folder settings pages share. Each number ties a value of the
 * derived page to an edit and an arrow bar; an arrow click runs OnVScroll, which takes every edit,
 * steps the bar and puts all values back. Derived pages add their numbers in their constructors
 * before OnInitPage runs, and adjust ranges and pictures through the OnValueTaken, OnArrowMoved
 * and DrawPreviews hooks. Only pages that call MakeSharedFolderControls have the shared-folder
 * controls.
 */
#include "bar/settingpages/folderkindpage.h"

#include "bar/controls/arrowbar.h"
#include "bar/controls/intfield.h"
#include "bar/controls/membitmapdc.h"
#include "bar/filedialogs/folderbrowsedlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFolderKindPage::CFolderKindPage(QWidget* parent) : QWidget(parent) {}

CFolderKindPage::~CFolderKindPage() = default;

int CFolderKindPage::AddNumber(int32_t* value, const QString& objectName, int32_t arrowMin, int32_t arrowMax,
                               int32_t typedMin, int32_t typedMax)
{
    Number number;
    number.value = value;
    number.edit = new QLineEdit(this);
    number.edit->setObjectName(objectName + QStringLiteral("Edit"));
    number.edit->setFixedWidth(40);
    number.arrows = new CArrowBar(this);
    number.arrows->setObjectName(objectName + QStringLiteral("Arrows"));
    number.typedMin = typedMin;
    number.typedMax = typedMax;
    number.arrowMin = arrowMin;
    number.arrowMax = arrowMax;
    // The index is the vector's size before the push: 0 for the first number, matching the enums
    // that derived pages index by.
    const int index = int(m_numbers.size());
    // Each bar reports its own captured index; exceptions, including the out_of_range that
    // m_numbers.at can throw, are swallowed so none leaves the Qt slot.
    connect(number.arrows, &CArrowBar::arrowClicked, this, [this, index](int code) {
        try {
            OnVScroll(index, code);
        } catch (...) {
        }
    });
    m_numbers.push_back(number);
    return index;
}

QWidget* CFolderKindPage::NumberRow(int index)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_numbers[size_t(index)].edit);
    layout->addWidget(m_numbers[size_t(index)].arrows);
    layout->addStretch();
    return row;
}

QGroupBox* CFolderKindPage::PairBox(const QString& title, int x, int y)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    form->addRow(tr("X:"), NumberRow(x));
    form->addRow(tr("Y:"), NumberRow(y));
    return box;
}

QGroupBox* CFolderKindPage::PreviewBox(const QString& title, QLabel*& picture, const QString& objectName, int side)
{
    auto* box = new QGroupBox(title, this);
    auto* layout = new QGridLayout(box);
    picture = new QLabel(box);
    picture->setObjectName(objectName);
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(side, side);
    layout->addWidget(picture, 0, 0);
    return box;
}

void CFolderKindPage::OnInitPage()
{
    for (Number& number : m_numbers) {
        number.arrows->SetRange(number.arrowMin, number.arrowMax);
        // Ranges are set first, then each bar takes the position of its current value.
        number.arrows->SetPos(*number.value);
    }
    PutValues();
}

bool CFolderKindPage::TakeValues()
{
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        // A false answer can leave the numbers before the refused one already stored, with their
        // OnValueTaken already run.
        Number& number = m_numbers[i];
        // A number without a typed range of its own keeps the range of its arrows: the value
        // must be one the arrows could have given.
        const bool typed = number.typedMin != kNoTypedRange;
        const int32_t low = typed ? number.typedMin : number.arrows->Minimum();
        const int32_t high = typed ? number.typedMax : number.arrows->Maximum();
        if (!TakeIntField(number.edit, low, high, *number.value))
            return false;
        // Runs right after this number is stored, so a derived page can narrow the ranges of
        // numbers taken later in the loop.
        OnValueTaken(int(i));
    }
    TakeSharedFolder();
    return true;
}

void CFolderKindPage::PutValues()
{
    for (const Number& number : m_numbers)
        number.edit->setText(QString::number(*number.value));
    PutSharedFolder();
    DrawPreviews();
}

void CFolderKindPage::OnVScroll(int index, int code)
{
    // A typed value that is refused ends the click before the arrows move.
    if (!TakeValues())
        return;
    Number& number = m_numbers.at(size_t(index));
    // The arrows step from where they stand; a number typed since is replaced.
    number.arrows->Scroll(code);
    *number.value = number.arrows->GetPos();
    // PutValues runs after the hook, so it writes every edit and redraws the previews, including
    // any value the hook clamped.
    OnArrowMoved(index);
    PutValues();
}

void CFolderKindPage::OnArrowMoved(int) {}

void CFolderKindPage::OnValueTaken(int) {}

void CFolderKindPage::DrawPreviews() {}

QPixmap CFolderKindPage::IconSizePreview(int width, int height)
{
    CMemBitmapDC dc(width, height, nullptr, Qt::white);
    dc.setPen(Qt::black);
    // Coordinates stop at width - 1 and height - 1, the last column and row; for 16 by 15 the
    // frame spans x 0 to 15 and y 0 to 14.
    dc.drawRect(0, 0, width - 1, height - 1);
    dc.drawLine(0, 0, width - 1, height - 1);
    dc.drawLine(width - 1, 0, 0, height - 1);
    return dc.DetachBitmap();
}

void CFolderKindPage::SetPicture(QLabel* picture, const QPixmap& pixmap)
{
    picture->clear();
    picture->setPixmap(pixmap);
}

void CFolderKindPage::MakeSharedFolderControls(const QString& checkText, const QString& editName)
{
    m_sharedCheck = new QCheckBox(checkText, this);
    m_sharedCheck->setObjectName(QStringLiteral("sharedFolderCheck"));
    m_sharedEdit = new QLineEdit(this);
    m_sharedEdit->setObjectName(editName);
    m_browseButton = new QPushButton(tr("Browser.."), this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    // Without autoDefault the button does not become the dialog's default, so Enter does not open
    // the folder browser.
    m_browseButton->setAutoDefault(false);
    connect(m_sharedCheck, &QCheckBox::clicked, this, [this] {
        try {
            OnSharedFolderClicked();
        } catch (...) {
        }
    });
    connect(m_browseButton, &QPushButton::clicked, this, [this] {
        try {
            OnBrowseSharedFolder();
        } catch (...) {
        }
    });
}

void CFolderKindPage::TakeSharedFolder()
{
    // Pages that never called MakeSharedFolderControls have no check box and keep their stored
    // values.
    if (!m_sharedCheck)
        return;
    m_useSharedFolder = m_sharedCheck->isChecked() ? 1 : 0;
    m_sharedFolder = m_sharedEdit->text();
}

void CFolderKindPage::PutSharedFolder()
{
    if (!m_sharedCheck)
        return;
    m_sharedCheck->setChecked(m_useSharedFolder != 0);
    m_sharedEdit->setText(m_sharedFolder);
}

void CFolderKindPage::OnSharedFolderClicked()
{
    // setChecked in PutSharedFolder emits no clicked signal, so this runs only on a user's click.
    const bool on = m_sharedCheck->isChecked();
    m_sharedEdit->setEnabled(on);
    m_browseButton->setEnabled(on);
}

void CFolderKindPage::OnBrowseSharedFolder()
{
    CFolderBrowseDlg browser(QString(), nullptr);
    // Any result but 1 leaves both the stored folder and the edit as they were.
    if (browser.DoModal() != 1)
        return;
    m_sharedFolder = browser.GetFolderPath();
    m_sharedEdit->setText(m_sharedFolder);
}
