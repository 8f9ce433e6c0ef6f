/*
 * Builds two precision combos that each list 0 to 8 decimals, so an entry's index equals its
 * decimal count. showEvent selects entries from the two public fields, and accept reads the
 * indices back into them. The caller therefore sets the fields before exec and reads them after
 * OK.
 */
#include "commandfolders/wordbank/wordbanksettingdlg.h"

#include "ui/dialogbuttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

QComboBox* DecimalsCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (int decimals = 0; decimals <= 8; ++decimals)
        combo->addItem(decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0'));
    return combo;
}

// An entry outside the list selects entry 1 and becomes 1.
void Select(QComboBox* combo, int& decimals)
{
    if (decimals < 0 || decimals > 8)
        decimals = 1;
    // The index is the decimal count itself, so a field holding 12 is first rewritten to 1 and
    // then selects "0.0".
    combo->setCurrentIndex(decimals);
}

}  // namespace

CWordBankSettingDlg::CWordBankSettingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Workbank setting"));
    m_height = DecimalsCombo(this, "heightDecimals");
    m_angle = DecimalsCombo(this, "angleDecimals");
    auto* group = new QGroupBox(tr("Precision"), this);
    auto* form = new QFormLayout(group);
    form->addRow(tr("Text Height Field:"), m_height);
    form->addRow(tr("Angle Field:"), m_angle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));
}

void CWordBankSettingDlg::showEvent(QShowEvent* event)
{
    // Runs on every show, so field changes between runs of the same dialog are shown, and an
    // out-of-range field is corrected in place.
    Select(m_height, m_heightDecimals);
    Select(m_angle, m_angleDecimals);
    QDialog::showEvent(event);
}

void CWordBankSettingDlg::accept()
{
    // The index is stored unchanged, because entry index and decimal count are the same number.
    m_heightDecimals = m_height->currentIndex();
    m_angleDecimals = m_angle->currentIndex();
    QDialog::accept();
}
