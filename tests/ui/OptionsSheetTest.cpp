/*
 * Drives the Options dialog over an in-memory settings store and checks both directions: what the
 * controls show for a stored value, and what the store holds once the sheet is closed. Stored
 * values are written before the sheet is built, because its controls are already filled when the
 * tests first look at them. The DBMS name handed to the constructor matters too, as it decides
 * whether the system procedures box can be used. The table-driven tests build a fresh store and
 * sheet for each case, so no case sees what an earlier one stored.
 */
#include "COptionsSheet.h"
#include "InMemorySettingsStore.h"
#include "Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Passed as the default of a raw read, so a key that was never written reads differently from one
// that holds an empty string. Both outcomes occur here: Cancel leaves a key absent, while OK can
// store empty text.
const std::string kAbsent = "<absent>";

// Goes to the store directly instead of through settings::Read, whose own default for an absent
// key would hide that nothing was stored.
std::string Stored(const InMemorySettingsStore& store, const settings::TextSetting& setting)
{
    return store.ReadString(setting.section, setting.key, kAbsent);
}

TEST(OptionsSheet, ShowsTwoPagesSortedTypesAndOnlyOkAndCancel)
{
    InMemorySettingsStore store;
    COptionsSheet sheet(store, "");
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Options"));
    // ASSERT rather than EXPECT, because the lines below index into the tabs; the same holds for
    // the item count of the box.
    ASSERT_EQ(sheet.Tabs().count(), 2);
    EXPECT_EQ(sheet.Tabs().tabText(0), QStringLiteral("Rfx_Date"));
    EXPECT_EQ(sheet.Tabs().tabText(1), QStringLiteral("Miscellaneous"));
    EXPECT_EQ(sheet.Tabs().currentIndex(), 0);
    const QComboBox& box = *sheet.RfxDatePage().m_comboTimeStamp;
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("CString"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("CTime"));
    EXPECT_EQ(box.itemText(2), QStringLiteral("TIMESTAMP_STRUCT"));
    EXPECT_FALSE(box.isEditable());
    QStringList buttons;
    // findChildren searches the whole widget tree, so a push button on one of the pages would also
    // end up in the list and fail the comparison, which checks order as well as texts.
    for (const QPushButton* button : sheet.findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(sheet.MiscPage().m_checkShowSP->text(), QStringLiteral("Show system procedures*"));
}

// The match trims the stored text, ignores case and takes the first item that begins with it. "c"
// fits both CString and CTime and gives CString, the first in sorted order; "ct" fits only CTime.
// "CTimeSpan" is longer than the item it resembles, so no item begins with it, the box shows
// nothing, and OK replaces the stored text with an empty one.
TEST(OptionsSheet, SelectsTheFirstTypeBeginningWithTheStoredValueAndOkStoresWhatIsShown)
{
    struct Case {
        const char* stored; // nullptr: absent
        const char* shown;
    } cases[] = {
        {nullptr, "CString"},
        {"", "CString"},
        {"  \t", "CString"},
        {" CTime ", "CTime"},
        {"c", "CString"},
        {"ct", "CTime"},
        {"timestamp", "TIMESTAMP_STRUCT"},
        {"CTimeSpan", ""},
        {"COleDateTime", ""},
    };
    for (const Case& c : cases) {
        InMemorySettingsStore store;
        // The time stamp setting is left out on purpose: it stays absent in each case, so its box
        // must show CString whatever the other two hold.
        for (const settings::TextSetting* s : {&settings::RfxDate, &settings::RfxTime})
            if (c.stored)
                settings::Write(store, *s, c.stored);
        COptionsSheet sheet(store, "MICROSOFT SQL SERVER");
        const CRfxDatePage& page = sheet.RfxDatePage();
        // c.stored is null in the first case; googletest prints a null pointer in a failure
        // message as (null).
        EXPECT_EQ(page.m_comboDate->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(page.m_comboTime->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(page.m_comboTimeStamp->currentText(), QStringLiteral("CString"));
        sheet.OkButton().click();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(Stored(store, settings::RfxDate), c.shown) << c.stored;
        EXPECT_EQ(Stored(store, settings::RfxTime), c.shown) << c.stored;
        EXPECT_EQ(Stored(store, settings::RfxTimeStamp), "CString");
    }
}

TEST(OptionsSheet, CancelAfterChangesStoresNothing)
{
    InMemorySettingsStore store;
    settings::WriteInt(store, settings::ShowSP, 1);
    // Taken after the setup write, so the count compared at the end covers only what the sheet
    // itself writes.
    const int writes = store.WriteCount();
    COptionsSheet sheet(store, "ADAPTIVE SERVER ANYWHERE");
    sheet.show();
    sheet.RfxDatePage().m_comboDate->setCurrentIndex(2);
    sheet.Tabs().setCurrentIndex(1);
    QTest::mouseClick(sheet.MiscPage().m_checkShowSP, Qt::LeftButton);
    QTest::mouseClick(sheet.MiscPage().m_checkRollbackTrial, Qt::LeftButton);
    // Proves that the click reached the box. Without a real change on the page, the checks after
    // Cancel would hold for no reason.
    ASSERT_FALSE(sheet.MiscPage().m_checkRollbackTrial->isChecked());
    sheet.CancelButton().click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(store.WriteCount(), writes);
    EXPECT_EQ(Stored(store, settings::RfxDate), kAbsent);
    EXPECT_EQ(settings::ReadInt(store, settings::ShowSP), 1);
    // Read with -1 as default, because settings::ReadInt would answer with the setting's own
    // default and not show that the key is absent.
    EXPECT_EQ(store.ReadInt(settings::RollbackTrial.section, settings::RollbackTrial.key, -1), -1);
}

// OK writes this setting only when the user has changed the box. A stored 1 survives under SQL
// Server although the disabled box is unticked and ignores the click, and a stored 2 under an
// Anywhere kind stays 2 instead of becoming 1.
TEST(OptionsSheet, TheSystemProceduresBoxIsLiveOnlyForTheAnywhereKind)
{
    struct Case {
        const char* dbms;
        int stored; // -1: absent
        bool enabled;
        bool ticked;
        bool click;
        int storedAfterOk;
    } cases[] = {
        {"", 1, false, false, false, 1}, // never connected: the stored value is kept
        {"MICROSOFT SQL SERVER", 1, false, false, true, 1},
        {"SQL SERVER", -1, false, false, false, -1},
        {"ADAPTIVE SERVER ANYWHERE", 1, true, true, true, 0},
        {"ADAPTIVE SERVER ANYWHERE", 1, true, true, false, 1},
        {"SYBASE SQL ANYWHERE", -1, true, false, true, 1},
        {"SYBASE SQL ANYWHERE", 0, true, false, false, 0},
        {"SYBASE SQL ANYWHERE", 2, true, true, false, 2},
        {"adaptive server anywhere", 1, false, false, false, 1}, // the test is case-sensitive
    };
    for (const Case& c : cases) {
        InMemorySettingsStore store;
        if (c.stored >= 0)
            settings::WriteInt(store, settings::ShowSP, c.stored);
        COptionsSheet sheet(store, c.dbms);
        sheet.show();
        // The page is brought to the front first, so that the box is visible when the simulated
        // click is sent to it.
        sheet.Tabs().setCurrentIndex(1);
        QCheckBox& box = *sheet.MiscPage().m_checkShowSP;
        EXPECT_EQ(box.isEnabled(), c.enabled) << c.dbms;
        EXPECT_EQ(box.isChecked(), c.ticked) << c.dbms;
        if (c.click)
            QTest::mouseClick(&box, Qt::LeftButton);
        sheet.OkButton().click();
        EXPECT_EQ(store.ReadInt(settings::ShowSP.section, settings::ShowSP.key, -1),
                  c.storedAfterOk)
            << c.dbms << " stored " << c.stored;
    }
}

// Unlike the system procedures box, these two are written on each OK, changed or not: an absent
// value becomes 1, and a stored 5 shows as ticked and is stored back as 1.
TEST(OptionsSheet, TheTrialBoxesAreLiveForEveryKindAndOkStoresOneOrZero)
{
    // Describing first and rolling back: both on unless 0 is stored.
    struct Flag {
        const settings::IntSetting& setting;
        // A pointer to member, so that one loop can test either box on the new sheet built for
        // each case.
        QCheckBox* CMiscPage::*box;
        const char* text;
    } flags[] = {
        {settings::RollbackTrial, &CMiscPage::m_checkRollbackTrial,
         "Undo the trial execution (roll back)"},
        {settings::DescribeFirst, &CMiscPage::m_checkDescribeFirst,
         "Describe result columns without running the procedure where the data source can"},
    };
    struct Case {
        const char* dbms;
        int stored; // -1: absent
        bool ticked;
        bool click;
        int storedAfterOk;
    } cases[] = {
        {"", -1, true, false, 1}, // absent means on
        {"MICROSOFT SQL SERVER", -1, true, true, 0},
        {"SQL SERVER", 0, false, false, 0},
        {"SQL SERVER", 0, false, true, 1},
        {"ADAPTIVE SERVER ANYWHERE", 1, true, true, 0},
        {"SYBASE SQL ANYWHERE", 5, true, false, 1}, // any non-zero is on
    };
    for (const Flag& flag : flags) {
        for (const Case& c : cases) {
            InMemorySettingsStore store;
            if (c.stored >= 0)
                settings::WriteInt(store, flag.setting, c.stored);
            COptionsSheet sheet(store, c.dbms);
            sheet.show();
            sheet.Tabs().setCurrentIndex(1);
            // The parentheses are needed: unary * binds tighter than .*, so without them the page
            // would be dereferenced instead of the selected pointer.
            QCheckBox& box = *(sheet.MiscPage().*flag.box);
            EXPECT_EQ(box.text(), QString::fromLatin1(flag.text));
            EXPECT_TRUE(box.isEnabled()) << c.dbms;
            EXPECT_EQ(box.isChecked(), c.ticked)
                << flag.text << ", " << c.dbms << " stored " << c.stored;
            if (c.click)
                QTest::mouseClick(&box, Qt::LeftButton);
            sheet.OkButton().click();
            EXPECT_EQ(store.ReadInt(flag.setting.section, flag.setting.key, -1), c.storedAfterOk)
                << flag.text << ", " << c.dbms << " stored " << c.stored;
        }
    }
}

// Looks for the separate limits only, so the wording between them may change, but dropping one of
// them fails with its text in the message.
TEST(OptionsSheet, TheRollbackBoxTipSaysWhatARollbackCannotUndo)
{
    InMemorySettingsStore store;
    COptionsSheet sheet(store, "MICROSOFT SQL SERVER");
    const QString tip = sheet.MiscPage().m_checkRollbackTrial->toolTip();
    for (const char* limit :
         {"a procedure that commits by itself", "DDL on servers that commit it implicitly",
          "identity and sequence values", "non-transactional tables (MariaDB's MyISAM)",
          "anything outside the database"})
        EXPECT_TRUE(tip.contains(QString::fromLatin1(limit))) << limit;
}

} // namespace
