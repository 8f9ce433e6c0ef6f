// The wizard as a person sees it, in English and in Traditional and Simplified Chinese: each
// page shown, saved as pictures in the work folder (wizard-<language>-<page>.png), and every list
// of the dialog and its pages, closed and open, showing each of its items whole.
#include "wizardtest.h"

#include "bomwizard/arcoptionspage.h"
#include "bomwizard/circleoptionspage.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStyleOptionComboBox>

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

const struct Language {
    uint16_t language;
    const char* name;
    const char* caption;
} kLanguages[] = {
    {0x0409, "en", "BOM Lumeko"}, {0x0404, "zh_TW", "BOM 程式產生器"}, {0x0804, "zh_CN", "BOM 程式产生器"}};

// Each item of the list whole in the closed box when chosen (its text field less the icon, as the
// style lays it out) and in the open list (each row as wide as its delegate asks, less is elided).
void ExpectItemsWhole(QComboBox& combo)
{
    SCOPED_TRACE(combo.objectName().toStdString());
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.iconSize = combo.iconSize();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics = combo.fontMetrics();
    QAbstractItemView* list = combo.view();
    combo.showPopup();
    for (int i = 0; i < combo.count(); ++i) {
        const QString text = combo.itemText(i);
        const int icon = combo.itemIcon(i).isNull() ? 0 : combo.iconSize().width() + 4;
        EXPECT_LE(metrics.horizontalAdvance(text) + icon + 2, field.width()) << text.toStdString();
        const QModelIndex row = list->model()->index(i, combo.modelColumn());
        EXPECT_LE(list->sizeHintForIndex(row).width(), list->viewport()->width()) << text.toStdString();
    }
    combo.hidePopup();
}

}  // namespace

TEST(WizardScreens, EveryListShowsItsItemsWhole)
{
    QTemporaryDir dir;
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        ui::installTranslations(QStringLiteral("TvLumeko"), l.language);
        CLumekoDlg dialog(dir.path() + "/s.lsp", dir.path() + "/s.BOM", QStringLiteral("fn"));
        dialog.show();
        for (int page = 0; page < kCommandCount; ++page) {
            dialog.ShowCommandPage(page);
            for (QComboBox* combo : dialog.findChildren<QComboBox*>())
                if (combo->isVisible())
                    ExpectItemsWhole(*combo);
        }
        // The command list open, as a person sees it.
        QComboBox* commands = Control<QComboBox>(dialog, 209);
        commands->showPopup();
        commands->view()->window()->grab().save(Shots() +
                                                QStringLiteral("/wizard-%1-commands.png").arg(QLatin1String(l.name)));
        commands->hidePopup();
    }
    ui::installTranslations(QStringLiteral("TvLumeko"), 0x0409);
}

TEST(WizardScreens, EachPageInEachLanguage)
{
    QTemporaryDir dir;
    for (const Language& l : kLanguages) {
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
