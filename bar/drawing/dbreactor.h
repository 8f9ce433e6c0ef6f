#pragma once
// The database reactor of one open drawing: tells the bar of entities that changed, were erased
// or were brought back, for the BOM and General BOM pages. Attached while such a page exists;
// once attached it stays until its drawing closes, passing nothing on while no page counts.
#include "cad/database.h"
#include "cad/documents.h"

class CDbReactor : public cad::DatabaseReactor {
public:
    // Keeps the document. With `attach` it also adds itself to the document's database and
    // stores itself in the document's record; the plug-in's own callers do both themselves.
    CDbReactor(bool attach, cad::Document* doc);
    // When it still has a document: clears itself from the document's record (a lookup that
    // makes no record), leaves the document's database and forgets the document.
    ~CDbReactor() override;
    CDbReactor(const CDbReactor&) = delete;
    CDbReactor& operator=(const CDbReactor&) = delete;

    cad::Document* Document() const { return m_doc; }

    // The host tells of a new object once, as appended: it is handled as a change.
    void objectAppended(const cad::Database* db, const cad::DbObject* obj) override { objectModified(db, obj); }
    void objectModified(const cad::Database* db, const cad::DbObject* obj) override;
    void objectErased(const cad::Database* db, const cad::DbObject* obj, bool erased) override;

private:
    cad::Document* m_doc = nullptr;
};

// A BOM or a General BOM page counts: the reactors and the close lists act only then.
bool IsBomCounting();

// Gives the document a database reactor when its record holds none: made, stored in the record,
// added to the database. True when the document has one afterwards.
bool AttachDbReactor(cad::Document* doc);
