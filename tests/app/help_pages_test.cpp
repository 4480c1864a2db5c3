/*
 * Runs IsHtmlPage over a table of MIME type and location pairs: a page counts as HTML when either
 * the type or the extension at the end of its location says so, and not when neither does.
 */
#include <gtest/gtest.h>

#include "app/help_pages.h"

TEST(HelpPages, HtmlByTypeOrByName)
{
    struct Case {
        const char* mime;
        const char* location;
        bool html;
    } cases[] = {
        {"text/html", "file:/x/a.txt", true},
        {"text/html; charset=utf-8", "", true},
        {"application/xhtml+xml", "file:/x/VantrelHelp.zip#zip:index.htm", true},
        {"", "file:/x/VantrelHelp.zip#zip:vantrel_table.htm", true},
        {"text/plain", "file:/x/VantrelHelp.zip#zip:Index.HTML", true},
        {"application/octet-stream", "file:/x/page.htm#columns", true},
        {"text/plain", "file:/x/VantrelHelp.zip#zip:vantrel.hhc", false},
        {"image/png", "file:/x/VantrelHelp.zip#zip:logo.png", false},
        {"text/plain", "file:/x/htm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // One row has an empty type and another an empty location, so a failure prints both.
        EXPECT_EQ(IsHtmlPage(c.mime, c.location), c.html) << c.mime;
    }
}
