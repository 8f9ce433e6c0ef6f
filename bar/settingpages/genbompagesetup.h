#pragma once
// The settings page of a new General BOM page: the same settings as a BOM page's.
#include "bar/settingpages/bompagesetup.h"

class CGenBomPageSetup : public CBomPageSetup {
    Q_OBJECT
public:
    explicit CGenBomPageSetup(QWidget* parent = nullptr);
    ~CGenBomPageSetup() override;
};
