/*
 * The estimate export's dialog holds only CDrawingChoiceDlg's drawing list and OK/Cancel. OK
 * stores the ticked drawing labels before closing.
 */
#include "bom/exportbomestimatedlg.h"

#include "ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CExportBomEstimateDlg::CExportBomEstimateDlg(QWidget* parent) : CDrawingChoiceDlg(parent)
{
    setWindowTitle(tr("Export Bill Of Material To Tolven Estimate Software"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(DrawingPlace(), 1);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));
}

void CExportBomEstimateDlg::accept()
{
    TakeChosenLabels();
    QDialog::accept();
}
