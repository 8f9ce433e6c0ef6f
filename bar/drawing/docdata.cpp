/*
 * Nulling the pointer first means the reactor's destructor skips the record.
 */
#include "bar/drawing/docdata.h"

#include "bar/drawing/dbreactor.h"

CDocData::~CDocData()
{
    CDbReactor* reactor = m_dbReactor;
    m_dbReactor = nullptr;
    delete reactor;
}
