/*
 * Resolves a typed procedure text by up to three passes over the listing, each tried only when the
 * one before found nothing. All comparisons are exact, letter case included. Results are copies,
 * so they stay valid after the listing changes.
 */
#include "ListedProcedure.h"

#include <algorithm>

std::string ShownProcedureName(const ListedProcedure& procedure)
{
    return procedure.qualified ? procedure.owner + "." + procedure.name : procedure.name;
}

namespace {

ProcedureLookup Found(const ListedProcedure& procedure)
{
    ProcedureLookup lookup;
    lookup.outcome = ProcedureLookup::Outcome::Found;
    lookup.procedure = procedure;
    return lookup;
}

// The text split at its first "." into owner and name, kept qualified.
ListedProcedure OwnerQualified(const std::string& text, size_t dot)
{
    // Only the first dot splits: "a.b.c" gives owner "a" and name "b.c".
    return ListedProcedure(text.substr(0, dot), text.substr(dot + 1), true);
}

} // namespace

ProcedureLookup LookUpProcedure(const std::vector<ListedProcedure>& listed, const std::string& text)
{
    for (const ListedProcedure& procedure : listed)
        if (ShownProcedureName(procedure) == text)
            return Found(procedure);

    ProcedureLookup byName;
    for (const ListedProcedure& procedure : listed) {
        if (procedure.name != text)
            continue;
        // Group numbers list one procedure more than once.
        const std::string shown = ShownProcedureName(procedure);
        if (std::find(byName.candidates.begin(), byName.candidates.end(), shown) ==
            byName.candidates.end()) {
            // Used only if this stays the single candidate; with more, the bare text replaces it
            // below.
            byName.procedure = procedure;
            byName.candidates.push_back(shown);
        }
    }
    if (byName.candidates.size() == 1)
        return Found(byName.procedure);
    if (byName.candidates.size() > 1) {
        byName.outcome = ProcedureLookup::Outcome::Ambiguous;
        byName.procedure = ListedProcedure(text);
        return byName;
    }

    ProcedureLookup notListed;
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        notListed.procedure = ListedProcedure(text);
        return notListed;
    }
    const ListedProcedure typed = OwnerQualified(text, dot);
    // A qualified entry would already have matched by its shown text, so this finds one listed
    // without its owner, such as name "Orders" of owner "dbo" for "dbo.Orders". Returning typed
    // instead of the entry keeps the owner in the call.
    for (const ListedProcedure& procedure : listed)
        if (procedure.owner == typed.owner && procedure.name == typed.name)
            return Found(typed);
    notListed.procedure = typed;
    return notListed;
}
