#pragma once
// The run-time texts of the plug-in (message boxes, prompts, column and tab captions, kind
// descriptions, the tips file name, two font faces) and the small user-interface font height,
// in English, Traditional Chinese or Simplified Chinese. The language is chosen once, from the
// system's default language, when the table is built.
//
// Texts are read by entry number, 1 to LastEntry(). Entries 1 to 231 are the plug-in's first
// table; a text that later code needs and that table lacks gets the next number after the
// last one: add a row to the table in messagetextsadded.cpp, with its three languages.
#include <QString>
#include <QVector>
#include <cstdint>

class CMessageTable {
public:
    enum class Language { English, Traditional, Simplified };

    static constexpr int kOriginalEntries = 231;
    // Entry 23 in every language: the ID of a BOM record still waiting for its real ID.
    static constexpr const char* kTemporaryBomId = "_VTLORDVX_TMP_ID_";

    // Chooses the language from os::systemDefaultLanguage().
    CMessageTable();
    // Chooses the language from a Windows language id (0x0404, 0x0804, ...).
    explicit CMessageTable(uint16_t languageId);

    static Language LanguageOf(uint16_t languageId);

    // Entry n; an empty text for a number that does not exist (0 among them).
    QString Get(int n) const;
    // Entry n as a printf format with one or two texts for its "%s" (given as UTF-8).
    QString Format(int n, const QString& first, const QString& second = {}) const;
    QString operator[](int n) const { return Get(n); }
    int LastEntry() const { return int(m_entries.size()) - 1; }
    int FontHeight() const { return m_fontHeight; }
    Language language() const { return m_language; }

    // One text of the table in one language, as the fill routines keep them.
    struct Text {
        int entry;
        const char* utf8;
    };
    // A text added after the first table (entries above 231), in the three languages.
    struct AddedText {
        int entry;
        const char* english;
        const char* traditional;
        const char* simplified;
    };

private:
    void Build(Language language);
    void Put(const Text* texts, size_t count);
    void FillEnglish();
    void FillTraditional();
    void FillSimplified();
    void FillAdded();

    int32_t m_fontHeight = 0;
    Language m_language = Language::English;
    QVector<QString> m_entries;  // index 0 unused
};

extern CMessageTable g_messageTable;

// Added entries, by the fault or feature that needs them.
// An item name that only the stricter name check refuses (".", "..", a trailing dot or blank,
// a control character); names with one of the nine forbidden characters keep entry 26.
inline constexpr int MSG_ITEM_NAME_FORM = 232;
// A path that would change what a posted command does (a double quote or a control character):
// the command is not posted (printed).
inline constexpr int MSG_PATH_NOT_IN_COMMAND = 233;
// The menu file could not be written: nothing is loaded (printed).
inline constexpr int MSG_MENU_FILE_FAILED = 234;
// A group key whose name fails the name check, passed over at load (printed).
inline constexpr int MSG_SKIPPED_GROUP_NAME = 235;
// A rename whose copy could not be made whole; the old key and folder stay.
inline constexpr int MSG_RENAME_FAILED = 236;
// A Copy whose name, key or folder does not fit the clip record's 127 bytes: the previous record stays.
inline constexpr int MSG_CLIP_FIELD_TOO_LONG = 238;
// A page or function folder key whose name fails the name check, passed over at load (printed).
inline constexpr int MSG_SKIPPED_PAGE_NAME = 239;
inline constexpr int MSG_SKIPPED_FOLDER_NAME = 240;
// A mail field that no Lisp string can carry (a NUL character): the E-Mail Command Wizard stays
// open.
inline constexpr int MSG_MAIL_FIELD_FORM = 241;
// The quick-view files of a folder could not be written: the folder has no cache (printed).
inline constexpr int MSG_QUICKVIEW_NOT_WRITTEN = 242;
// A drawing left out of the preview script: its path would break the script line (printed).
inline constexpr int MSG_SCRIPT_PATH_REFUSED = 243;
// A block filter that would reach outside the drawing folder.
inline constexpr int MSG_FILTER_REFUSED = 244;
// Convert: the drawings that were not converted, one a line.
inline constexpr int MSG_CONVERT_FAILED = 245;
// A settings file of a dialog could not be written or deleted: the dialog stays open.
inline constexpr int MSG_SETTING_NOT_SAVED = 246;
// A command item key whose name fails the name check, passed over at load (printed).
inline constexpr int MSG_SKIPPED_ITEM_NAME = 247;
// The name of the order key beside the items of a list or a tablet, refused for an item.
inline constexpr int MSG_ITEM_NAME_RESERVED = 248;
// A file that an item dialog could not copy into the item folder: the dialog stays open.
inline constexpr int MSG_ITEM_FILE_NOT_COPIED = 249;
// A file name that would change the Lisp call of the File Open Command Wizard.
inline constexpr int MSG_FILE_NAME_NOT_IN_COMMAND = 250;
// Packing: registry values that the installer could not read back from the registry text, left
// out of the package, one a line.
inline constexpr int MSG_PACKED_VALUES_LEFT_OUT = 251;
// BOM data that Modify BOM or Erase BOM could not write: the entity's rows stay (printed, with
// its key).
inline constexpr int MSG_BOM_DATA_NOT_CHANGED = 252;
// Packing: a listed file left out of the package because it could not be opened or is no
// regular file (a FIFO, a device) whose reading could block (printed, with its path).
inline constexpr int MSG_PACK_FILE_SKIPPED = 253;
// A file or folder whose name is not UTF-8 text, left out of a folder pane's list (printed, its
// bytes escaped).
inline constexpr int MSG_NAME_NOT_TEXT = 254;
// The text export beside each drawing passes over a drawing that was never saved: it has no
// folder to write into (printed, with its label).
inline constexpr int MSG_BOM_TEXT_NO_FOLDER = 255;
// A word file that could not be written: its changes are dropped, the list shows what it holds.
inline constexpr int MSG_WORD_FILE_NOT_WRITTEN = 256;
// A program of the plug-in's system folder that did not start or could not run (its libraries
// missing): a message box names it.
inline constexpr int MSG_PROGRAM_NOT_RUN = 257;
// The General BOM rule file could not be written: its changes are dropped, the rule list shows
// what the file holds.
inline constexpr int MSG_RULE_FILE_NOT_WRITTEN = 258;
// A Paste whose key tree or folder tree could not be copied whole: what it made is removed.
inline constexpr int MSG_PASTE_FAILED = 259;
// Packing: the groups whose registry text could not be written whole; their files are packed,
// their registry text is not (the status line, and a message box).
inline constexpr int MSG_PACKED_WITHOUT_REGISTRY_TEXT = 260;
// A Copy whose clip record could not be written, with the system's cause: no earlier record is
// left, so Paste is greyed until the next Copy.
inline constexpr int MSG_COPY_FAILED = 261;
// A file that could not be written, with the system's reason.
inline constexpr int MSG_FILE_NOT_SAVED_BECAUSE = 262;
// Packing by mail: the mail command file could not be written; the package stays (the status
// line, and a message box).
inline constexpr int MSG_PACKAGE_NOT_MAILED = 263;
// Below a message about a change the registry store did not take, when another process kept its
// write lock past the wait: the store is whole and the change may be made again.
inline constexpr int MSG_STORE_BUSY = 264;
// A name for a group, page or folder longer than a folder's name may be on disk (255 bytes of
// UTF-8, which a Chinese character takes 3 of): refused by the name dialogs.
inline constexpr int MSG_NAME_TOO_LONG = 265;
// A change to a group, page or folder that another host renamed or deleted after this host read
// the store: nothing was written, and the bar reads the store anew.
inline constexpr int MSG_NODE_GONE = 266;
// A dialog's text field of a fixed number of bytes (in the encoding it is written in), with the
// field's name and the number: what was typed beyond it was refused.
inline constexpr int MSG_TEXT_BEYOND_FIELD = 267;
// The estimation export: the texts (one a line) longer than their fields in the program's file,
// written whole, so that the program reads the fields after them where they do not stand.
inline constexpr int MSG_ESTIMATE_TEXT_TOO_LONG = 268;
// A rename that a killed or failed host left unfinished and that cannot be completed now (its
// names; the cause on the next line): nothing is made or removed under either name meanwhile.
inline constexpr int MSG_MOVE_UNSETTLED = 269;
// A record of a rename left unfinished that cannot be read (its key): no folder is removed.
inline constexpr int MSG_MOVE_RECORD_UNREADABLE = 270;
// The changes to a group, page or folder that the store did not take (the cause on the next line).
inline constexpr int MSG_NODE_NOT_WRITTEN = 271;
// A rename that was done, whose folder's new name the system did not confirm on the disk (the
// cause on the next line).
inline constexpr int MSG_RENAME_UNSYNCED = 272;
// A delete that did not happen (the cause on the next line).
inline constexpr int MSG_DELETE_FAILED = 273;
// A new group, page or folder that was not made (the cause on the next line).
inline constexpr int MSG_NEW_NODE_FAILED = 274;
// A word file that was written, which the system did not confirm on the disk (the cause on the
// next line).
inline constexpr int MSG_WORD_FILE_UNSYNCED = 275;
