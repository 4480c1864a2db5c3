#pragma once
// A performer that writes down every call, for tables of scripts and the
// calls they must produce.

#include "db/command_performer.h"

#include <string>
#include <vector>

class RecordingPerformer : public CommandPerformer
{
public:
    explicit RecordingPerformer(bool restart = true);
    virtual ~RecordingPerformer() = default;

    void DoExecuteSql(CommandParser& parser, const wxString& sql,
                      const std::vector<wxString>& bindNames, int line) override;
    void DoMessage(CommandParser& parser, const wxString& text) override;
    void DoNothing(CommandParser& parser) override;
    bool InputValue(CommandParser& parser, const wxString& prompt, wxString& value) override;
    void GoTo(CommandParser& parser, int line) override;
    void DoConnect(CommandParser& parser, const wxString& connectText) override;
    void DoDisconnect(CommandParser& parser) override;
    void AddBind(CommandParser& parser, const wxString& name, EBindVariableTypes type,
                 unsigned long size) override;

    void Add(const wxString& event);

    std::vector<std::string> events;  // UTF-8
    std::vector<wxString> answers;    // given in turn to InputValue

private:
    void Restart(CommandParser& parser);
    bool m_restart;
};

// The script cut into lines that keep their line feeds, as a worksheet feeds them.
std::vector<wxString> SplitLines(const char* utf8Script);

// Runs a whole script like a worksheet run and returns the recorded calls;
// a parser error is recorded as "ERROR@line: message".
std::vector<std::string> RunScript(const char* utf8Script, bool substitution = false,
                                   std::vector<wxString> answers = {}, int firstLine = 0);
