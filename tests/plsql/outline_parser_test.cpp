// The outline token tree built from spec and body texts, and the parser
// thread's report.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>

#include <memory>

#include "db/statement_event.h"
#include "plsql/outline_parser.h"

using Additions::Token;

namespace {

// Lets a unique_ptr release a whole token tree through one call. Only a root belongs in a TreePtr;
// what Child hands out is borrowed from the tree.
struct TreeDeleter {
    void operator()(Token* t) const { FreeTokenTree(t); }
};
using TreePtr = std::unique_ptr<Token, TreeDeleter>;

// The root starts as an empty token for the builder to fill in, and the tree lives as long as this
// object. Assigning a new Outline over an old one frees the old tree, so token pointers taken from
// it before are dead.
struct Outline {
    TreePtr root{new Token};
    wxString message;
};

// Parses into a fresh root and keeps the message, which is empty when the parse succeeded. Leaving
// the body out passes an empty string, the case of a spec that has no body. The builder is gone on
// return, while the tokens stay with the returned root.
Outline Build(const wxString& spec, const wxString& body = wxString())
{
    Outline o;
    OutlineBuilder builder(o.root.get(), spec, body);
    o.message = builder.Parse();
    return o;
}

// Searches the direct children alone and compares names exactly, so case matters. It returns the
// first match, or null when there is none, and callers check for null before they read a token.
const Token* Child(const Token* parent, const wxString& name)
{
    for (const Token* t : parent->children)
        if (t->name == name)
            return t;
    return nullptr;
}

// Gives four members: p, f, v and the END that closes the package.
const char* kSpec =
    "PACKAGE pkg AS\n"
    "  PROCEDURE p(a NUMBER);\n"
    "  FUNCTION f(x IN VARCHAR2) RETURN NUMBER;\n"
    "  v NUMBER;\n"
    "END pkg;\n";

const char* kBody =
    "PACKAGE BODY pkg AS\n"
    "  PROCEDURE q IS BEGIN NULL; END;\n"
    "  PROCEDURE p(a NUMBER) IS\n"
    "    loc NUMBER;\n"
    "    CURSOR c IS SELECT 1 FROM dual;\n"
    "  BEGIN NULL; END;\n"
    "  FUNCTION f(x IN VARCHAR2) RETURN NUMBER IS BEGIN RETURN 1; END;\n"
    "END pkg;\n";

}  // namespace

TEST(OutlineBuilder, SpecAndBodyMerge)
{
    Outline o = Build(kSpec, kBody);
    ASSERT_TRUE(o.message.empty()) << o.message;
    EXPECT_EQ(o.root->name, "pkg");
    EXPECT_EQ(o.root->kind, Additions::tkPackage);
    EXPECT_EQ(o.root->line, 0u);

    const Token* p = Child(o.root.get(), "p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, Additions::tkProcedure);
    EXPECT_EQ(p->scope, Additions::tsPublic);
    // Points at its definition in the body.
    EXPECT_EQ(p->page, 1);
    // The third line of kBody holds the definition, and columns count from 1 as well: two blanks,
    // the nine letters of PROCEDURE and one more blank put the name p in column 13.
    EXPECT_EQ(p->line, 3u);
    EXPECT_EQ(p->column, 13);
    // The parameter of the spec is updated, the locals added.
    ASSERT_EQ(p->children.size(), 3u);
    EXPECT_EQ(p->children[0]->name, "a");
    EXPECT_EQ(p->children[0]->kind, Additions::tkParameter);
    // Below a procedure the scope does not follow the rule for package members: a parameter is
    // marked private and a local variable public.
    EXPECT_EQ(p->children[0]->scope, Additions::tsPrivate);
    EXPECT_EQ(p->children[0]->page, 1);
    EXPECT_EQ(p->children[1]->name, "loc");
    EXPECT_EQ(p->children[1]->kind, Additions::tkVariable);
    EXPECT_EQ(p->children[1]->scope, Additions::tsPublic);
    EXPECT_EQ(p->children[2]->kind, Additions::tkCursor);

    const Token* q = Child(o.root.get(), "q");
    ASSERT_TRUE(q);
    // Stands in the body but not in the spec, which makes it private to the package.
    EXPECT_EQ(q->scope, Additions::tsPrivate);
    EXPECT_EQ(q->page, 1);

    const Token* v = Child(o.root.get(), "v");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, Additions::tkVariable);
    // The body does not define v again, so it still points at the spec's page.
    EXPECT_EQ(v->page, 0);
    // The spec's END with the name is a member the explorer hides.
    EXPECT_TRUE(Child(o.root.get(), "END"));
    // That is p, f, v and END from the spec plus q from the body. The definitions of p and f
    // update the tokens already there, and the body's own END adds no sixth member.
    EXPECT_EQ(o.root->children.size(), 5u);
}

// It is the presence of a body that turns the spec's members public. With none, they keep the
// private scope and point at page 0, the spec's text, and this goes for the END token too.
TEST(OutlineBuilder, SpecWithoutBodyKeepsMembersPrivate)
{
    Outline o = Build(kSpec);
    ASSERT_TRUE(o.message.empty());
    for (const Token* t : o.root->children) {
        EXPECT_EQ(t->scope, Additions::tsPrivate) << t->name;
        EXPECT_EQ(t->page, 0) << t->name;
    }
}

TEST(OutlineBuilder, StandAloneFunction)
{
    Outline o = Build("FUNCTION f(a NUMBER, b DATE) RETURN NUMBER IS\n  x NUMBER;\nBEGIN RETURN 1; END;");
    ASSERT_TRUE(o.message.empty());
    EXPECT_EQ(o.root->name, "No_Package");
    EXPECT_EQ(o.root->kind, Additions::tkPackage);
    ASSERT_EQ(o.root->children.size(), 1u);
    const Token* f = o.root->children[0];
    EXPECT_EQ(f->kind, Additions::tkFunction);
    // Parameters come first, in the order of the head, then the locals: a, b, x.
    ASSERT_EQ(f->children.size(), 3u);
    EXPECT_EQ(f->children[1]->name, "b");
    EXPECT_EQ(f->children[2]->name, "x");
    EXPECT_EQ(f->children[2]->scope, Additions::tsPublic);
}

// Members are matched by name, not by signature. The second p therefore adds its parameter b to
// the token of the first, and the two definitions in the body find a and b already present and add
// nothing.
TEST(OutlineBuilder, OverloadsShareOneTokenAndSpecOrderRules)
{
    Outline o = Build(
        "PACKAGE k AS\n"
        "  PROCEDURE p(a NUMBER);\n"
        "  PROCEDURE p(b DATE);\n"
        "  after_p NUMBER;\n"
        "  CURSOR cur IS SELECT 1 FROM dual;\n"
        "END;",
        "PACKAGE BODY k AS PROCEDURE p(a NUMBER) IS BEGIN NULL; END; "
        "PROCEDURE p(b DATE) IS BEGIN NULL; END; END;");
    ASSERT_TRUE(o.message.empty()) << o.message;
    const Token* p = Child(o.root.get(), "p");
    ASSERT_TRUE(p);
    // The parameters of both overloads, then the cursor: a spec variable
    // after a head is a member, a cursor there is the head's.
    ASSERT_EQ(p->children.size(), 3u);
    EXPECT_EQ(p->children[0]->name, "a");
    EXPECT_EQ(p->children[1]->name, "b");
    EXPECT_TRUE(Child(o.root.get(), "after_p"));
    EXPECT_FALSE(Child(o.root.get(), "cur"));
    const Token* cur = p->children[2];
    EXPECT_EQ(cur->name, "cur");
    EXPECT_EQ(cur->kind, Additions::tkCursor);
    EXPECT_EQ(cur->scope, Additions::tsPublic);
}

TEST(OutlineBuilder, ErrorMessagesCarryLineAndText)
{
    wxString spec;
    for (int i = 1; i <= 11; ++i)
        spec += wxString::Format("v%d NUMBER;\n", i);
    spec += "PROCEDURE p(a NUMBER := 1.5);\nv NUMBER;\n";
    Outline o = Build(spec);
    EXPECT_EQ(o.message, "line : 12 PROCEDURE p(a NUMBER := 1.5);");
    // A spec that fails leaves the root untouched, even though eleven variables were read before
    // the error.
    EXPECT_TRUE(o.root->name.empty());
    EXPECT_TRUE(o.root->children.empty());

    // The spec is good this time and the default value in the body makes the parse fail. The
    // message then has another prefix, and the quoted line keeps its indentation: one blank after
    // the number plus the two of the text give three.
    o = Build(kSpec, "PACKAGE BODY pkg AS\n  PROCEDURE p(a NUMBER := 1.5) IS BEGIN NULL; END;\nEND;\n");
    EXPECT_EQ(o.message, "Parse Error >>line : 2   PROCEDURE p(a NUMBER := 1.5) IS BEGIN NULL; END;");
    // The spec's members stay, made public.
    const Token* p = Child(o.root.get(), "p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->scope, Additions::tsPublic);
    // The failed body gave p no new position, so it still points at the spec.
    EXPECT_EQ(p->page, 0);

    // A failing last line without a line feed shows no text.
    o = Build("v NUMBER;\nPROCEDURE p(a NUMBER := 1.5);");
    EXPECT_EQ(o.message, "line : 2 ");
}

TEST(OutlineBuilder, GetLine)
{
    EXPECT_EQ(OutlineBuilder::GetLine("a\nb\nc", 2), "b");
    EXPECT_EQ(OutlineBuilder::GetLine("a\nb\nc", 3), "");
    EXPECT_EQ(OutlineBuilder::GetLine("a\n", 5), "");
}

namespace {

// Notes the id and status of each report in step, so that entry i of both lists belongs to the
// same event. The test below reads them between calls to ProcessPendingEvents on its own thread.
class Receiver : public wxEvtHandler {
public:
    void OnStatement(kxStatementEvent& e)
    {
        ids.push_back(e.GetId());
        statuses.push_back(e.GetStatementStatus());
    }
    std::vector<int> ids;
    std::vector<int> statuses;
};

}  // namespace

// A job works on a tree it does not own, so each root is declared before its job and outlives it.
// The inner block ends the first job's life before the tree is read.
TEST(ParserThread, JobParsesOffThreadAndWaitsWhenDestroyedFirst)
{
    // A job destroyed before its report is handled: the destructor waits,
    // and the tree is complete afterwards.
    TreePtr root(new Token);
    {
        // With a null handler there is nobody to report to; the parse itself runs all the same.
        OutlineParseJob job(nullptr, root.get(), kSpec, kBody);
        ASSERT_TRUE(job.Start());
    }
    EXPECT_EQ(root->name, "pkg");
    EXPECT_EQ(root->children.size(), 5u);

    Receiver receiver;
    receiver.Bind(kxEVT_STATEMENT, &Receiver::OnStatement, &receiver);
    TreePtr spec(new Token);
    OutlineParseJob job(&receiver, spec.get(), "PROCEDURE p(a NUMBER := 1.5);", wxString());
    ASSERT_TRUE(job.Start());
    // Waits up to 500 times 10 ms, about five seconds, and stops at the first report.
    for (int i = 0; i < 500 && receiver.ids.empty(); ++i) {
        wxMilliSleep(10);
        // The application's list holds only handlers with events waiting: an
        // empty handler's ProcessPendingEvents asserts with its lock still
        // held, and the thread's report then never arrives.
        wxTheApp->ProcessPendingEvents();
    }
    // One report and no more, under the id of the job that sent it.
    ASSERT_EQ(receiver.ids, std::vector<int>{job.Id()});
    EXPECT_EQ(receiver.statuses, std::vector<int>{STATEMENT_ERROR});

    TreePtr second(new Token);
    // These two jobs are never started, so the bad text is not parsed. They show that an id
    // belongs to a job from its construction on and that two live jobs differ in it.
    OutlineParseJob a(nullptr, second.get(), "garbage (", wxString());
    TreePtr third(new Token);
    OutlineParseJob b(nullptr, third.get(), kSpec, wxString());
    EXPECT_NE(a.Id(), b.Id());
}
