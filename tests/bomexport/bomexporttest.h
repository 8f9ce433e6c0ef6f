#pragma once
// What the BOM export tests share: counts as the tree list hands them over, message boxes answered
// and recorded, and a folder of their own.
#include "../support/qtprinters.h"
#include "bom/bomcounts.h"

#include "cad/documents.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
QT_END_NAMESPACE

namespace bomtest {

inline BomGroupCount Group(const QString& id, const QString& name, const QString& count, const QString& length,
                           const QString& memo = {})
{
    return BomGroupCount{id, name, count, length, memo, {}};
}

// Two drawings of two and one groups, and a third without groups.
inline BomCounts SampleCounts(const QString& folder)
{
    return {
        {"A.dwg <" + folder + "one/>",
         "3",
         "12.5",
         {Group("A1", "Pipe", "2", "12.500000", "hot"), Group("B2", "Valve", "1", "0.000000")}},
        {"B.DWG <" + folder + "two/>", "1", "3", {Group("C3", "Beam", "1", "3.00")}},
        {"Empty.dwg <" + folder + "three/>", "", "", {}},
    };
}

// A fresh host with one new drawing that has these layers besides 0.
inline void NewDrawing(const QStringList& layers = {})
{
    cad::documentManager().closeAllDocuments();
    cad::documentManager().createNewDocument();
    cad::Document* doc = cad::curDoc();
    cad::DocumentLock lock(doc);
    cad::ObjectPtr<cad::LayerTable> table(doc->database()->layerTableId(), cad::OpenMode::ForWrite);
    for (const QString& name : layers) {
        auto* layer = new cad::LayerTableRecord;
        layer->setName(name.toStdString());
        EXPECT_EQ(table->add(layer), cad::Es::eOk);
        layer->close();
    }
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BomExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        folder = m_tmp.path() + u'/';
        m_old = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            boxes << r.text;
            captions << r.caption;
            return ui::defaultAnswer(r.type);
        });
    }
    void TearDown() override { ui::setMessageBoxAnswerer(m_old); }

    QString folder;
    QStringList boxes;
    QStringList captions;

private:
    QTemporaryDir m_tmp;
    ui::MessageBoxAnswerer m_old;
};

}  // namespace bomtest
