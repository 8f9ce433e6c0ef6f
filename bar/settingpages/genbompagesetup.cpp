#include "genbompagesetup.h"

CGenBomPageSetup::CGenBomPageSetup(QWidget* parent) : CBomPageSetup(parent) {}

CGenBomPageSetup::~CGenBomPageSetup() = default;
