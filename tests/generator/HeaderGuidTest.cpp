// Reading the GUID back from a header the writer made, and refusing every
// other beginning.

#include "HeaderGuid.h"
#include "GeneratorTestSupport.h"
#include "HeaderWriter.h"

#include <gtest/gtest.h>

namespace {

// An all-zero GUID yields an empty suffix, so the same helper also produces a header with the
// plain guard.
std::string OrdersHeader(const std::string& guid)
{
    ProcedureColumnTable table;
    FillOrdersExample(table);
    return HeaderText(RequestFor(table, "COrders", "Orders.cpp"), table, GuidSuffixFor(guid));
}

} // namespace

TEST(HeaderGuid, ReadsBackTheGuidOfAGeneratedHeader)
{
    const std::string header = OrdersHeader(kOrdersGuid);
    EXPECT_EQ(GuidOfGeneratedGuard(header, "Orders.h"), kOrdersGuid);
    // The two guard lines are enough.
    EXPECT_EQ(GuidOfGeneratedGuard(header.substr(0, header.find("\r\n\r\n") + 2), "Orders.h"),
              kOrdersGuid);
    // As a repository that stores text with LF checks it out.
    std::string lineFeedsOnly = header;
    // Each pass removes one carriage return and keeps its line feed, so the search runs out of
    // pairs and the loop ends.
    for (size_t at; (at = lineFeedsOnly.find("\r\n")) != std::string::npos;)
        lineFeedsOnly.erase(at, 1);
    EXPECT_EQ(GuidOfGeneratedGuard(lineFeedsOnly, "Orders.h"), kOrdersGuid);
    std::string mixed = header;
    // Only the first line loses its carriage return, so the two guard lines end differently and
    // the header is refused.
    mixed.erase(mixed.find("\r\n"), 1);
    EXPECT_EQ(GuidOfGeneratedGuard(mixed, "Orders.h"), "") << "one line end of each kind";

    TempDir dir;
    WriteBytes(dir / "Orders.h", header);
    EXPECT_EQ(GuidOfGeneratedHeader(dir / "Orders.h", "Orders.h"), kOrdersGuid);
    // A missing file and a path that names a folder both give an empty string, the same answer as
    // a header without a GUID.
    EXPECT_EQ(GuidOfGeneratedHeader(dir / "None.h", "None.h"), "");
    EXPECT_EQ(GuidOfGeneratedHeader(dir.Path(), "Orders.h"), "") << "a folder";
}

TEST(HeaderGuid, AnyOtherBeginningGivesNone)
{
    const std::string header = OrdersHeader(kOrdersGuid);
    std::string secondLineChanged = header;
    // The changed character lies inside the guard name on the second line, which therefore no
    // longer matches the name tested on the first.
    secondLineChanged[secondLineChanged.find("#define") + 20] = '0';
    std::string lowerCase = header;
    // Every occurrence is changed so that the guard lines still agree with each other, leaving the
    // letter case as the sole reason for refusal.
    for (size_t at = lowerCase.find("1A2B"); at != std::string::npos; at = lowerCase.find("1A2B"))
        lowerCase.replace(at, 4, "1a2b");

    struct Case {
        std::string text;
        const char* headerName;
        const char* what;
    };
    const Case cases[] = {
        {OrdersHeader("00000000-0000-0000-0000-000000000000"), "Orders.h", "the plain guard"},
        {header, "Invoices.h", "the guard of another header name"},
        {secondLineChanged, "Orders.h", "a second line that does not repeat the first"},
        {lowerCase, "Orders.h", "lower-case hexadecimal digits"},
        {header.substr(0, 40), "Orders.h", "a cut first line"},
        {"", "Orders.h", "an empty file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuidOfGeneratedGuard(c.text, c.headerName), "") << c.what;
}
