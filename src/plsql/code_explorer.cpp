/*
 * Shows the outline of stored code as a tree and moves the editor to the entry activated. Parse
 * hands the page texts to a job that fills m_pending; the job's statement event then makes that
 * tree m_root and rebuilds the items. Items hold bare pointers into the token tree, so a tree may
 * be freed only after the items that point at it are gone. At most one job runs at a time, and
 * requests made meanwhile are folded into one further parse.
 */
#include "plsql/code_explorer.h"

#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include "core/art.h"
#include "db/statement_event.h"
#include "editor/text_ctrl.h"
#include "plsql/outline_parser.h"
#include "plsql/plsql_editor.h"

using Additions::Token;

// On Windows, SortChildren calls an overridden OnCompareItems only if the class has its own
// wxWidgets type information, so the member order depends on this macro.
wxIMPLEMENT_DYNAMIC_CLASS(CodeExplorer, wxTreeCtrl);

wxBEGIN_EVENT_TABLE(CodeExplorer, wxTreeCtrl)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, CodeExplorer::OnItemActivated)
    EVT_TREE_ITEM_COLLAPSING(wxID_ANY, CodeExplorer::OnItemCollapsing)
    EVT_TREE_ITEM_EXPANDING(wxID_ANY, CodeExplorer::OnItemExpanding)
    EVT_LEFT_DCLICK(CodeExplorer::OnLMouseDClick)
wxEND_EVENT_TABLE()

namespace {

// The members that are not public carry a small key in the corner.
wxBitmap WithKey(const wxBitmap& base)
{
    // The shapes are laid out on a 16-pixel grid and scaled by s: at 32 pixels s is 2 and the ring
    // starts at 17. Without a graphics context the icon comes back with no key.
    wxImage image = base.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (gc) {
        const double s = image.GetWidth() / 16.0;
        gc->SetPen(wxPen(wxColour(0x8a, 0x5a, 0x00), std::max(1.0, s)));
        gc->SetBrush(wxBrush(wxColour(0xf2, 0xc0, 0x3c)));
        gc->DrawEllipse(8.5 * s, 8.5 * s, 4 * s, 4 * s);
        wxGraphicsPath stem = gc->CreatePath();
        stem.MoveToPoint(12 * s, 12 * s);
        stem.AddLineToPoint(15.5 * s, 15.5 * s);
        stem.MoveToPoint(14 * s, 14 * s);
        stem.AddLineToPoint(15.5 * s, 12.5 * s);
        gc->StrokePath(stem);
        gc.reset();  // writes the drawing back into the image
    }
    return wxBitmap(image);
}

wxString TrimmedUpper(const wxString& s)
{
    wxString t = s;
    t.Trim(true);
    return t.Upper();
}

}  // namespace

// Leaves m_source null, so Parse returns at once; no images are loaded and no statement handler is
// bound.
CodeExplorer::CodeExplorer() = default;

CodeExplorer::CodeExplorer(kxPLSQLSource* source, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl"), m_source(source)
{
    CreateImageList(16);
    Bind(kxEVT_STATEMENT, &CodeExplorer::OnStatementEvent, this);
}

CodeExplorer::~CodeExplorer()
{
    // The job writes into m_pending, so it has to end before that tree is freed.
    m_job.reset();
    FreeTokenTree(m_pending);
    m_pending = nullptr;
    // The items point at the shown tree: they go first.
    DeleteAllItems();
    FreeTokenTree(m_root);
    m_root = nullptr;
}

void CodeExplorer::CreateImageList(int size)
{
    if (size == -1) {
        SetImageList(nullptr);
        return;
    }
    auto* images = new wxImageList(size, size, true);
    const wxBitmap procedure = FrameBitmap("procedure", size);
    const wxBitmap function = FrameBitmap("function", size);
    const wxBitmap variable = FrameBitmap("variable", size);
    const wxBitmap table = FrameBitmap("collection", size);
    const wxBitmap cursor = FrameBitmap("cursor", size);
    const wxBitmap record = FrameBitmap("record", size);
    // The order is a contract with TokenType2Id, which returns positions in this list: 2 is a
    // public procedure, 4 the same icon with a key. A new image belongs at the end, or the numbers
    // there must change too.
    for (const wxBitmap& b : {FrameBitmap("codeexplorer", size), FrameBitmap("packages", size), procedure, function,
                              WithKey(procedure), WithKey(function), FrameBitmap("parameter", size), variable,
                              WithKey(variable), table, WithKey(table), FrameBitmap("objtypebody", size), cursor,
                              WithKey(cursor), record, WithKey(record), FrameBitmap("objtype", size)})
        images->Add(b);
    // AssignImageList gives the list to the control, which deletes it.
    AssignImageList(images);
}

int CodeExplorer::TokenType2Id(const Token* token)
{
    if (!token)
        return 0;
    // Any scope other than tsPublic takes the icon with the key, where the kind has one.
    const bool pub = token->scope == Additions::tsPublic;
    switch (token->kind) {
    case Additions::tkPackage:
        return 1;
    case Additions::tkProcedure:
        return pub ? 2 : 4;
    case Additions::tkFunction:
        return pub ? 3 : 5;
    case Additions::tkParameter:
        return 6;
    case Additions::tkVariable:
        return pub ? 7 : 8;
    case Additions::tkTable:
        return pub ? 9 : 10;
    case Additions::tkObjTypeBody:
        return 11;
    case Additions::tkCursor:
        return pub ? 12 : 13;
    case Additions::tkRecord:
        return pub ? 14 : 15;
    case Additions::tkObjType:
        return 16;
    default:
        return 0;
    }
}

void CodeExplorer::Parse()
{
    if (!m_source || !m_source->GetEditor(0))
        return;
    if (m_job) {
        // The running parse reads older texts; its result is dropped and
        // these are parsed once it ends.
        m_parseAgain = true;
        return;
    }
    StartParse();
}

void CodeExplorer::StartParse()
{
    // The texts are read here and passed on as strings, so the job needn't ask the editors for
    // them. The body stays empty unless the source has exactly two pages.
    const wxString spec = m_source->GetEditor(0)->GetText();
    const wxString body = m_source->GetPageCount() == 2 ? m_source->GetEditor(1)->GetText() : wxString();
    m_pending = new Token;
    m_job = std::make_unique<OutlineParseJob>(this, m_pending, spec, body);
    // No event will come from a job that didn't start, so the cleanup happens here: the job first,
    // since it was given the pending tree, then the tree.
    if (!m_job->Start()) {
        m_job.reset();
        wxLogError(wxGetTranslation("Can't run thread!"));
        FreeTokenTree(m_pending);
        m_pending = nullptr;
        m_source->ShowExplorer(false);
    }
}

void CodeExplorer::OnStatementEvent(kxStatementEvent& event)
{
    // Events of other statements, or of a job already dropped, are left alone.
    if (!m_job || event.GetId() != m_job->Id())
        return;
    m_job.reset();
    Token* pending = m_pending;
    m_pending = nullptr;
    // This precedes the status test, so a stale parse is dropped without a message even if it
    // failed.
    if (m_parseAgain) {
        m_parseAgain = false;
        FreeTokenTree(pending);
        StartParse();
        return;
    }
    if (event.GetStatementStatus() == STATEMENT_FINISHED) {
        // The old tree is freed last because the items shown point into it until PopulateTree
        // deletes them.
        Token* previous = m_root;
        m_root = pending;
        PopulateTree();
        FreeTokenTree(previous);
        if (m_source)
            m_source->ShowExplorer(true);
    } else {
        wxLogError("%s", event.GetMessage());
        FreeTokenTree(pending);
        if (m_source)
            m_source->ShowExplorer(false);
    }
}

void CodeExplorer::PopulateTree()
{
    Freeze();
    DeleteAllItems();
    const wxTreeItemId top = AddRoot(wxGetTranslation("Code Explorer"), 0);
    if (m_root) {
        const wxTreeItemId unit = AppendItem(top, m_root->name, TokenType2Id(m_root), -1, new ExplorerTreeData(m_root));
        for (Token* member : m_root->children) {
            if (TrimmedUpper(member->name) == wxGetTranslation("END"))
                continue;
            const wxTreeItemId item =
                AppendItem(unit, member->name, TokenType2Id(member), -1, new ExplorerTreeData(member));
            for (Token* child : member->children)
                AppendItem(item, child->name, TokenType2Id(child), -1, new ExplorerTreeData(child));
        }
        Expand(unit);
        // Only the unit's direct members are sorted; parameters and locals keep the order in which
        // the parser listed them.
        SortChildren(unit);
    }
    Expand(top);
    Thaw();
}

int CodeExplorer::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2)
{
    auto* d1 = dynamic_cast<ExplorerTreeData*>(GetItemData(item1));
    auto* d2 = dynamic_cast<ExplorerTreeData*>(GetItemData(item2));
    if (!d1 || !d2 || !d1->token || !d2->token)
        return wxTreeCtrl::OnCompareItems(item1, item2);
    const Token* a = d1->token;
    const Token* b = d2->token;
    auto isSub = [](const Token* t) { return t->kind == Additions::tkProcedure || t->kind == Additions::tkFunction; };
    // Procedures and functions form one group and all other kinds another, each ordered by name
    // without regard to case. Variable z therefore comes before procedure a, while cursor b and
    // variable c sort by name alone.
    if (a->kind == b->kind || (isSub(a) && isSub(b)) || (!isSub(a) && !isSub(b)))
        return a->name.CmpNoCase(b->name);
    return isSub(a) ? 1 : -1;
}

void CodeExplorer::OnItemActivated(wxTreeEvent& event)
{
    auto* data = event.GetItem().IsOk() ? dynamic_cast<ExplorerTreeData*>(GetItemData(event.GetItem())) : nullptr;
    if (data && data->token && m_source) {
        const Token* token = data->token;
        // A source with a single page has only page 0, whatever page the token records.
        const int page = m_source->GetPageCount() == 1 ? 0 : token->page;
        if (m_source->GetSelection() != page)
            m_source->SetSelection(page);
        if (TextCtrl* editor = m_source->GetEditor(page)) {
            const int line = int(token->line);
            editor->LineScroll(0, line - 1);
            editor->GotoLine(std::max(0, line - 1));
            if (token->column > 1)
                editor->GotoPos(editor->GetCurrentPos() + token->column - 1);
            wxFocusEvent focus(wxEVT_SET_FOCUS, 0);
            m_source->GetPage(page)->GetEventHandler()->AddPendingEvent(focus);
            editor->SetFocus();
        }
    }
    event.Skip();
}

void CodeExplorer::OnLMouseDClick(wxMouseEvent& event)
{
    // Remembers where the double click landed, because the expand and collapse events that follow
    // don't tell. On a label they are vetoed, so the click activates the entry without folding it;
    // the flag is then cleared so that the next fold goes through.
    HitTest(event.GetPosition(), m_hitFlags);
    event.Skip();
}

void CodeExplorer::OnItemExpanding(wxTreeEvent& event)
{
    if (m_hitFlags & wxTREE_HITTEST_ONITEMLABEL) {
        m_hitFlags = 0;
        event.Veto();
        return;
    }
    event.Skip();
}

void CodeExplorer::OnItemCollapsing(wxTreeEvent& event)
{
    if (m_hitFlags & wxTREE_HITTEST_ONITEMLABEL) {
        m_hitFlags = 0;
        event.Veto();
        return;
    }
    event.Skip();
}
