/*
 * Builds the common layout of the manage dialogs and turns the rows into names. Subclasses fill
 * m_list with rows whose data is a node pointer, then call TickDefault. OrderedNames and
 * TickedName read names only through the subclass's NodeName. On OK, accept runs the subclass's
 * Apply.
 */
#include "bar/dialogs/manageorderdlg.h"

#include "bar/controls/colortextbutton.h"
#include "bar/controls/dragorderlistctrl.h"
#include "bar/texts/messagetable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CManageOrderDlg::CManageOrderDlg(QWidget* parent) : QDialog(parent)
{
    m_titleStrip = new CColorTextButton(this);
    m_titleStrip->setObjectName(QStringLiteral("titleStrip"));
    m_titleStrip->setFixedHeight(20);
    m_titleStrip->setText(g_messageTable.Get(41));
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setWordWrap(true);
    m_list = new CDragOrderListCtrl(this);
    m_list->setObjectName(QStringLiteral("orderList"));
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // OK goes through the virtual accept, so Apply runs before the dialog closes. Cancel writes
    // nothing.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titleStrip);
    layout->addWidget(m_prompt);
    // The stretch factor 1 gives the list all the extra height when the dialog is resized.
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

CManageOrderDlg::~CManageOrderDlg() = default;

QStringList CManageOrderDlg::OrderedNames() const
{
    QStringList names;
    // NodeName is pure virtual, so these helpers can be called only once a subclass is
    // constructed, as the subclass constructors do.
    for (int row = 0; row < m_list->RowCount(); ++row)
        names << NodeName(m_list->RowData(row));
    return names;
}

bool CManageOrderDlg::HasTickedRow() const
{
    // CheckedRow is negative when no row is ticked.
    return m_list->CheckedRow() >= 0;
}

QString CManageOrderDlg::TickedName() const
{
    const int row = m_list->CheckedRow();
    return row >= 0 ? NodeName(m_list->RowData(row)) : QString();
}

void CManageOrderDlg::TickDefault(const QString& name)
{
    for (int row = 0; row < m_list->RowCount(); ++row) {
        // Only the first match is ticked, so if two nodes have the same name, the higher row wins.
        if (NodeName(m_list->RowData(row)).compare(name, Qt::CaseInsensitive) == 0) {
            m_list->SetChecked(row, true);
            return;
        }
    }
}

void CManageOrderDlg::accept()
{
    // The catch keeps an exception from Apply from leaving the slot and reaching Qt's event
    // handling.
    try {
        Apply();
    } catch (...) {
        // Whatever was written stays; the dialog still closes as confirmed.
    }
    QDialog::accept();
}
