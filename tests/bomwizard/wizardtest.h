#pragma once
// What the wizard's tests share: the dialog's controls by their template ids, a dialog filled
// as a person would fill it, and files read whole.
#include "bomwizard/lispgenerator.h"
#include "bomwizard/lumekodlg.h"
#include "bomwizard/wizardmessagetable.h"
#include "os/language.h"
#include "bomwizard/wizardsettings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wizardtest {

template <class W> W* Control(QWidget& parent, int id)
{
    W* w = parent.findChild<W*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QString DataPath(const QString& relative)
{
    return QString::fromLocal8Bit(qgetenv("VANTREL_TEST_DATA")) + u'/' + relative;
}

// A routine fixture (tests/data/bomwizard/<name>.lsp) as the wizard writes it in the language of
// its message table: the fixtures hold the English warnings of a routine given no folder and of
// one given a folder without its BOM record.
inline QByteArray RoutineFixture(const QString& name)
{
    QByteArray fixture = ReadAll(DataPath(QStringLiteral("bomwizard/") + name + QStringLiteral(".lsp")));
    const CWizardMessageTable english(os::LANG_ENGLISH_US);
    for (CWizardMessageTable::Slot slot : {CWizardMessageTable::NoBomFolder, CWizardMessageTable::NoBomFile})
        fixture.replace(LispStringText(english.Get(slot)).toUtf8(), LispStringText(g_wizardMessageTable.Get(slot)).toUtf8());
    return fixture;
}

// The common settings and the BOM texts a person chooses, then the command's page.
struct Filling {
    QString layer;
    int color;
    QString linetype;  // the start of its name, as typed to find it in the list
    float thickness;
    float elevation;
    QString id, name, memo;
    WizardSettings page;  // the command and its page's values
};

// Fills the dialog's controls with the settings; the command's page through its own operations.
void Fill(CLumekoDlg& dialog, const Filling& filling);

}  // namespace wizardtest
