/*
 * Shows a dialog that edits one file-name pattern kept in m_pattern. The pattern is copied into
 * the edit each time the dialog is shown and read back from the edit on OK. The protected
 * constructor lets a caller supply its own texts and its own pattern for the All button.
 */
#include "blockfolders/blockfilterdlg.h"

#include "ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The Block Tree variant: its caption and texts, with "*.dwg" as what All puts in.
CBlockFilterDlg::CBlockFilterDlg(QWidget* parent)
    : CBlockFilterDlg(tr("Setting Filter Block Condition"), tr("Condition:"),
                      tr("Condition Can Be ( *.dwg, A*.dwg , A??.dwg ....)"), QStringLiteral("*.dwg"), parent)
{
}

CBlockFilterDlg::CBlockFilterDlg(const QString& caption, const QString& label, const QString& example,
                                 const QString& allPattern, QWidget* parent)
    : QDialog(parent), m_allPattern(allPattern)
{
    setWindowTitle(caption);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("condition"));
    auto* all = new QPushButton(tr("All"), this);
    all->setObjectName(QStringLiteral("all"));
    // Without this, All could become the button that Enter presses while it has focus.
    all->setAutoDefault(false);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(label, this), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(all, 0, 2);
    layout->addWidget(new QLabel(example, this), 1, 0, 1, 3);
    layout->addWidget(buttons, 2, 0, 1, 3);

    connect(all, &QPushButton::clicked, this, &CBlockFilterDlg::OnAll);
}

// The caller sets m_pattern before showing the dialog; the edit is filled from it each time the
// dialog opens.
void CBlockFilterDlg::showEvent(QShowEvent* event)
{
    m_edit->setText(m_pattern);
    QDialog::showEvent(event);
}

void CBlockFilterDlg::OnAll()
{
    m_pattern = m_allPattern;
    m_edit->setText(m_pattern);
}

// Whatever is in the edit on OK, even if empty, becomes the pattern.
void CBlockFilterDlg::accept()
{
    m_pattern = m_edit->text();
    QDialog::accept();
}
