// System Setting: the user mode it shows and sets, and the two switches it hands back.
#include "bar/app/globals.h"
#include "bar/dialogs/managefoldersdlg.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dialogs/managepagesdlg.h"
#include "bar/dialogs/systemsettingdlg.h"
#include "ui/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SystemSettingDlg : public ::testing::Test {
protected:
    // Puts the global user mode back to 0 after each test, so a mode set by a case does not carry
    // into the next test.
    void TearDown() override { SetUserMode(0); }
};

}  // namespace

TEST_F(SystemSettingDlg, ShowsTheModesAndTheCurrentOne)
{
    // Runs once per mode: the combo's current index must follow the global mode, while its two
    // items stay the same.
    for (int mode : {0, 1}) {
        SetUserMode(mode);
        CSystemSettingDlg dlg;
        ASSERT_EQ(dlg.ModeCombo()->count(), 2);
        EXPECT_EQ(dlg.ModeCombo()->itemText(0), "User");
        EXPECT_EQ(dlg.ModeCombo()->itemText(1), "Developer");
        EXPECT_EQ(dlg.ModeCombo()->currentIndex(), mode);
        // The System field reads Developer in both modes and cannot be edited.
        EXPECT_EQ(dlg.SystemEdit()->text(), "Developer");
        EXPECT_TRUE(dlg.SystemEdit()->isReadOnly());
        // As built: dynamic loading on, dynamic General BOM off.
        EXPECT_TRUE(dlg.DynaLoadCheck()->isChecked());
        EXPECT_FALSE(dlg.DynaGenBomCheck()->isChecked());
    }
}

TEST_F(SystemSettingDlg, OkSetsTheModeAndHandsBackTheSwitchesCancelChangesNothing)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetUserMode(1);
        CSystemSettingDlg dlg;
        // SetDynaLoad(0) leaves its box unchecked; SetDynaGenBom(5) checks its box, as any nonzero
        // number does.
        dlg.SetDynaLoad(0);
        dlg.SetDynaGenBom(5);  // any other number is on
        EXPECT_FALSE(dlg.DynaLoadCheck()->isChecked());
        EXPECT_TRUE(dlg.DynaGenBomCheck()->isChecked());

        // Every control is flipped away from its starting state, so OK and Cancel give different
        // results.
        dlg.ModeCombo()->setCurrentIndex(0);
        dlg.DynaLoadCheck()->setChecked(true);
        dlg.DynaGenBomCheck()->setChecked(false);
        if (ok)
            dlg.accept();
        else
            dlg.reject();
        // OK writes mode 0 to the global; Cancel leaves the 1 set above.
        EXPECT_EQ(GetUserMode(), ok ? 0 : 1);
        EXPECT_EQ(dlg.GetDynaLoad(), ok ? 1 : 0);
        // After Cancel the switch reads 1, not the 5 given above: the value is handed back from
        // the box's checked state.
        EXPECT_EQ(dlg.GetDynaGenBom(), ok ? 0 : 1);
    }
}

TEST_F(SystemSettingDlg, DialogTextsInTraditionalAndSimplifiedChinese)
{
    const struct {
        uint16_t language;
        const char *setting, *genBom, *groups, *pages, *folders, *ok;
    } cases[] = {
        {0x0404, "系統設定", "使用動態通用材料表", "管理應用群組", "管理頁面", "管理功能匣", "確定"},
        {0x0804, "系统设置", "使用动态通用材料清单", "管理应用群组", "管理页面", "管理功能夹", "确定"},
        {0x0409, "System Setting", "Using Dynamic General BOM", "Manage Application Group", "Manage Page",
         "Manage Function Folder", "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The dialogs are built after the install, so each case checks texts in that case's
        // language.
        ASSERT_TRUE(ui::installTranslations("TvTavelin", c.language));
        CSystemSettingDlg setting;
        EXPECT_EQ(setting.windowTitle(), QString::fromUtf8(c.setting));
        EXPECT_EQ(setting.DynaGenBomCheck()->text(), QString::fromUtf8(c.genBom));
        EXPECT_EQ(setting.OkButton()->text(), QString::fromUtf8(c.ok));
        // The manage dialogs are built with null owners, and only their titles and OK buttons are
        // checked.
        CManageGroupsDlg groups(nullptr);
        EXPECT_EQ(groups.windowTitle(), QString::fromUtf8(c.groups));
        EXPECT_EQ(groups.OkButton()->text(), QString::fromUtf8(c.ok));
        CManagePagesDlg pages(nullptr, nullptr);
        EXPECT_EQ(pages.windowTitle(), QString::fromUtf8(c.pages));
        CManageFoldersDlg folders(nullptr);
        EXPECT_EQ(folders.windowTitle(), QString::fromUtf8(c.folders));
    }
}
