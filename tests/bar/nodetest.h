#pragma once
// A fixture for the node tree's tests: a module folder of its own (so Container/ is fresh), no
// configuration in the registry, message boxes answered and recorded, and a host main window to
// dock the bar in.
#include "../support/qtprinters.h"
#include "bar/app/globals.h"
#include "bar/app/startsplash.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/nodes/barnode.h"
#include "cad/application.h"
#include "cad/editor.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace nodetest {

inline const QString kBase = QLatin1String(kRootRegistryKey);
// The key of group `name`.
inline QString GroupKey(const QString& name) { return kBase + QStringLiteral("Container\\") + name + u'\\'; }
// The key of page `page` of group `group`, and of its function folder `folder`.
inline QString PageKey(const QString& group, const QString& page)
{
    return GroupKey(group) + QStringLiteral("Container\\") + page + u'\\';
}
inline QString FolderKey(const QString& group, const QString& page, const QString& folder)
{
    return PageKey(group, page) + QStringLiteral("Container\\") + folder + u'\\';
}

inline void SetText(const QString& key, const QString& name, const QString& value)
{
    CRegistryKey k;
    ASSERT_TRUE(k.Create(os::HKEY_LOCAL_MACHINE, key));
    ASSERT_TRUE(k.SetString(name, value));
}
inline void SetNumber(const QString& key, const QString& name, uint32_t value)
{
    CRegistryKey k;
    ASSERT_TRUE(k.Create(os::HKEY_LOCAL_MACHINE, key));
    ASSERT_EQ(k.SetDword(name, value), os::ERROR_SUCCESS);
}
inline void MakeKey(const QString& key)
{
    CRegistryKey k;
    ASSERT_TRUE(k.Create(os::HKEY_LOCAL_MACHINE, key));
}
inline bool HasKey(const QString& key)
{
    CRegistryKey k;
    return k.KeyExists(os::HKEY_LOCAL_MACHINE, key);
}
inline std::optional<QString> Text(const QString& key, const QString& name)
{
    CRegistryKey k;
    QString value;
    if (!k.Open(os::HKEY_LOCAL_MACHINE, key) || !k.GetString(name, value))
        return std::nullopt;
    return value;
}
inline std::optional<uint32_t> Number(const QString& key, const QString& name)
{
    CRegistryKey k;
    uint32_t value = 0;
    if (!k.Open(os::HKEY_LOCAL_MACHINE, key) || !k.GetDword(name, value))
        return std::nullopt;
    return value;
}
// The names of every value of a key, in creation order.
inline QStringList ValueNames(const QString& key)
{
    CRegistryKey k;
    QStringList names;
    if (!k.Open(os::HKEY_LOCAL_MACHINE, key))
        return names;
    QString name;
    uint32_t type = 0;
    QByteArray data;
    for (uint32_t i = 0; os::RegEnumValue(k.Handle(), i, &name, &type, &data) == os::ERROR_SUCCESS; ++i)
        names << name;
    return names;
}
inline void DeleteConfiguration()
{
    CRegistryKey k;
    k.DeleteKey(os::HKEY_LOCAL_MACHINE, kBase.chopped(1));
}

// The root as the node a change goes through, for tests that write below keys of their own: it
// has no identity and is always held.
inline CBarNode& RootOwner()
{
    static CBarNode* root = [] {
        auto* node = new CBarNode;
        node->SetRegKey(kBase);
        return node;
    }();
    return *root;
}

// A display order key below `key`.
inline void SetOrder(const QString& key, const QStringList& names)
{
    const QString order = key + QStringLiteral("TL_ITEM_SEQUENCE\\");
    SetNumber(order, QStringLiteral("ITEMNUM"), uint32_t(names.size()));
    for (int i = 0; i < names.size(); ++i)
        SetText(order, QStringLiteral("ITEM%1").arg(i), names[i]);
}

inline void WriteFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 16 x 15 icon: red with a black (transparent) left column.
inline void WriteIcon(const QString& path, QRgb colour = qRgb(255, 0, 0))
{
    QImage image(16, 15, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < 15; ++y)
        image.setPixel(0, y, qRgb(0, 0, 0));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, "BMP"));
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldModuleFolder = GetModuleFolder();
        ASSERT_TRUE(m_dir.isValid());
        SetModuleFolder(m_dir.path());
        DeleteConfiguration();
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
            boxes << box.text;
            return ui::defaultAnswer(box.type);
        });
        cad::clearCommandLineText();
        g_genBomPageCount = 0;
        g_bomProgramInstalled = 0;
    }
    void TearDown() override
    {
        DeleteMainBar();
        CloseSplash();
        cad::setMainWindow(nullptr);
        m_window.reset();
        DeleteConfiguration();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        SetModuleFolder(m_oldModuleFolder);
        g_genBomPageCount = 0;
        g_bomProgramInstalled = 0;
    }

    QString Container() const { return GetModuleFolder() + QStringLiteral("Container/"); }
    // No bar, no store and no plug-in folder: where each case of a table starts.
    void StartAfresh() const
    {
        DeleteMainBar();
        DeleteConfiguration();
        QDir(Container()).removeRecursively();
    }

    // The bar as the plug-in makes it at start-up, in a host main window; kept in g_mainBar.
    CMainDockBar* MakeBar()
    {
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(new QWidget);
        m_window->resize(800, 600);
        cad::setMainWindow(m_window.get());
        m_window->show();
        auto* bar = new CMainDockBar;
        g_mainBar = bar;
        EXPECT_TRUE(bar->CreateBarWindow(m_window.get()));
        bar->SetUpDocking();
        QCoreApplication::processEvents();
        return bar;
    }
    // The host destroys its window, and with it the bar, while the plug-in still holds it.
    // What the host does when it quits, before it unloads the modules.
    void DestroyHostWindow()
    {
        cad::ControlBar::destroyAllWindows();
        cad::setMainWindow(nullptr);
        m_window.reset();
    }

    QStringList boxes;
    std::unique_ptr<QMainWindow> m_window;

private:
    QTemporaryDir m_dir;
    QString m_oldModuleFolder;
    ui::MessageBoxAnswerer m_oldAnswerer;
};

}  // namespace nodetest
