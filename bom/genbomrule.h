#pragma once
// The category rules of a General BOM page and their file "GENBOM.dat" in the page's folder.
// A rule names the entities it counts by kind, layer, colour and linetype (an empty condition
// matches everything), or takes every block reference by its block's name; the first rule an
// entity meets, in file order, decides its group.
//
// The file: [GENBOM_INFO] ITEMNUM=<rules>, then [ITEM<n>] from 0 with ENTNAME and USINGBLK ("V"
// for a by-block rule, else a blank, followed by LAYER, COLOR, LINETYPE, BOMID, BOMName and
// BOMMemo). Only the sections the file holds below the count are rules; sections of rules
// beyond the count are dropped when the file is written.
#include "bom/bomrows.h"

#include <QList>
#include <QString>

namespace cad {
class Entity;
}

inline constexpr const char* kGenBomFile = "GENBOM.dat";

struct GenBomRule {
    QString entName;
    QString layer;
    QString color;
    QString linetype;
    QString bomId;
    QString bomName;
    QString bomMemo;
    bool byBlock = false;

    // The four conditions and the by-block flag equal, case ignored.
    bool SameConditions(const GenBomRule& other) const;
    bool operator==(const GenBomRule&) const = default;
};

// The rules of the file (none when it is missing).
QList<GenBomRule> ReadGenBomRules(const QString& file);
// Writes the rules and flushes the file; false when it could not be written.
bool WriteGenBomRules(const QString& file, const QList<GenBomRule>& rules);

// The entity's kind as the rules name it ("LINE", "BLOCK", "LWPLINE", ..., "Ellipse"; empty
// for other kinds) and, for a block reference, its block's name.
void RuleKindOf(const cad::Entity& entity, QString& kind, QString& blockName);
// The group of the first rule the entity meets; false when it meets none.
bool MatchRule(const QList<GenBomRule>& rules, const cad::Entity& entity, BomGroupRef& group);
