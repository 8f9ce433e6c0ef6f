#pragma once
// "Setting Document Tree Filter": the file-name pattern of the documents a Document Tree lists;
// "All" puts in "*.*". The pattern starts empty.
#include "blockfolders/blockfilterdlg.h"

class CDocFilterDlg : public CBlockFilterDlg {
    Q_OBJECT
public:
    enum { IDD = 546 };

    explicit CDocFilterDlg(QWidget* parent = nullptr);
};
