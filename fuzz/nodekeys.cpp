// The bar's node keys: an order key (ITEMNUM and ITEM<n>) read, written back and read again, and
// a key tree copied exactly and the forgiving way, each copy compared with its source. The input
// is registry values (writeRegistryValues) in a small tree below the plug-in's key.
#include "fuzzsupport.h"

#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/treecopy.h"

#include <QMap>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kBase = QString::fromLatin1(kRootRegistryKey) + QStringLiteral("Fuzz\\");
const QString kOrderKey = kBase + QStringLiteral("TL_ITEM_SEQUENCE\\");

// Every key below `path` (relative to it, "" the key itself) with its values as text, in order;
// with `forgiving`, only the values a forgiving copy takes.
using Tree = QMap<QString, QStringList>;

void dump(const QString& path, const QString& relative, bool forgiving, Tree& tree)
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, path))
        return;
    QList<RegistryValue> values;
    ReadRegistryValues(key.Handle(), values);
    QStringList& lines = tree[relative];
    for (const RegistryValue& value : values)
        if (!forgiving || value.type == os::REG_SZ || value.type == os::REG_DWORD)
            lines << QStringLiteral("%1 %2 %3").arg(value.name).arg(value.type).arg(QString::fromLatin1(value.data.toHex()));
    // The forgiving copy writes texts first, then numbers.
    lines.sort();
    QStringList children;
    CBarNode::ReadSubKeyNames(key, children);
    key.Close();
    for (const QString& child : children)
        dump(path + child + u'\\', relative + child + u'\\', forgiving, tree);
}

void mustHold(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "node keys: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::clearRegistry();
    QStringList keys;
    for (const char* path : {"", "TL_ITEM_SEQUENCE\\", "a\\", "B\\", "a\\c\\", "a\\C\\d\\", "Container\\",
                             "Container\\x\\", "\xe9\x96\xa5\\"})
        keys << kBase + QString::fromUtf8(path);
    QStringList names;
    for (const char* name : {"ITEMNUM", "ITEM0", "ITEM1", "ITEM2", "ITEM3", "", "Name", "NAME", "\xe9\x96\xa5"})
        names << QString::fromUtf8(name);
    fuzz::writeRegistryValues(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), keys, names);

    QStringList order;
    CBarNode::ReadOrderKey(kOrderKey, order);
    CBarNode root;  // the order's writes go through the root, which is always held
    root.SetRegKey(QLatin1String(kRootRegistryKey));
    if (CBarNode::WriteOrderKey(root, kOrderKey, order)) {
        QStringList again;
        CBarNode::ReadOrderKey(kOrderKey, again);
        mustHold(again == order, "an order written does not read back");
    }

    for (const TreeCopy mode : {TreeCopy::Exact, TreeCopy::Forgiving}) {
        const bool forgiving = mode == TreeCopy::Forgiving;
        const QString copy = QString::fromLatin1(kRootRegistryKey) + (forgiving ? QStringLiteral("Forgiving\\")
                                                                                : QStringLiteral("Exact\\"));
        if (!CopyKeyTree(kBase, copy, mode))
            continue;
        Tree source, copied;
        dump(kBase, QString(), forgiving, source);
        dump(copy, QString(), false, copied);
        mustHold(source == copied, forgiving ? "a forgiving copy differs from its source" : "a copy differs from its source");
    }
    mustHold(!CopyKeyTree(kBase, kBase + QStringLiteral("a\\inside"), TreeCopy::Exact), "a copy into its own subtree");
    return 0;
}
