#pragma once
// The plug-in's record of one open drawing: the drag state of the interactive insertions (a
// block dropped from a block folder, a text dropped from the Word Bank) and the drawing's
// database reactor.
#include "cad/geometry.h"

#include <cstdint>

class CDbReactor;

class CDocData {
public:
    CDocData() = default;
    // Deletes the database reactor; it is taken out of the record first, so the reactor finds
    // nothing to clear when it goes.
    ~CDocData();
    CDocData(const CDocData&) = delete;
    CDocData& operator=(const CDocData&) = delete;

    // Drag state, set by the insertions themselves.
    cad::Point3d m_basePoint;   // where the running drag started
    cad::Point3d m_lastPoint;   // where the rubber-band line was last drawn to
    cad::Vector3d m_parkOffset; // parking point - drop point
    cad::Point3d m_parkPoint;   // where a new entity waits, far outside the drawing
    cad::Vector3d m_ucsNormal;  // of the UCS at the start of the drag; zero until then
    uint8_t m_firstDraw = 0;    // set before a drag, cleared by its first callback

    // The drawing's database reactor, owned; null while none is attached.
    CDbReactor* m_dbReactor = nullptr;
};
