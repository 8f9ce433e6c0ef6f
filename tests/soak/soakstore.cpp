// A long run of several hosts on one registry store and one plug-in folder: each worker adds,
// renames, deletes, copies and pastes groups and pages, gives a name one of its groups had to
// another, changes settings and the contents of its pages (General BOM rules, browser home
// addresses, group command lists), adds words to one Word Bank file, opens its Manage dialog (OK
// with or without a word of its own) and quits (purges) now and then, through the node tree's own
// operations; it also acts on other workers' groups and pages from a tree it read a while before
// (a change, a rename, a new page, a delete, a content write), where a node renamed or deleted
// meanwhile, or whose name another node bears now, must be said to be so and nothing written; a
// delete that goes through must have deleted the node that was read (its mark file's token). One more process starts and quits in a
// loop, and one renames groups of its own in child processes killed at a random point of the
// rename. At the end every file of every node the store names must be there, no key may be a
// ghost (a node without its folder), no two siblings may bear one name, no move may be left
// unsettled, every word told added must be in the word file, and no rename may have been refused
// but for a node that was gone.
//
//   soak_store run FOLDER SECONDS [WORKERS]   a fresh store and plug-in folder in FOLDER, the run,
//                                             the check; exit 0 when all held
//   soak_store check FOLDER                   the check alone, after a run
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/base/scratchfolder.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/groupdialog/addcmdlistbox.h"
#include "bom/genbompage.h"
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordfile.h"
#include "commandfolders/wordbank/wordlistctrl.h"
#include "os/files.h"
#include "os/registry.h"
#include "../support/faultshim.h"
#include "tvtavelin/contentkinds.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <vector>

namespace {

const char kSoakGroupMark[] = "soak-group.txt";
const char kSoakPageMark[] = "soak-page.txt";
const char kSoakSharedGroup[] = "Shared";
const char kSoakWordPage[] = "Words";
// What a change to a node that another host renamed or deleted meanwhile says.
const char kSoakGone[] = "was renamed or deleted meanwhile";

struct SoakTally {
    long ok = 0;
    long failed = 0;
};
using SoakTallies = std::map<QString, SoakTally>;

QString SoakBaseKey() { return QLatin1String(kRootRegistryKey); }
QString SoakGroupKey(const QString& group) { return SoakBaseKey() + QStringLiteral("Container\\") + group + u'\\'; }
QString SoakContainer() { return GetModuleFolder() + QStringLiteral("Container/"); }
QString SoakWordFile()
{
    return SoakContainer() + QLatin1String(kSoakSharedGroup) + u'/' + QLatin1String(kSoakWordPage) +
           QStringLiteral("/WordBank.dat");
}

// Points this process at the run's store and plug-in folder, with a temporary folder of its own
// (the clip record lives there: each worker pastes what it copied).
void SoakUseFolder(const QString& folder, const QString& tempName)
{
    qputenv("CADHOST_REGISTRY", QFile::encodeName(folder + QStringLiteral("/registry.db")));
    const QString temp = folder + u'/' + tempName;
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    os::setRegistryPath(folder + QStringLiteral("/registry.db"));
    SetModuleFolder(folder + QStringLiteral("/module/"));
}

bool SoakMakeKey(const QString& key)
{
    CRegistryKey k;
    return k.Create(os::HKEY_LOCAL_MACHINE, key);
}

bool SoakMark(const QString& folder, const char* mark, const QString& text)
{
    return QDir().mkpath(folder) && os::replaceFile(folder + QLatin1String(mark), text.toUtf8());
}

// What a mark file holds: the token of the node it was written for.
QString SoakToken(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The soak's own lock, across its processes (flock on a file of the run's folder): a Paste and the
// new tokens of its copy's marks hold it alone, a read of a stale tree and its tokens shared, so
// that no tree is read with a copy's mark still holding its source's token.
class SoakPasteLock {
public:
    SoakPasteLock(const QString& folder, bool alone)
        : m_fd(::open(QFile::encodeName(folder + QStringLiteral("/paste.lock")).constData(), O_RDWR | O_CREAT, 0644))
    {
        if (m_fd >= 0)
            ::flock(m_fd, alone ? LOCK_EX : LOCK_SH);
    }
    ~SoakPasteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SoakPasteLock(const SoakPasteLock&) = delete;
    SoakPasteLock& operator=(const SoakPasteLock&) = delete;

private:
    int m_fd;
};

// The store and folders a run starts from: the shared group with the Word Bank's page, and two
// groups of one page for each worker.
bool SoakSetUp(int workers)
{
    bool ok = SoakMakeKey(SoakBaseKey() + QStringLiteral("Container\\"));
    QStringList groups{QLatin1String(kSoakSharedGroup)};
    for (int w = 0; w < workers; ++w)
        groups << QStringLiteral("W%1-a").arg(w) << QStringLiteral("W%1-b").arg(w);
    groups << QStringLiteral("K-a") << QStringLiteral("K-b");
    for (const QString& group : groups) {
        const QString page = group == QLatin1String(kSoakSharedGroup) ? QLatin1String(kSoakWordPage) : QStringLiteral("P");
        ok = SoakMakeKey(SoakGroupKey(group) + QStringLiteral("Container\\") + page + u'\\') && ok;
        ok = SoakMark(SoakContainer() + group + u'/', kSoakGroupMark, group) && ok;
        ok = SoakMark(SoakContainer() + group + u'/' + page + u'/', kSoakPageMark, page) && ok;
    }
    return ok;
}

class SoakWorker {
public:
    SoakWorker(int id, quint32 seed, const QString& folder) : m_id(id), m_random(seed), m_folder(folder)
    {
        ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
            m_messages << box.text;
            return ui::defaultAnswer(box.type);
        });
        m_root = std::make_unique<CRootNode>(nullptr);
    }

    void Run(qint64 until)
    {
        struct Op {
            const char* name;
            int weight;
            bool (SoakWorker::*run)();
        };
        static const Op kOps[] = {
            {"group add", 6, &SoakWorker::AddGroup},      {"group rename", 8, &SoakWorker::RenameGroup},
            {"group delete", 4, &SoakWorker::DeleteGroup}, {"group paste", 5, &SoakWorker::PasteGroup},
            {"page add", 8, &SoakWorker::AddPage},        {"page rename", 8, &SoakWorker::RenamePage},
            {"page delete", 5, &SoakWorker::DeletePage},   {"page paste", 5, &SoakWorker::PastePage},
            {"settings", 8, &SoakWorker::Settings},       {"word add", 12, &SoakWorker::AddWord},
            {"word manage", 5, &SoakWorker::ManageWords}, {"stale act", 10, &SoakWorker::StaleAct},
            {"stale delete", 5, &SoakWorker::StaleDelete}, {"stale content", 6, &SoakWorker::StaleContent},
            {"content write", 6, &SoakWorker::ContentWrite}, {"name reuse", 4, &SoakWorker::ReuseName},
            {"quit", 2, &SoakWorker::Quit},
        };
        int total = 0;
        for (const Op& op : kOps)
            total += op.weight;
        while (QDateTime::currentMSecsSinceEpoch() < until) {
            int pick = int(m_random.bounded(total));
            const Op* chosen = kOps;
            for (const Op& op : kOps) {
                if (pick < op.weight) {
                    chosen = &op;
                    break;
                }
                pick -= op.weight;
            }
            m_messages.clear();
            m_op = QLatin1String(chosen->name);
            bool ok = (this->*chosen->run)();
            // A node another host renamed or deleted is said so: the host reads its tree anew, as
            // the bar does. Any other message is a failure.
            if (const qsizetype gone = TakeGoneMessages()) {
                Count(QStringLiteral("said gone, tree read anew"), true);
                Count(m_op + QStringLiteral(": said gone"), true);
                for (qsizetype i = 0; i < gone; ++i)
                    Count(QStringLiteral("said gone: messages 266"), true);
                m_root = std::make_unique<CRootNode>(nullptr);
                m_stale.reset();
                ok = true;
            }
            ok = ok && m_messages.isEmpty();
            Count(m_op, ok);
            // What went wrong, for the run's log.
            for (const QString& message : std::as_const(m_messages))
                std::fprintf(stderr, "worker %d, %s: %s\n", m_id, qPrintable(m_op), qPrintable(message));
            QThread::msleep(10 + m_random.bounded(20));
        }
        m_messages.clear();
        Count(QStringLiteral("quit"), Quit() && m_messages.isEmpty());
    }

    void Save() const
    {
        QFile counts(m_folder + QStringLiteral("/counts-%1.txt").arg(m_id));
        if (counts.open(QIODevice::WriteOnly)) {
            for (const auto& [name, tally] : m_tallies)
                counts.write(QStringLiteral("%1\t%2\t%3\n").arg(name).arg(tally.ok).arg(tally.failed).toUtf8());
        }
    }

private:
    // Takes the messages that say a node was gone out of m_messages; how many there were.
    qsizetype TakeGoneMessages()
    {
        return m_messages.removeIf([](const QString& text) { return text.contains(QLatin1String(kSoakGone)); });
    }
    bool Said(const char* words) const
    {
        for (const QString& text : m_messages)
            if (text.contains(QLatin1String(words)))
                return true;
        return false;
    }

    QString NewName(const char* prefix) { return QStringLiteral("%1%2-%3").arg(QLatin1String(prefix)).arg(m_id).arg(++m_serial); }

    void Count(const QString& name, bool ok)
    {
        SoakTally& tally = m_tallies[name];
        (ok ? tally.ok : tally.failed)++;
        if (!ok)
            Log(QStringLiteral("%1 failed: %2").arg(name, m_messages.join(QStringLiteral(" | "))));
    }
    void Log(const QString& line) const
    {
        QFile log(m_folder + QStringLiteral("/worker-%1.log").arg(m_id));
        if (log.open(QIODevice::Append))
            log.write((QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + u' ' + line + u'\n').toUtf8());
    }

    QList<CAppGroupNode*> OwnGroups() const
    {
        QList<CAppGroupNode*> own;
        const QString prefix = QStringLiteral("W%1-").arg(m_id);
        for (CAppGroupNode* group : m_root->Groups())
            if (group->GetName().startsWith(prefix))
                own << group;
        return own;
    }
    template <typename T>
    T* Any(const QList<T*>& list)
    {
        return list.isEmpty() ? nullptr : list[qsizetype(m_random.bounded(quint32(list.size())))];
    }
    CAppGroupNode* Shared() const
    {
        for (CAppGroupNode* group : m_root->Groups())
            if (group->GetName() == QLatin1String(kSoakSharedGroup))
                return group;
        return nullptr;
    }

    // As New Group does: the new node's folder, with its mark, is filled under a name of its own,
    // then put in place in the transaction that makes its key, so that its mark never misses
    // whatever another host does after. Said when it is not made.
    bool MakeNode(CBarNode& parent, const QString& name, const char* mark)
    {
        NewNodeKey made = NewNodeKey::Failed;
        {
            // Let go (its lock too) once in place: the node's writers lock its folder.
            ScratchFolder files(parent.GetFolder());
            if (!files.IsValid() || !SoakMark(files.Path(), mark, name)) {
                // The parent's folder went meanwhile: with the parent, unless something failed.
                if (NodeHeldOrSay(parent))
                    m_messages << QStringLiteral("(no folder for the new node)");
                return false;
            }
            os::RegTransaction transaction;
            made = CreateNewNodeKey(parent, name);
            const bool placed = made == NewNodeKey::Made && files.PutInPlace(parent.GetFolder() + name + u'/');
            if (made == NewNodeKey::Made && (!placed || transaction.commit() != os::ERROR_SUCCESS)) {
                made = NewNodeKey::Failed;
                files.TakeBack();
            }
        }
        return SayNewNodeKey(made, parent, name);
    }
    bool AddGroup()
    {
        if (OwnGroups().size() >= 6)
            return DeleteGroup();
        const QString name = NewName("W");
        if (!MakeNode(*m_root, name, kSoakGroupMark))
            return false;
        auto* group = new CAppGroupNode(m_root.get(), name, int32_t(m_root->Groups().size()));
        m_root->AppendToOrder(name);
        m_root->Groups().append(group);
        group->Save();
        group->SetModified(false);
        group->CreateListFolders();
        return true;
    }
    bool RenameGroup()
    {
        CAppGroupNode* group = Any(OwnGroups());
        if (!group)
            return AddGroup();
        const bool ok = group->Rename(NewName("W"));
        Count(QStringLiteral("rename (all kinds)"), ok || Said(kSoakGone));
        return ok;
    }
    bool DeleteGroup()
    {
        const QList<CAppGroupNode*> own = OwnGroups();
        if (own.size() <= 2)
            return AddGroup();
        CAppGroupNode* group = Any(own);
        group->DeleteStorage();
        m_root->Groups().removeAll(group);
        delete group;
        return true;
    }
    // A copy of one of its own groups or of the shared one, renamed to a name of its own.
    bool PasteGroup()
    {
        CAppGroupNode* source = m_random.bounded(3) == 0 ? Shared() : Any(OwnGroups());
        if (!source)
            return AddGroup();
        if (!source->Copy())
            return false;
        // The copy is a node of its own, and so is each of its pages: a token of its own each,
        // given before a stale tree is read again (one read between them would take the copy's
        // mark, its source's token, for the copy's own).
        SoakPasteLock alone(m_folder, true);
        CAppGroupNode* copy = m_root->PasteGroup();
        if (!copy)
            return Said(kSoakGone) || ((m_messages << QStringLiteral("(nothing pasted)")), false);
        bool marked = Remark(*copy, kSoakGroupMark);
        for (CPageNode* page : copy->Pages())
            marked = Remark(*page, kSoakPageMark) && marked;
        if (!marked)
            m_messages << QStringLiteral("(the copy's marks were not written)");
        const bool renamed = copy->Rename(NewName("W"));
        Count(QStringLiteral("rename (all kinds)"), renamed || Said(kSoakGone));
        if (OwnGroups().size() > 6)
            Count(QStringLiteral("group delete"), DeleteGroup());
        return renamed;
    }
    CAppGroupNode* GroupWithPages(int least)
    {
        QList<CAppGroupNode*> with;
        for (CAppGroupNode* group : OwnGroups())
            if (group->Pages().size() >= least)
                with << group;
        return Any(with);
    }
    // As New Page does, without its windows.
    bool AddPage()
    {
        CAppGroupNode* group = Any(OwnGroups());
        if (!group)
            return AddGroup();
        if (group->Pages().size() >= 4)
            return DeletePage();
        return NewPage(group);
    }
    // As New Page does: its key made where the store still holds the group and no page of the
    // name (with its folder, as MakeNode makes it), then its values and windows.
    bool NewPage(CAppGroupNode* group)
    {
        const QString name = NewName("Q");
        if (!NodeHeldOrSay(*group) || !MakeNode(*group, name, kSoakPageMark))
            return false;
        auto* page = new CPageNode(group, name, int32_t(group->Pages().size()));
        group->Pages().append(page);
        // Pages whose contents write below their keys, too.
        const int32_t kinds[] = {CPageNode::kOutBar, CPageNode::kGenBom, CPageNode::kBrowser};
        page->SetType(kinds[m_random.bounded(3)]);
        page->CreateContent();
        page->CreateWindows();
        page->Save();
        group->PageOrder().append(name);
        group->SavePageOrder();
        return true;
    }
    // A pasted node's mark gets a token of its own, under the store's write lock while the store
    // holds the node where it was pasted (another host may have renamed it since: its mark is
    // then left to its copy's token, and nothing is made under the old name).
    bool Remark(CBarNode& node, const char* mark)
    {
        os::RegTransaction lock;
        return CheckNode(node) != NodeCheck::Held || SoakMark(node.GetFolder(), mark, NewName("T"));
    }
    bool RenamePage()
    {
        CAppGroupNode* group = GroupWithPages(1);
        if (!group)
            return AddPage();
        const bool ok = Any(group->Pages())->Rename(NewName("Q"));
        Count(QStringLiteral("rename (all kinds)"), ok || Said(kSoakGone));
        return ok;
    }
    bool DeletePage()
    {
        CAppGroupNode* group = GroupWithPages(2);
        if (!group)
            return AddPage();
        group->DeletePage(Any(group->Pages()));
        return true;
    }
    bool PastePage()
    {
        CAppGroupNode* from = GroupWithPages(1);
        CAppGroupNode* to = Any(OwnGroups());
        if (!from || !to)
            return AddPage();
        if (to->Pages().size() >= 4)
            return DeletePage();
        if (!Any(from->Pages())->Copy())
            return false;
        SoakPasteLock alone(m_folder, true);  // (as for a group)
        CPageNode* page = to->PastePage();
        return page && Remark(*page, kSoakPageMark);
    }
    bool Settings()
    {
        m_root->SetDynaGenBom(int32_t(m_random.bounded(2)));
        m_root->SaveValues();
        if (CAppGroupNode* group = Any(OwnGroups())) {
            group->SetCompany(QStringLiteral("Company %1").arg(++m_serial));
            group->Save();
        }
        return true;
    }
    bool AddWord()
    {
        WordEntry word;
        word.text = NewName("w");
        word.definition = QStringLiteral("*");
        if (!AppendWord(SoakWordFile(), word, QStringLiteral("2.5"), QStringLiteral("0")))
            return false;
        QFile log(m_folder + QStringLiteral("/words-%1.txt").arg(m_id));
        return log.open(QIODevice::Append) && log.write((word.text + u'\n').toUtf8()) > 0;
    }
    // The Word Bank's Manage on the shared word file while the others add: read when it opens,
    // OK a moment later, with a word of its own now and then (told added when nothing was said).
    bool ManageWords()
    {
        CWordBankManageDlg dialog;
        dialog.SetWordFile(SoakWordFile());
        dialog.show();
        QThread::msleep(m_random.bounded(150));
        WordEntry word;
        const bool adds = m_random.bounded(2) == 0;
        if (adds) {
            word.text = NewName("m");
            word.definition = QStringLiteral("*");
            dialog.DefinedList()->addTopLevelItem(CWordListCtrl::NewRow(word, QStringLiteral("1"), QStringLiteral("0")));
        }
        dialog.accept();
        if (!adds || !m_messages.isEmpty())
            return true;
        QFile log(m_folder + QStringLiteral("/words-%1.txt").arg(m_id));
        return log.open(QIODevice::Append) && log.write((word.text + u'\n').toUtf8()) > 0;
    }
    // A change to another worker's group from a tree read a while ago (as a host that has been
    // up for some time): its company, a rename to a name of this worker's, or a new page. A group
    // renamed or deleted since must be said to be so, and nothing written.
    // The tree read a while ago (read again after some uses), with the token of every group and
    // page as they were then: read under the store's write lock, so that no other host renames or
    // deletes meanwhile.
    void StaleTree()
    {
        if (m_stale && ++m_staleUses <= 6)
            return;
        SoakPasteLock shared(m_folder, false);
        os::RegTransaction lock;
        m_stale = std::make_unique<CRootNode>(nullptr);
        m_staleUses = 0;
        m_staleTokens.clear();
        for (CAppGroupNode* group : m_stale->Groups()) {
            m_staleTokens.insert(group, SoakToken(group->GetFolder() + QLatin1String(kSoakGroupMark)));
            for (CPageNode* page : group->Pages())
                m_staleTokens.insert(page, SoakToken(page->GetFolder() + QLatin1String(kSoakPageMark)));
        }
        lock.commit();
    }
    // Another worker's group in the stale tree.
    CAppGroupNode* StaleOther()
    {
        StaleTree();
        QList<CAppGroupNode*> others;
        const QString own = QStringLiteral("W%1-").arg(m_id);
        for (CAppGroupNode* group : m_stale->Groups())
            if (group->GetName().startsWith(u'W') && !group->GetName().startsWith(own))
                others << group;
        return Any(others);
    }
    // A delete of another worker's group or page from the stale tree: said gone, or the node read
    // is the one deleted (the token its mark holds, read under the same write lock, is the one
    // read with the tree).
    bool StaleDelete()
    {
        CAppGroupNode* group = StaleOther();
        if (!group)
            return true;
        CPageNode* page = m_random.bounded(2) == 0 ? Any(group->Pages()) : nullptr;
        CBarNode* node = page ? static_cast<CBarNode*>(page) : group;
        const QString mark = node->GetFolder() + QLatin1String(page ? kSoakPageMark : kSoakGroupMark);
        const QString seen = m_staleTokens.value(node);
        os::RegTransaction lock;
        const QString now = SoakToken(mark);
        QString storedId;
        {
            CRegistryKey key;
            if (key.Open(os::HKEY_LOCAL_MACHINE, node->GetRegKey()))
                key.GetString(QStringLiteral("NODEID"), storedId);
        }
        const QString readId = node->NodeId();
        // The tokens of what goes: a node made later may be given its memory.
        m_staleTokens.remove(node);
        if (!page)
            for (CPageNode* p : group->Pages())
                m_staleTokens.remove(p);
        const bool deleted = page ? group->DeletePage(page) : group->DeleteStorage();
        lock.commit();
        // A node read before its mark was written has no token to compare.
        if (deleted && !seen.isEmpty() && now != seen) {
            m_messages << QStringLiteral("(a stale delete took %1, read as %2; identity %3, stored %4; %5)")
                              .arg(now, seen, readId, storedId, mark);
            Count(QStringLiteral("stale delete of another node"), false);
        }
        if (deleted)
            Count(QStringLiteral("stale delete: deleted"), true);
        if (deleted && !page) {
            m_stale->Groups().removeAll(group);
            delete group;
        }
        return deleted || Said(kSoakGone);
    }
    // A write of a content of another worker's page or group from the stale tree: the rules of a
    // General BOM page, a browser page's home address, or a command list of the group.
    bool StaleContent()
    {
        CAppGroupNode* group = StaleOther();
        if (!group)
            return true;
        return WriteContent(group) || Said(kSoakGone);
    }
    bool ContentWrite()
    {
        CAppGroupNode* group = Any(OwnGroups());
        return !group || WriteContent(group);
    }
    // Counted as written when nothing was said.
    bool WriteContent(CAppGroupNode* group)
    {
        const bool written = WriteContentOf(group);
        if (m_messages.isEmpty())
            Count(m_op + QStringLiteral(": written"), true);
        return written;
    }
    bool WriteContentOf(CAppGroupNode* group)
    {
        if (CPageNode* page = Any(group->Pages()); page && m_random.bounded(3) != 0) {
            if (auto* rules = page->ContentAs<CGenBomPage>()) {
                rules->m_numAcc = int32_t(m_random.bounded(8));
                rules->Save();
            } else {
                page->SetHomeAddress(QStringLiteral("https://example.com/%1").arg(++m_serial));
                page->SetLockValue(int32_t(m_random.bounded(2)));
                page->Save();
            }
            return true;
        }
        CAddCmdListBox commands;
        commands.SetKeyPath(group->GetStartCmdKey(), group);
        commands.addItem(QStringLiteral("REGEN%1").arg(++m_serial));
        commands.SaveToKey();
        return true;
    }
    // One of its groups takes the name another of them had a moment ago: a tree read before then
    // shows the one under the other's name.
    bool ReuseName()
    {
        const QList<CAppGroupNode*> own = OwnGroups();
        if (own.size() < 2)
            return AddGroup();
        CAppGroupNode* first = own[qsizetype(m_random.bounded(quint32(own.size())))];
        CAppGroupNode* second = own[(own.indexOf(first) + 1) % own.size()];
        const QString freed = first->GetName();
        const bool renamed = first->Rename(NewName("W")) && second->Rename(freed);
        Count(QStringLiteral("rename (all kinds)"), renamed || Said(kSoakGone));
        return renamed;
    }
    bool StaleAct()
    {
        CAppGroupNode* group = StaleOther();
        if (!group)
            return true;
        switch (m_random.bounded(3)) {
        case 0:
            group->SetCompany(QStringLiteral("Stale %1").arg(++m_serial));
            group->Save();
            return true;
        case 1: {
            const bool renamed = group->Rename(NewName("W"));
            Count(QStringLiteral("rename (all kinds)"), renamed || Said(kSoakGone));
            return renamed || Said(kSoakGone);
        }
        default:
            if (group->Pages().size() >= 4)
                return true;
            return NewPage(group) || Said(kSoakGone);
        }
    }
    // A quit and a new start: the purge, then the tree as the store has it now.
    bool Quit()
    {
        m_root->PurgeFolders();
        m_root = std::make_unique<CRootNode>(nullptr);
        if (!m_root->IsLoadComplete())
            m_messages << QStringLiteral("(the tree was not read whole)");
        return m_root->IsLoadComplete();
    }

    int m_id;
    QRandomGenerator m_random;
    QString m_folder;
    std::unique_ptr<CRootNode> m_root;
    std::unique_ptr<CRootNode> m_stale;  // a tree read a while ago
    QHash<const CBarNode*, QString> m_staleTokens;  // the tokens of its nodes then
    int m_staleUses = 0;
    int m_serial = 0;
    QString m_op;
    QStringList m_messages;
    SoakTallies m_tallies;
};

// A host that starts, reads the tree and quits, again and again.
int SoakQuitter(const QString& folder, qint64 until)
{
    QStringList messages;
    ui::setMessageBoxAnswerer([&messages](const ui::MessageBoxRequest& box) {
        messages << box.text;
        return ui::defaultAnswer(box.type);
    });
    SoakTally tally;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
        messages.clear();
        CRootNode root(nullptr);
        root.PurgeFolders();
        const bool ok = root.IsLoadComplete() && messages.isEmpty();
        (ok ? tally.ok : tally.failed)++;
        if (!ok) {
            QFile log(folder + QStringLiteral("/quitter.log"));
            if (log.open(QIODevice::Append))
                log.write((QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) +
                           (root.IsLoadComplete() ? QString() : QStringLiteral(" (the tree was not read whole)")) + u' ' +
                           messages.join(QStringLiteral(" | ")) + u'\n')
                              .toUtf8());
        }
        QThread::msleep(200);
    }
    QFile counts(folder + QStringLiteral("/counts-quitter.txt"));
    if (counts.open(QIODevice::WriteOnly))
        counts.write(QStringLiteral("host start and quit\t%1\t%2\n").arg(tally.ok).arg(tally.failed).toUtf8());
    return 0;
}

// A host that renames a group of its own (K-...) in a child process, killed at a random byte of
// the store's writes: between the folder's move and the store's commit, or not at all when the
// rename writes fewer. The next start and purge must lose nothing of the group.
int SoakKiller(const QString& folder, qint64 until)
{
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    long killed = 0, renamed = 0, refused = 0;
    int serial = 0;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
        QStringList groups;
        if (!CBarNode::ReadStoredChildNames(SoakBaseKey() + QStringLiteral("Container\\"), groups))
            return 1;
        groups = groups.filter(QRegularExpression(QStringLiteral("^K-")));
        if (groups.isEmpty())
            break;
        const QString from = groups[qsizetype(random.bounded(quint32(groups.size())))];
        QProcess child;
        child.setProcessEnvironment(faultshim::environment(
            QStringLiteral("path=registry.db;kill=%1").arg(1 + random.bounded(40000))));
        child.start(self, {QStringLiteral("renamechild"), folder, from, QStringLiteral("K-%1").arg(++serial)});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit)
            ++killed;
        else if (child.exitCode() == 0)
            ++renamed;
        else {
            ++refused;
            QFile log(folder + QStringLiteral("/killer.log"));
            if (log.open(QIODevice::Append))
                log.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + " refused: " +
                          child.readAllStandardError());
        }
        QThread::msleep(100 + random.bounded(200));
    }
    QFile counts(folder + QStringLiteral("/counts-killer.txt"));
    if (counts.open(QIODevice::WriteOnly))
        counts.write(QStringLiteral("rename killed\t%1\t0\nrename not killed\t%2\t%3\n")
                         .arg(killed)
                         .arg(renamed)
                         .arg(refused)
                         .toUtf8());
    return 0;
}

// The child of SoakKiller: a start, the rename of one group, and (when not killed) the quit.
int SoakRenameChild(const QString& from, const QString& to)
{
    QStringList messages;
    ui::setMessageBoxAnswerer([&messages](const ui::MessageBoxRequest& box) {
        messages << box.text;
        return ui::defaultAnswer(box.type);
    });
    CRootNode root(nullptr);
    for (CAppGroupNode* group : root.Groups())
        if (group->GetName() == from) {
            const bool ok = group->Rename(to);
            if (!ok)
                std::fprintf(stderr, "%s\n", messages.join(QStringLiteral(" | ")).toUtf8().constData());
            root.PurgeFolders();
            return ok ? 0 : 1;
        }
    std::fprintf(stderr, "no group %s\n", from.toUtf8().constData());
    return 1;
}

// The check after a run; prints the figures and answers whether everything held.
bool SoakCheck(const QString& folder)
{
    SoakTallies tallies;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("counts-*.txt")}, QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3) {
                SoakTally& t = tallies[QString::fromUtf8(fields[0])];
                t.ok += fields[1].toLong();
                t.failed += fields[2].toLong();
            }
        }
    }
    std::printf("%-28s %10s %8s\n", "operation", "done", "failed");
    long operations = 0, failures = 0;
    for (const auto& [name, tally] : tallies) {
        std::printf("%-28s %10ld %8ld\n", name.toUtf8().constData(), tally.ok, tally.failed);
        // A breakdown of other lines counts no operation of its own.
        if (!name.startsWith(QLatin1String("rename (all")) && !name.contains(u':')) {
            operations += tally.ok + tally.failed;
            failures += tally.failed;
        }
    }
    std::printf("%-28s %10ld %8ld\n", "all", operations, failures);

    // A last host's quit, then every folder the store names, with the file put in it.
    CRootNode root(nullptr);
    root.PurgeFolders();
    bool held = root.IsLoadComplete() && failures == 0;
    QStringList groups;
    held = CBarNode::ReadStoredChildNames(root.GetChildKey(), groups) && held;
    long files = 0, missing = 0, pagesChecked = 0, ghosts = 0;
    // A key whose folder is not there at all is a ghost (written again under a name another host
    // had left); a folder without its file lost it.
    auto check = [&](const QString& path) {
        ++files;
        if (!QFileInfo(QFileInfo(path).path()).isDir()) {
            ++ghosts;
            std::printf("ghost: %s\n", QFileInfo(path).path().toUtf8().constData());
        } else if (!QFileInfo(path).isFile()) {
            ++missing;
            std::printf("missing: %s\n", path.toUtf8().constData());
        }
    };
    // No two siblings bear one name (ignoring case, as the store and the folders do).
    long duplicates = 0;
    const auto countDuplicates = [&duplicates](const QStringList& names) {
        QSet<QString> seen;
        for (const QString& name : names) {
            const QString folded = name.toLower();
            duplicates += seen.contains(folded) ? 1 : 0;
            seen.insert(folded);
        }
    };
    countDuplicates(groups);
    for (const QString& group : groups) {
        const QString groupFolder = SoakContainer() + group + u'/';
        check(groupFolder + QLatin1String(kSoakGroupMark));
        QStringList pages;
        held = CBarNode::ReadStoredChildNames(SoakGroupKey(group) + QStringLiteral("Container\\"), pages) && held;
        countDuplicates(pages);
        for (const QString& page : pages) {
            ++pagesChecked;
            check(groupFolder + page + u'/' + QLatin1String(kSoakPageMark));
        }
    }
    // Nothing the store does not name is left in the container (scratch folders included).
    QStringList strays = QDir(SoakContainer()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& group : groups)
        strays.removeAll(group);
    std::printf("groups %lld, pages %ld: files checked %ld, missing %ld, ghost keys %ld; entries named by nothing %lld%s%s\n",
                qlonglong(groups.size()), pagesChecked, files, missing, ghosts, qlonglong(strays.size()),
                strays.isEmpty() ? "" : ": ", strays.join(QStringLiteral(", ")).toUtf8().constData());

    // No record of a move is left after the last start.
    QStringList moves;
    held = CBarNode::ReadStoredChildNames(SoakBaseKey() + QStringLiteral("PendingMoves\\"), moves) && held;
    std::printf("duplicate names %ld, moves left unsettled %lld\n", duplicates, qlonglong(moves.size()));

    // Every word added is in the word file, once.
    QStringList added;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("words-*.txt")}, QDir::Files)) {
        QFile f(file.filePath());
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    added << QString::fromUtf8(line);
    }
    const QStringList inFile = ReadWordTexts(SoakWordFile());
    const QSet<QString> present(inFile.begin(), inFile.end());
    long lost = 0;
    for (const QString& word : added)
        if (!present.contains(word))
            ++lost;
    std::printf("words added %lld, in the file %lld (distinct %lld), lost %ld\n", qlonglong(added.size()),
                qlonglong(inFile.size()), qlonglong(present.size()), lost);
    const long refused = tallies[QStringLiteral("rename (all kinds)")].failed;
    std::printf("renames refused %ld\n", refused);
    held = held && missing == 0 && ghosts == 0 && strays.isEmpty() && lost == 0 && present.size() == inFile.size()
           && refused == 0 && duplicates == 0 && moves.isEmpty();
    std::printf("%s\n", held ? "HELD" : "FAILED");
    return held;
}

int SoakRun(const QString& folder, int seconds, int workers)
{
    if (QFileInfo::exists(folder + QStringLiteral("/registry.db"))) {
        std::fprintf(stderr, "%s holds a run already\n", folder.toUtf8().constData());
        return 2;
    }
    SoakUseFolder(folder, QStringLiteral("tmp-run"));
    if (!SoakSetUp(workers)) {
        std::fprintf(stderr, "the set-up failed\n");
        return 2;
    }
    const QString until = QString::number(QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000);
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int w = 0; w <= workers + 1; ++w) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(self, w < workers    ? QStringList{QStringLiteral("worker"), folder, QString::number(w), until}
                           : w == workers ? QStringList{QStringLiteral("quitter"), folder, until}
                                          : QStringList{QStringLiteral("killer"), folder, until});
        children.push_back(std::move(child));
    }
    bool finished = true;
    for (auto& child : children) {
        child->waitForFinished(-1);
        finished = child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0 && finished;
    }
    if (!finished)
        std::printf("a process did not end well\n");
    return SoakCheck(folder) && finished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterContentKinds();
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == u"run" && args.size() >= 3)
        return SoakRun(QDir(args[1]).absolutePath(), args[2].toInt(), args.size() > 3 ? args[3].toInt() : 3);
    if (mode == u"check" && args.size() == 2) {
        SoakUseFolder(QDir(args[1]).absolutePath(), QStringLiteral("tmp-run"));
        return SoakCheck(QDir(args[1]).absolutePath()) ? 0 : 1;
    }
    if (mode == u"worker" && args.size() == 4) {
        SoakUseFolder(args[1], QStringLiteral("tmp-%1").arg(args[2]));
        SoakWorker worker(args[2].toInt(), quint32(QDateTime::currentMSecsSinceEpoch()) ^ quint32(args[2].toInt() * 7919),
                          args[1]);
        worker.Run(args[3].toLongLong());
        worker.Save();
        return 0;
    }
    if (mode == u"killer" && args.size() == 3) {
        SoakUseFolder(args[1], QStringLiteral("tmp-killer"));
        return SoakKiller(args[1], args[2].toLongLong());
    }
    if (mode == u"renamechild" && args.size() == 4) {
        SoakUseFolder(args[1], QStringLiteral("tmp-killer"));
        return SoakRenameChild(args[2], args[3]);
    }
    if (mode == u"quitter" && args.size() == 3) {
        SoakUseFolder(args[1], QStringLiteral("tmp-quitter"));
        return SoakQuitter(args[1], args[2].toLongLong());
    }
    std::fprintf(stderr, "usage: soak_store run FOLDER SECONDS [WORKERS] | soak_store check FOLDER\n");
    return 2;
}
