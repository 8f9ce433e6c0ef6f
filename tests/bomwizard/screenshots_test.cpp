// The wizard as a person sees it, in English and in Traditional and Simplified Chinese: each
// page shown, saved as pictures in the work folder (wizard-<language>-<page>.png).
#include "wizardtest.h"

#include "bomwizard/arcoptionspage.h"
#include "bomwizard/circleoptionspage.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>

using namespace wizardtest;

namespace {

QString Shots()
{
    const QString folder = QString::fromLocal8Bit(qgetenv("VANTREL_TEST_WORK")) + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}

bool HasLabel(QWidget& w, const char* text)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(text))
            return true;
    return false;
}

}  // namespace

TEST(WizardScreens, EachPageInEachLanguage)
{
    QTemporaryDir dir;
    const struct {
        uint16_t language;
        const char* name;
        const char* caption;
    } languages[] = {{0x0409, "en", "BOM Lumeko"}, {0x0404, "zh_TW", "BOM 程式產生器"}, {0x0804, "zh_CN", "BOM 程式产生器"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        ui::installTranslations(QStringLiteral("TvLumeko"), l.language);
        CLumekoDlg dialog(dir.path() + "/s.lsp", dir.path() + "/s.BOM", QStringLiteral("fn"));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(l.caption));
        dialog.show();
        for (int page = 0; page < kCommandCount; ++page) {
            dialog.ShowCommandPage(page);
            const QImage shot = dialog.grab().toImage();
            EXPECT_GT(shot.width(), 300);
            shot.save(Shots() + QStringLiteral("/wizard-%1-%2.png").arg(QLatin1String(l.name)).arg(page));
        }
        if (l.language == 0x0804) {
            EXPECT_EQ(Control<QCheckBox>(*dialog.CirclePage(), 249)->text(), QString::fromUtf8("指定半径:"));
            EXPECT_TRUE(HasLabel(*dialog.CirclePage(), "锁点设定:"));
            EXPECT_EQ(Control<QAbstractButton>(*dialog.ArcPage(), 257)->text(), QString::fromUtf8("三点"));
        }
    }
    ui::installTranslations(QStringLiteral("TvLumeko"), 0x0409);
}
