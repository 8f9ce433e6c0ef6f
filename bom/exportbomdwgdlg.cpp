/*
 * Builds the "Export BOM to DWG" dialog from Qt widgets: a text group (height, a read-only colour
 * with its Color button, and the layer list) and a distance group of four margin edits. The public
 * members are copied into the widgets on the first showing. They are copied back only when OK
 * finds every number valid, so a dialog that is cancelled, or left open by a bad number, keeps its
 * members as they were.
 */
#include "bom/exportbomdwgdlg.h"

#include "bom/colorchoice.h"

#include "bar/controls/doublefield.h"
#include "bar/drawing/drawingutils.h"

#include "ui/dialogbuttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NewEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

CExportBomDwgDlg::CExportBomDwgDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Export BOM to DWG"));
    m_heightEdit = NewEdit(this, QStringLiteral("height"));
    m_colorEdit = NewEdit(this, QStringLiteral("color"));
    // The colour text changes only through the Color button.
    m_colorEdit->setReadOnly(true);
    m_colorButton = new QPushButton(tr("Color"), this);
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    // Without this the focused button could become the default one that Enter presses.
    m_colorButton->setAutoDefault(false);
    m_layerList = new QComboBox(this);
    m_layerList->setObjectName(QStringLiteral("layer"));
    m_layerList->setMinimumContentsLength(16);
    // These names follow the m_margins order (0 up, 1 right, 2 left, 3 down), which showEvent and
    // accept also use.
    const char* sides[4] = {"up", "right", "left", "down"};
    for (int side = 0; side < 4; ++side)
        m_margins[side] = NewEdit(this, QLatin1String(sides[side]));

    auto* text = new QGroupBox(tr("Text Setting"), this);
    auto* textForm = new QFormLayout(text);
    textForm->addRow(tr("Text Height:"), m_heightEdit);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(m_colorButton);
    colorRow->addWidget(m_colorEdit, 1);
    textForm->addRow(colorRow);
    textForm->addRow(tr("Layer :"), m_layerList);
    auto* distance = new QGroupBox(tr("Text Distance"), this);
    auto* distanceForm = new QFormLayout(distance);
    distanceForm->addRow(tr("UP:"), m_margins[0]);
    distanceForm->addRow(tr("Right:"), m_margins[1]);
    distanceForm->addRow(tr("Left:"), m_margins[2]);
    distanceForm->addRow(tr("Down:"), m_margins[3]);

    auto* groups = new QHBoxLayout;
    groups->addWidget(text);
    groups->addWidget(distance);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(ui::okCancelButtons(*this, tr("Ok"), tr("Cancel")));

    connect(m_colorButton, &QPushButton::clicked, this, &CExportBomDwgDlg::OnColor);
}

void CExportBomDwgDlg::showEvent(QShowEvent* event)
{
    // The fields are filled only on the first showing, so showing the dialog again neither adds
    // the layers twice nor throws away text already typed.
    if (!m_shown) {
        m_shown = true;
        QStringList layers;
        GetLayerNames(layers);
        layers.sort();
        m_layerList->addItems(layers);
        // The layers are sorted and the first is chosen. With no layers there is no current item,
        // and OK then stores an empty m_layer.
        m_layerList->setCurrentIndex(layers.isEmpty() ? -1 : 0);
        m_heightEdit->setText(DoubleFieldText(m_height));
        m_colorEdit->setText(m_color);
        const double margins[4] = {m_up, m_right, m_left, m_down};
        for (int side = 0; side < 4; ++side)
            m_margins[side]->setText(DoubleFieldText(margins[side]));
    }
    QDialog::showEvent(event);
}

void CExportBomDwgDlg::OnColor()
{
    QString colour = m_colorEdit->text();
    // The chooser starts from the edit's current text and replaces it only when a colour was
    // chosen.
    if (ChooseColorNumber(this, colour))
        m_colorEdit->setText(colour);
}

void CExportBomDwgDlg::accept()
{
    // Each field is parsed into a local value first, so a failing field returns before any member
    // changes. The height is held between kMinHeight and kMaxHeight, while no range is passed for
    // the margins.
    double height = m_height;
    double margins[4] = {m_up, m_right, m_left, m_down};
    if (!TakeDoubleField(m_heightEdit, height, kMinHeight, kMaxHeight))
        return;
    for (int side = 0; side < 4; ++side)
        if (!TakeDoubleField(m_margins[side], margins[side]))
            return;
    m_layer = m_layerList->currentText();
    m_height = height;
    m_color = m_colorEdit->text();
    m_up = margins[0];
    m_right = margins[1];
    m_left = margins[2];
    m_down = margins[3];
    QDialog::accept();
}
