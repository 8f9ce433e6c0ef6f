#pragma once
// The wizard's colour list: the host's colour chooser (CAciColorCombo) filled and handled the
// wizard's way. ByLayer and ByBlock come first, then the seven named colours, "Other..." and the
// colours picked through it as "Color <n>"; m_color is the current colour index (0 ByBlock,
// 256 ByLayer, 1 to 255).
#include "bar/controls/acicolorcombo.h"

#include <cstdint>

class CWizardColorCombo : public CAciColorCombo {
    Q_OBJECT
public:
    explicit CWizardColorCombo(QWidget* parent = nullptr);

    // The ten items named for the language (the system's by default), then the item of the
    // current colour selected.
    void FillWizard();
    void FillWizard(uint16_t languageId);
    // Selects the item of a colour index, appending "Color <n>" for a colour not listed yet;
    // the index becomes the current one.
    void SelectColor(int colorIndex);

protected:
    void OnSelChange(int index) override;
};
