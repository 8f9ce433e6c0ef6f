#pragma once
// The clip record: the one small file through which every Copy hands its thing to a Paste,
// in this or another running host, now or after a restart. It names the thing (kind tag, name,
// registry key, folder or file); Paste copies the key tree and the folder tree under a free name.
//
// The file comes from outside: Paste trusts nothing of it. It lives in the user's own folder
// (mode 0700), is opened without following links, and a node Paste takes it only when every
// field ends inside its 128 bytes, the name is a valid node name, the key lies strictly below
// the plug-in's base key and the folder strictly inside the plug-in's Container/ folder.
#include <QString>
#include <QStringList>
#include <cstddef>

class CBarNode;

struct ClipRecord {
    char head[20];    // "ACAD2004" and zeros; readers do not look at it
    char tag[128];    // kind tag, NUL-terminated
    char name[128];
    char key[128];    // registry key under HKEY_LOCAL_MACHINE with its trailing '\'; empty for files
    char folder[128]; // folder or file path
};
static_assert(sizeof(ClipRecord) == 532, "the clip record file is exactly 532 bytes");
static_assert(offsetof(ClipRecord, tag) == 20 && offsetof(ClipRecord, name) == 148
                  && offsetof(ClipRecord, key) == 276 && offsetof(ClipRecord, folder) == 404,
              "field offsets of the clip record file");

// Kind tags.
inline constexpr const char* kClipGroup = "VTL_APP";
inline constexpr const char* kClipPage = "VTL_TAB";
inline constexpr const char* kClipFolder = "VTL_FLD";
inline constexpr const char* kClipCommandListItem = "VTL_CMDLIST";
inline constexpr const char* kClipTabletItem = "VTL_SOFTDIG";
inline constexpr const char* kClipCommandTreeItem = "VTL_CMDTREE";
inline constexpr const char* kClipBlockFile = "VTL_BLKLIST";
inline constexpr const char* kClipDocumentFile = "VTL_DOCLIST";
inline constexpr const char* kClipTreeFolder = "VTL_TLDIRTREE";

// The file: "VANTREL_COPYPASTE.REC" in the user's own temporary folder; empty when that folder
// cannot be had.
QString ClipRecordPath();

// Puts the text's UTF-8 into a field, the rest zero. False, leaving the field alone, when the text
// needs more than 127 bytes: a field never holds a cut text.
bool SetClipField(char (&field)[128], const QString& text);
// The text of a field. False when the field holds no NUL within its 128 bytes or is no UTF-8.
bool ClipFieldText(const char (&field)[128], QString& text);

// A zeroed record with the four texts; false when one of them does not fit its field.
bool MakeClipRecord(const QString& tag, const QString& name, const QString& key, const QString& folder,
                    ClipRecord& record);
// Stamps the head and replaces the file with the record's 532 bytes at once, so that a reader sees
// the old record or the new one. False when the file cannot be written.
bool WriteClipRecord(ClipRecord record);
// Reads the file into `record`, making an empty file when there is none. True only when the file
// is a regular file of exactly 532 bytes and all of it was read.
bool ReadClipRecord(ClipRecord& record);

// The Copy of a group, page or function folder: the record of its kind, name, key and folder.
// A node's key or folder too long for its field goes into it below the plug-in's base key or the
// module folder (ReadNodeClip puts them in front again). A text that does not fit even so is
// refused with a message box, and the previous record stays. A record that cannot be written is
// said in a message box with its cause, and the previous record is removed: Paste is greyed.
bool CopyNodeToClip(const char* tag, const QString& name, const QString& key, const QString& folder);

// A node as a valid record of the kind names it (name trimmed).
struct ClipNode {
    QString name;
    QString key;
    QString folder;
};
// Reads the record and checks it for a Paste of the kind (see the top of this file).
bool ReadNodeClip(const char* tag, ClipNode& node);
// Whether a node menu offers Paste for the kind.
bool CanPasteNode(const char* tag);

// The Paste of a group, page or function folder (or of an item) below a container key and folder
// of the node `container` (the root, a group, a page, or the function folder of an item), which
// the store must still hold as this host read it: the record's name, or "Copy <name><n>" with n
// from 1 while the candidate is among `taken` (trimmed, case ignored) or a key or a folder of that
// name exists already (or a rename left unfinished names it); then the record's key tree and
// folder tree are copied to the container + the name, every node identity in the copy new.
// Nothing is copied into the copied node itself.
// All of it or nothing: the folder tree is copied first, beside, under a name of its own and
// without the store's write lock; then the name is taken, the keys are written and the folder is
// renamed into place in one short transaction of the store. A copy that fails is removed again
// and reported in a message box.
// Returns the new name; empty when nothing was pasted.
QString PasteNodeStorage(const char* tag, const QStringList& taken, CBarNode& container, const QString& containerKey,
                         const QString& containerFolder);

// The free name Paste takes for `name` among `taken` and the storage of the container.
QString FreePasteName(const QString& name, const QStringList& taken, const QString& containerKey,
                      const QString& containerFolder);
