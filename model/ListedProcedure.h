#pragma once
// One procedure as the listing found it: the owner the catalog reports and
// the name. A name alone finds only the procedures of the caller's default
// owners (on SQL Server the caller's schema and dbo), so a procedure of any
// other owner is shown, described and called with its owner.

#include <string>
#include <vector>

struct ListedProcedure {
    ListedProcedure() = default;
    // A bare name: no owner known, shown and called as it is.
    ListedProcedure(std::string procedureName) : name(std::move(procedureName)) {}
    ListedProcedure(const char* procedureName) : name(procedureName) {}
    ListedProcedure(std::string procedureOwner, std::string procedureName, bool withOwner)
        : owner(std::move(procedureOwner)), name(std::move(procedureName)), qualified(withOwner)
    {
    }

    // As the catalog reports it; empty when it reports none. The catalog
    // search is made with it even when it is not shown.
    std::string owner;
    // Without the group number (";1").
    std::string name;
    // The owner is part of the shown text and of the call.
    bool qualified = false;

    bool operator==(const ListedProcedure& other) const
    {
        return owner == other.owner && name == other.name && qualified == other.qualified;
    }
};

// The text of the procedure list, the status pane and the tool: the name,
// or "owner.name" for a qualified procedure.
std::string ShownProcedureName(const ListedProcedure& procedure);

// What a typed procedure text (a project file's or the command line's)
// stands for, against the listing.
struct ProcedureLookup {
    enum class Outcome {
        Found,     // procedure is the listed one
        NotListed, // procedure is the text as it stands
        Ambiguous, // candidates are the shown texts of every match
    };
    Outcome outcome = Outcome::NotListed;
    ListedProcedure procedure;
    std::vector<std::string> candidates;
};
// In this order: a listed procedure whose shown text is the text; else
// the listed procedures of that name under any owner, when there is exactly
// one (more are ambiguous); else, for a text with a ".", the listed
// procedure of the owner before the first "." and the name after it, kept
// qualified as it was typed. A text that matches nothing stands for
// itself: split so at its first "." (owner-qualified), else a bare name.
ProcedureLookup LookUpProcedure(const std::vector<ListedProcedure>& listed,
                                const std::string& text);
