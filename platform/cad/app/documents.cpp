/*
 * Keeps the list of open drawings. Each Document owns its Database and a Watcher reactor that
 * marks it modified and signals databaseChanged. DocumentManager is one heap object reached
 * through documentManager(). It numbers documents by serial and tracks the active, current and
 * message documents. It counts read and write locks, and tells modules and DocManagerReactors when
 * a document is created, activated, renamed or closed. Its constructor installs a database write
 * guard that asks it whether a document is write locked. DocumentLock holds a lock for a scope and
 * finds its document again by serial to release it.
 */
#include "cad/documents.h"

#include "cad/app/reactorlist.h"
#include "cad/application.h"
#include "cad/editor.h"
#include "cad/linker.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace cad {

// Keeps a document's modified flag and tells the views when its database changes.
class Document::Watcher : public DatabaseReactor {
public:
    // The document owns the watcher through m_watcher and removes it from its database in its
    // destructor, so m_doc stays valid whenever the database can call back.
    explicit Watcher(Document* doc) : m_doc(doc) {}
    void objectAppended(const Database*, const DbObject*) override { changed(); }
    void objectModified(const Database*, const DbObject*) override { changed(); }
    void objectErased(const Database*, const DbObject*, bool) override { changed(); }

private:
    // Any append, modify or erase sets the flag; saveDocumentAs clears it only after a successful
    // save.
    void changed()
    {
        m_doc->m_modified = true;
        emit documentManager().databaseChanged(m_doc);
    }
    Document* m_doc;
};

Document::Document(const QString& fileName, std::unique_ptr<Database> database, bool named)
    : m_fileName(fileName), m_database(std::move(database)), m_watcher(std::make_unique<Watcher>(this)), m_named(named)
{
    // Registered here and removed in the destructor, so the watcher is attached for exactly the
    // document's lifetime.
    m_database->addReactor(m_watcher.get());
}

Document::~Document() { m_database->removeReactor(m_watcher.get()); }

// Only the last path component: "/home/x/Plan.dwg" gives "Plan.dwg", and an untitled
// "Drawing1.dwg" stays as it is.
QString Document::docTitle() const { return QFileInfo(m_fileName).fileName(); }

LockMode Document::lockMode() const
{
    // Write locks win: with one write lock and two read locks the mode is Write.
    if (m_writeLocks > 0)
        return LockMode::Write;
    return m_readLocks > 0 ? LockMode::Read : LockMode::NotLocked;
}

DocumentManager& documentManager()
{
    // Made on the first call and never deleted; that first call also runs the constructor that
    // installs the write guard.
    static DocumentManager* manager = new DocumentManager;  // lives as long as the process
    return *manager;
}

DocumentManager::DocumentManager()
{
    // A document's database takes writes only under a write lock of its document.
    Database::setWriteGuard([](const Database& db) {
        // A database that belongs to no open document, such as a template or a block source being
        // read, has no guard and takes writes freely.
        const Document* doc = documentManager().documentOf(&db);
        return !doc || doc->isWriteLocked();
    });
}

Document* DocumentManager::curDocument() const
{
    // Precedence: the document messages are being sent for (MessageScope), then the one set by
    // setCurDocument, then the active one; null when there is none.
    return m_messageDoc ? m_messageDoc : m_current ? m_current : m_active;
}

bool DocumentManager::isOpen(Document* doc) const
{
    // Used after calls into reactors and modules to check that a pointer was not closed meanwhile.
    return doc && std::find(m_documents.begin(), m_documents.end(), doc) != m_documents.end();
}

// Serials come from ++m_lastSerial and are never handed out twice, so a stale serial finds nothing
// rather than another document.
Document* DocumentManager::bySerial(int serial) const
{
    for (Document* d : m_documents)
        if (d->m_serial == serial)
            return d;
    return nullptr;
}

Document* DocumentManager::findDocument(const QString& path) const
{
    const QFileInfo info(path);
    // The canonical path resolves links but is empty for a missing file; the isEmpty check keeps
    // two missing files from matching through empty strings.
    const QString canonical = info.canonicalFilePath();
    for (Document* d : m_documents) {
        // Untitled documents are skipped: their names are no paths on disk.
        if (!d->m_named)
            continue;
        const QFileInfo other(d->m_fileName);
        if (other.absoluteFilePath() == info.absoluteFilePath()
            || (!canonical.isEmpty() && other.canonicalFilePath() == canonical))
            return d;
    }
    return nullptr;
}

Document* DocumentManager::documentOf(const Database* db) const
{
    for (Document* d : m_documents)
        if (d->m_database.get() == db)
            return d;
    return nullptr;
}

template <class Fn>
void DocumentManager::notify(Fn fn)
{
    detail::notifyReactors(m_reactors, fn);
}

Document* DocumentManager::addDocument(const QString& fileName, std::unique_ptr<Database> database, bool named)
{
    // A drawing with entities opens with a view of its own: the view a person first sees stays
    // put when the drawing grows. One without any keeps showing its extents as it gets them.
    if (database)
        holdView(*database);
    // Each new document gets the next serial, which DocumentLock uses to find it again safely.
    auto* doc = new Document(fileName, std::move(database), named);
    doc->m_serial = ++m_lastSerial;
    m_documents.push_back(doc);
    emit documentAdded(doc);
    notify([doc](DocManagerReactor* r) { r->documentCreated(doc); });
    // A reactor or module may close the new document from its handler; each isOpen check stops the
    // later steps, and null is returned then.
    if (isOpen(doc)) {
        // Makes the new document curDocument() while the modules' kLoadDwgMsg handlers run.
        MessageScope scope(doc);
        sendMessageToModules(kLoadDwgMsg);
    }
    if (isOpen(doc))
        activateDocument(doc);
    return isOpen(doc) ? doc : nullptr;
}

Document* DocumentManager::createNewDocument(const QString& templatePath, Es* status)
{
    if (status)
        *status = Es::eOk;
    QString path = templatePath;
    // Template choice: the given path; else acad.dwt in the support folder when that is a file;
    // else an empty database.
    const bool given = !path.isEmpty();
    if (!given) {
        const QString fallback = supportFolder() + QStringLiteral("acad.dwt");
        if (!supportFolder().isEmpty() && QFileInfo(fallback).isFile())
            path = fallback;
    }
    auto db = std::make_unique<Database>(false);
    if (!path.isEmpty()) {
        const Es es = db->readDwgFile(path.toStdString());
        if (es != Es::eOk) {
            // A template the caller named that fails to read fails the whole call, with its
            // status; only the fallback falls back to an empty drawing.
            if (given) {
                if (status)
                    *status = es;
                return nullptr;
            }
            db = std::make_unique<Database>();  // a broken default template leaves the drawing empty
        }
        // Clears the template's file name so the new drawing does not carry the template's path.
        db->setFileName({});
    } else {
        db = std::make_unique<Database>();
    }
    // Untitled names keep counting up, as they do while the host runs.
    return addDocument(QStringLiteral("Drawing%1.dwg").arg(++m_untitled), std::move(db), false);
}

Document* DocumentManager::createEmptyDocument()
{
    return addDocument(QStringLiteral("Drawing%1.dwg").arg(++m_untitled), std::make_unique<Database>(), false);
}

Document* DocumentManager::openDocument(const QString& path, Es* status)
{
    const QFileInfo info(path);
    // Anything else that is there (a folder) is for the reader to say why it cannot be read.
    if (!info.exists()) {
        if (status)
            *status = Es::eFileNotFound;
        return nullptr;
    }
    if (status)
        *status = Es::eOk;
    // Opening a drawing that is already open activates and returns it, with status eOk, instead of
    // reading a second copy.
    if (Document* open = findDocument(path)) {
        activateDocument(open);
        return open;
    }
    auto db = std::make_unique<Database>(false);
    // The absolute path becomes the document's file name, so findDocument and saveDocument later
    // compare absolute paths.
    const Es es = db->readDwgFile(info.absoluteFilePath().toStdString());
    if (es != Es::eOk) {
        if (status)
            *status = es;
        return nullptr;
    }
    return addDocument(info.absoluteFilePath(), std::move(db), true);
}

Es DocumentManager::saveDocument(Document* doc)
{
    if (!isOpen(doc))
        return Es::eInvalidInput;
    // An untitled drawing has no path to save to; it must go through saveDocumentAs.
    if (!doc->m_named)
        return Es::eInvalidInput;
    return saveDocumentAs(doc, doc->m_fileName);
}

Es DocumentManager::saveDocumentAs(Document* doc, const QString& path)
{
    if (!isOpen(doc) || path.isEmpty())
        return Es::eInvalidInput;
    // A relative path is taken from the working folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const Es es = doc->m_database->saveAs(absolute.toStdString());
    if (es != Es::eOk)
        return es;
    doc->m_modified = false;
    // Example: saving untitled "Drawing1.dwg" to "/tmp/a.dwg" stores the new path, marks it named,
    // emits documentRenamed and tells reactors with previous "Drawing1.dwg".
    if (absolute != doc->m_fileName || !doc->m_named) {
        const QString previous = std::exchange(doc->m_fileName, absolute);
        doc->m_named = true;
        emit documentRenamed(doc);
        // The Qt signal goes out for any rename or first naming; reactors hear only of a change of
        // path.
        if (previous != absolute)
            notify([doc, &previous](DocManagerReactor* r) { r->documentRenamed(doc, previous); });
    }
    return Es::eOk;
}

Es DocumentManager::activateDocument(Document* doc)
{
    if (!isOpen(doc))
        return Es::eInvalidInput;
    // Cleared even when doc is already active, so activating ends any override set by
    // setCurDocument.
    m_current = nullptr;
    if (m_active == doc)
        return Es::eOk;
    m_active = doc;
    emit activeDocumentChanged(doc);
    notify([doc](DocManagerReactor* r) { r->documentActivated(doc); });
    return Es::eOk;
}

Es DocumentManager::setCurDocument(Document* doc, LockMode mode, bool activate)
{
    if (!isOpen(doc))
        return Es::eInvalidInput;
    // The lock taken here is not released here; the caller unlocks it through unlockDocument.
    if (mode != LockMode::NotLocked)
        lockDocument(doc, mode);
    if (activate)
        activateDocument(doc);
    // m_current is kept only when it differs from the active document, since curDocument falls
    // back to the active one anyway.
    m_current = doc == m_active ? nullptr : doc;
    return Es::eOk;
}

Es DocumentManager::closeDocument(Document* doc)
{
    if (!isOpen(doc))
        return Es::eInvalidInput;
    {
        MessageScope scope(doc);
        sendMessageToModules(kUnloadDwgMsg);
    }
    notify([doc](DocManagerReactor* r) { r->documentToBeDestroyed(doc); });
    // A reactor closed it already through a nested closeDocument, which did the rest.
    if (!isOpen(doc))
        return Es::eOk;  // closed from inside a reactor
    // Copied now because documentDestroyed reports the name after the document is deleted.
    const QString name = doc->fileName();
    m_documents.erase(std::find(m_documents.begin(), m_documents.end(), doc));
    if (m_active == doc)
        m_active = nullptr;
    if (m_messageDoc == doc)
        m_messageDoc = nullptr;
    if (m_current == doc)
        m_current = nullptr;
    // Signalled before delete so connected slots can still read the document.
    emit documentRemoved(doc);
    delete doc;
    notify([&name](DocManagerReactor* r) { r->documentDestroyed(name); });
    // The most recently added remaining drawing becomes active; with none left the views are told
    // of a null active document.
    if (!m_active && !m_documents.empty())
        activateDocument(m_documents.back());
    else if (!m_active)
        emit activeDocumentChanged(nullptr);
    return Es::eOk;
}

void DocumentManager::closeAllDocuments()
{
    // Rereads the back each time, because one close may close other documents through reactors.
    while (!m_documents.empty())
        closeDocument(m_documents.back());
}

Es DocumentManager::lockDocument(Document* doc, LockMode mode, const QString&, const QString&, bool)
{
    if (!isOpen(doc) || mode == LockMode::NotLocked)
        return Es::eInvalidInput;
    // Locks nest: each lock needs its own unlock, and the other parameters are ignored.
    ++(mode == LockMode::Write ? doc->m_writeLocks : doc->m_readLocks);
    return Es::eOk;
}

Es DocumentManager::unlockDocument(Document* doc, LockMode mode)
{
    if (!isOpen(doc) || mode == LockMode::NotLocked)
        return Es::eInvalidInput;
    int& count = mode == LockMode::Write ? doc->m_writeLocks : doc->m_readLocks;
    // Unlocking more often than locking answers eNotApplicable and leaves the count at 0.
    if (count == 0)
        return Es::eNotApplicable;
    --count;
    return Es::eOk;
}

void DocumentManager::addReactor(DocManagerReactor* reactor)
{
    // Null and duplicates are ignored, so one removeReactor always detaches a reactor.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void DocumentManager::removeReactor(DocManagerReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// Scopes nest: the previous message document is saved here and restored on destruction.
DocumentManager::MessageScope::MessageScope(Document* doc) : m_previous(documentManager().m_messageDoc)
{
    documentManager().m_messageDoc = doc;
}

DocumentManager::MessageScope::~MessageScope()
{
    DocumentManager& dm = documentManager();
    // A previous document closed meanwhile is not restored; the message document becomes null
    // instead.
    dm.m_messageDoc = dm.isOpen(m_previous) ? m_previous : nullptr;
}

DocumentLock::DocumentLock(Document* doc, LockMode mode) : m_mode(mode)
{
    // A null or closed doc fails in lockDocument before doc is dereferenced below.
    m_status = documentManager().lockDocument(doc, mode);
    if (m_status == Es::eOk)
        m_serial = doc->m_serial;
}

DocumentLock::~DocumentLock()
{
    // By serial: the document may have been closed (and its memory reused) meanwhile.
    if (Document* doc = m_serial ? documentManager().bySerial(m_serial) : nullptr)
        documentManager().unlockDocument(doc, m_mode);
}

}  // namespace cad
