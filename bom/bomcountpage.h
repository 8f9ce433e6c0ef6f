#pragma once
// What the BOM page and the General BOM page share: the page's place and settings (ARCLEN,
// CIRCLELEN, NUMACC under the page key), the tree list of drawing, group and entity rows, and
// the drawing events. Each page says which groups an entity counts in.
#include "bar/nodes/barnode.h"
#include "bar/nodes/bomcounter.h"
#include "bar/nodes/pagecontent.h"
#include "bom/bomclassify.h"
#include "bom/bomrows.h"

#include <QRect>
#include <QString>
#include <vector>

class CColumnTree;
class CColumnTreeFrame;
class CPageNode;

class CBomCountPage : public CBarNode, public IPageContent, public IBomCounter {
    Q_OBJECT
public:
    ~CBomCountPage() override;

    // Writes the three settings, then clears the modified flag.
    void Save() override;
    // Writes the three settings below the page's key as the store holds it now; false, said,
    // when the store does not hold the page as this host read it or did not take them.
    bool SaveSettings();
    // Key and folder again from the page.
    void UpdatePaths() override;
    IBomCounter* BomCounter() override { return this; }

    void SetArcLen(int32_t on) override { m_arcLen = on; }
    void SetCircleLen(int32_t on) override { m_circleLen = on; }
    void SetNumAcc(int32_t decimals) override { m_numAcc = decimals; }

    // The drawing's row (made when missing); the row with all below it goes; the row takes the
    // drawing's new name.
    void AddDrawing(const QString& drawing) override;
    void RemoveDrawing(const QString& drawing) override;
    void RenameDrawing(const QString& from, const QString& to) override;

    // The tree list; null until the windows are made.
    virtual CColumnTree* Tree() const = 0;
    virtual CColumnTreeFrame* Frame() const = 0;

    int32_t m_arcLen = 1;
    int32_t m_circleLen = 1;
    int32_t m_numAcc = 6;

protected:
    // Takes the page's bar, content top, key and folder and reads the settings (false when the
    // page key does not exist).
    CBomCountPage(CPageNode* page, int32_t index);

    // Counts the entity in the groups (none: it belongs to no group and its rows go).
    void Count(const QString& drawing, const cad::Entity& entity, const std::vector<BomGroupRef>& groups, bool general);
    // The entity was erased.
    void Uncount(const QString& drawing, const cad::Entity& entity, const std::vector<BomGroupRef>& groups);

    // Where the page's window goes in the bar's page rectangle: from the content top down to 75
    // pixels above the rectangle's bottom, as wide as its right coordinate.
    QRect PlaceInBar(const QRect& rect) const;

    static QString KeyOf(const cad::Entity& entity);
    // The drawing row of the path; a scan asks for the same drawing at every entity.
    const BomDrawingRef& DrawingRefOf(const QString& drawing);

    CPageNode* m_page = nullptr;
    int32_t m_index = 0;
    bool m_settingsRead = false;

private:
    QString m_drawingPath;                   // the last path DrawingRefOf was asked for
    BomDrawingRef m_drawingRef{QString()};  // and its row
};
