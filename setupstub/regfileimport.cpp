#include "regfileimport.h"

#include "installertexts.h"
#include "registryroutines.h"

#include "ui/messagebox.h"

#include <QFile>
#include <optional>

namespace setup {
namespace {

struct ValueLine {
    bool isText = false;
    QString name;
    QString data;  // the text, or the hexadecimal digits
};

std::optional<ValueLine> parseValueLine(const QString& line)
{
    static const QString textSplit = QStringLiteral("\"=\"");
    static const QString dwordSplit = QStringLiteral("\"=dword:");
    ValueLine value;
    if (line.size() >= 2 && line.endsWith(QLatin1Char('"'))) {
        const qsizetype at = line.indexOf(textSplit, 1);
        const qsizetype textBegin = at + textSplit.size();
        // The closing quote must be a quote of its own, not the one that opens the text.
        if (at < 0 || textBegin > line.size() - 1)
            return std::nullopt;
        value.isText = true;
        value.name = line.mid(1, at - 1);
        value.data = line.mid(textBegin, line.size() - 1 - textBegin);
        return value;
    }
    const qsizetype at = line.lastIndexOf(dwordSplit);
    if (at < 1)
        return std::nullopt;
    value.name = line.mid(1, at - 1);
    value.data = line.mid(at + dwordSplit.size());
    return value;
}

}  // namespace

void ImportRegFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::optional<QString> currentKey;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.isEmpty())
            continue;
        const QString line = QString::fromUtf8(bytes);
        if (line.startsWith(QLatin1Char('['))) {
            // A key that cannot be made still takes the values below it: each says it cannot be
            // opened.
            currentKey = line.mid(1, line.size() - 2);
            CreateRegistryKey(*currentKey);
        } else if (line.startsWith(QLatin1Char('"'))) {
            const std::optional<ValueLine> value = parseValueLine(line);
            if (!value) {
                // Neither a text nor a number after the first '=': not a value line at all.
                const qsizetype equals = line.indexOf(QLatin1Char('='), 1);
                const QChar after = equals > 0 && equals + 1 < line.size() ? line[equals + 1] : QChar();
                if (equals > 0 && after != QLatin1Char('"') && after != QLatin1Char('d'))
                    continue;
                ui::MessageBox(nullptr, QString::fromLatin1(msg::kCantCreateLine).arg(line),
                               QString::fromLatin1(msg::kDataCaption));
                continue;
            }
            if (!currentKey)
                continue;  // before the first key line
            if (value->isText)
                SetRegistryString(*currentKey, value->name, value->data);
            else
                SetRegistryDword(*currentKey, value->name, value->data);
        }
    }
}

}  // namespace setup
