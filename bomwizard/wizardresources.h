#pragma once
// The wizard module's pictures by number (resources/TvLumeko/bitmaps/<id>.bmp and
// icons/<id>.png, built into the module) and the language rule of its colour and snap lists.
#include <QIcon>
#include <QImage>
#include <QList>
#include <cstdint>

// A null image when there is no such bitmap.
QImage LoadWizardBitmap(int id);
// The icon of that number; a null icon when there is none.
QIcon LoadWizardIcon(int id);
// The bitmap cut into square pictures of `size` pixels from the left, white made transparent.
QList<QIcon> WizardBitmapStrip(int id, int size = 16);

// The colour and snap lists name their items in Traditional Chinese on a system of Chinese of
// Taiwan only; every other language, Simplified Chinese too, gets the English names.
bool ListsInTraditionalChinese(uint16_t languageId);
