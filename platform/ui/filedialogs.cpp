/*
 * Sends the system's file and folder questions either to an installed answerer or to Qt's static
 * QFileDialog functions, and turns window-system filter strings into Qt's form. One function-local
 * static holds the answerer for all four dialog kinds. Each wrapper builds a request, and the
 * single-answer kinds keep only the first returned path.
 */
#include "filedialogs.h"

#include <QRegularExpression>

namespace ui {
namespace {
FileDialogAnswerer& fileAnswerer()
{
    static FileDialogAnswerer a;
    return a;
}
}  // namespace

FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer a)
{
    // Moved out before the new one is moved in, so the caller gets the previous answerer back to
    // restore later.
    FileDialogAnswerer old = std::move(fileAnswerer());
    fileAnswerer() = std::move(a);
    return old;
}

bool answerFileDialog(const FileDialogRequest& request, QStringList* paths)
{
    // Without an answerer `paths` is left as it was; with one it is overwritten by the answer.
    if (!fileAnswerer())
        return false;
    *paths = fileAnswerer()(request);
    return true;
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QFileDialog::Options options)
{
    QStringList answer;
    // value(0) turns an empty answer, the answerer's Cancel, into an empty string.
    if (answerFileDialog({FileDialogKind::Open, caption, dir, filter}, &answer))
        return answer.value(0);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                             QFileDialog::Options options)
{
    QStringList answer;
    if (answerFileDialog({FileDialogKind::OpenMany, caption, dir, filter}, &answer))
        return answer;
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, nullptr, options);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QFileDialog::Options options)
{
    QStringList answer;
    if (answerFileDialog({FileDialogKind::Save, caption, dir, filter}, &answer))
        return answer.value(0);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QStringList answer;
    QString folder;
    if (answerFileDialog({FileDialogKind::Folder, caption, dir, {}}, &answer))
        folder = answer.value(0);
    else
        folder = QFileDialog::getExistingDirectory(parent, caption, dir);
    // A root "/" keeps its only character; "/data/x//" becomes "/data/x".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString filterFromPatterns(const QString& systemFilter)
{
    const QStringList parts = systemFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Names and pattern lists alternate. The trailing "||" yields an empty name that ends the
    // loop, and a last name with no pattern list after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // Qt reads the patterns from the last parentheses of the text, so the name's own
        // "(*.bmp)" is replaced by the real list.
        QString shown = name;
        // Only a final parenthesised group and the spaces around it go: "All Files (*.*)" with
        // pattern "*.*" becomes "All Files (*)".
        shown.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        filters << QStringLiteral("%1 (%2)").arg(shown, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace ui
