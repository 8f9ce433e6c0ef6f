/*
 * Adds nothing to CBomPageSetup; the constructor just passes the parent on.
 */
#include "bar/settingpages/genbompagesetup.h"

CGenBomPageSetup::CGenBomPageSetup(QWidget* parent) : CBomPageSetup(parent) {}

CGenBomPageSetup::~CGenBomPageSetup() = default;
