#pragma once
// The document manager: the open drawings, the current one, and the reactors told when a
// drawing is created, is about to be destroyed, is destroyed or becomes active.
#include "database.h"
#include "result.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace cad {

class Document {
public:
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The drawing's file path, or its name ("Drawing1.dwg") while it was never saved.
    QString fileName() const { return m_fileName; }
    // The name shown on its tab: the file name without its folder.
    QString docTitle() const;
    Database* database() const { return m_database.get(); }

private:
    friend class DocumentManager;
    explicit Document(const QString& fileName);
    QString m_fileName;
    std::unique_ptr<Database> m_database;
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

    // A new empty drawing named "Drawing<n>.dwg", made active.
    Document* createNewDocument();
    // A document for a drawing file (an existing file), made active. Reading its contents into
    // the database comes with the drawing files. Null with eFileNotFound when there is no file.
    Document* openDocument(const QString& path, Es* status = nullptr);
    Es activateDocument(Document* doc);
    // Tells the reactors, removes the document and activates the last remaining one.
    Es closeDocument(Document* doc);
    void closeAllDocuments();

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

private:
    friend DocumentManager& documentManager();
    DocumentManager() = default;
    Document* addDocument(const QString& fileName);
    bool isOpen(Document* doc) const;
    template <class Fn> void notify(Fn fn);

    std::vector<Document*> m_documents;  // owned
    Document* m_active = nullptr;
    Document* m_messageDoc = nullptr;
    std::vector<DocManagerReactor*> m_reactors;
    int m_untitled = 0;
};

DocumentManager& documentManager();
inline Document* curDoc() { return documentManager().curDocument(); }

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
