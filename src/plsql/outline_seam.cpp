/*
 * Keeps one replaceable outline parser starter, which SetOutlineParserStarter installs and
 * StartOutlineParse calls, and frees token trees.
 */
#include "plsql/outline_seam.h"

#include "db/tokens.h"

namespace {

OutlineParserStarter& Starter()
{
    // Built on first use, so a starter can be installed during static initialisation too.
    static OutlineParserStarter starter;
    return starter;
}

}  // namespace

void SetOutlineParserStarter(OutlineParserStarter starter)
{
    Starter() = std::move(starter);
}

bool StartOutlineParse(wxEvtHandler* notify, Additions::Token* root, const wxString& specText,
                       const wxString& bodyText)
{
    return Starter() && Starter()(notify, root, specText, bodyText);
}

void FreeTokenTree(Additions::Token* root)
{
    if (!root)
        return;
    for (size_t i = 0; i < root->children.GetCount(); ++i)
        FreeTokenTree(root->children[i]);
    delete root;
}
