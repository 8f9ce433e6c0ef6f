#include "blockfolders/blockfilterdlg.h"

#include "ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CBlockFilterDlg::CBlockFilterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Setting Filter Block Condition"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("condition"));
    auto* all = new QPushButton(tr("All"), this);
    all->setObjectName(QStringLiteral("all"));
    all->setAutoDefault(false);
    QDialogButtonBox* buttons = ui::okCancelButtons(*this, tr("OK"), tr("Cancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Condition:"), this), 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(all, 0, 2);
    layout->addWidget(new QLabel(tr("Condition Can Be ( *.dwg, A*.dwg , A??.dwg ....)"), this), 1, 0, 1, 3);
    layout->addWidget(buttons, 2, 0, 1, 3);

    connect(all, &QPushButton::clicked, this, &CBlockFilterDlg::OnAll);
}

void CBlockFilterDlg::showEvent(QShowEvent* event)
{
    m_edit->setText(m_pattern);
    QDialog::showEvent(event);
}

void CBlockFilterDlg::OnAll()
{
    m_pattern = QStringLiteral("*.dwg");
    m_edit->setText(m_pattern);
}

void CBlockFilterDlg::accept()
{
    m_pattern = m_edit->text();
    QDialog::accept();
}
