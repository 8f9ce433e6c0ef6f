#pragma once
// The dialog and menu texts of a deliverable in the system's language: English in the code,
// Traditional and Simplified Chinese from the translations built into it
// (":/i18n/<name>_zh_TW.qm", ":/i18n/<name>_zh_CN.qm", and one more pair per area of the
// deliverable, ":/i18n/<name>-<area>_zh_TW.qm"), chosen once as the resource loader chose the
// templates.
#include <QString>
#include <cstdint>

namespace ui {

enum class UiLanguage { English, Traditional, Simplified };

// Chinese (Taiwan) gives Traditional, Chinese (PRC) Simplified, every other language English.
UiLanguage uiLanguageOf(uint16_t languageId);

// Installs the deliverable's translation for the system's default language (or the language
// given), and Qt's own (its standard buttons and file dialogs, from Qt's translations folder) for
// that language; a translation this call installed before is removed first. False when the
// language needs a translation of the deliverable that is not there (its texts stay English).
bool installTranslations(const QString& name);
bool installTranslations(const QString& name, uint16_t languageId);

// Qt's own texts alone in the system's language, for a program without translations of its own.
void installQtTranslations();

// The language of the templates in use: that of the last installation, English before any.
UiLanguage uiLanguage();

}  // namespace ui
