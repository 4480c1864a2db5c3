#pragma once
// Scanners over narrow SQL text: white space, comments, words and names.
namespace OraMetaDict {

class TextOutput;

// LF bytes among the first n bytes, stopping at a NUL.
int count_lines(const char* text, int n);
// Leading white-space bytes; 0 for a null text.
int skip_space(const char* text);
// n less the white space that ends the first n bytes.
int skip_back_space(const char* text, int n);
// Without `skip`, the first n bytes less their trailing white space as one
// line; with it, nothing.
void write_text_block(TextOutput& out, const char* text, int n, bool skip, bool);
// The next run of bytes that are neither white space nor punctuation.
void get_word_SP(const char* text, const char*& start, int& length);
// Leading white space, "--" comments with their line feed and "/* */" comments.
int skip_space_and_comments(const char* text);
// The identifier after white space and comments: a quoted name with its
// quotes, or a run of letters, digits, "_", "$" and "#".
void get_word_ID(const char* text, const char*& start, int& length);
// Length of a name, possibly owner-qualified, from the text's start.
int skip_db_name(const char* text);

}  // namespace OraMetaDict
