// Outline-parses a generated package body of 20,000 lines and prints the
// time of the grammar alone, of the whole token-tree build, and the peak
// resident memory of the process.
#include <sys/resource.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "plsql/outline_parser.h"

namespace {

// About 20 lines per procedure: a head with parameters, locals, a cursor,
// statements with strings and comments.
std::string MakeBody(int lines)
{
    std::string text = "PACKAGE BODY big_pkg AS\n  g_count NUMBER := 0;\n";
    int n = 2;
    // The head gives n = 2 and each pass adds 20, so with lines = 20000 the last pass starts at n
    // = 19982. That makes 1,000 procedures, proc_0 to proc_999, and 20,003 lines with the closing
    // END.
    for (int i = 0; n < lines - 1; ++i) {
        const std::string name = "proc_" + std::to_string(i);
        text += "  PROCEDURE " + name + "(p_id IN NUMBER, p_name IN OUT NOCOPY VARCHAR2, p_flag BOOLEAN DEFAULT TRUE) IS\n";
        text += "    v_total NUMBER := 0;\n";
        text += "    v_text  VARCHAR2(200);\n";
        text += "    CURSOR c_rows(p NUMBER) IS SELECT id, name FROM some_table WHERE id = p;\n";
        text += "  BEGIN\n";
        text += "    -- walk the rows; a comment with a ; inside\n";
        text += "    FOR r IN c_rows(p_id) LOOP\n";
        text += "      v_total := v_total + r.id;\n";
        // The quoted semicolon is data, so a parser that ended statements at each ';' without
        // tracking literals would cut this one short.
        text += "      v_text := 'row ' || r.name || ';';\n";
        text += "      /* block comment\n         over two lines */\n";
        text += "      IF v_total > 100 THEN\n";
        text += "        EXIT;\n";
        text += "      END IF;\n";
        text += "    END LOOP;\n";
        text += "    p_name := v_text;\n";
        text += "    g_count := g_count + 1;\n";
        text += "  EXCEPTION WHEN OTHERS THEN NULL;\n";
        text += "  END " + name + ";\n";
        text += "\n";
        // Must equal the newlines appended above; the block comment's single append holds two of
        // them.
        n += 20;
    }
    text += "END big_pkg;\n";
    return text;
}

long PeakKb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives this in kilobytes. It is a high-water mark that does not drop when memory is
    // freed, so the final figure also covers the text and the grammar-only parse.
    return ru.ru_maxrss;
}

}  // namespace

int main()
{
    wxInitializer init;
    const std::string body = MakeBody(20000);
    std::size_t lines = 0;
    for (char c : body)
        lines += c == '\n';
    std::printf("package body: %zu lines, %.1f KB\n", lines, body.size() / 1024.0);
    std::printf("peak resident memory before parsing: %.1f MB\n", PeakKb() / 1024.0);

    auto t0 = std::chrono::steady_clock::now();
    TinyPLSQL::OutlineParseResult r = TinyPLSQL::ParseOutline(body);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("grammar: full=%d, %lld ms\n", int(r.full),
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count());

    const wxString spec = "PACKAGE big_pkg AS\n  PROCEDURE proc_0(p_id IN NUMBER);\nEND;\n";
    // The editor hands the parse its page texts as they are.
    const wxString bodyText = wxString::FromUTF8(body.c_str());
    Additions::Token* root = new Additions::Token;
    auto t2 = std::chrono::steady_clock::now();
    OutlineBuilder builder(root, spec, bodyText);
    wxString message = builder.Parse();
    auto t3 = std::chrono::steady_clock::now();
    // The member count covers the root's direct children only, not tokens nested below them.
    std::printf("outline (spec + body, token tree): %lld ms, %zu members%s%s (target: under 300 ms)\n",
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(t3 - t2).count(),
                root->children.size(), message.empty() ? "" : ", error: ", message.utf8_str().data());
    // The tree is released only after the line above has read its child count.
    FreeTokenTree(root);
    std::printf("peak resident memory: %.1f MB\n", PeakKb() / 1024.0);
    // The exit status reflects parse success alone; missing the 300 ms target still returns 0.
    return message.empty() && r.full ? 0 : 1;
}
