#pragma once
// The plug-in's one document reactor: a drawing created or opened runs the open-drawing lists of
// every group and, while a BOM or General BOM page exists, is passed to those pages with every
// entity of its model space and gets its database reactor; a drawing about to close runs the
// close-drawing lists and leaves the pages (again only while such a page exists); a drawing saved
// under another name takes it on the pages.
#include "cad/documents.h"

class CDocReactor : public cad::DocManagerReactor {
public:
    // With `autoRegister` it registers itself with the document manager; the destructor then
    // unregisters it, so it is told of each document event once.
    explicit CDocReactor(bool autoRegister = true);
    ~CDocReactor() override;
    CDocReactor(const CDocReactor&) = delete;
    CDocReactor& operator=(const CDocReactor&) = delete;

    void documentCreated(cad::Document* doc) override;
    void documentToBeDestroyed(cad::Document* doc) override;
    void documentDestroyed(const QString& fileName) override;
    void documentRenamed(cad::Document* doc, const QString& oldFileName) override;

private:
    bool m_autoRegistered = false;
};

// From start-up to unload; null outside that time.
extern CDocReactor* g_docReactor;

// Start-up: makes g_docReactor when there is none. Unload: deletes it.
void CreateDocReactor();
void DeleteDocReactor();
