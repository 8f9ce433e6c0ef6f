#pragma once
// "Block Insert Setting": edits the insert settings (.bid) and the BOM record (.bom) of one
// block, or the default insert settings of a block folder (the block name is then message 144
// and no .bom path is given). OK writes or deletes the two files; Cancel changes nothing. A file
// that cannot be written keeps the dialog open with a message.
#include "bar/drawing/bomtag.h"
#include "blockfolders/insertsetting.h"

#include <QDialog>
#include <QString>
#include <array>

class CAciColorCombo;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class CBlockInsertSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBlockInsertSettingDlg(QWidget* parent = nullptr);
    ~CBlockInsertSettingDlg() override;

    // Set by the caller before the dialog opens.
    QString m_bidPath;
    QString m_bomPath;
    QString m_blockName;

    // Reads the two files into the controls and fills the lists. exec() runs it first, so the
    // caller sets the paths and runs the dialog with ui::execDialog.
    void InitDialog();
    int exec() override;

    // The values, as the controls last gave them. Initial values: the drawing's own data, equal
    // scales of 1, nothing asked for, no mark text (height 10), no BOM record, both "Same With
    // BOM Name" boxes set.
    QString m_script, m_linetype, m_layer, m_text;
    double m_angle = 0, m_scaleX = 1, m_scaleY = 1, m_scaleZ = 1;
    int32_t m_insertMode = 0, m_trim = 0, m_useDwgData = 1, m_uniformScale = 1, m_explode = 0;
    int32_t m_askAngle = 0, m_askScale = 0, m_color = 0, m_showText = 0, m_textAlign = 0;
    double m_textAngle = 0, m_textHeight = 10, m_textDistance = 0;
    QString m_bomId, m_bomName, m_bomMemo;
    int32_t m_useBom = 0, m_scriptSameAsName = 1, m_textSameAsName = 1;
    int m_position = -1;  // the text position radio, not stored

    // The angles of the eight text position radios, in the order of their ids (right, upper
    // right, top, upper left, left, lower left, bottom, lower right).
    static constexpr std::array<double, 8> kPositionAngles{0, 45, 90, 135, 180, 225, 270, 315};

public slots:
    void OnAngleLineUp();
    void OnAngleLineDown();
    void OnWizard();
    void OnPosition(int index);
    void accept() override;

private:
    void ShowValues();
    // Reads the check boxes back (the clicks' rules run on them).
    void TakeChecks();
    // Reads every control back with the validation of the numbers; false when one is refused.
    bool TakeValues();
    void ApplyRules();
    void OnBomNameChanged(const QString& name);
    // The record OK writes.
    InsertSetting MakeRecord() const;
    // Limits the edit to the bytes of the record field it fills, counted in the encoding the field
    // is written in (that of the field as read), with the note.
    template <size_t N>
    void LimitBytes(QLineEdit* edit, const char (&read)[N], const QString& label);
    bool SaveFiles();

    QLabel* m_blockNameText;
    QLabel* m_note = nullptr;  // why a text was refused
    QLineEdit* m_scriptEdit;
    QCheckBox* m_scriptSameCheck;
    QCheckBox* m_bomCheck;
    QLineEdit* m_idEdit;
    QLineEdit* m_nameEdit;
    QLineEdit* m_memoEdit;
    QPushButton* m_wizardButton;
    QComboBox* m_insertModeList;
    QCheckBox* m_explodeCheck;
    QCheckBox* m_trimCheck;
    QCheckBox* m_askScaleCheck;
    QLineEdit* m_scaleXEdit;
    QLineEdit* m_scaleYEdit;
    QLineEdit* m_scaleZEdit;
    QCheckBox* m_uniformCheck;
    QCheckBox* m_askAngleCheck;
    QLineEdit* m_angleEdit;
    QScrollBar* m_angleSpin;
    QCheckBox* m_showTextCheck;
    QCheckBox* m_textSameCheck;
    QLineEdit* m_textEdit;
    QButtonGroup* m_positionGroup;
    std::array<QRadioButton*, 8> m_positionRadios{};
    QLineEdit* m_textAngleEdit;
    QLineEdit* m_textHeightEdit;
    QLineEdit* m_textDistanceEdit;
    QComboBox* m_alignList;
    CAciColorCombo* m_colorList;
    QComboBox* m_linetypeList;
    QComboBox* m_layerList;
    QCheckBox* m_useDwgDataCheck;
    bool m_showing = false;  // values going into the controls: no change handler runs
    // The records as read (zero when there was none): their texts' bytes and encodings.
    InsertSetting m_readSetting{};
    BomTag m_readBom{};
};
