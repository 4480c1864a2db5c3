#pragma once
// The head and end shared by the writer's CREATE statements.
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace OraMetaDict {

// The indent and `create` ("CREATE", "CREATE OR REPLACE"), then a blank or a
// line break and the indent, ready for the kind keyword.
void WriteCreateHead(TextOutput& out, const WriteSettings& s, const char* create);

// The "/" line and an empty line.
void WriteStatementEnd(TextOutput& out);

}  // namespace OraMetaDict
