#include "docdata.h"

#include "dbreactor.h"

CDocData::~CDocData()
{
    CDbReactor* reactor = m_dbReactor;
    m_dbReactor = nullptr;
    delete reactor;
}
