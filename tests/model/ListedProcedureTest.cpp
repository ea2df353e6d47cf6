// Procedures with their owners: the shown text, the name a call writes, and
// what a typed procedure text stands for against a listing.

#include "ListedProcedure.h"
#include "ProcedureCall.h"

#include <gtest/gtest.h>

TEST(ListedProcedure, ShownTextAndCallNameQuoteEachPartOnItsOwn)
{
    struct Case {
        ListedProcedure procedure;
        const char* shown;
        const char* call;
    } cases[] = {
        // A bare name is shown and called as before, "." included.
        {{"sp_orders"}, "sp_orders", "{CALL sp_orders (?)}"},
        {{"my proc"}, "my proc", "{CALL [my proc] (?)}"},
        {{"dbo.Orders"}, "dbo.Orders", "{CALL dbo.Orders (?)}"},
        // An owner that is not shown is not called either.
        {{"dbo", "sp_dup", false}, "sp_dup", "{CALL sp_dup (?)}"},
        {{"dbo", "odd.name", false}, "odd.name", "{CALL odd.name (?)}"},
        {{"sales", "sp_report", true}, "sales.sp_report", "{CALL sales.sp_report (?)}"},
        {{"my schema", "odd name", true},
         "my schema.odd name",
         "{CALL [my schema].[odd name] (?)}"},
        // A "." inside a part is quoted, so the call still has two parts.
        {{"a.b", "c]d", true}, "a.b.c]d", "{CALL [a.b].[c]]d] (?)}"},
        {{"sales", "x.y", true}, "sales.x.y", "{CALL sales.[x.y] (?)}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownProcedureName(c.procedure), c.shown) << c.shown;
        EXPECT_EQ(ProcedureCallText(c.procedure, 1), c.call) << c.shown;
    }
    EXPECT_EQ(ProcedureCallText(ListedProcedure("sales", "sp_report", true), 0),
              "{CALL sales.sp_report}");
}

TEST(ListedProcedure, EqualOnlyWithOwnerNameAndQualificationEqual)
{
    const ListedProcedure sales("sales", "x", true);
    EXPECT_EQ(sales, ListedProcedure("sales", "x", true));
    for (const ListedProcedure& other :
         {ListedProcedure("hr", "x", true), ListedProcedure("sales", "y", true),
          ListedProcedure("sales", "x", false), ListedProcedure("hr", "y", false)})
        EXPECT_FALSE(sales == other) << ShownProcedureName(other);
}

TEST(ListedProcedure, LookUpTakesTheShownTextThenTheNameThenOwnerDotName)
{
    using Outcome = ProcedureLookup::Outcome;
    const std::vector<ListedProcedure> listed = {
        {"dbo", "sp_dup", false}, {"sales", "sp_dup", true}, {"sales", "sp_report", true},
        {"hr", "x", true},        {"fin", "x", true},        {"fin", "x", true}, // ";1", ";2"
        {"", "odd.name", false},  {"dbo", "y", false},
    };
    struct Case {
        const char* text;
        Outcome outcome;
        ListedProcedure procedure;
        std::vector<std::string> candidates;
    } cases[] = {
        // The shown text wins, so an old project file's "sp_dup" stays dbo's.
        {"sp_dup", Outcome::Found, {"dbo", "sp_dup", false}, {}},
        {"sales.sp_dup", Outcome::Found, {"sales", "sp_dup", true}, {}},
        // A name alone finds the one procedure of that name under any owner.
        {"sp_report", Outcome::Found, {"sales", "sp_report", true}, {}},
        {"x", Outcome::Ambiguous, {"x"}, {"hr.x", "fin.x"}},
        // owner.name finds a procedure whose owner is not shown, and keeps
        // the owner as typed.
        {"dbo.sp_dup", Outcome::Found, {"dbo", "sp_dup", true}, {}},
        {"dbo.y", Outcome::Found, {"dbo", "y", true}, {}},
        // A name with a "." is the listed one where the listing has it.
        {"odd.name", Outcome::Found, {"", "odd.name", false}, {}},
        // Anything else stands for itself, owner-qualified at its first ".".
        {"nosuch", Outcome::NotListed, {"nosuch"}, {}},
        {"a.b.c", Outcome::NotListed, {"a", "b.c", true}, {}},
        {"Sales.sp_report", Outcome::NotListed, {"Sales", "sp_report", true}, {}},
    };
    for (const Case& c : cases) {
        const ProcedureLookup lookup = LookUpProcedure(listed, c.text);
        EXPECT_EQ(lookup.outcome, c.outcome) << c.text;
        EXPECT_EQ(lookup.procedure, c.procedure) << c.text;
        EXPECT_EQ(lookup.candidates, c.candidates) << c.text;
    }
}
