#pragma once
// "Import Text": words for the Manage dialog from a drawing (its single-line and multi-line
// texts, with the drawing's heights and angles, asked at insertion, or the values given here) or
// from a text file (split at line ends and at a separator character).
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A word brought in, held until the Manage dialog makes it a row.
struct ImportedWord {
    QString text;
    double height = -1;
    double angle = -1;  // degrees
};

class CImportTextDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 399 };
    enum Kind : int { kNone = 0, kDrawing = 1, kTextFile = 2 };
    // The drawing options: the entity's values, asked at insertion, the values given here.
    enum DrawingOption : int { kUseDrawing = 0, kUseDefault = 1, kAssign = 2 };

    explicit CImportTextDlg(QWidget* parent = nullptr);

    // Exchanged with the controls when the dialog opens and on OK.
    QString m_path;
    bool m_splitLines = true;
    bool m_splitBySeparator = true;
    QString m_separator = QStringLiteral(",");
    bool m_useDefault = false;     // text files: the values of the text group
    double m_textAngle = 0.0;
    double m_textHeight = 1.0;
    int m_drawingOption = kUseDrawing;
    double m_drawingAngle = 0.0;
    double m_drawingHeight = 1.0;

    // The kind of the chosen file, by its last four characters (".DWG"; ".TXT" or ".CSV").
    static int KindOfPath(const QString& path);
    int GetKind() const { return m_kind; }
    // After OK: the words, and whether their height and angle are asked at insertion (a drawing
    // with "Using defaut", a text file without "Using Default").
    const QList<ImportedWord>& Words() const { return m_words; }
    bool AsksAtInsertion() const;

    // Shows the path and enables the group of its kind.
    void SetPath(const QString& path);
    // Browse: chooses a drawing or a text file.
    void OnBrowse();

    QLineEdit* PathEdit() const { return m_pathEdit; }
    QCheckBox* SplitLinesBox() const { return m_splitLinesBox; }
    QCheckBox* SplitSeparatorBox() const { return m_splitBox; }
    QLineEdit* SeparatorEdit() const { return m_separatorEdit; }
    QCheckBox* UseDefaultBox() const { return m_useDefaultBox; }
    QRadioButton* DrawingOptionButton(int option) const { return m_drawingOptions[option]; }
    QLineEdit* DrawingHeightEdit() const { return m_drawingHeightEdit; }
    QLineEdit* DrawingAngleEdit() const { return m_drawingAngleEdit; }
    QLineEdit* TextHeightEdit() const { return m_textHeightEdit; }
    QLineEdit* TextAngleEdit() const { return m_textAngleEdit; }

public slots:
    // Reads the words of the file; a drawing that cannot be read keeps the dialog open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool TakeFields();
    void UpdateEnabling();
    bool ReadDrawingWords();
    void ReadTextFileWords();

    int m_kind = kNone;
    QList<ImportedWord> m_words;
    QLineEdit* m_pathEdit = nullptr;
    QCheckBox* m_splitLinesBox = nullptr;
    QCheckBox* m_splitBox = nullptr;
    QLineEdit* m_separatorEdit = nullptr;
    QCheckBox* m_useDefaultBox = nullptr;
    QLineEdit* m_textAngleEdit = nullptr;
    QLineEdit* m_textHeightEdit = nullptr;
    QRadioButton* m_drawingOptions[3] = {};
    QLineEdit* m_drawingAngleEdit = nullptr;
    QLineEdit* m_drawingHeightEdit = nullptr;
    QGroupBox* m_textGroup = nullptr;
    QGroupBox* m_drawingGroup = nullptr;
};
