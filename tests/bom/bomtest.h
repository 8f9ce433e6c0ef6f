#pragma once
// What the BOM page tests share: a bar with one group holding a BOM page ("B") or a General BOM
// page ("N"), a fresh drawing, entities made with BOM data, and the rows as texts.
#include "../bar/drawingfixture.h"
#include "../bar/nodetest.h"
#include "bar/drawing/bomscan.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "bom/bompage.h"
#include "bom/tree/columntree.h"
#include "bom/genbompage.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "os/language.h"

namespace bomtest {

using namespace nodetest;
using namespace drawingtest;

inline QString PageKey(const QString& name)
{
    return GroupKey("G") + "Container\\" + name + u'\\';
}

class BomPageTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        // The tests check the English texts of the message table, whatever the system's language.
        m_systemTable = g_messageTable;
        g_messageTable = CMessageTable(os::LANG_ENGLISH_US);
        cad::setHeadless(true);
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createNewDocument();
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        NodeTest::TearDown();
        cad::documentManager().closeAllDocuments();
        g_messageTable = m_systemTable;
    }

    // A bar whose group holds one page of the TYPE, counting the open drawings.
    template <class Page> Page* OpenPage(const QString& name, uint32_t type)
    {
        SetNumber(kBase, "DYNAGENBOM", 1);
        SetNumber(PageKey(name), "TYPE", type);
        MakeBar();
        ScanDrawingsForBom();
        CPageNode* page = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0);
        return page->ContentAs<Page>();
    }
    QString PageFolder(const QString& name) const { return Container() + "G/" + name + u'/'; }

    // The rows depth first: "<indent>column 0|1|2|3|4", an entity row's key as "#"; a group's
    // entities as their rows will show them when it is opened.
    static QStringList Rows(CColumnTree* tree)
    {
        QStringList lines;
        const auto line = [&](int level, const std::function<QString(int)>& text) {
            QStringList texts;
            for (int c = 0; c < 5; ++c)
                texts << text(c);
            if (level == 2)
                texts[0] = "#";
            if (level == 0)
                texts[0] = "dwg";
            lines << QString(2 * level, u' ') + texts.join(u'|');
        };
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
            const ColumnTreeItem* row = CColumnTree::Row(item);
            line(level, [&](int c) { return row->GetColumnText(c); });
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), level + 1);
            if (level == 1 && item->childCount() == 0)
                for (const EntityEntry* e = row->FirstEntity(); e; e = e->next)
                    line(2, [&](int c) { return tree->EntityText(*e, c); });
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    // Changes an entity of the current drawing under its lock.
    template <class T> static void Change(cad::ObjectId id, const std::function<void(T&)>& change)
    {
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<T> entity(id, cad::OpenMode::ForWrite, true);
        ASSERT_TRUE(entity);
        change(*entity);
    }
    static void SetData(cad::ObjectId id, const cad::XData& data)
    {
        Change<cad::Entity>(id, [&](cad::Entity& e) { EXPECT_EQ(e.setXData(data), cad::Es::eOk); });
    }
    static void Erase(cad::ObjectId id, bool erasing = true)
    {
        Change<cad::Entity>(id, [&](cad::Entity& e) { EXPECT_EQ(e.erase(erasing), cad::Es::eOk); });
    }
    static void AddLayer(const char* name)
    {
        cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::LayerTable> table(cad::curDoc()->database()->layerTableId(), cad::OpenMode::ForWrite);
        auto* layer = new cad::LayerTableRecord;
        layer->setName(name);
        ASSERT_EQ(table->add(layer), cad::Es::eOk);
        layer->close();
    }
    static QString KeyOf(cad::ObjectId id)
    {
        QString key;
        FormatHandleText(key, id.entityName());
        return key;
    }

private:
    CMessageTable m_systemTable;
};

}  // namespace bomtest
