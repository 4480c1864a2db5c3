#pragma once
// The Oracle client's network configuration files: where tnsnames.ora and
// sqlnet.ora are, how their bytes become text, and the two readers of
// tnsnames.ora: the net service names for the login dialog and the tokens
// of the network names editor. Neither checks Oracle's whole grammar.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

#include "db/tokens.h"

// $TNS_ADMIN/<name>, else $ORACLE_HOME/network/admin/<name>, else empty.
// The file need not exist.
wxString NetFilePath(const wxString& fileName);

// The text of a network configuration file's bytes: ISO-8859-1 without a
// byte-order mark, UTF-8 after its mark, the toolkit's automatic conversion
// for other marks.
wxString DecodeNetFileBytes(const std::string& bytes);
// The bytes a text is saved as so that the decoding above gives it back:
// ISO-8859-1 when every character fits, else UTF-8 after its mark.
std::string EncodeNetFileText(const wxString& text);
// The decoded text of a file; false when it cannot be read.
bool ReadNetFile(const wxString& path, wxString& text);

// The net service names of the text in file order (duplicates and empty
// names included). Lines end at line feeds, carriage returns or both.
wxArrayString ParseTnsAliases(const wxString& text);

// The editor's tokens of the text, appended to `tokens` (which the caller
// owns): a kind-1 token per net service name with its line index and the
// lines of its entry as description, and a kind-2 token per word inside an
// entry. Lines end at line feeds only.
void ParseTnsTokens(const wxString& text, Additions::TnsTokensArray& tokens);

// Deletes the tokens and empties the array.
void ClearTnsTokens(Additions::TnsTokensArray& tokens);
