#pragma once
// The BOM Lisp wizard (dialog 200 "BOM Lumeko"): the drawing command of the routine, the
// properties common to every command, the BOM data, and the command's own options on one of
// five pages. OK writes the .BOM record and the Lisp file; Cancel writes nothing. A Lisp file
// and a .BOM file that exist already give the dialog their settings when it opens.
#include "bar/drawing/bomtag.h"
#include "optionspage.h"
#include "wizardsettings.h"

#include "os/codepage.h"

#include <QDialog>
#include <QString>
#include <array>

class CArcOptionsPage;
class CCircleOptionsPage;
class CIconPushButton;
class CLineOptionsPage;
class CMultiColumnCombo;
class CNumEdit;
class CNumSpinCtrl;
class CPLineOptionsPage;
class CTextOptionsPage;
class CWizardColorCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class CLumekoDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 200 };
    // Control ids of the template, kept as the controls' object names ("id209").
    static constexpr int IDC_COMMAND = 209, IDC_LAYER = 245, IDC_COLOR = 229, IDC_LINETYPE = 289, IDC_THICK = 290,
                         IDC_THICK_SPIN = 291, IDC_ELEV = 250, IDC_ELEV_SPIN = 249, IDC_ID = 237, IDC_NAME = 238,
                         IDC_MEMO = 239, IDC_WIZARD = 292, IDC_PAGE_AREA = 224;

    // The paths and the name come from the caller (RunLumekoWizard).
    CLumekoDlg(const QString& lispPath, const QString& bomPath, const QString& functionName, QWidget* parent = nullptr);
    ~CLumekoDlg() override;

    const QString& LispPath() const { return m_lispPath; }
    const QString& BomPath() const { return m_bomPath; }
    const QString& FunctionName() const { return m_functionName; }

    // Selects the command and shows its page only.
    void ShowCommandPage(int index);
    int CommandIndex() const { return m_command; }

    // Everything the routine and its data map are written from, as the controls hold it now.
    WizardSettings Settings() const;

    CLineOptionsPage* LinePage() const { return m_linePage; }
    CCircleOptionsPage* CirclePage() const { return m_circlePage; }
    CArcOptionsPage* ArcPage() const { return m_arcPage; }
    CPLineOptionsPage* PLinePage() const { return m_plinePage; }
    CTextOptionsPage* TextPage() const { return m_textPage; }

public slots:
    void OnWizard();
    void accept() override;  // OnOK

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void FillCommands();
    void FillLayers();
    void FillLinetypes();
    // Restores the settings of an existing Lisp file's data map, then the .BOM file's texts.
    void ReadDataMap();
    void ApplyDataMapKey(const QString& key, const QString& value);
    void ReadBomFile();
    // The ID, name and memo, read from the record or the BOM program, shown whole.
    void ShowBomTexts(const QString& id, const QString& name, const QString& memo);
    // True when the common numeric fields and those of the command's page hold numbers in their
    // ranges; else the first that does not is named in a message and gets the focus.
    bool CheckNumbers();
    // Why the field holds no number in its range (empty when it holds one).
    static QString NumberMessage(const COptionsPage::NumberField& field);
    // The .BOM record and the Lisp file together, through temporary files; false, with nothing
    // changed on disk, when either cannot be written.
    bool WriteFiles(const WizardSettings& settings);

    QString m_lispPath;
    QString m_bomPath;
    QString m_functionName;
    // How the routine read is written (a new one: UTF-8 with CR LF), and so written back.
    os::TextFileForm m_routineForm;
    int m_command = 0;

    QComboBox* m_commandList = nullptr;
    QComboBox* m_layerBox = nullptr;
    CWizardColorCombo* m_colorList = nullptr;
    CMultiColumnCombo* m_linetypeList = nullptr;
    CNumEdit* m_thickEdit = nullptr;
    CNumSpinCtrl* m_thickSpin = nullptr;
    CNumEdit* m_elevEdit = nullptr;
    CNumSpinCtrl* m_elevSpin = nullptr;
    QList<COptionsPage::NumberField> m_commonNumbers;
    QLineEdit* m_idEdit = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_memoEdit = nullptr;
    QLabel* m_bomNote = nullptr;     // why a BOM text was refused
    BomTag m_readBom{};              // the .BOM record as read (zero for none): its texts' bytes
    QLabel* m_numberNote = nullptr;  // the number field last left without a number in its range
    QPushButton* m_wizardButton = nullptr;
    CIconPushButton* m_okButton = nullptr;
    CIconPushButton* m_cancelButton = nullptr;
    QWidget* m_pageArea = nullptr;
    CLineOptionsPage* m_linePage = nullptr;
    CCircleOptionsPage* m_circlePage = nullptr;
    CArcOptionsPage* m_arcPage = nullptr;
    CPLineOptionsPage* m_plinePage = nullptr;
    CTextOptionsPage* m_textPage = nullptr;
    std::array<COptionsPage*, kCommandCount> m_pages{};
};
