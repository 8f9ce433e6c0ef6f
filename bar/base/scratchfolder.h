#pragma once
// A node's folder filled under a name of its own before the key that names it exists (a Paste's
// copy, a new group's icon): a purge of any host leaves it alone while this object lives, and
// the next purge removes one whose maker was killed. It is put in place by a rename, with the
// store's write lock held from the rename to the commit of its key, so that no purge ever sees
// the folder under a name that no key gives.
#include <QString>

class ScratchFolder {
public:
    // Made in `parent`, the folder that will hold it, so that the rename stays on one file system.
    explicit ScratchFolder(const QString& parent);
    ~ScratchFolder();  // removes the folder unless it was put in place
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return !m_path.isEmpty(); }
    // The folder, with a trailing '/'; empty when none could be made.
    QString Path() const { return m_path; }

    // Renames it to `folder`, where nothing may lie yet. True when it lies there now.
    bool PutInPlace(const QString& folder);
    // Back under its own name, after the transaction that was to write its key failed.
    void TakeBack();

private:
    QString m_parent;
    QString m_path;
    QString m_placed;  // where PutInPlace put it
    int m_fd = -1;
};
