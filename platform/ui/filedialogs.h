#pragma once
// File and folder dialogs on Qt's, in the shapes the system uses: open one file, open many, save,
// and browse for a folder. A test or a headless host installs an answerer that is asked instead
// of showing a window (as with ui::setMessageBoxAnswerer).
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

enum class FileDialogKind { Open, OpenMany, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString dir;     // starting folder, or a file name to start with
    QString filter;  // Qt's form: "Bitmaps (*.bmp);;All Files (*)"
};

// The chosen paths; none for Cancel. A single-file dialog takes the first.
using FileDialogAnswerer = std::function<QStringList(const FileDialogRequest&)>;

// Installs an answerer; returns the one it replaces. An empty function restores the dialogs.
FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer);

// For dialogs of our own built on QFileDialog: asks the installed answerer, if there is one.
// Returns false when none is installed (then show the dialog).
bool answerFileDialog(const FileDialogRequest& request, QStringList* paths);

// Each returns the chosen path(s), or empty for Cancel.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {}, QFileDialog::Options options = {});
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir = {},
                             const QString& filter = {}, QFileDialog::Options options = {});
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {}, QFileDialog::Options options = {});
// The folder as the folder browser answers it: without a trailing separator.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});

// Turns a filter of the window system's form ("Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||",
// patterns separated by ';') into Qt's. "*.*" becomes "*", which matches every file as it did.
QString filterFromPatterns(const QString& systemFilter);

}  // namespace ui
