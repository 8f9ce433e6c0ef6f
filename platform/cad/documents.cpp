/*
 * Keeps the open documents, each owning its database, and tells Qt signal listeners and registered
 * reactors as documents are added, activated and closed. Reactors run in the middle of these calls
 * and may close documents or change the reactor list, so each step checks isOpen again before it
 * goes on. MessageScope makes a document current for module messages and restores the previous one
 * when the scope ends.
 */
#include "documents.h"

#include "linker.h"

#include <QFileInfo>
#include <algorithm>

namespace cad {

Document::Document(const QString& fileName) : m_fileName(fileName), m_database(std::make_unique<Database>()) {}
Document::~Document() = default;

QString Document::docTitle() const { return QFileInfo(m_fileName).fileName(); }

DocumentManager& documentManager()
{
    static DocumentManager* manager = new DocumentManager;  // lives as long as the process
    return *manager;
}

// Inside a MessageScope, the message's document counts as current ahead of the active one.
Document* DocumentManager::curDocument() const { return m_messageDoc ? m_messageDoc : m_active; }

bool DocumentManager::isOpen(Document* doc) const
{
    return doc && std::find(m_documents.begin(), m_documents.end(), doc) != m_documents.end();
}

template <class Fn>
void DocumentManager::notify(Fn fn)
{
    // A reactor may add or remove reactors from its handler: walk a copy and skip removed ones.
    const std::vector<DocManagerReactor*> list = m_reactors;
    for (DocManagerReactor* r : list) {
        if (std::find(m_reactors.begin(), m_reactors.end(), r) == m_reactors.end())
            continue;
        try {
            fn(r);
        } catch (...) {
            // A reactor's failure must not stop the others or reach the host.
        }
    }
}

Document* DocumentManager::addDocument(const QString& fileName)
{
    auto* doc = new Document(fileName);
    m_documents.push_back(doc);
    emit documentAdded(doc);
    notify([doc](DocManagerReactor* r) { r->documentCreated(doc); });
    // A reactor or module may have closed the new document. Each later step runs only while it is
    // still open, and nullptr is returned if it is gone.
    if (isOpen(doc)) {
        MessageScope scope(doc);
        sendMessageToModules(kLoadDwgMsg);
    }
    if (isOpen(doc))
        activateDocument(doc);
    return isOpen(doc) ? doc : nullptr;
}

// The counter is incremented before use, so each call gets a new number.
Document* DocumentManager::createNewDocument()
{
    // Untitled names keep counting up, as they do while the host runs.
    return addDocument(QStringLiteral("Drawing%1.dwg").arg(++m_untitled));
}

Document* DocumentManager::openDocument(const QString& path, Es* status)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (status)
            *status = Es::eFileNotFound;
        return nullptr;
    }
    if (status)
        *status = Es::eOk;
    // The absolute path is stored, and docTitle shows only its file name.
    return addDocument(info.absoluteFilePath());
}

Es DocumentManager::activateDocument(Document* doc)
{
    if (!isOpen(doc))
        return Es::eInvalidInput;
    if (m_active == doc)
        return Es::eOk;
    m_active = doc;
    emit activeDocumentChanged(doc);
    notify([doc](DocManagerReactor* r) { r->documentActivated(doc); });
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
    if (!isOpen(doc))
        return Es::eOk;  // closed from inside a reactor
    // The name is copied because documentDestroyed runs after the document is deleted.
    const QString name = doc->fileName();
    m_documents.erase(std::find(m_documents.begin(), m_documents.end(), doc));
    if (m_active == doc)
        m_active = nullptr;
    if (m_messageDoc == doc)
        m_messageDoc = nullptr;
    emit documentRemoved(doc);
    delete doc;
    notify([&name](DocManagerReactor* r) { r->documentDestroyed(name); });
    // The document last in the list becomes active; with no documents left, listeners are told of
    // a null active document.
    if (!m_active && !m_documents.empty())
        activateDocument(m_documents.back());
    else if (!m_active)
        emit activeDocumentChanged(nullptr);
    return Es::eOk;
}

void DocumentManager::closeAllDocuments()
{
    while (!m_documents.empty())
        closeDocument(m_documents.back());
}

void DocumentManager::addReactor(DocManagerReactor* reactor)
{
    // Null and duplicate reactors are ignored.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void DocumentManager::removeReactor(DocManagerReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

DocumentManager::MessageScope::MessageScope(Document* doc) : m_previous(documentManager().m_messageDoc)
{
    documentManager().m_messageDoc = doc;
}

DocumentManager::MessageScope::~MessageScope()
{
    DocumentManager& dm = documentManager();
    // Nested scopes restore the outer document, unless it has been closed in the meantime.
    dm.m_messageDoc = dm.isOpen(m_previous) ? m_previous : nullptr;
}

}  // namespace cad
