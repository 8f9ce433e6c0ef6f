#pragma once
// "Export Bill Of Material To Tolven Estimate Software": which drawings' group rows go to the
// estimation program.
#include "bom/drawingchoicedlg.h"

class CExportBomEstimateDlg : public CDrawingChoiceDlg {
    Q_OBJECT
public:
    enum { IDD = 322 };

    explicit CExportBomEstimateDlg(QWidget* parent = nullptr);

public slots:
    // The ticked drawings, in list order.
    void accept() override;
};
