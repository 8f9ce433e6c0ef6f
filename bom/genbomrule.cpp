/*
 * Reads, writes and applies the category rules of a General BOM page. ReadGenBomRules and
 * WriteGenBomRules map a rule list to numbered ITEM sections of a private profile file and back,
 * so list order and section order are the same. MatchRule walks that order, uses RuleKindOf to
 * turn an entity into the kind text and block name the rules compare against, and stops at the
 * first rule that fits. Text comparisons ignore case throughout, and an empty condition fits any
 * value.
 */
#include "bom/genbomrule.h"

#include "os/profile.h"

#include "cad/entities.h"

#include <QRegularExpression>

namespace {

const QString kInfo = QStringLiteral("GENBOM_INFO");
constexpr int kBuffer = 4096;

// The section of the rule at list position i: rule 0 lives in [ITEM0], rule 2 in [ITEM2].
QString Section(int i)
{
    return QStringLiteral("ITEM%1").arg(i);
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The group texts are left out: two rules equal here would send the same entities to whichever
// comes first, so the rule list refuses such a pair.
bool GenBomRule::SameConditions(const GenBomRule& other) const
{
    return byBlock == other.byBlock && Same(entName, other.entName) && Same(layer, other.layer)
        && Same(color, other.color) && Same(linetype, other.linetype);
}

QList<GenBomRule> ReadGenBomRules(const QString& file)
{
    QList<GenBomRule> rules;
    // Every value is read through a buffer of kBuffer characters and trimmed of blanks; the
    // fallback is used when the key is absent.
    auto read = [&](const QString& section, const char* key, const QString& fallback) {
        return os::TrimBlanks(os::GetPrivateProfileString(section, QLatin1String(key), fallback, file, kBuffer));
    };
    // The rules the file holds below its count: a count alone may claim billions.
    const int count = os::GetPrivateProfileInt(kInfo, QStringLiteral("ITEMNUM"), 0, file);
    for (int i : os::ProfileItemSections(file, QStringLiteral("ITEM"), count)) {
        const QString section = Section(i);
        GenBomRule rule;
        // A by-block rule keeps only its flag: the other keys of its section are not read, so its
        // texts stay empty.
        if (Same(read(section, "USINGBLK", {}), QStringLiteral("V"))) {
            rule.byBlock = true;
        } else {
            rule.entName = read(section, "ENTNAME", {});
            rule.layer = read(section, "LAYER", {});
            rule.color = read(section, "COLOR", QStringLiteral("1.0"));
            rule.linetype = read(section, "LINETYPE", QStringLiteral("0.0"));
            rule.bomId = read(section, "BOMID", {});
            rule.bomName = read(section, "BOMName", {});
            rule.bomMemo = read(section, "BOMMemo", {});
        }
        rules << rule;
    }
    return rules;
}

bool WriteGenBomRules(const QString& file, const QList<GenBomRule>& rules)
{
    // The count goes first; sections are numbered from 0 in list order, which is the order
    // MatchRule tries them in.
    bool ok = os::WritePrivateProfileString(kInfo, QStringLiteral("ITEMNUM"), QString::number(rules.size()), file);
    for (int i = 0; i < rules.size(); ++i) {
        const GenBomRule& rule = rules[i];
        const QString section = Section(i);
        // A section rewritten whole, so that a by-block rule keeps no texts of the rule before it.
        os::DeletePrivateProfileSection(section, file);
        // The call comes before && ok, so every later key is still written after one failure, and
        // ok stays false once any write fails.
        auto write = [&](const char* key, const QString& value) {
            ok = os::WritePrivateProfileString(section, QLatin1String(key), value, file) && ok;
        };
        write("ENTNAME", rule.entName);
        if (rule.byBlock) {
            write("USINGBLK", QStringLiteral("V"));
            continue;
        }
        write("USINGBLK", QStringLiteral(" "));
        write("LAYER", rule.layer);
        write("COLOR", rule.color);
        write("LINETYPE", rule.linetype);
        write("BOMID", rule.bomId);
        write("BOMName", rule.bomName);
        write("BOMMemo", rule.bomMemo);
    }
    // Sections of rules that are gone.
    static const QRegularExpression item(QStringLiteral("^ITEM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    // Example: a list shrunk from 5 rules to 3 leaves ITEM3 and ITEM4 from the last write; both
    // match here with 3 and 4 at or above the size, and are removed.
    for (const QString& name : os::GetPrivateProfileSectionNames(file)) {
        const QRegularExpressionMatch m = item.match(name);
        if (m.hasMatch() && m.captured(1).toLongLong() >= rules.size())
            os::DeletePrivateProfileSection(name, file);
    }
    // Flushed last, so the result is false when the flush or any earlier write failed.
    return os::FlushPrivateProfile(file) && ok;
}

void RuleKindOf(const cad::Entity& entity, QString& kind, QString& blockName)
{
    using cad::EntityType;
    // Cleared first, so for an entity that is not a block no name is left over from the caller's
    // string.
    blockName.clear();
    switch (entity.entityType()) {
    case EntityType::BlockReference:
    case EntityType::Dimension: {
        kind = QStringLiteral("BLOCK");
        const auto& reference = static_cast<const cad::BlockReference&>(entity);
        // The block's record is opened for reading only to take its name; when it cannot be opened
        // the name stays empty and no by-block rule takes the entity.
        cad::ObjectPtr<cad::BlockTableRecord> block(reference.blockTableRecord(), cad::OpenMode::ForRead);
        if (block)
            blockName = QString::fromStdString(block->getName());
        return;
    }
    case EntityType::Line: kind = QStringLiteral("LINE"); return;
    case EntityType::Circle: kind = QStringLiteral("CIRCLE"); return;
    case EntityType::Arc: kind = QStringLiteral("ARC"); return;
    case EntityType::Polyline: kind = QStringLiteral("LWPLINE"); return;
    case EntityType::Polyline2d: kind = QStringLiteral("2DPLINE"); return;
    case EntityType::Polyline3d: kind = QStringLiteral("3DPLINE"); return;
    case EntityType::Text:
    case EntityType::AttributeDefinition:
    case EntityType::Attribute: kind = QStringLiteral("TEXT"); return;
    case EntityType::MText: kind = QStringLiteral("MTEXT"); return;
    case EntityType::Ellipse: kind = QStringLiteral("Ellipse"); return;
    case EntityType::Other: break;
    }
    // Any other kind gets the empty text, which only a rule without an ENTNAME condition fits.
    kind.clear();
}

bool MatchRule(const QList<GenBomRule>& rules, const cad::Entity& entity, BomGroupRef& group)
{
    QString kind;
    QString blockName;
    RuleKindOf(entity, kind, blockName);
    const QString layer = QString::fromStdString(entity.layer());
    const QString linetype = QString::fromStdString(entity.linetype());
    // The first rule that fits wins. Example: with [LINE on any layer] before [any kind on WALL],
    // a line on WALL goes to the first rule's group.
    for (const GenBomRule& rule : rules) {
        if (rule.byBlock) {
            if (kind != QLatin1String("BLOCK") || blockName.isEmpty())
                continue;
            // The block's name whole: blocks whose names differ at their end are two groups.
            group = {blockName, blockName, {}, {}};
            return true;
        }
        auto fits = [](const QString& condition, const QString& value) {
            return condition.isEmpty() || Same(condition, value);
        };
        if (!fits(rule.entName, kind) || !fits(rule.layer, layer) || !fits(rule.linetype, linetype))
            continue;
        // Colour is compared as a number: the rule's text goes through os::profileToInt and must
        // equal the entity's colour index. An empty colour fits every entity.
        if (!rule.color.isEmpty() && os::profileToInt(rule.color) != entity.colorIndex())
            continue;
        group = {rule.bomId, rule.bomName, rule.bomMemo, {}};
        return true;
    }
    return false;
}
