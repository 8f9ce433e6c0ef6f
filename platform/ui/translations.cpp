/*
 * Installs Qt translators for a named deliverable in the language that a Windows-style language id
 * maps to. Each call first removes the translators the same name installed before, then records
 * the language and swaps the single program-wide Qt translator. It finally loads every matching
 * .qm file from the resources. Function-local statics hold the current language and each name's
 * translators.
 */
#include "translations.h"

#include "os/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {
namespace {

UiLanguage& current()
{
    static UiLanguage language = UiLanguage::English;
    return language;
}

QHash<QString, QList<QTranslator*>>& installed()
{
    static QHash<QString, QList<QTranslator*>> translators;
    return translators;
}

// Qt's own texts (the standard buttons, the file dialogs) in the language: one translator for the
// whole program, whichever deliverable installs its texts.
void installQtTexts(UiLanguage language)
{
    static QTranslator* qtTexts = nullptr;
    static UiLanguage qtLanguage = UiLanguage::English;
    // The same language is already installed, so the existing translator stays.
    if (qtTexts && qtLanguage == language)
        return;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    qtLanguage = language;
    if (language == UiLanguage::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString file =
        language == UiLanguage::Traditional ? QStringLiteral("qtbase_zh_TW") : QStringLiteral("qtbase_zh_CN");
    // If Qt's file is missing, no Qt translator is kept but the language is still recorded, so the
    // next call with the same language tries loading again.
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    qtTexts = translator.release();
}

}  // namespace

UiLanguage uiLanguageOf(uint16_t languageId)
{
    // Only the Chinese primary language counts: sublanguage 1 gives Traditional, 2 gives
    // Simplified, and any other gives English.
    if (os::primaryLanguage(languageId) == os::primaryLanguage(os::LANG_CHINESE_TAIWAN)) {
        if (os::subLanguage(languageId) == 1)
            return UiLanguage::Traditional;
        if (os::subLanguage(languageId) == 2)
            return UiLanguage::Simplified;
    }
    return UiLanguage::English;
}

bool installTranslations(const QString& name)
{
    return installTranslations(name, os::systemDefaultLanguage());
}

bool installTranslations(const QString& name, uint16_t languageId)
{
    // Calling take also drops the name's entry, so a failed load below leaves no stale list
    // behind.
    for (QTranslator* old : installed().take(name)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const UiLanguage language = uiLanguageOf(languageId);
    current() = language;
    installQtTexts(language);
    if (language == UiLanguage::English)
        return true;
    // One file per area of the deliverable: "<name>_zh_TW.qm", "<name>-<area>_zh_TW.qm", ...
    const QString suffix = language == UiLanguage::Traditional ? QStringLiteral("_zh_TW") : QStringLiteral("_zh_CN");
    const QDir dir(QStringLiteral(":/i18n"));
    QList<QTranslator*> loaded;
    // For the name "app" in Traditional Chinese, this matches "app_zh_TW.qm" and "app-*_zh_TW.qm".
    for (const QString& file : dir.entryList({name + suffix + QStringLiteral(".qm"),
                                              name + QStringLiteral("-*") + suffix + QStringLiteral(".qm")},
                                             QDir::Files)) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(dir.filePath(file)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        loaded.append(translator.release());
    }
    // Qt's own texts stay installed in the language even when the deliverable has none of its own.
    if (loaded.isEmpty()) {
        current() = UiLanguage::English;
        return false;
    }
    installed().insert(name, loaded);
    return true;
}

void installQtTranslations() { installQtTexts(uiLanguageOf(os::systemDefaultLanguage())); }

UiLanguage uiLanguage()
{
    return current();
}

}  // namespace ui
