#pragma once
// "WordBank Management": the word file of one category as a whole. The defined words (list 501)
// are what OK writes to the file; words come in one at a time (Input, Modify) or many at once
// from a drawing or a text file (Import, into list 505, from where Add < and Add All << take
// them over). The default height and rotation show what the file holds; they are written when
// their edit is left holding a number, and stay when the dialog is cancelled.
#include "commandfolders/wordbank/wordfile.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CWordBankManageDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 397 };
    static constexpr int IDC_DEFINED = 501;
    static constexpr int IDC_IMPORTED = 505;

    explicit CWordBankManageDlg(QWidget* parent = nullptr);

    // The category's word file and its defaults, before the dialog opens.
    void SetWordFile(const QString& file) { m_file = file; }
    void SetDefaults(double height, double rotation);
    double DefaultHeight() const { return m_defaultHeight; }
    double DefaultRotation() const { return m_defaultRotation; }

    QTreeWidget* DefinedList() const { return m_defined; }
    QTreeWidget* ImportedList() const { return m_imported; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QLineEdit* RotationEdit() const { return m_rotationEdit; }

    // The buttons' commands.
    void OnImport();
    void OnInput();
    void OnModify();
    void OnAdd();
    void OnRemove();
    void OnAddAll();

public slots:
    // Writes what the user changed, under the file's lock, onto what the file holds at that moment
    // (another host may have added or removed words since the dialog read it): the defined words,
    // then the words added elsewhere meanwhile; a word removed elsewhere that the user left as it
    // was stays removed. Then the count and the defaults the user changed, and the dialog closes.
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadFile();
    // A default edit was changed and left: both defaults go to the file at once and the rows that
    // show them follow. Nothing is written while an edit holds no whole number.
    void OnDefaultsEdited();
    // The row a word makes when it comes from Input, Modify or Import: its numbers trimmed of
    // trailing zeros; a "*" word shows the defaults, a "u" word nothing.
    QTreeWidgetItem* EnteredRow(WordEntry word) const;
    // Moves (or copies) rows from one list to the end of the other.
    static void TransferRows(QTreeWidget* from, QTreeWidget* to, bool selectedOnly, bool keep);

    QString m_file;
    // The words as the dialog read them; a row that still shows one of them unchanged carries its
    // index (kLoadedRole).
    QList<WordEntry> m_loaded;
    double m_defaultHeight = 1.0;
    double m_defaultRotation = 0.0;
    int m_heightDecimals = 1;
    int m_angleDecimals = 1;
    bool m_loading = false;
    bool m_defaultsEdited = false;  // typed into since the defaults were last written
    // What the default edits showed when the file was read or the defaults last written.
    QString m_shownHeight;
    QString m_shownRotation;
    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_rotationEdit = nullptr;
    QTreeWidget* m_defined = nullptr;
    QTreeWidget* m_imported = nullptr;
};
