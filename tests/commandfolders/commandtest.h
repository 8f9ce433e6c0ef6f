#pragma once
// A fixture for the command folders: the group dialogs' fixture (own module folder, no
// configuration, message boxes recorded, file dialogs answered from a queue), a drawing in the
// host, a stand-in
// for the icon editor at TVTLSYS/Pixmerl.exe that records its command lines and writes a bitmap
// of the asked size, and stand-ins in the host's Lisp for the outside functions TVTL_SENDMAIL and
// TVTL_SHELLOPEN, which record their arguments. The BOM wizard's `lumeko` is the real module's
// (LoadWizardModule).
#include "../bar/postrecorder.h"
#include "../groups/groupstest.h"

#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/commandtree/commandtreectrl.h"
#include "commandfolders/softtablet/softtabletwnd.h"

#include "cad/documents.h"
#include "cad/inputstream.h"
#include "cad/linker.h"
#include "cad/lisp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <deque>
#include <vector>

namespace commandtest {

using namespace groupstest;

inline const QString kPageKey = GroupKey("G") + QStringLiteral("Container\\P\\");
inline QString FolderKey(const QString& name) { return kPageKey + QStringLiteral("Container\\") + name + u'\\'; }
// The key of an item of folder F.
inline QString ItemKey(const QString& item, const QString& folder = QStringLiteral("F"))
{
    return FolderKey(folder) + QStringLiteral("Container\\") + item + u'\\';
}
inline QString OrderKey(const QString& folder = QStringLiteral("F"))
{
    return FolderKey(folder) + QStringLiteral("Container\\");
}

// An item's values as the folders store them.
struct StoredItem {
    QString command;
    QString icon;  // LIMG of a list item, IMG of the others
    QString small;  // SIMG of a list item
    QString program;
    uint32_t lock = 0;
};

class CommandTest : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        cad::setHeadless(true);
        cad::inputStream().clear();
        if (!cad::curDoc())
            cad::documentManager().createNewDocument();
        InstallIconEditor();
        DefineLispStandIns();
    }
    void TearDown() override
    {
        for (const char* name : {"TVTL_SENDMAIL", "TVTL_SHELLOPEN"})
            cad::undefineLispFunction(QString::fromLatin1(name));
        cad::unloadModule(WizardModule(), false, true);
        cad::inputStream().clear();
        GroupsTest::TearDown();
    }
    QString FolderPath(const QString& folder = QStringLiteral("F")) const { return Container() + "G/P/" + folder + u'/'; }
    QString GroupPath() const { return Container() + "G/"; }

    // The configuration of one out-bar page with folder `name` of the TYPE, then the bar; the
    // content of that folder.
    template <class T> T* OpenFolder(int type, const QString& name = QStringLiteral("F"))
    {
        SetNumber(kPageKey, "TYPE", 1);
        SetNumber(FolderKey(name), "TYPE", uint32_t(type));
        MakeBar();
        return Content<T>(name);
    }
    template <class T> T* Content(const QString& name = QStringLiteral("F")) const
    {
        for (CFolderNode* folder : Page()->Folders())
            if (folder->GetName() == name)
                return folder->ContentAs<T>();
        return nullptr;
    }
    COutBarPage* Page() const { return g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0)->OutBarPage(); }
    // The bar is built again from the registry.
    void ReopenBar()
    {
        DeleteMainBar();
        MakeBar();
    }

    // Stores an item below folder F's key.
    static void StoreItem(const QString& key, const StoredItem& item, bool list)
    {
        SetText(key, "COMMAND", item.command);
        SetText(key, list ? "LIMG" : "IMG", item.icon);
        if (list)
            SetText(key, "SIMG", item.small);
        SetText(key, "LOADPRG", item.program);
        SetNumber(key, "LOCK", item.lock);
    }
    static StoredItem ReadItem(const QString& key, bool list)
    {
        StoredItem item;
        item.command = Text(key, "COMMAND").value_or("<none>");
        item.icon = Text(key, list ? "LIMG" : "IMG").value_or("<none>");
        if (list)
            item.small = Text(key, "SIMG").value_or("<none>");
        item.program = Text(key, "LOADPRG").value_or("<none>");
        item.lock = Number(key, "LOCK").value_or(99);
        return item;
    }
    static QStringList StoredOrder(const QString& containerKey)
    {
        QStringList order;
        const QString key = containerKey + QStringLiteral("TL_ITEM_SEQUENCE\\");
        const uint32_t n = Number(key, "ITEMNUM").value_or(0);
        for (uint32_t i = 0; i < n; ++i)
            order << Text(key, QStringLiteral("ITEM%1").arg(i)).value_or("<none>");
        return order;
    }
    // A bitmap of the size and colour, black in its top-left corner.
    static void WriteBitmap(const QString& path, QSize size, QRgb colour = qRgb(0, 128, 255))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path, "BMP"));
    }

    // The icon editor's runs, one "width|height|path|" line each.
    QStringList EditorRuns() const { return GroupsTest::EditorRuns(QStringLiteral("Pixmerl.exe")); }

    // The calls of the Lisp stand-ins, each "name|argument|argument|...".
    std::vector<QString> lispCalls;
    // The BOM wizard's module of the build, loaded as the main plug-in loads it; unloaded after
    // the test.
    static QString WizardModule()
    {
        return QString::fromLocal8Bit(qgetenv("VANTREL_BIN")) + QStringLiteral("/TVTLSYS/TvLumeko.arx");
    }
    static void LoadWizardModule() { ASSERT_TRUE(cad::loadModule(WizardModule())); }

private:
    void InstallIconEditor()
    {
        QDir().mkpath(SysFolder());
        for (QSize size : {QSize(32, 32), QSize(16, 15), QSize(24, 24)})
            WriteBitmap(SysFolder() + QStringLiteral("blank%1x%2.bmp").arg(size.width()).arg(size.height()), size,
                        qRgb(255, 255, 0));
        const QString path = SysFolder() + QStringLiteral("Pixmerl.exe");
        const QByteArray script = "#!/bin/sh\n"
                                  "dir=\"$(dirname \"$0\")\"\n"
                                  "printf '%s|' \"$@\" >> \"$dir/Pixmerl.exe.log\"; echo >> \"$dir/Pixmerl.exe.log\"\n"
                                  "cp \"$dir/blank$1x$2.bmp\" \"$3\"\n";
        WriteFile(path, script);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }

    void DefineLispStandIns()
    {
        auto recorder = [this](const char* name) {
            return [this, name](const std::vector<cad::LispValue>& args) {
                QString call = QString::fromLatin1(name);
                for (const cad::LispValue& arg : args)
                    call += u'|' + arg.print(false);
                lispCalls.push_back(call);
                return cad::LispResult::ok(cad::LispValue::t());
            };
        };
        cad::defineLispFunction(QStringLiteral("TVTL_SENDMAIL"), recorder("TVTL_SENDMAIL"));
        cad::defineLispFunction(QStringLiteral("TVTL_SHELLOPEN"), recorder("TVTL_SHELLOPEN"));
    }
};

}  // namespace commandtest
