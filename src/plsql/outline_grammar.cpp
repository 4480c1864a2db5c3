/*
 * Parses a PL/SQL unit with a Boost.Spirit Classic grammar and turns the tree into plain nodes
 * with byte offsets, lines and columns. ParseOutline builds the grammar, runs it with
 * plsql_skipper between elements, then lets Convert turn each node's pointers into offsets. Until
 * then the nodes point into the caller's text, which must stay unchanged during the call.
 * Alternatives are tried in order and the variable rule takes nearly anything, so their order
 * decides the result.
 */
#include "plsql/outline_grammar.h"

#include <algorithm>

#include <boost/spirit/include/classic_ast.hpp>
#include <boost/spirit/include/classic_chset.hpp>
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_distinct.hpp>

namespace TinyPLSQL {

namespace sp = boost::spirit::classic;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of one block comment starting at p ("/*" already seen there),
// nested pairs included; 0 when it has no matching close.
std::size_t BlockCommentLength(const char* p, const char* end)
{
    const char* q = p + 2;
    int depth = 1;
    while (q < end) {
        if (q + 1 < end && q[0] == '/' && q[1] == '*') {
            ++depth;
            q += 2;
        } else if (q + 1 < end && q[0] == '*' && q[1] == '/') {
            q += 2;
            if (--depth == 0)
                return std::size_t(q - p);
        } else {
            ++q;
        }
    }
    return 0;
}

// The end of the line at p: a line feed, or a carriage return on its own
// as well as one before a line feed.
const char* LineEnd(const char* p, const char* end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

}  // namespace

// Length of the run of blanks and comments at p. It knows no string
// literals: "--" inside quotes starts a comment like anywhere else.
std::size_t SkipLength(const char* p, const char* end)
{
    const char* q = p;
    while (q < end) {
        if (IsBlank(*q)) {
            ++q;
        } else if (q + 1 < end && q[0] == '-' && q[1] == '-') {
            q += 2;
            q = LineEnd(q, end);
        } else if (q + 1 < end && q[0] == '/' && q[1] == '*') {
            std::size_t n = BlockCommentLength(q, end);
            if (n) {
                q += n;
            } else {
                // An unclosed "/*" only hides the rest of its line.
                q += 2;
                q = LineEnd(q, end);
            }
        } else {
            break;
        }
    }
    return std::size_t(q - p);
}

// The skip grammar: one or more blanks and comments. Written by hand, as a
// primitive parser, because the parser runs it before every element.
struct plsql_skipper : public sp::parser<plsql_skipper> {
    typedef plsql_skipper self_t;

    template <typename ScannerT>
    typename sp::parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const
    {
        typename ScannerT::iterator_t save = scan.first;
        std::size_t n = SkipLength(&*scan.first, &*scan.first + (scan.last - scan.first));
        // A zero length must be a failure: Spirit repeats the skipper until it fails, so an empty
        // success would loop forever.
        if (n == 0)
            return scan.no_match();
        scan.first += n;
        return scan.create_match(n, sp::nil_t(), save, scan.first);
    }
};

const plsql_skipper plsql_skipper_p = plsql_skipper();

// A keyword ends where the next character cannot continue a word.
const sp::distinct_directive<> keyword_d("0-9a-zA-Z_");

namespace {

using iterator_t = const char*;
using factory_t = sp::node_iter_data_factory<>;
using scanner_t =
    sp::scanner<iterator_t,
                sp::scanner_policies<sp::skip_parser_iteration_policy<plsql_skipper>,
                                     sp::ast_match_policy<iterator_t, factory_t>, sp::action_policy>>;

// The Id becomes the node id that Convert copies. A rule is tied to this one scanner type;
// lexeme_d and as_lower_d change the scanner, so they can wrap plain parsers but not these rules.
template <int Id>
using rule_t = sp::rule<scanner_t, sp::parser_context<>, sp::parser_tag<Id>>;

// The word must be in lower case, since only the input is lowered, and must outlast the parser,
// because str_p keeps pointers to it. kw("is") refuses "issue".
auto kw(const char* word)
{
    return keyword_d[sp::as_lower_d[sp::str_p(word)]];
}

auto lit(const char* word)
{
    return sp::as_lower_d[sp::str_p(word)];
}

// declaration, then repeated: a separator and an optional declaration.
// Spirit's own repetition copies the whole list of trees on every step,
// which made a large package body quadratic; this one appends.
template <typename SepT>
struct declaration_list_parser : public sp::parser<declaration_list_parser<SepT>> {
    typedef declaration_list_parser<SepT> self_t;

    declaration_list_parser(const rule_t<ridDeclaration>& declaration, const SepT& separator)
        : declaration(&declaration), separator(separator)
    {
    }

    template <typename ScannerT>
    typename sp::parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const
    {
        typedef typename sp::parser_result<self_t, ScannerT>::type result_t;
        result_t first = declaration->parse(scan);
        if (!first)
            return scan.no_match();
        std::ptrdiff_t length = first.length();
        typename result_t::container_t trees;
        trees.swap(first.trees);
        // Each separator takes at least one character, so the loop ends. A failed declaration puts
        // the scanner back just after its separator: in "a date;; b date" the second semicolon is
        // tried as a declaration, fails, and is then read as the next separator.
        for (;;) {
            typename ScannerT::iterator_t save = scan.first;
            auto sep = separator.parse(scan);
            if (!sep) {
                scan.first = save;
                break;
            }
            length += sep.length();
            save = scan.first;
            result_t next = declaration->parse(scan);
            if (!next) {
                scan.first = save;
                continue;
            }
            length += next.length();
            if (next.length() > 0)
                for (auto& tree : next.trees)
                    trees.push_back(std::move(tree));
        }
        result_t hit(length);
        hit.trees.swap(trees);
        return hit;
    }

    const rule_t<ridDeclaration>* declaration;
    SepT separator;
};

template <typename SepT>
declaration_list_parser<SepT> declaration_list_p(const rule_t<ridDeclaration>& declaration, const SepT& separator)
{
    return declaration_list_parser<SepT>(declaration, separator);
}

}  // namespace

// The grammar holds only its rules; one object serves one parse.
class KX_TinyPLSQLGrammar {
public:
    // Rules refer to other rules by reference, so the grammar must not be copied or moved while in
    // use. They take copies of the local parsers, which may go out of scope here. Parts wrapped in
    // no_node_d are matched but leave no node.
    KX_TinyPLSQLGrammar()
    {
        using sp::anychar_p;
        using sp::ch_p;
        using sp::chset;
        using sp::lexeme_d;
        using sp::longest_d;
        using sp::no_node_d;
        using sp::token_node_d;

        const chset<char> letter("a-zA-Z");
        const chset<char> nameA("a-zA-Z0-9#_");
        const chset<char> nameB("a-zA-Z0-9_");
        // The point and percent sign let emp.sal%type pass as a single type name.
        const chset<char> nameC("a-zA-Z0-9_.%");
        const chset<char> defaultChars("a-zA-Z0-9'");
        const chset<char> defaultGroup("a-zA-Z0-9';");
        const chset<char> digitsUnderscore("a-zA-Z0-9_");

        // lexeme_d stops the skipper inside a name, so two words do not merge into one, and
        // token_node_d makes one node of the whole name instead of one per character.
        auto formA = lexeme_d[token_node_d[letter >> *nameA]];
        auto formB = lexeme_d[token_node_d[letter >> *nameB]];
        auto formC = lexeme_d[token_node_d[letter >> *nameC]];
        // The skipper runs between the characters, so a semicolon inside a comment does not end
        // the run.
        auto toSemicolon = +(anychar_p - ';');
        auto quote = no_node_d[ch_p('"')];
        auto asOrIs = kw("as") | kw("is");

        identifier = formA;
        subprogram_name = formA;
        cursor_name = formB;
        table_type_name = formB;
        record_type_name = formB;

        // "number default 10" leaves a node that covers number alone.
        parameter_type =
            formC >> no_node_d[!((kw("default") | sp::str_p(":=")) >> *defaultChars >>
                                 !(ch_p('(') >> *defaultGroup >> ch_p(')')))];
        return_type = formC >> no_node_d[!(kw("default") >> *defaultChars)];
        // A plain alternative would stop at its first match and read "in out" as in, leaving out
        // as the type; longest_d tries all three.
        parameter_mode = longest_d[lit("in") | lit("out") | (lit("in") >> lit("out"))] >> !lit("nocopy");
        parameter_list = identifier >> !parameter_mode >> parameter_type >>
                         *(no_node_d[ch_p(',')] >> identifier >> !parameter_mode >> parameter_type);

        method_prefix = no_node_d[kw("member") | kw("static")];
        function_method_prefix = no_node_d[!(kw("map") | kw("order"))] >> method_prefix;
        auto parameters = !(no_node_d[ch_p('(')] >> parameter_list >> no_node_d[ch_p(')')]);
        procedure_declaration = !method_prefix >> kw("procedure") >> !quote >> subprogram_name >> !quote >>
                                parameters;
        function_declaration = !function_method_prefix >> kw("function") >> !quote >> subprogram_name >>
                               !quote >> parameters >> no_node_d[kw("return")] >> return_type;

        table_type_declaration = no_node_d[kw("type")] >> table_type_name >>
                                 no_node_d[lit("is") >> lit("table") >> lit("of") >> toSemicolon];
        cursor_declaration =
            (no_node_d[kw("type")] >> cursor_name >>
             no_node_d[lit("is") >> lit("ref") >> lit("cursor") >> *(anychar_p - ';')]) |
            (no_node_d[kw("cursor")] >> cursor_name >>
             no_node_d[!(ch_p('(') >> +(anychar_p - ')') >> ch_p(')')) >> lit("is") >> toSemicolon]);
        record_type_declaration = no_node_d[kw("type")] >> record_type_name >>
                                  no_node_d[lit("is") >> lit("record") >> toSemicolon];
        type_declaration = table_type_declaration | cursor_declaration | record_type_declaration;
        variable_declaration = identifier >> no_node_d[toSemicolon];

        // A body's statements run up to the semicolon that precedes the next
        // subprogram head.
        auto nextHead = ch_p(';') >> !((!(kw("map") | kw("order")) >> kw("member")) | kw("static")) >>
                        (kw("function") | kw("procedure"));
        // For "begin null; end a; procedure b" the section covers "begin null; end a" and leaves
        // the semicolon to declaration_list as a separator. With no further head it runs to the
        // end of the text.
        executable_section = no_node_d[kw("begin") >> +(anychar_p - nextHead)];

        // variable_declaration must stay last: it takes a word followed by other text, so it would
        // read "procedure p" as a variable named procedure.
        declaration = type_declaration | function_declaration | procedure_declaration | executable_section |
                      variable_declaration;
        // Counting is and as among the separators makes the list flat: in "procedure a is n
        // number; begin null; end;" the head, the variable n and the executable section become
        // three neighbours.
        declaration_list =
            declaration_list_p(declaration, no_node_d[ch_p(',') | ch_p(';') | kw("is") | kw("as")]);

        package_spec_header = kw("package") >> !quote >> identifier >> !quote >> no_node_d[asOrIs];
        package_body_header = kw("package") >> kw("body") >> !quote >> identifier >> !quote >> asOrIs;
        type_spec_header = kw("type") >> identifier >> no_node_d[asOrIs] >> kw("object");
        type_body_header = kw("type") >> kw("body") >> identifier >> no_node_d[asOrIs];

        // The bare declaration list comes last, for a standalone procedure or function; earlier it
        // would take a header for a variable. "package body p is" first fails as a specification,
        // which reads body as the name and then finds p instead of is, and the next alternative
        // takes it.
        unit_content = (package_spec_header >> declaration_list) | (package_body_header >> declaration_list) |
                       (type_spec_header >> no_node_d[ch_p('(')] >> declaration_list >> !no_node_d[ch_p(')')]) |
                       (type_body_header >> declaration_list) | declaration_list;
        unit_end = no_node_d[kw("end")] >> !(letter >> *digitsUnderscore) >> no_node_d[ch_p(';')];
        // unit_end is optional because a last executable section has already read the closing end.
        plsql_unit = unit_content >> !unit_end;
    }

    const rule_t<ridUnit>& start() const { return plsql_unit; }

private:
    rule_t<ridUnit> plsql_unit;
    rule_t<ridUnitContent> unit_content;
    rule_t<ridTypeSpecHeader> type_spec_header;
    rule_t<ridPackageSpecHeader> package_spec_header;
    rule_t<ridPackageBodyHeader> package_body_header;
    rule_t<ridTypeBodyHeader> type_body_header;
    rule_t<ridDeclarationList> declaration_list;
    rule_t<ridDeclaration> declaration;
    rule_t<ridTypeDeclaration> type_declaration;
    rule_t<ridTableTypeDeclaration> table_type_declaration;
    rule_t<ridCursorDeclaration> cursor_declaration;
    rule_t<ridRecordTypeDeclaration> record_type_declaration;
    rule_t<ridVariableDeclaration> variable_declaration;
    rule_t<ridProcedure> procedure_declaration;
    rule_t<ridFunction> function_declaration;
    rule_t<ridParameterList> parameter_list;
    rule_t<ridParameterMode> parameter_mode;
    rule_t<ridIdentifier> identifier;
    rule_t<ridSubprogramName> subprogram_name;
    rule_t<ridCursorName> cursor_name;
    rule_t<ridTableTypeName> table_type_name;
    rule_t<ridRecordTypeName> record_type_name;
    rule_t<ridParameterType> parameter_type;
    rule_t<ridReturnType> return_type;
    rule_t<ridUnitEnd> unit_end;
    rule_t<ridExecutableSection> executable_section;
    rule_t<ridMethodPrefix> method_prefix;
    rule_t<ridFunctionMethodPrefix> function_method_prefix;
};

namespace {

// Positions are worked out after the parse, for the nodes that are kept,
// from a table of line starts.
class PositionIndex {
public:
    explicit PositionIndex(const std::string& text) : m_text(text)
    {
        // The entry 0 guarantees that At finds a line start at or before the offset. For a, CR LF,
        // b, CR, c the table is 0, 3, 5: in a CR LF pair only the LF counts.
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                m_lineStarts.push_back(i + 1);
        }
    }

    TextPosition At(std::size_t offset) const
    {
        auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
        std::size_t lineStart = *(it - 1);
        TextPosition pos;
        pos.line = int(it - m_lineStarts.begin());
        int column = 1;
        for (std::size_t i = lineStart; i < offset && i < m_text.size(); ++i) {
            // A tab leads from column 1 and from column 3 alike to column 5. Other bytes count one
            // column each, so a multi-byte character takes several.
            if (m_text[i] == '\t')
                column += 4 - (column - 1) % 4;
            else
                ++column;
        }
        pos.column = column;
        return pos;
    }

private:
    const std::string& m_text;
    std::vector<std::size_t> m_lineStarts;
};

template <typename TreeNode>
OutlineNode Convert(const TreeNode& node, const char* base, const PositionIndex& index)
{
    OutlineNode out;
    out.id = node.value.id().to_long();
    const char* b = node.value.begin();
    const char* e = node.value.end();
    // A rule whose text all lies in no_node_d, such as executable_section or method_prefix, gives
    // a node without text; it is kept for its id, and begin and end stay 0.
    if (b == nullptr || b == e) {
        out.empty = true;
    } else {
        out.begin = std::size_t(b - base);
        out.end = std::size_t(e - base);
        out.position = index.At(out.begin);
    }
    out.children.reserve(node.children.size());
    for (const auto& child : node.children)
        out.children.push_back(Convert(child, base, index));
    return out;
}

}  // namespace

// Builds the whole line table for one lookup; ParseOutline shares one index among its nodes
// instead.
TextPosition PositionAt(const std::string& text, std::size_t offset)
{
    return PositionIndex(text).At(offset);
}

OutlineParseResult ParseOutline(const std::string& text)
{
    OutlineParseResult result;
    const char* first = text.data();
    const char* last = first + text.size();
    KX_TinyPLSQLGrammar grammar;
    // In AST mode a rule with a single child node hands up that child in place of a node of its
    // own, so ids of wrapper rules such as ridDeclaration may be absent from the result.
    sp::tree_parse_info<iterator_t, factory_t> info =
        sp::ast_parse<factory_t>(first, last, grammar.start(), plsql_skipper_p);
    const char* stop = info.stop;
    if (stop == nullptr)
        stop = first;
    // Blanks and comments after the last match count as read, so "procedure p; -- x" is full.
    stop += SkipLength(stop, last);
    PositionIndex index(text);
    result.full = info.match && stop == last;
    result.stopOffset = std::size_t(stop - first);
    result.stop = index.At(result.stopOffset);
    for (const auto& tree : info.trees)
        result.trees.push_back(Convert(tree, first, index));
    return result;
}

}  // namespace TinyPLSQL
