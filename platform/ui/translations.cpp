#include "translations.h"

#include "os/language.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <memory>

namespace ui {
namespace {

UiLanguage& current()
{
    static UiLanguage language = UiLanguage::English;
    return language;
}

QHash<QString, QTranslator*>& installed()
{
    static QHash<QString, QTranslator*> translators;
    return translators;
}

}  // namespace

UiLanguage uiLanguageOf(uint16_t languageId)
{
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
    if (QTranslator* old = installed().take(name)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const UiLanguage language = uiLanguageOf(languageId);
    current() = language;
    if (language == UiLanguage::English)
        return true;
    auto translator = std::make_unique<QTranslator>();
    const QString suffix = language == UiLanguage::Traditional ? QStringLiteral("_zh_TW") : QStringLiteral("_zh_CN");
    if (!translator->load(QStringLiteral(":/i18n/") + name + suffix)) {
        current() = UiLanguage::English;
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed().insert(name, translator.release());
    return true;
}

UiLanguage uiLanguage()
{
    return current();
}

}  // namespace ui
