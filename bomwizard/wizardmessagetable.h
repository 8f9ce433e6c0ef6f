#pragma once
// The wizard module's own texts in three languages, chosen once from the system's default
// language: Chinese of Taiwan the Traditional texts, Chinese of the PRC the Simplified ones, every
// other language (Chinese of Hong Kong, Singapore and Macao among them) the English ones.
#include <QString>
#include <array>
#include <cstdint>

class CWizardMessageTable {
public:
    enum Slot {
        TempIdMarker,      // the ID of a record whose real ID the BOM program still has to give
        RadiusLabel,       // the Circle page's check box while the value is a radius
        DiameterLabel,     // ... while it is a diameter
        TextPrompt,        // the Text page's text at the start
        WarningCaption,    // the caption of the Text page's empty-text message
        EmptyTextMessage,  // the Text page's message for an empty text
        NoBomFolder,       // a generated routine given a folder that is not a text: nothing drawn
        NoBomFile,         // ... given a folder without its BOM record: drawn without BOM data
        NoNumberMessage,   // OK with a numeric field that holds no number (%1 the field)
        NumberRangeMessage,  // ... with one whose number lies outside its range (%2 to %3)
        TextBeyondField,     // a BOM text typed beyond the bytes of its record field (%1 the field, %2 the bytes)
        SlotCount
    };

    CWizardMessageTable();  // the system's default language
    explicit CWizardMessageTable(uint16_t languageId);

    const QString& Get(Slot slot) const { return m_texts[slot]; }

private:
    std::array<QString, SlotCount> m_texts;
};

// Built when the module is loaded, before its entry point first runs.
extern const CWizardMessageTable g_wizardMessageTable;
