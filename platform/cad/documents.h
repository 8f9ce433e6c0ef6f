#pragma once
// The document manager: the open drawings, the current one, opening, saving and closing them,
// document locks, and the reactors told when a drawing is created, is about to be destroyed, is
// destroyed or becomes active.
//
// Locks. A document's database may be opened for write only while the document is locked for
// write: a command (or a Lisp expression) running in it holds that lock for its whole run; code
// that runs outside a command (a bar's drop handler, a dialog, a reactor told of a new drawing)
// locks the document itself. Opening an object of an unlocked document's database for write
// answers eLockViolation and changes nothing. Databases that belong to no document are free.
#include "cad/database.h"
#include "cad/result.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace cad {

enum class LockMode { NotLocked, Read, Write };

class Document {
public:
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The drawing's file path, or its name ("Drawing1.dwg") while it was never saved.
    QString fileName() const { return m_fileName; }
    // The name shown on its tab: the file name without its folder.
    QString docTitle() const;
    // True once the drawing has a file of its own (opened or saved).
    bool isNamed() const { return m_named; }
    Database* database() const { return m_database.get(); }

    // Changed since it was opened, made or saved.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The strongest lock held on it.
    LockMode lockMode() const;
    bool isWriteLocked() const { return m_writeLocks > 0; }

private:
    friend class DocumentManager;
    friend class DocumentLock;
    class Watcher;
    Document(const QString& fileName, std::unique_ptr<Database> database, bool named);
    QString m_fileName;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Watcher> m_watcher;
    int m_serial = 0;
    int m_writeLocks = 0;
    int m_readLocks = 0;
    bool m_named = false;
    bool m_modified = false;
};

// Derive and override what you need; register with DocumentManager::addReactor. A reactor added
// twice is still told once per event.
class DocManagerReactor {
public:
    virtual ~DocManagerReactor() = default;
    virtual void documentCreated(Document* doc) {}
    virtual void documentToBeDestroyed(Document* doc) {}
    // The document is gone: only its file name is left.
    virtual void documentDestroyed(const QString& fileName) {}
    virtual void documentActivated(Document* doc) {}
    // Saved under another file name: fileName() is the new one, `oldFileName` the one it had.
    virtual void documentRenamed(Document* doc, const QString& oldFileName) {}
};

class DocumentManager : public QObject {
    Q_OBJECT
public:
    // The current document: the active one, or the one a drawing message is sent for.
    Document* curDocument() const;
    Document* mdiActiveDocument() const { return m_active; }
    // Open documents in the order they were opened.
    const std::vector<Document*>& documents() const { return m_documents; }
    int documentCount() const { return int(m_documents.size()); }
    // The open document of a drawing file (the same file, whatever the path's form), or null.
    Document* findDocument(const QString& path) const;
    // The document whose database this is, or null.
    Document* documentOf(const Database* db) const;

    // A new drawing named "Drawing<n>.dwg", made active: a copy of the template drawing when
    // one is given, else of "acad.dwt" in the support folder when it is there, else a new empty
    // drawing. With a template that cannot be read: null, and the read's status.
    Document* createNewDocument(const QString& templatePath = {}, Es* status = nullptr);
    // The empty drawing, whatever templates there are.
    Document* createEmptyDocument();
    // Reads a drawing file (.dwg or .dxf) into a new document and makes it active; a drawing that
    // is open already is only made active. Null with eFileNotFound when there is no file, or the
    // reader's status when it cannot be read.
    Document* openDocument(const QString& path, Es* status = nullptr);
    Es activateDocument(Document* doc);
    // Makes the document current for what follows (curDocument) without activating it, unless
    // `activate`; locked with `mode` unless NotLocked (that lock needs its unlock). The current
    // document is the active one again after activateDocument, or when this one closes.
    Es setCurDocument(Document* doc, LockMode mode = LockMode::NotLocked, bool activate = false);
    // Writes the drawing to its own file (eInvalidInput for a drawing never saved).
    Es saveDocument(Document* doc);
    // Writes the drawing to `path` (.dxf: a DXF file, else the host's .dwg), replacing the file
    // as a whole; the document then belongs to that file.
    Es saveDocumentAs(Document* doc, const QString& path);
    // Tells the reactors, removes the document and activates the last remaining one.
    Es closeDocument(Document* doc);
    void closeAllDocuments();

    // Locks the document (see the top of this file). Locks nest; each lock needs its unlock.
    // The command names and the prompt flag are accepted as the host's callers give them.
    Es lockDocument(Document* doc, LockMode mode = LockMode::Write, const QString& globalCommandName = {},
                    const QString& localCommandName = {}, bool prompt = true);
    // eNotApplicable when the document holds no lock.
    Es unlockDocument(Document* doc, LockMode mode = LockMode::Write);

    void addReactor(DocManagerReactor* reactor);
    void removeReactor(DocManagerReactor* reactor);

    // Makes a document current while a drawing message is sent for it, without activating it.
    class MessageScope {
    public:
        explicit MessageScope(Document* doc);
        ~MessageScope();
        MessageScope(const MessageScope&) = delete;
        MessageScope& operator=(const MessageScope&) = delete;
    private:
        Document* m_previous;
    };

signals:
    // For the host's window: a tab per document.
    void documentAdded(cad::Document* doc);
    void documentRemoved(cad::Document* doc);
    void activeDocumentChanged(cad::Document* doc);
    // Its file name changed (saved under another name).
    void documentRenamed(cad::Document* doc);
    // An object of its database was appended, changed or erased (the view paints again).
    void databaseChanged(cad::Document* doc);

private:
    friend DocumentManager& documentManager();
    friend class DocumentLock;
    DocumentManager();
    Document* addDocument(const QString& fileName, std::unique_ptr<Database> database, bool named);
    bool isOpen(Document* doc) const;
    Document* bySerial(int serial) const;
    template <class Fn> void notify(Fn fn);

    std::vector<Document*> m_documents;  // owned
    Document* m_active = nullptr;
    Document* m_messageDoc = nullptr;
    Document* m_current = nullptr;  // made current by setCurDocument
    std::vector<DocManagerReactor*> m_reactors;
    int m_untitled = 0;
    int m_lastSerial = 0;
};

DocumentManager& documentManager();
inline Document* curDoc() { return documentManager().curDocument(); }

// Holds a lock of a document for its lifetime. A document closed meanwhile is left alone.
class DocumentLock {
public:
    explicit DocumentLock(Document* doc, LockMode mode = LockMode::Write);
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;
    Es status() const { return m_status; }

private:
    int m_serial = 0;
    LockMode m_mode;
    Es m_status = Es::eOk;
};

// Data kept per document by a module: an entry is made on first lookup and removed when its
// document is about to be destroyed, or with the whole table.
template <class T>
class DocData : public DocManagerReactor {
public:
    DocData() { documentManager().addReactor(this); }
    ~DocData() override { documentManager().removeReactor(this); }
    DocData(const DocData&) = delete;
    DocData& operator=(const DocData&) = delete;

    T& docData(Document* doc) { return m_data[doc]; }
    T& docData() { return docData(documentManager().curDocument()); }
    bool has(Document* doc) const { return m_data.count(doc) != 0; }
    void documentToBeDestroyed(Document* doc) override { m_data.erase(doc); }
    void clear() { m_data.clear(); }

private:
    std::map<Document*, T> m_data;
};

}  // namespace cad
