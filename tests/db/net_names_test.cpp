// tnsnames.ora: where it is, how its bytes are read, its net service names
// and the editor's tokens.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "db/net_names.h"

namespace {

wxArrayString Names(const char* text)
{
    return ParseTnsAliases(wxString::FromUTF8(text));
}

// The '\0' turns off wxJoin's escaping, so names appear exactly as they were read. An empty name
// still shows, as a leading "|".
wxString Joined(const wxArrayString& names)
{
    return wxJoin(names, '|', '\0');
}

// A name is the text before "=" at depth 0, with line breaks inside it dropped. An entry lasts
// until its parentheses close: in "A = B\nC = (y)\nD = (z)" the C belongs to A's value, and D is
// the next name. A ")" without its partner ends the reading, so B is lost after "A = )". Empty and
// repeated names are kept.
TEST(NetNames, AliasReaderFollowsTheEntrySyntax)
{
    const struct {
        const char* text;
        const char* names;
    } cases[] = {
        {"ORCL = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))"
         "(CONNECT_DATA = (SID = ORCL)))",
         "ORCL"},
        {"ORCL\n= (x)", "ORCL"},
        {"OR\nCL = (x)", "ORCL"},
        {"A, B = (x)", "A, B"},
        {"A = )\nB = (y)", "A"},
        {"A = B\nC = (y)\nD = (z)", "A|D"},
        {"# A = (x)", ""},
        {"A = (x) # note", "A"},
        {"A = (x)\r\nB =\r(y)\rC = (z)", "A|B|C"},
        {"A = (x) B = (y)", "A|B"},
        {"= (x)\nA = (y)\nA = (z)", "|A|A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(Names(c.text)), wxString::FromUTF8(c.names)) << c.text;
}

// Owns the parsed tokens for one text. The array holds raw pointers that the destructor releases
// through ClearTnsTokens, so pointers obtained from Names() are good only while this object lives.
struct Tokens {
    explicit Tokens(const wxString& text) { ParseTnsTokens(text, array); }
    ~Tokens() { ClearTnsTokens(array); }
    wxString Words() const
    {
        wxString out;
        for (const Additions::TnsToken* t : array)
            if (t->kind == Additions::tnsWord)
                out << (out.empty() ? "" : "|") << t->text;
        return out;
    }
    std::vector<const Additions::TnsToken*> Names() const
    {
        std::vector<const Additions::TnsToken*> out;
        for (const Additions::TnsToken* t : array)
            if (t->kind == Additions::tnsServiceName)
                out.push_back(t);
        return out;
    }
    Additions::TnsTokensArray array;
};

TEST(NetNames, TokenReaderGivesNamesWithDescriptionsAndWords)
{
    const wxString line =
        "ORCL = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))"
        "(CONNECT_DATA = (SID = ORCL)))";
    Tokens one(line);
    ASSERT_EQ(one.Names().size(), 1u);
    EXPECT_EQ(one.Names()[0]->text, "ORCL");
    // The description is the entry's whole source text; the line feed is added because this text
    // ends without one.
    EXPECT_EQ(one.Names()[0]->description, line + "\n");
    EXPECT_EQ(one.Names()[0]->line, 0);
    // The final ORCL is the value of SID. The net service name has a kind of its own and does not
    // appear among the words.
    EXPECT_EQ(one.Words(), "DESCRIPTION|ADDRESS|PROTOCOL|TCP|HOST|db1|PORT|1521|CONNECT_DATA|SID|ORCL");

    // Blank lines before an entry count; a multi-line entry keeps all its
    // lines; a tab is part of a word; entries sharing a line share it.
    Tokens many("\n\nA =\n  (HOST=\tdb1)\r\n  # (HOST = hidden)\nB = (x) C = (HOST = h2)\n");
    const auto names = many.Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0]->text, "A");
    EXPECT_EQ(names[0]->line, 2);
    // The comment line inside the entry is left out of the description, and its text is missing
    // from the words as well.
    EXPECT_EQ(names[0]->description, "A =\n  (HOST=\tdb1)\r\n");
    EXPECT_EQ(names[1]->line, 5);
    EXPECT_EQ(names[1]->description, "B = (x) C = (HOST = h2)\n");
    EXPECT_EQ(names[2]->description, "B = (x) C = (HOST = h2)\n");
    EXPECT_EQ(many.Words(), "HOST|\tdb1|x|HOST|h2");

    // A ")" below depth 0 ends the reading after its line.
    Tokens stopped("A = )\nB = (y)");
    EXPECT_EQ(stopped.Names().size(), 1u);
}

// The environment belongs to the whole process, so the old values are saved first. Both variables
// end up unset, so at the end only those that existed before need to be put back.
TEST(NetNames, FileIsFoundThroughTnsAdminThenOracleHome)
{
    wxString oldAdmin, oldHome;
    const bool hadAdmin = wxGetEnv("TNS_ADMIN", &oldAdmin);
    const bool hadHome = wxGetEnv("ORACLE_HOME", &oldHome);

    wxSetEnv("TNS_ADMIN", "/etc/oracle");
    wxSetEnv("ORACLE_HOME", "/u01/app/oracle/");
    EXPECT_EQ(NetFilePath("tnsnames.ora"), "/etc/oracle/tnsnames.ora");
    wxSetEnv("TNS_ADMIN", "/etc/oracle/");
    EXPECT_EQ(NetFilePath("sqlnet.ora"), "/etc/oracle/sqlnet.ora");
    // An empty TNS_ADMIN counts as not set, so the search goes on to ORACLE_HOME. Its trailing
    // slash must not be doubled in the result.
    wxSetEnv("TNS_ADMIN", "");
    EXPECT_EQ(NetFilePath("tnsnames.ora"), "/u01/app/oracle/network/admin/tnsnames.ora");
    wxUnsetEnv("TNS_ADMIN");
    wxSetEnv("ORACLE_HOME", "/u01/app/oracle");
    EXPECT_EQ(NetFilePath("tnsnames.ora"), "/u01/app/oracle/network/admin/tnsnames.ora");
    wxUnsetEnv("ORACLE_HOME");
    EXPECT_EQ(NetFilePath("tnsnames.ora"), "");

    if (hadAdmin)
        wxSetEnv("TNS_ADMIN", oldAdmin);
    if (hadHome)
        wxSetEnv("ORACLE_HOME", oldHome);
}

TEST(NetNames, BytesDecodeByTheirMarkAndSavedTextReadsBack)
{
    // A lone FC is not valid UTF-8 and there is no byte order mark, so the bytes are read one per
    // character.
    EXPECT_EQ(DecodeNetFileBytes("M\xFCNCHEN = (x)"), wxString::FromUTF8("MüNCHEN = (x)"));
    EXPECT_EQ(DecodeNetFileBytes("\xEF\xBB\xBFM\xC3\xBCNCHEN"), wxString::FromUTF8("MüNCHEN"));
    // The literal is split so that the A is not taken as another digit of \xFE. The length is
    // given because of the zero bytes: a two-byte mark and two UTF-16 units make 6.
    EXPECT_EQ(DecodeNetFileBytes(std::string("\xFF\xFE" "A\0=\0", 6)), "A=");
    EXPECT_EQ(DecodeNetFileBytes(""), "");
    // Plain ASCII, a letter that fits in one byte in Western code pages, and one that does not:
    // whatever form the encoder picks for them, the decoder must recognize it.
    for (const char* text : {"plain = (x)", "Müller = (x)", "Ωmega = (x)"}) {
        const wxString original = wxString::FromUTF8(text);
        EXPECT_EQ(DecodeNetFileBytes(EncodeNetFileText(original)), original) << text;
    }
}

}  // namespace
