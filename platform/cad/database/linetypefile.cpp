// Linetypes loaded from linetype definition files.
#include "cad/application.h"
#include "cad/database.h"
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "os/codepage.h"

#include <QFile>

#include <cmath>

namespace cad {
namespace {

// The items of a pattern line, split at the commas outside brackets and quotes.
std::vector<QByteArray> patternItems(const QByteArray& line)
{
    std::vector<QByteArray> items;
    QByteArray item;
    int depth = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '[')
            ++depth;
        else if (!quoted && c == ']')
            --depth;
        if (c == ',' && depth == 0 && !quoted) {
            items.push_back(item.trimmed());
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item.trimmed());
    return items;
}

// The dashes of an "A,..." line; none when it cannot be read.
std::optional<std::vector<double>> dashesOf(const QByteArray& line)
{
    const std::vector<QByteArray> items = patternItems(line);
    if (items.empty() || items.front().toUpper() != "A")
        return std::nullopt;
    std::vector<double> dashes;
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].startsWith('['))
            continue;  // a shape or a text along the line
        bool ok = false;
        const double d = items[i].toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        dashes.push_back(d);
    }
    return dashes;
}

}  // namespace

ErrorStatus Database::loadLineTypeFile(const std::string& name, const std::string& fileName)
{
    const QString path = findFile(QString::fromStdString(fileName));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return ErrorStatus::eFileNotFound;
    const QByteArray wanted = QByteArray::fromStdString(name).trimmed().toUpper();
    if (wanted.isEmpty())
        return ErrorStatus::eInvalidInput;
    // A linetype file declares no encoding: one written on an older system is in its code page.
    const QByteArray text = os::decodeOutsideText(file.readAll()).toUtf8();
    QByteArray defined, description;  // the name as the file spells it
    bool found = false;
    std::optional<std::vector<double>> dashes;
    for (const QByteArray& fileLine : text.split('\n')) {
        const QByteArray line = fileLine.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (found) {
            dashes = dashesOf(line);
            break;
        }
        if (!line.startsWith('*'))
            continue;
        const qsizetype comma = line.indexOf(',');
        const QByteArray lineName = line.mid(1, comma < 0 ? -1 : comma - 1).trimmed();
        if (lineName.toUpper() == wanted) {
            found = true;
            defined = lineName;
            description = comma < 0 ? QByteArray() : line.mid(comma + 1);
        }
    }
    if (!found)
        return ErrorStatus::eKeyNotFound;
    if (!dashes)
        return ErrorStatus::eInvalidInput;
    // The name and the description are texts, kept as the bytes of the drawing's code page as
    // every name is, and found by the name as the table compares them.
    const std::string definedText = defined.toStdString();
    if (!isValidSymbolName(definedText))
        return ErrorStatus::eInvalidInput;
    if (!linetypeId(definedText).isNull())
        return ErrorStatus::eDuplicateRecordName;
    auto* table = dynamic_cast<SymbolTable*>(lookup(m_linetypeTable));
    if (!table)
        return ErrorStatus::eNotInDatabase;
    const int codePage = textCodePage(this);
    auto record = std::make_unique<LinetypeTableRecord>();
    DatabaseAccess::setName(*record, bytesOfText(codePage, definedText));
    record->setCommentsBytes(bytesOfText(codePage, description.toStdString()));
    record->setDashes(*dashes);
    return DatabaseAccess::addRecord(*this, *table, std::move(record)).isNull() ? ErrorStatus::eInvalidInput
                                                                                : ErrorStatus::eOk;
}

}  // namespace cad
